/*
 * Runs audio through a two-pin DirectShow filter that scales each sample by a gain. A buffer
 * arriving at the input pin is checked by the base class, scaled by the filter's Transform into a
 * buffer from the output pin's allocator, and delivered downstream on the same thread. The output
 * pin offers just the type the input is connected with, so the input has to be connected first.
 * Parameter calls, saved state and the audio loop share the values and envelopes under
 * m_paramsLock, while the streaming calls are put in order by StreamingLock().
 */
#include "ScalingFilter.h"

#include <mmreg.h>
#include <uuids.h>
#include <vfwmsgs.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QuarvexHostTest {

// The two ids differ in the last byte alone. The first also stands as text in
// RoundProcessTest.cpp, which hands it to the host, so the two must change together.
const CLSID CLSID_ScalingFilter = {0x3b7d2e51, 0x8c41, 0x4f0a, {0x9d, 0x62, 0x71, 0x0e, 0x4a, 0x5c, 0x2b, 0x10}};
const wchar_t *const kScalingFilterName = L"Wexel Scaling Test Effect";
const CLSID CLSID_FaultyScalingFilter = {0x3b7d2e51, 0x8c41, 0x4f0a, {0x9d, 0x62, 0x71, 0x0e, 0x4a, 0x5c, 0x2b, 0x11}};
const wchar_t *const kFaultyScalingFilterName = L"Wexel Faulty Scaling Test Effect";

namespace {

// Returns a pointer into the type's own format block, valid no longer than that block, or null
// when the format is refused. The block alignment must agree with the other fields because
// Transform steps through buffers by it: 16-bit stereo needs 2 * 16 / 8 = 4.
const WAVEFORMATEX *AcceptedFormat(const DirectShowBase::CMediaType *type) {
    if (!IsEqualGUID(type->majortype, MEDIATYPE_Audio) || type->cbFormat < sizeof(WAVEFORMATEX) || !type->pbFormat) {
        return nullptr;
    }
    const auto *format = reinterpret_cast<const WAVEFORMATEX *>(type->pbFormat);
    const bool pcm =
        format->wFormatTag == WAVE_FORMAT_PCM && (format->wBitsPerSample == 8 || format->wBitsPerSample == 16);
    const bool floats = format->wFormatTag == WAVE_FORMAT_IEEE_FLOAT && format->wBitsPerSample == 32;
    if ((!pcm && !floats) || format->nChannels < 1 || format->nChannels > 2 ||
        format->nBlockAlign != format->nChannels * format->wBitsPerSample / 8) {
        return nullptr;
    }
    return format;
}

void Label(WCHAR (&field)[32], const wchar_t *text) {
    // wcsncpy writes no terminator when the text fills all 31 places, hence the zero set by hand
    // after it.
    std::wcsncpy(field, text, 31);
    field[31] = 0;
}

} // namespace

CScalingInputPin::CScalingInputPin(CScalingFilter *filter, DirectShowBase::CCritSec *lock)
    : CBaseInputPin(L"Scaling input", filter, lock, nullptr, L"Input"), m_scaling(filter) {}

HRESULT CScalingInputPin::CheckMediaType(const DirectShowBase::CMediaType *type) {
    return AcceptedFormat(type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

// The lock is held from the base class's check to the end of the delivery, so an end of stream or
// a new segment cannot overtake the sample.
HRESULT CScalingInputPin::Receive(IMediaSample *sample) {
    DirectShowBase::CAutoLock lock(&m_scaling->StreamingLock());
    HRESULT result = CBaseInputPin::Receive(sample);
    // Anything but S_OK stops here, success codes included: a pin that is flushing answers
    // S_FALSE, and such a sample must not go downstream.
    if (result != S_OK) {
        return result;
    }
    IMediaSample *out = nullptr;
    result = m_scaling->m_output.GetDeliveryBuffer(&out, nullptr, nullptr, 0);
    if (FAILED(result)) {
        return result;
    }
    result = m_scaling->Transform(sample, out);
    if (SUCCEEDED(result)) {
        result = m_scaling->m_output.Deliver(out);
    }
    // Gives back the reference from GetDeliveryBuffer on failure as on success; without this the
    // allocator would run out of free buffers.
    out->Release();
    return result;
}

HRESULT CScalingInputPin::EndOfStream() {
    DirectShowBase::CAutoLock lock(&m_scaling->StreamingLock());
    return m_scaling->m_output.DeliverEndOfStream();
}

// The flushing state first, then downstream without a lock: a downstream filter that holds the
// streaming thread lets it go.
HRESULT CScalingInputPin::BeginFlush() {
    // The faulty twin flushes under the lock its Receive holds while delivering, so this waits
    // until that delivery returns.
    if (m_scaling->m_faulty) {
        DirectShowBase::CAutoLock lock(m_lock);
        const HRESULT result = m_scaling->m_output.DeliverBeginFlush();
        return SUCCEEDED(result) ? CBaseInputPin::BeginFlush() : result;
    }
    const HRESULT result = CBaseInputPin::BeginFlush();
    return SUCCEEDED(result) ? m_scaling->m_output.DeliverBeginFlush() : result;
}

// A sample still on its way finishes (downstream flushes, so nothing holds it) before the flush ends.
HRESULT CScalingInputPin::EndFlush() {
    { DirectShowBase::CAutoLock streaming(&m_scaling->StreamingLock()); }
    // Downstream leaves its flush before this pin accepts samples again, so the first new sample
    // finds downstream ready.
    const HRESULT result = m_scaling->m_output.DeliverEndFlush();
    return SUCCEEDED(result) ? CBaseInputPin::EndFlush() : result;
}

// Taken under the streaming lock so that the new times fall between two samples. This pin records
// them only once downstream has accepted them.
HRESULT CScalingInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    DirectShowBase::CAutoLock lock(&m_scaling->StreamingLock());
    const HRESULT result = m_scaling->m_output.DeliverNewSegment(start, stop, rate);
    return SUCCEEDED(result) ? CBaseInputPin::NewSegment(start, stop, rate) : result;
}

CScalingOutputPin::CScalingOutputPin(CScalingFilter *filter, DirectShowBase::CCritSec *lock)
    : CBaseOutputPin(L"Scaling output", filter, lock, nullptr, L"Output"), m_scaling(filter) {}

HRESULT CScalingOutputPin::CheckMediaType(const DirectShowBase::CMediaType *type) {
    if (!m_scaling->m_input.IsConnected()) {
        return VFW_E_NOT_CONNECTED;
    }
    // Transform changes levels but never the format, so the output type must equal the input's.
    return *type == m_scaling->m_input.CurrentMediaType() ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CScalingOutputPin::GetMediaType(int position, DirectShowBase::CMediaType *type) {
    if (!m_scaling->m_input.IsConnected() || position != 0) {
        return VFW_S_NO_MORE_ITEMS;
    }
    *type = m_scaling->m_input.CurrentMediaType();
    return S_OK;
}

// Asks for buffers no smaller and no fewer than upstream's, since Transform refuses a sample
// longer than its output buffer. With upstream at 3 buffers of 8192 bytes and a request of 1 of 0,
// it asks for 3 of 8192; with no upstream allocator, for 1 of 4096.
HRESULT CScalingOutputPin::DecideBufferSize(IMemAllocator *allocator, ALLOCATOR_PROPERTIES *request) {
    ALLOCATOR_PROPERTIES upstream{};
    if (IMemAllocator *input = m_scaling->m_input.Allocator()) {
        input->GetProperties(&upstream);
    }
    request->cBuffers = std::max<long>({request->cBuffers, upstream.cBuffers, 1});
    request->cbBuffer = std::max<long>({request->cbBuffer, upstream.cbBuffer, 4096});
    request->cbAlign = std::max<long>(request->cbAlign, 1);
    ALLOCATOR_PROPERTIES actual{};
    return allocator->SetProperties(request, &actual);
}

CScalingFilter::CScalingFilter(bool faulty)
    : CBaseFilter(L"Scaling filter", nullptr, &m_lock, faulty ? CLSID_FaultyScalingFilter : CLSID_ScalingFilter),
      CPersistStream(nullptr, nullptr), m_faulty(faulty), m_input(this, &m_lock), m_output(this, &m_lock) {}

// Each interface is a separate base with its own vtable, so the cast must name the one asked for.
// Other ids go to the base filter.
HRESULT CScalingFilter::NonDelegatingQueryInterface(REFIID id, void **result) {
    if (IsEqualIID(id, IID_IPersistStream)) {
        return DirectShowBase::GetInterface(static_cast<IPersistStream *>(this), result);
    }
    if (IsEqualIID(id, __uuidof(IMediaParams))) {
        return DirectShowBase::GetInterface(static_cast<IMediaParams *>(this), result);
    }
    if (IsEqualIID(id, __uuidof(IMediaParamInfo))) {
        return DirectShowBase::GetInterface(static_cast<IMediaParamInfo *>(this), result);
    }
    return CBaseFilter::NonDelegatingQueryInterface(id, result);
}

// Both CBaseFilter and CPersistStream bring in this method; the filter's answer serves for both,
// so a saved state carries the id picked in the constructor.
HRESULT CScalingFilter::GetClassID(CLSID *clsid) {
    return CBaseFilter::GetClassID(clsid);
}

DirectShowBase::CBasePin *CScalingFilter::GetPin(int index) {
    return index == 0   ? static_cast<DirectShowBase::CBasePin *>(&m_input)
           : index == 1 ? static_cast<DirectShowBase::CBasePin *>(&m_output)
                        : nullptr;
}

HRESULT CScalingFilter::GetParam(DWORD index, MP_DATA *value) {
    if (index > kGainIndex) {
        return E_INVALIDARG;
    }
    if (!value) {
        return E_POINTER;
    }
    std::lock_guard<std::mutex> lock(m_paramsLock);
    *value = m_values[index];
    return S_OK;
}

HRESULT CScalingFilter::SetParam(DWORD index, MP_DATA value) {
    if (index > kGainIndex) {
        return E_INVALIDARG;
    }
    std::lock_guard<std::mutex> lock(m_paramsLock);
    // A clamp alone would let NaN through, as it compares false with both bounds. So 1.7 is stored
    // as 1, and NaN as 0 unless the filter is the faulty twin.
    m_values[index] = std::isnan(value) && !m_faulty ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    return S_OK;
}

HRESULT CScalingFilter::AddEnvelope(DWORD index, DWORD count, MP_ENVELOPE_SEGMENT *segments) {
    if (index > kGainIndex) {
        return E_INVALIDARG;
    }
    if (count && !segments) {
        return E_POINTER;
    }
    // Works on a copy, so one segment with a non-finite value refuses the whole call and leaves
    // the envelope as it was.
    std::vector<MP_ENVELOPE_SEGMENT> added(segments, segments + count);
    if (!m_faulty) {
        for (MP_ENVELOPE_SEGMENT &segment : added) {
            if (!std::isfinite(segment.valStart) || !std::isfinite(segment.valEnd)) {
                return E_INVALIDARG;
            }
            segment.valStart = std::clamp(segment.valStart, 0.0f, 1.0f);
            segment.valEnd = std::clamp(segment.valEnd, 0.0f, 1.0f);
        }
    }
    std::lock_guard<std::mutex> lock(m_paramsLock);
    // Appended in the order of the calls, not sorted by time; ValueAt lets the later entry win
    // where segments overlap.
    m_envelopes[index].insert(m_envelopes[index].end(), added.begin(), added.end());
    return S_OK;
}

// The time range is ignored: the parameter's whole envelope goes, and ValueAt falls back to the
// value last set.
HRESULT CScalingFilter::FlushEnvelope(DWORD index, REFERENCE_TIME, REFERENCE_TIME) {
    if (index > kGainIndex) {
        return E_INVALIDARG;
    }
    std::lock_guard<std::mutex> lock(m_paramsLock);
    m_envelopes[index].clear();
    return S_OK;
}

HRESULT CScalingFilter::SetTimeFormat(GUID format, MP_TIMEDATA) {
    return IsEqualGUID(format, GUID_TIME_REFERENCE) ? S_OK : E_INVALIDARG;
}

HRESULT CScalingFilter::GetParamCount(DWORD *count) {
    if (!count) {
        return E_POINTER;
    }
    *count = 2;
    return S_OK;
}

HRESULT CScalingFilter::GetParamInfo(DWORD index, MP_PARAMINFO *info) {
    if (index > kGainIndex) {
        return E_INVALIDARG;
    }
    if (!info) {
        return E_POINTER;
    }
    *info = {};
    info->mpType = index == kBypassIndex ? MPT_BOOL : MPT_FLOAT;
    // A switch can only jump, while the gain may also move in a line; these are the two shapes
    // ValueAt computes.
    info->mopCaps = index == kBypassIndex ? MP_CAPS_CURVE_JUMP : MP_CAPS_CURVE_JUMP | MP_CAPS_CURVE_LINEAR;
    info->mpdMinValue = 0.0f;
    info->mpdMaxValue = 1.0f;
    info->mpdNeutralValue = index == kBypassIndex ? 0.0f : kNeutralGain;
    Label(info->szUnitText, index == kBypassIndex ? L"" : L"x");
    Label(info->szLabel, index == kBypassIndex ? L"Bypass" : L"Gain");
    return S_OK;
}

HRESULT CScalingFilter::GetParamText(DWORD, WCHAR **) {
    return E_NOTIMPL;
}

HRESULT CScalingFilter::GetNumTimeFormats(DWORD *count) {
    if (!count) {
        return E_POINTER;
    }
    *count = 1;
    return S_OK;
}

HRESULT CScalingFilter::GetSupportedTimeFormat(DWORD index, GUID *format) {
    if (!format) {
        return E_POINTER;
    }
    if (index != 0) {
        return E_INVALIDARG;
    }
    *format = GUID_TIME_REFERENCE;
    return S_OK;
}

HRESULT CScalingFilter::GetCurrentTimeFormat(GUID *format, MP_TIMEDATA *) {
    if (!format) {
        return E_POINTER;
    }
    *format = GUID_TIME_REFERENCE;
    return S_OK;
}

HRESULT CScalingFilter::WriteToStream(IStream *stream) {
    float values[2];
    {
        // Copies under the lock and writes after releasing it, so a slow stream does not hold up
        // the audio loop, which takes the same lock for its values.
        std::lock_guard<std::mutex> lock(m_paramsLock);
        std::copy(m_values, m_values + 2, values);
    }
    BYTE bytes[12];
    std::memcpy(bytes, "SCAL", 4);
    std::memcpy(bytes + 4, values, 8);
    ULONG written = 0;
    const HRESULT result = stream->Write(bytes, sizeof bytes, &written);
    return FAILED(result) || written != sizeof bytes ? E_FAIL : S_OK;
}

HRESULT CScalingFilter::ReadFromStream(IStream *stream) {
    BYTE bytes[12];
    ULONG read = 0;
    const HRESULT result = stream->Read(bytes, sizeof bytes, &read);
    if (m_faulty && read < sizeof bytes) {
        std::lock_guard<std::mutex> lock(m_paramsLock);
        m_values[kBypassIndex] = 0.0f;
        m_values[kGainIndex] = kNeutralGain;
    }
    // A stream may report success on a short read, so the byte count is compared as well.
    if (FAILED(result) || read != sizeof bytes || std::memcmp(bytes, "SCAL", 4) != 0) {
        return VFW_E_INVALID_FILE_FORMAT;
    }
    float values[2];
    std::memcpy(values, bytes + 4, 8);
    // Non-finite values are refused, but finite ones out of range are clamped: a stored gain of
    // 2.5 loads as 1. Both are checked before either is stored.
    if (!std::isfinite(values[0]) || !std::isfinite(values[1])) {
        return VFW_E_INVALID_FILE_FORMAT;
    }
    std::lock_guard<std::mutex> lock(m_paramsLock);
    for (int k = 0; k < 2; ++k) {
        m_values[k] = std::clamp(values[k], 0.0f, 1.0f);
    }
    return S_OK;
}

// Goes through the segments in order, each one reached replacing the value so far, so a finished
// segment's end value holds until another starts. With a line from 0 to 0.5 over the first second,
// the gain is 0.25 at half a second and 0.5 at two. The mutex is not recursive, so callers must
// not hold m_paramsLock.
float CScalingFilter::ValueAt(DWORD index, REFERENCE_TIME time) const {
    std::lock_guard<std::mutex> lock(m_paramsLock);
    float value = m_values[index];
    for (const MP_ENVELOPE_SEGMENT &segment : m_envelopes[index]) {
        if (time >= segment.rtEnd) {
            value = segment.valEnd;
        } else if (time >= segment.rtStart) {
            // The divisor is above zero here: a segment of no length has already been taken by the
            // test against rtEnd.
            const double part = static_cast<double>(time - segment.rtStart) / (segment.rtEnd - segment.rtStart);
            value = segment.iCurve == MP_CURVE_JUMP
                        ? segment.valStart
                        : static_cast<float>(segment.valStart + (segment.valEnd - segment.valStart) * part);
        }
    }
    return value;
}

HRESULT CScalingFilter::Transform(IMediaSample *in, IMediaSample *out) {
    const auto *format = reinterpret_cast<const WAVEFORMATEX *>(m_input.CurrentMediaType().pbFormat);
    BYTE *from = nullptr;
    BYTE *to = nullptr;
    in->GetPointer(&from);
    out->GetPointer(&to);
    const long length = in->GetActualDataLength();
    if (length > out->GetSize()) {
        return E_FAIL;
    }
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    const bool timed = SUCCEEDED(in->GetTime(&start, &stop));
    // Whole frames only: 1001 bytes of 16-bit stereo make 250 frames, and 1000 bytes are
    // delivered.
    const long frames = length / format->nBlockAlign;
    // Bypass is read once, at the buffer's start, and holds for all of it, while the gain is read
    // anew for each frame.
    const bool bypass = ValueAt(kBypassIndex, start) >= 0.5f;
    for (long frame = 0; frame < frames; ++frame) {
        // Stream time counts 100 ns units, 1e7 to the second: frame 441 at 44100 Hz lies 100000
        // units, or 10 ms, after the start.
        const auto time = static_cast<REFERENCE_TIME>(start + frame * 1e7 / format->nSamplesPerSec);
        const float gain = bypass ? 1.0f : ValueAt(kGainIndex, time);
        for (int channel = 0; channel < format->nChannels; ++channel) {
            const long k = frame * format->nChannels + channel;
            if (format->wFormatTag == WAVE_FORMAT_IEEE_FLOAT) {
                float value;
                std::memcpy(&value, from + 4 * k, 4);
                value *= gain;
                // Products too small for a normal float, below about 1.18e-38 in size, are written
                // as zero.
                if (std::fpclassify(value) == FP_SUBNORMAL) {
                    value = 0.0f;
                }
                std::memcpy(to + 4 * k, &value, 4);
            } else if (format->wBitsPerSample == 8) {
                // 8-bit PCM is unsigned with silence at 128, so the offset comes off before
                // scaling: 200 at gain 0.5 gives 72 * 0.5 + 128 = 164.
                const long value = std::lround((from[k] - 128) * gain);
                to[k] = static_cast<BYTE>(std::clamp(value + 128, 0L, 255L));
            } else {
                short value;
                std::memcpy(&value, from + 2 * k, 2);
                // lround takes halves away from zero, so -3 at gain 0.5 becomes -2.
                value = static_cast<short>(std::clamp(std::lround(value * gain), -32768L, 32767L));
                std::memcpy(to + 2 * k, &value, 2);
            }
        }
    }
    out->SetActualDataLength(frames * format->nBlockAlign);
    if (timed) {
        out->SetTime(&start, &stop);
    }
    // Both queries answer no with S_FALSE, itself a success code, so they are compared with S_OK.
    out->SetDiscontinuity(in->IsDiscontinuity() == S_OK);
    out->SetSyncPoint(in->IsSyncPoint() == S_OK);
    return S_OK;
}

} // namespace QuarvexHostTest
