#pragma once

#include "Platform/DXiHost/MediaParams.h"
#include "Platform/DirectShowBase/Unknown.h"
#include "WexelExt/DXPlugin/DXParamsAdapter.h"
#include "WexelExt/DXPlugin/HostCalls.h"
#include "WexelExt/DXPlugin/ParamEnvelope.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Wexel::Audio::DSP {
class IFilter;
}

namespace WexelExt {
namespace DXPlugin {

// The host's position of "Bypass" (index 0) from which the plug-in is bypassed.
constexpr float kBypassOnFrom = 0.5f;

// The host-automation face of one plug-in instance: every parameter as a position 0..1 with its
// description, its envelope and the value the host set (index 0 "Bypass", then the DSP's inputs,
// then its outputs as "OUT:" and the name). Values reach the parameter adapters; edits made on the
// plug-in side come back through the user-interface callback and go on to the host's. The object
// belongs to the filter, whose controlling unknown answers every interface query; a host may keep
// its interfaces past the filter, which detaches the object when it goes.
class CMediaParams : public IMediaParams,
                     public IMediaParamInfo,
                     public IMediaParamsSetUICallback,
                     public IMediaParamsUICallback {
public:
    // The adapters are the processor's (inputs with the bypass first, then outputs); either may
    // be null, and then nothing reaches it. out holds one reference for the caller.
    static HRESULT Create(CMediaParams **out, IUnknown *outer, const Wexel::Audio::DSP::IFilter *effect,
                          CDXParamsAdapter *inputs, CConstDXParamsAdapter *outputs);

    // IUnknown: queries go to the filter; the count is this object's own.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IMediaParams
    HRESULT STDMETHODCALLTYPE GetParam(DWORD index, MP_DATA *value) override;
    HRESULT STDMETHODCALLTYPE SetParam(DWORD index, MP_DATA value) override;
    HRESULT STDMETHODCALLTYPE AddEnvelope(DWORD index, DWORD count, MP_ENVELOPE_SEGMENT *segments) override;
    HRESULT STDMETHODCALLTYPE FlushEnvelope(DWORD index, REFERENCE_TIME start, REFERENCE_TIME end) override;
    HRESULT STDMETHODCALLTYPE SetTimeFormat(GUID format, MP_TIMEDATA timeData) override;

    // IMediaParamInfo
    HRESULT STDMETHODCALLTYPE GetParamCount(DWORD *count) override;
    HRESULT STDMETHODCALLTYPE GetParamInfo(DWORD index, MP_PARAMINFO *info) override;
    HRESULT STDMETHODCALLTYPE GetParamText(DWORD index, WCHAR **text) override;
    HRESULT STDMETHODCALLTYPE GetNumTimeFormats(DWORD *count) override;
    HRESULT STDMETHODCALLTYPE GetSupportedTimeFormat(DWORD number, GUID *format) override;
    HRESULT STDMETHODCALLTYPE GetCurrentTimeFormat(GUID *format, MP_TIMEDATA *timeData) override;

    // IMediaParamsSetUICallback
    HRESULT STDMETHODCALLTYPE SetUICallback(IMediaParamsUICallback *callback) override;

    // IMediaParamsUICallback: edits from the plug-in side, forwarded to the host's callback.
    HRESULT STDMETHODCALLTYPE ParamsBeginCapture(DWORD *indices, DWORD count, MP_DATA *values) override;
    HRESULT STDMETHODCALLTYPE ParamsChanged(DWORD *indices, DWORD count, MP_DATA *values) override;
    HRESULT STDMETHODCALLTYPE ParamsEndCapture(DWORD *indices, DWORD count, MP_DATA *values) override;

    // Streaming side, under the filter lock: the sample positions in [first, end) where a segment
    // of some envelope starts or ends, sorted (repeats kept); the vector is untouched when no
    // envelope has segments.
    HRESULT GetEnvelopeChangePoints(int64_t first, int64_t end, std::vector<int64_t> &points);
    // Evaluates every envelope at a sample position and moves the adapters whose value changed.
    HRESULT UpdateValuesAt(int64_t position);
    // Every parameter's current value becomes its published neutral value.
    void UpdateNeutralValues();
    void SetAdapterPosition(DWORD index, float position);
    // Called by the filter before its parts go: waits for the calls in progress, then drops the
    // filter, the adapters and the host's callback. Every later call fails (queries with
    // E_NOINTERFACE, the rest with E_UNEXPECTED); the reference count goes on as before. Never
    // from inside a call of the object.
    void Detach();
    bool IsDetached() const;

    // The filter's calls to the host that wait until no lock is held; none wait while null.
    void SetHostCalls(CHostCalls *calls) { m_hostCalls = calls; }
    // One call of the host's callback, now, for the filter's waiting calls.
    HRESULT TellHostNow(THostCall kind, DWORD index, float value);

    void SetSampleRate(int sampleRate) { m_sampleRate = sampleRate; }
    int GetSampleRate() const { return m_sampleRate; }
    DWORD GetCount() const { return m_count; }
    CParamEnvelope &GetEnvelope(DWORD index) { return m_envelopes[index]; }
    const CParamEnvelope &GetEnvelope(DWORD index) const { return m_envelopes[index]; }

private:
    class CCall;

    CMediaParams(IUnknown *outer, CDXParamsAdapter *inputs, CConstDXParamsAdapter *outputs);
    virtual ~CMediaParams();

    // The host's callback with one reference for the caller, or null.
    IMediaParamsUICallback *TakeHostCallback();
    HRESULT SetCaptured(DWORD *indices, DWORD count, MP_DATA *values, bool captured);
    // The position a host's value in the range stands for.
    float StepPosition(DWORD index, float position) const;
    // The adapter of an index, or null past the adapters or once detached.
    CDXParamAdapter *Adapter(DWORD index) const;

    IUnknown *m_outer;
    CDXParamsAdapter *m_inputs;
    CConstDXParamsAdapter *m_outputs;
    IMediaParamsUICallback *m_hostCallback = nullptr;
    CHostCalls *m_hostCalls = nullptr;
    LONG m_refCount = 0;
    // Keeps the module loaded while a host holds the object, with or without the filter.
    DirectShowBase::CBaseObject m_moduleObject{L"Media parameters"};
    // Calls in progress on any thread, and 1 once detached.
    LONG m_activeCalls = 0;
    LONG m_detached = 0;
    std::unique_ptr<CParamEnvelope[]> m_envelopes;
    std::unique_ptr<MP_PARAMINFO[]> m_params;
    DWORD m_count = 0;
    int m_sampleRate = 44100;
};

} // namespace DXPlugin
} // namespace WexelExt
