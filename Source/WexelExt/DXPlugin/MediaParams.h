#pragma once

#include "Platform/DXiHost/MediaParams.h"
#include "WexelExt/DXPlugin/DXParamsAdapter.h"
#include "WexelExt/DXPlugin/HostCalls.h"
#include "WexelExt/DXPlugin/ParamEnvelope.h"

#include <cstdint>
#include <memory>

namespace Wexel::Audio::DSP {
class IFilter;
}
namespace Wexel::Audio::Plugin {
class CDisplayReaders;
}

namespace WexelExt {
namespace DXPlugin {

// The host's position of "Bypass" (index 0) from which the plug-in is bypassed.
constexpr float kBypassOnFrom = 0.5f;

// The host-automation face of one plug-in instance: every parameter as a position 0..1 with its
// description, its envelope and the value the host set (index 0 "Bypass", then the DSP's inputs,
// then its outputs as "OUT:" and the name). Values reach the parameter adapters; edits made on the
// plug-in side come back through the user-interface callback and go on to the host's. The object
// is part of the filter: its interfaces count references on the filter's controlling unknown and
// every query goes there, so that a host holding any of them keeps the filter alive. The filter's
// own parts hold it through owner references, and the filter detaches it before its parts go.
class CMediaParams : public IMediaParams,
                     public IMediaParamInfo,
                     public IMediaParamsSetUICallback,
                     public IMediaParamsUICallback {
public:
    // The adapters are the processor's (inputs with the bypass first, then outputs); either may
    // be null, and then nothing reaches it. out holds one owner reference for the caller.
    static HRESULT Create(CMediaParams **out, IUnknown *outer, const Wexel::Audio::DSP::IFilter *effect,
                          CDXParamsAdapter *inputs, CConstDXParamsAdapter *outputs);

    // The filter's parts keep the object with these, never with the interfaces' AddRef and
    // Release (which would keep the filter alive through its own parts); the last owner
    // reference deletes it.
    void AddOwnerRef();
    void ReleaseOwnerRef();

    // IUnknown: every call goes to the filter's controlling unknown.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IMediaParams. The "OUT:" parameters are the effect's to set: SetParam refuses them, and a host
    // that reads one is a reader of the effect's outputs for a while (CDisplayReaders).
    // AddEnvelope refuses, with nothing added, segments of unknown curves or non-finite values;
    // values outside the range are held at its ends.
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

    // IMediaParamsUICallback: edits from the plug-in side (outputs included), forwarded to the
    // host's callback.
    HRESULT STDMETHODCALLTYPE ParamsBeginCapture(DWORD *indices, DWORD count, MP_DATA *values) override;
    HRESULT STDMETHODCALLTYPE ParamsChanged(DWORD *indices, DWORD count, MP_DATA *values) override;
    HRESULT STDMETHODCALLTYPE ParamsEndCapture(DWORD *indices, DWORD count, MP_DATA *values) override;

    // Streaming side, without a lock or memory: the first sample position after the one given at
    // which a segment of some envelope starts or ends, or CParamEnvelope::kNoChangePoint.
    int64_t NextChangePoint(int64_t after);
    // Evaluates every envelope at a sample position and moves the adapters whose value changed.
    HRESULT UpdateValuesAt(int64_t position);
    // Every parameter's current value becomes its published neutral value.
    void UpdateNeutralValues();
    void SetAdapterPosition(DWORD index, float position);
    // The value the host reads for a parameter, outputs included: a position held within the
    // range (NaN at its minimum), which moves the adapter when it changes.
    HRESULT SetPosition(DWORD index, MP_DATA value);
    bool IsOutput(DWORD index) const { return index >= m_firstOutput && index < m_count; }
    // Called by the filter before its parts go: waits for the calls in progress (edits reported by
    // the internals' threads), then drops the filter, the adapters and the host's callback. Every
    // later call fails (queries with E_NOINTERFACE, AddRef and Release with 0, the rest with
    // E_UNEXPECTED). Never from inside a call of the object.
    void Detach();
    bool IsDetached() const;

    // The filter's calls to the host that wait until no lock is held; none wait while null.
    void SetHostCalls(CHostCalls *calls) { m_hostCalls = calls; }
    // Told of every read of an "OUT:" parameter; none while null.
    void SetDisplayReaders(Wexel::Audio::Plugin::CDisplayReaders *readers) { m_displayReaders = readers; }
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
    Wexel::Audio::Plugin::CDisplayReaders *m_displayReaders = nullptr;
    LONG m_ownerRefs = 0;
    // Calls in progress on any thread, and 1 once detached.
    LONG m_activeCalls = 0;
    LONG m_detached = 0;
    std::unique_ptr<CParamEnvelope[]> m_envelopes;
    std::unique_ptr<MP_PARAMINFO[]> m_params;
    DWORD m_count = 0;
    DWORD m_firstOutput = 0;
    int m_sampleRate = 44100;
};

} // namespace DXPlugin
} // namespace WexelExt
