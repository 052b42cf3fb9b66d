/*
 * Presents a DSP filter's parameters to a host as media parameters: index 0 is the bypass, then
 * come the DSP's inputs, then its outputs. Positions set by hand and positions computed from host
 * envelopes meet in one CParamEnvelope per parameter, and changes go on to that parameter's
 * adapter. COM references are passed to the outer filter, while a separate owner count governs
 * this object's memory. CCall brackets the work of a call, so that Detach can raise its flag, wait
 * for running calls to end and only then drop the shared pointers.
 */
#include "WexelExt/DXPlugin/MediaParams.h"

#include "Wexel/Audio/DSP/Filter.h"
#include "Wexel/Audio/Plugin/DisplayReaders.h"
#include "Wexel/Core/Containers/String.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace WexelExt {
namespace DXPlugin {

namespace {

namespace Objects = Wexel::DataModel::Objects;

// The index by which AddEnvelope and FlushEnvelope address all parameters at once.
const DWORD kAllParams = static_cast<DWORD>(-1);
const DWORD kJumpCurves = MP_CURVE_JUMP;
// Sine is not offered to the host here, yet IsKnownCurve accepts it, so a segment that uses it is
// not refused.
const DWORD kAllCurvesButSine = MP_CURVE_JUMP | MP_CURVE_LINEAR | MP_CURVE_SQUARE | MP_CURVE_INVSQUARE;

bool IsKnownCurve(MP_CURVE_TYPE curve) {
    switch (curve) {
    case MP_CURVE_JUMP:
    case MP_CURVE_LINEAR:
    case MP_CURVE_SQUARE:
    case MP_CURVE_INVSQUARE:
    case MP_CURVE_SINE:
        return true;
    default:
        return false;
    }
}

// A segment an envelope can play: a curve it knows, between finite values.
bool IsPlayable(const MP_ENVELOPE_SEGMENT &segment) {
    return IsKnownCurve(segment.iCurve) && std::isfinite(segment.valStart) && std::isfinite(segment.valEnd);
}

// An 8-bit text in a 32-character wide field: at most 31 characters and a terminating zero.
void CopyText(WCHAR (&field)[32], const char *text) {
    char cut[32] = {};
    lstrcpynA(cut, text ? text : "", 32);
    const int written = MultiByteToWideChar(CP_ACP, 0, cut, -1, field, 32);
    // The count returned includes the terminating zero: "abc" gives 4 and the zero lands on
    // field[3]. A failed conversion returns 0 and leaves an empty text.
    field[written > 0 ? std::min(written, 32) - 1 : 0] = 0;
    field[31] = 0;
}

// Types 0 and 3 become switches that can only jump; other types become floats. Both run from 0 to
// 1, because the host deals in normalized positions and the adapters convert them to parameter
// values.
void FillRecord(MP_PARAMINFO &record, int type, float neutral, const char *label) {
    const bool boolean = type == 0 || type == 3;
    record.mpType = boolean ? MPT_BOOL : MPT_FLOAT;
    record.mopCaps = boolean ? kJumpCurves : kAllCurvesButSine;
    record.mpdMinValue = 0.0f;
    record.mpdMaxValue = 1.0f;
    record.mpdNeutralValue = neutral;
    record.szUnitText[0] = 0;
    CopyText(record.szLabel, label);
}

// Hands a call on to the host's callback (null: nothing to tell) and gives its reference back.
HRESULT TellHost(IMediaParamsUICallback *host,
                 HRESULT (STDMETHODCALLTYPE IMediaParamsUICallback::*call)(DWORD *, DWORD, MP_DATA *), DWORD *indices,
                 DWORD count, MP_DATA *values) {
    if (!host)
        return S_OK;
    const HRESULT result = (host->*call)(indices, count, values);
    host->Release();
    return result;
}

} // namespace

// One call in progress: counted from before it looks at the detached flag until it returns, so
// that detaching waits for every call that found the object still attached.
class CMediaParams::CCall {
public:
    explicit CCall(CMediaParams &object) : m_object(object) {
        // Counting must come before reading the flag. The other way round, Detach could raise the
        // flag and see a count of 0 between the two steps, then drop the pointers under a call
        // that believes itself attached.
        InterlockedIncrement(&m_object.m_activeCalls);
        // Exchanging 0 for 0 changes nothing and serves as an atomic read.
        m_attached = InterlockedCompareExchange(&m_object.m_detached, 0, 0) == 0;
    }
    CCall(const CCall &) = delete;
    CCall &operator=(const CCall &) = delete;
    ~CCall() { InterlockedDecrement(&m_object.m_activeCalls); }

    bool IsAttached() const { return m_attached; }

private:
    CMediaParams &m_object;
    bool m_attached;
};

// No reference is taken on the outer object: AddRef and Release of this object go to it, and
// Detach drops the pointer.
CMediaParams::CMediaParams(IUnknown *outer, CDXParamsAdapter *inputs, CConstDXParamsAdapter *outputs)
    : m_outer(outer), m_inputs(inputs), m_outputs(outputs) {}

CMediaParams::~CMediaParams() {
    // After Detach the callback is already released and null; this serves an object that was never
    // detached.
    if (m_hostCallback)
        m_hostCallback->Release();
    m_hostCallback = nullptr;
    m_outer = nullptr;
}

HRESULT CMediaParams::Create(CMediaParams **out, IUnknown *outer, const Wexel::Audio::DSP::IFilter *effect,
                             CDXParamsAdapter *inputs, CConstDXParamsAdapter *outputs) {
    if (!out || !outer || !effect)
        return E_POINTER;
    CMediaParams *object = new (std::nothrow) CMediaParams(outer, inputs, outputs);
    if (!object)
        return E_OUTOFMEMORY;
    const Wexel::Audio::DSP::CParamInfos &dspInputs = effect->GetInputParamInfos();
    const Wexel::Audio::DSP::CParamInfos &dspOutputs = effect->GetOutputParamInfos();
    const DWORD nDsp = static_cast<DWORD>(dspInputs.GetCount());
    const DWORD nOut = static_cast<DWORD>(dspOutputs.GetCount());
    // The extra one is the bypass. With 3 inputs and 2 outputs there are 6 parameters: 0 is the
    // bypass, 1 to 3 are inputs, 4 and 5 are outputs, and m_firstOutput is 4.
    const DWORD count = nDsp + nOut + 1;
    object->m_envelopes.reset(new (std::nothrow) CParamEnvelope[count]);
    // The trailing parentheses zero the records, so fields that FillRecord does not set start at
    // 0.
    object->m_params.reset(new (std::nothrow) MP_PARAMINFO[count]());
    if (!object->m_envelopes || !object->m_params) {
        // Nobody else has seen the object yet, so it is deleted directly instead of through the
        // owner count.
        delete object;
        return E_OUTOFMEMORY;
    }
    object->m_count = count;
    object->m_firstOutput = nDsp + 1;

    // A missing or too short adapter list yields null; the parameter then gets the neutral value 0
    // instead of its default.
    auto inputAdapter = [&](DWORD i) -> const CDXParamAdapter * {
        return inputs && static_cast<int>(i) < inputs->GetCount() ? &(*inputs)[static_cast<int>(i)] : nullptr;
    };
    auto outputAdapter = [&](DWORD k) -> const CDXParamAdapter * {
        return outputs && static_cast<int>(k) < outputs->GetCount() ? &(*outputs)[static_cast<int>(k)] : nullptr;
    };

    const CDXParamAdapter *bypass = inputAdapter(0);
    FillRecord(object->m_params[0], 0, bypass ? bypass->ValueToNormalized(0.0) : 0.0f, "Bypass");
    for (DWORD i = 0; i < nDsp; ++i) {
        const Objects::IConstParamInfo &info = dspInputs.GetAt(static_cast<int>(i));
        // The first input adapter is the bypass, so the DSP's input i has adapter i + 1. Outputs
        // have no such shift.
        const CDXParamAdapter *adapter = inputAdapter(i + 1);
        FillRecord(object->m_params[i + 1], info.GetType(),
                   adapter ? adapter->ValueToNormalized(info.GetDefault()) : 0.0f, info.GetName());
    }
    for (DWORD k = 0; k < nOut; ++k) {
        const Objects::IConstParamInfo &info = dspOutputs.GetAt(static_cast<int>(k));
        const CDXParamAdapter *adapter = outputAdapter(k);
        Wexel::Core::CString label("OUT:");
        label.Append(info.GetName());
        FillRecord(object->m_params[nDsp + 1 + k], info.GetType(),
                   adapter ? adapter->ValueToNormalized(info.GetDefault()) : 0.0f, label.GetCString());
    }
    // The envelopes get their records only now that type, range and neutral value are filled in.
    for (DWORD i = 0; i < count; ++i)
        object->m_envelopes[i].SetParamRecord(object->m_params[i]);

    // The caller receives the object with one owner reference and gives it back through
    // ReleaseOwnerRef.
    object->AddOwnerRef();
    *out = object;
    return S_OK;
}

// Owner references keep this object's memory and are independent of the COM references, which
// count on the filter.
void CMediaParams::AddOwnerRef() {
    InterlockedIncrement(&m_ownerRefs);
}

void CMediaParams::ReleaseOwnerRef() {
    if (InterlockedDecrement(&m_ownerRefs) == 0)
        delete this;
}

HRESULT CMediaParams::QueryInterface(REFIID iid, void **out) {
    if (!out)
        return E_POINTER;
    // IUnknown too goes to the filter: one object, one identity.
    CCall call(*this);
    if (!call.IsAttached() || !m_outer) {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    return m_outer->QueryInterface(iid, out);
}

// The filter's count: a host holding only these interfaces keeps the whole filter. The filter's
// last release may delete this object before the call returns.
ULONG CMediaParams::AddRef() {
    IUnknown *outer = m_outer;
    return outer && !IsDetached() ? outer->AddRef() : 0;
}

ULONG CMediaParams::Release() {
    // No CCall is used here: if this release ends the filter and the filter detaches this object,
    // Detach would wait for a count held by this very call.
    IUnknown *outer = m_outer;
    return outer && !IsDetached() ? outer->Release() : 0;
}

HRESULT CMediaParams::GetParam(DWORD index, MP_DATA *value) {
    CCall call(*this);
    if (!call.IsAttached())
        return E_UNEXPECTED;
    if (index >= m_count)
        return E_INVALIDARG;
    if (!value)
        return E_POINTER;
    // A read of an output is reported to the display readers; a read of an input is not.
    if (m_displayReaders && IsOutput(index))
        m_displayReaders->NoteRead();
    *value = m_envelopes[index].GetCurrentValue();
    return S_OK;
}

HRESULT CMediaParams::SetParam(DWORD index, MP_DATA value) {
    // Outputs are closed to this call only. SetPosition takes them, which lets ParamsChanged
    // publish output values.
    if (IsOutput(index))
        return E_INVALIDARG;
    return SetPosition(index, value);
}

// The common path for values set by hand: limit to the range, snap to a step, store in the
// envelope, then pass a changed position to the adapter.
HRESULT CMediaParams::SetPosition(DWORD index, MP_DATA value) {
    CCall call(*this);
    if (!call.IsAttached())
        return E_UNEXPECTED;
    if (index >= m_count)
        return E_INVALIDARG;
    CParamEnvelope &envelope = m_envelopes[index];
    const float old = envelope.GetCurrentValue();
    const MP_PARAMINFO &record = m_params[index];
    // The lower limit is tested in negated form because a NaN fails every comparison: it ends at
    // the minimum instead of passing through. A value of 1.5 becomes 1.
    if (value > record.mpdMaxValue)
        value = record.mpdMaxValue;
    else if (!(value >= record.mpdMinValue))
        value = record.mpdMinValue;
    // Stepping comes before the comparison with the old position, so moving within the step
    // already held does not reach the adapter. The envelope is given the manual value even then.
    value = StepPosition(index, value);
    envelope.SetManualValue(value);
    if (value != old)
        SetAdapterPosition(index, value);
    return S_OK;
}

HRESULT CMediaParams::AddEnvelope(DWORD index, DWORD count, MP_ENVELOPE_SEGMENT *segments) {
    CCall call(*this);
    if (!call.IsAttached())
        return E_UNEXPECTED;
    if (index >= m_count && index != kAllParams)
        return E_INVALIDARG;
    if (count == 0)
        return S_OK;
    if (IsBadReadPtr(segments, static_cast<UINT_PTR>(count) * sizeof(MP_ENVELOPE_SEGMENT)))
        return E_POINTER;
    // All segments are checked before the first is added, so an unplayable one leaves every
    // envelope as it was.
    if (!std::all_of(segments, segments + count, IsPlayable))
        return E_INVALIDARG;
    if (index != kAllParams)
        return m_envelopes[index].AddSegments(count, segments);
    // A failure ends the loop; parameters before the failing one keep the segments they were
    // given.
    for (DWORD i = 0; i < m_count; ++i) {
        const HRESULT result = m_envelopes[i].AddSegments(count, segments);
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

HRESULT CMediaParams::FlushEnvelope(DWORD index, REFERENCE_TIME start, REFERENCE_TIME end) {
    CCall call(*this);
    if (!call.IsAttached())
        return E_UNEXPECTED;
    if (index >= m_count && index != kAllParams)
        return E_INVALIDARG;
    // Equal times pass this check and go on to the envelope.
    if (start > end)
        return E_INVALIDARG;
    if (index != kAllParams)
        return m_envelopes[index].Flush(start, end);
    for (DWORD i = 0; i < m_count; ++i) {
        const HRESULT result = m_envelopes[i].Flush(start, end);
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

HRESULT CMediaParams::SetTimeFormat(GUID format, MP_TIMEDATA) {
    CCall call(*this);
    if (!call.IsAttached())
        return E_UNEXPECTED;
    // Reference time is the only format, and the time data that comes with it is ignored.
    return IsEqualGUID(format, GUID_TIME_REFERENCE) ? S_OK : E_INVALIDARG;
}

HRESULT CMediaParams::GetParamCount(DWORD *count) {
    CCall call(*this);
    if (!call.IsAttached())
        return E_UNEXPECTED;
    if (!count)
        return E_POINTER;
    *count = m_count;
    return S_OK;
}

HRESULT CMediaParams::GetParamInfo(DWORD index, MP_PARAMINFO *info) {
    CCall call(*this);
    if (!call.IsAttached())
        return E_UNEXPECTED;
    if (index >= m_count)
        return E_INVALIDARG;
    if (IsBadWritePtr(info, sizeof(MP_PARAMINFO)))
        return E_POINTER;
    *info = m_params[index];
    return S_OK;
}

HRESULT CMediaParams::GetParamText(DWORD index, WCHAR **text) {
    CCall call(*this);
    if (!call.IsAttached())
        return E_UNEXPECTED;
    if (index >= m_count)
        return E_INVALIDARG;
    if (!text)
        return E_POINTER;
    const MP_PARAMINFO &record = m_params[index];
    const size_t label = lstrlenW(record.szLabel);
    const size_t unit = lstrlenW(record.szUnitText);
    // Room for the label and its zero, the unit and its zero, and one more zero that ends the
    // list. Label "Gain" with unit "dB" takes 4 + 1 + 2 + 1 + 1 = 9 characters, the last zero at
    // index 8.
    const size_t size = (label + 1 + unit + 1 + 1) * sizeof(WCHAR);
    // The caller frees the block with CoTaskMemFree. When the allocation fails, the caller's
    // pointer is set to null.
    WCHAR *block = static_cast<WCHAR *>(CoTaskMemAlloc(size));
    *text = block;
    if (!block)
        return E_OUTOFMEMORY;
    CopyMemory(block, record.szLabel, (label + 1) * sizeof(WCHAR));
    CopyMemory(block + label + 1, record.szUnitText, (unit + 1) * sizeof(WCHAR));
    block[label + 1 + unit + 1] = 0;
    return S_OK;
}

HRESULT CMediaParams::GetNumTimeFormats(DWORD *count) {
    CCall call(*this);
    if (!call.IsAttached())
        return E_UNEXPECTED;
    if (!count)
        return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT CMediaParams::GetSupportedTimeFormat(DWORD number, GUID *format) {
    CCall call(*this);
    if (!call.IsAttached())
        return E_UNEXPECTED;
    if (!format)
        return E_POINTER;
    // There is a single format, so 0 is the only valid number.
    if (number != 0)
        return E_INVALIDARG;
    *format = GUID_TIME_REFERENCE;
    return S_OK;
}

HRESULT CMediaParams::GetCurrentTimeFormat(GUID *format, MP_TIMEDATA *) {
    CCall call(*this);
    if (!call.IsAttached())
        return E_UNEXPECTED;
    if (!format)
        return E_POINTER;
    *format = GUID_TIME_REFERENCE;
    return S_OK;
}

HRESULT CMediaParams::SetUICallback(IMediaParamsUICallback *callback) {
    CCall call(*this);
    if (!call.IsAttached())
        return E_UNEXPECTED;
    // The new callback is referenced before the old one is released, so setting the same one again
    // cannot drop its last reference in between. Null removes the callback.
    if (callback)
        callback->AddRef();
    if (m_hostCallback)
        m_hostCallback->Release();
    m_hostCallback = callback;
    return S_OK;
}

// To be called inside a CCall, while Detach cannot clear the pointer. The added reference keeps
// the callback alive after that CCall ends, and TellHost gives it back.
IMediaParamsUICallback *CMediaParams::TakeHostCallback() {
    IMediaParamsUICallback *host = m_hostCallback;
    if (host)
        host->AddRef();
    return host;
}

// The host's callback is called outside the counted call, holding its own reference: a host that
// lets the filter go from inside it then finds the object detached, not waiting for itself.
HRESULT CMediaParams::ParamsBeginCapture(DWORD *indices, DWORD count, MP_DATA *values) {
    return SetCaptured(indices, count, values, true);
}

HRESULT CMediaParams::ParamsChanged(DWORD *indices, DWORD count, MP_DATA *values) {
    IMediaParamsUICallback *host = nullptr;
    {
        CCall call(*this);
        if (!call.IsAttached())
            return E_UNEXPECTED;
        // A failure stops here: positions already set stay set, and the host is not told of any.
        for (DWORD i = 0; i < count; ++i) {
            const HRESULT result = SetPosition(indices[i], values[i]);
            if (FAILED(result))
                return result;
        }
        // Defer returns true whenever this thread is inside a call of the filter, even if a full
        // queue dropped the notice, so S_OK does not prove that the host will hear of the change.
        if (m_hostCalls && m_hostCalls->Defer(THostCall::kChanged, indices, count, values))
            return S_OK;
        host = TakeHostCallback();
    }
    return TellHost(host, &IMediaParamsUICallback::ParamsChanged, indices, count, values);
}

HRESULT CMediaParams::ParamsEndCapture(DWORD *indices, DWORD count, MP_DATA *values) {
    return SetCaptured(indices, count, values, false);
}

// A gesture's start or end: the envelopes of the listed parameters give way to the hand or take
// over again, and the host hears of it (all indices valid, else nothing is told).
HRESULT CMediaParams::SetCaptured(DWORD *indices, DWORD count, MP_DATA *values, bool captured) {
    IMediaParamsUICallback *host = nullptr;
    {
        CCall call(*this);
        if (!call.IsAttached())
            return E_UNEXPECTED;
        HRESULT result = S_OK;
        // An invalid index does not end the loop: the valid parameters still switch, and E_FAIL
        // then keeps the notice from the host.
        for (DWORD i = 0; i < count; ++i) {
            if (indices[i] < m_count)
                m_envelopes[indices[i]].SetCaptured(captured);
            else
                result = E_FAIL;
        }
        if (result != S_OK)
            return result;
        if (m_hostCalls &&
            m_hostCalls->Defer(captured ? THostCall::kBeginCapture : THostCall::kEndCapture, indices, count, values))
            return S_OK;
        host = TakeHostCallback();
    }
    return TellHost(host,
                    captured ? &IMediaParamsUICallback::ParamsBeginCapture : &IMediaParamsUICallback::ParamsEndCapture,
                    indices, count, values);
}

// Only tells the host: it sets no position, touches no envelope and does not queue.
HRESULT CMediaParams::TellHostNow(THostCall kind, DWORD index, float value) {
    IMediaParamsUICallback *host = nullptr;
    {
        CCall call(*this);
        if (!call.IsAttached())
            return E_UNEXPECTED;
        host = TakeHostCallback();
    }
    // A kind other than the two captures is told as ParamsChanged, so a MIDI event must not be
    // passed in.
    const auto member = kind == THostCall::kBeginCapture ? &IMediaParamsUICallback::ParamsBeginCapture
                        : kind == THostCall::kEndCapture ? &IMediaParamsUICallback::ParamsEndCapture
                                                         : &IMediaParamsUICallback::ParamsChanged;
    return TellHost(host, member, &index, 1, &value);
}

// The earliest change point among all envelopes, in samples. kNoChangePoint comes back when the
// object is detached or no envelope has one.
int64_t CMediaParams::NextChangePoint(int64_t after) {
    CCall call(*this);
    int64_t next = CParamEnvelope::kNoChangePoint;
    if (!call.IsAttached())
        return next;
    for (DWORD i = 0; i < m_count; ++i)
        next = std::min(next, m_envelopes[i].NextChangePoint(after, m_sampleRate));
    return next;
}

HRESULT CMediaParams::UpdateValuesAt(int64_t position) {
    CCall call(*this);
    if (!call.IsAttached())
        return E_UNEXPECTED;
    // Samples become units of 100 ns, and the added 0.5 rounds to the nearest: at 44100 Hz, sample
    // 1 is 226.76 units and gives 227, and sample 441 gives 100000. The sample rate must not be 0.
    const REFERENCE_TIME t = static_cast<REFERENCE_TIME>(static_cast<double>(position) / (m_sampleRate * 1e-7) + 0.5);
    for (DWORD i = 0; i < m_count; ++i) {
        CParamEnvelope &envelope = m_envelopes[i];
        // The position before the update is kept so that only a change reaches the adapter. A
        // failing envelope ends the loop, leaving the parameters after it at their former
        // positions.
        const float old = envelope.GetCurrentValue();
        const HRESULT result = envelope.UpdateAt(t, m_sampleRate);
        const float now = envelope.GetCurrentValue();
        // A value set by hand reaches the adapter from the thread that set it: the stream passes
        // on only what the envelopes make of the parameter, and never meets that thread there.
        if (now != old && !envelope.IsManual())
            SetAdapterPosition(i, now);
        if (FAILED(result))
            return result;
    }
    return S_OK;
}

// Makes the current positions the neutral values that GetParamInfo reports from then on, in place
// of the defaults from Create.
void CMediaParams::UpdateNeutralValues() {
    CCall call(*this);
    if (!call.IsAttached())
        return;
    // Read here, not through GetParam: the filter reading its own outputs is no reader of them.
    for (DWORD i = 0; i < m_count; ++i)
        m_params[i].mpdNeutralValue = m_envelopes[i].GetCurrentValue();
}

void CMediaParams::SetAdapterPosition(DWORD index, float position) {
    CCall call(*this);
    if (!call.IsAttached())
        return;
    // A parameter without an adapter is skipped here; its envelope still holds the position.
    if (CDXParamAdapter *adapter = Adapter(index))
        adapter->SetNormalizedValue(position);
}

// A stepped parameter holds the position of the step in use, so that the host reads back what the
// plug-in does and what a saved state gives back. Envelopes are not stepped: their ramps reach the
// adapter as they are, and the adapter takes the step.
float CMediaParams::StepPosition(DWORD index, float position) const {
    const MP_PARAMINFO &record = m_params[index];
    // The bypass snaps to one end of its range by a threshold of its own and does not ask its
    // adapter.
    if (index == 0)
        return position >= kBypassOnFrom ? record.mpdMaxValue : record.mpdMinValue;
    const CDXParamAdapter *adapter = Adapter(index);
    return adapter ? adapter->StepPosition(position) : position;
}

// Input adapters, bypass included, come first and output adapters follow: with 4 and 2 of them,
// index 5 is output 1. The split uses the adapter counts, so the input list must hold one adapter
// more than the DSP has inputs for the indices to match those laid out in Create.
CDXParamAdapter *CMediaParams::Adapter(DWORD index) const {
    const DWORD inputs = m_inputs ? static_cast<DWORD>(m_inputs->GetCount()) : 0;
    const DWORD outputs = m_outputs ? static_cast<DWORD>(m_outputs->GetCount()) : 0;
    if (index < inputs)
        return &(*m_inputs)[static_cast<int>(index)];
    if (index < inputs + outputs)
        return &(*m_outputs)[static_cast<int>(index - inputs)];
    return nullptr;
}

void CMediaParams::Detach() {
    // The exchange lets only the first caller through; a later one returns at once, even if the
    // first is still waiting.
    if (InterlockedExchange(&m_detached, 1) != 0)
        return;
    // Calls that begin from now on see the flag and leave the pointers alone, so the count runs
    // down. Detaching from inside a counted call on the same thread would wait forever.
    while (InterlockedCompareExchange(&m_activeCalls, 0, 0) != 0)
        Sleep(0);
    m_outer = nullptr;
    m_inputs = nullptr;
    m_outputs = nullptr;
    m_hostCalls = nullptr;
    m_displayReaders = nullptr;
    // The member is cleared before the release, so that code run by the host's Release finds no
    // callback here to use or release again.
    IMediaParamsUICallback *host = m_hostCallback;
    m_hostCallback = nullptr;
    if (host)
        host->Release();
}

bool CMediaParams::IsDetached() const {
    // An atomic read in a const method: the function wants a writable pointer, but it only ever
    // replaces 0 with 0.
    return InterlockedCompareExchange(const_cast<LONG *>(&m_detached), 0, 0) != 0;
}

} // namespace DXPlugin
} // namespace WexelExt
