#pragma once

// A stand-in for a DirectX audio effect, built on our DirectShow base classes and served by a DLL of
// the tests: it multiplies every sample by its "Gain" parameter (a media parameter with envelopes),
// passes audio through untouched while "Bypass" is on, keeps both in its IPersistStream state, and
// takes 8-bit and 16-bit PCM and 32-bit float, mono or stereo, delivering the same type.
#include "Platform/DXiHost/MediaParams.h"
#include "Platform/DirectShowBase/BaseFilter.h"
#include "Platform/DirectShowBase/BaseInputPin.h"
#include "Platform/DirectShowBase/BaseOutputPin.h"
#include "Platform/DirectShowBase/CritSec.h"
#include "Platform/DirectShowBase/PersistStream.h"

#include <mutex>
#include <vector>

namespace QuarvexHostTest {

extern const CLSID CLSID_ScalingFilter;
// The name the filter is registered under.
extern const wchar_t *const kScalingFilterName;
// The same effect with faults a validator must find: a NaN set through IMediaParams is kept and
// read back, a state cut short is refused only after it has reset the parameters, and its one lock
// is held while it delivers, so that pausing or flushing it waits for a stream held downstream.
extern const CLSID CLSID_FaultyScalingFilter;
extern const wchar_t *const kFaultyScalingFilterName;

constexpr DWORD kBypassIndex = 0;
constexpr DWORD kGainIndex = 1;
constexpr float kNeutralGain = 1.0f;

class CScalingFilter;

class CScalingInputPin : public DirectShowBase::CBaseInputPin {
public:
    CScalingInputPin(CScalingFilter *filter, DirectShowBase::CCritSec *lock);

    HRESULT CheckMediaType(const DirectShowBase::CMediaType *type) override;
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample *sample) override;
    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

private:
    CScalingFilter *m_scaling;
};

class CScalingOutputPin : public DirectShowBase::CBaseOutputPin {
public:
    CScalingOutputPin(CScalingFilter *filter, DirectShowBase::CCritSec *lock);

    HRESULT CheckMediaType(const DirectShowBase::CMediaType *type) override;
    HRESULT GetMediaType(int position, DirectShowBase::CMediaType *type) override;
    HRESULT DecideBufferSize(IMemAllocator *allocator, ALLOCATOR_PROPERTIES *request) override;

private:
    CScalingFilter *m_scaling;
};

class CScalingFilter : public DirectShowBase::CBaseFilter,
                       public DirectShowBase::CPersistStream,
                       public IMediaParams,
                       public IMediaParamInfo {
public:
    explicit CScalingFilter(bool faulty = false);

    DIRECTSHOWBASE_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID id, void **result) override;
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID *clsid) override;

    int GetPinCount() override { return 2; }
    DirectShowBase::CBasePin *GetPin(int index) override;

    // IMediaParams
    HRESULT STDMETHODCALLTYPE GetParam(DWORD index, MP_DATA *value) override;
    HRESULT STDMETHODCALLTYPE SetParam(DWORD index, MP_DATA value) override;
    HRESULT STDMETHODCALLTYPE AddEnvelope(DWORD index, DWORD count, MP_ENVELOPE_SEGMENT *segments) override;
    HRESULT STDMETHODCALLTYPE FlushEnvelope(DWORD index, REFERENCE_TIME start, REFERENCE_TIME end) override;
    HRESULT STDMETHODCALLTYPE SetTimeFormat(GUID format, MP_TIMEDATA data) override;
    // IMediaParamInfo
    HRESULT STDMETHODCALLTYPE GetParamCount(DWORD *count) override;
    HRESULT STDMETHODCALLTYPE GetParamInfo(DWORD index, MP_PARAMINFO *info) override;
    HRESULT STDMETHODCALLTYPE GetParamText(DWORD index, WCHAR **text) override;
    HRESULT STDMETHODCALLTYPE GetNumTimeFormats(DWORD *count) override;
    HRESULT STDMETHODCALLTYPE GetSupportedTimeFormat(DWORD index, GUID *format) override;
    HRESULT STDMETHODCALLTYPE GetCurrentTimeFormat(GUID *format, MP_TIMEDATA *data) override;

    // The state: "SCAL", then the bypass and the gain as 32-bit floats.
    int SizeMax() override { return 12; }
    HRESULT WriteToStream(IStream *stream) override;
    HRESULT ReadFromStream(IStream *stream) override;

private:
    friend class CScalingInputPin;
    friend class CScalingOutputPin;

    // The parameter's value at a stream time: its envelope's where segments cover or precede it,
    // else the value last set.
    float ValueAt(DWORD index, REFERENCE_TIME time) const;
    HRESULT Transform(IMediaSample *in, IMediaSample *out);

    // The lock of the streaming calls, held while delivering: a lock of its own, but the faulty
    // twin's filter lock.
    DirectShowBase::CCritSec &StreamingLock() { return m_faulty ? m_lock : m_streamingLock; }

    bool m_faulty;
    DirectShowBase::CCritSec m_lock;
    DirectShowBase::CCritSec m_streamingLock;
    mutable std::mutex m_paramsLock;
    float m_values[2] = {0.0f, kNeutralGain};
    std::vector<MP_ENVELOPE_SEGMENT> m_envelopes[2];
    CScalingInputPin m_input;
    CScalingOutputPin m_output;
};

} // namespace QuarvexHostTest
