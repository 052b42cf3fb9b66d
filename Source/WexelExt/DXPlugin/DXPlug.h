#pragma once

#include "WexelExt/DXPlugin/DXMIDITarget.h"
#include "WexelExt/DXPlugin/DXPlugInputPin.h"
#include "WexelExt/DXPlugin/DXPlugOutputPin.h"
#include "WexelExt/DXPlugin/DXPlugProcessor.h"
#include "WexelExt/DXPlugin/DXTransportInfo.h"
#include "WexelExt/DXPlugin/HostCalls.h"
#include "WexelExt/DXPlugin/PendingControllerQueue.h"
#include "WexelExt/DXPlugin/StateEditWatch.h"

#include "Platform/DXiHost/DXCustomData.h"
#include "Platform/DXiHost/MfxSoftSynth.h"
#include "Platform/DXiHost/StaticFilterPreset.h"
#include "Platform/DirectShowBase/BaseFilter.h"
#include "Platform/DirectShowBase/ClassFactory.h"
#include "Platform/DirectShowBase/PersistStream.h"
#include "Wexel/Audio/Plugin/MIDICCMessage.h"
#include "Wexel/Core/System/Threads/Thread.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"

#include <ocidl.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace Wexel::Audio::Plugin {
struct CPluginDefinition;
}

namespace WexelExt {
namespace DXPlugin {

class CInstrument;

// What a plug-in module tells each filter it creates: the filter's registration record (its first
// field is the filter's class identifier), the class identifier of its property page, and the
// module's factory templates (whose soft-synth keys decide whether MIDI input is offered).
struct CDXPlugModule {
    const DirectShowBase::CFilterRegistration *filterSetup = nullptr;
    const CLSID *pageClassID = nullptr;
    const DirectShowBase::CFactoryTemplate *templates = nullptr;
    int templateCount = 0;
};

// One plug-in instance as a DirectX host sees it: an audio transform filter with the pins "Input"
// and "Output" around the processor, answering the media-parameter interfaces through its media
// parameters, stream persistence and host presets, the MFX soft-synth and input-port interfaces
// (while the module is registered as a soft synth), a property page and the custom data through
// which that page reaches the editor.
//
// Locks, always taken in this order: the filter lock, the streaming lock, the internals' processing
// section. The filter lock guards the state (stopped, paused, running), the pins' connections and
// types, MIDI input and the saved state; the streaming thread takes it only to check and take the
// type a sample brings, before processing it. Nothing that holds it waits for the streaming lock.
// The streaming lock is held by the calls of the streaming thread (reception, end of stream, new
// segments) for their whole run, downstream delivery included, and by the end of a flush, once
// downstream flushes. The processing section is held around processing only, never while
// delivering. So no state change, flush or save waits for a streaming thread that a downstream
// filter holds in its Receive (a paused renderer does); a state load waits at most for the block
// being processed. Nothing under the filter lock delivers downstream: with the input unconnected,
// the stream's end is sent by a thread of the filter's own (Pause).
class CDXPlug : public CDXPlugProcessor,
                public IMfxInputPort,
                public DirectShowBase::CBaseFilter,
                public ISpecifyPropertyPages,
                public DirectShowBase::CPersistStream,
                public IStaticFilterPreset,
                public IMfxSoftSynth,
                public IDXCustomData,
                private IDXTransportSource {
public:
    // The creation routine behind the module's filter template, from a definition the module
    // filled: the DSP is set up for 44100 Hz and the filter built around it. Null (result left
    // alone) without a DSP or when the filter cannot be allocated; the definition's objects are
    // the filter's or are deleted.
    static DirectShowBase::CUnknown *CreateInstance(IUnknown *outer, HRESULT *result, const CDXPlugModule &module,
                                                    Wexel::Audio::Plugin::CPluginDefinition &definition);
    // The set-up a new instance's DSP is initialised with: default values applied, no block size
    // given, ramps up to the second order, the default I/O configuration and channel counts.
    static Wexel::Audio::DSP::CFilterSetup CreationSetup();

    CDXPlug(IUnknown *outer, HRESULT *result, const CDXPlugModule &module,
            const Wexel::Audio::Plugin::CPluginDefinition &definition);
    CDXPlug(const CDXPlug &) = delete;
    CDXPlug &operator=(const CDXPlug &) = delete;
    ~CDXPlug() override;

    DIRECTSHOWBASE_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID id, void **result) override;

    // CBaseFilter
    int GetPinCount() override { return 2; }
    DirectShowBase::CBasePin *GetPin(int index) override;
    const DirectShowBase::CFilterRegistration *GetSetupData() override { return m_module.filterSetup; }
    // IBaseFilter and IPersistStream alike.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID *clsid) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;

    // ISpecifyPropertyPages
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID *pages) override;

    // CPersistStream: the state text of the internals. Dirty after a save without clearing, and
    // after any edit of the state since the last save or load.
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    int SizeMax() override;
    HRESULT WriteToStream(IStream *stream) override;
    HRESULT ReadFromStream(IStream *stream) override;

    // IStaticFilterPreset
    HRESULT STDMETHODCALLTYPE GetPresetCount(int *count) override;
    HRESULT STDMETHODCALLTYPE GetPresetName(int index, WCHAR *name, int capacity) override;
    HRESULT STDMETHODCALLTYPE SetPreset(int index) override;

    // IMfxSoftSynth
    HRESULT STDMETHODCALLTYPE Connect(IUnknown *context) override;
    HRESULT STDMETHODCALLTYPE Disconnect() override;
    HRESULT STDMETHODCALLTYPE OnStart(LONG ticks) override;
    HRESULT STDMETHODCALLTYPE OnLoop(LONG fromTicks, LONG toTicks) override;
    HRESULT STDMETHODCALLTYPE OnStop(LONG ticks) override;
    HRESULT STDMETHODCALLTYPE OnEvents(LONG unused1, LONG unused2, LONG unused3, IMfxEventQueue *queue) override;
    HRESULT STDMETHODCALLTYPE OnInput(LONG ticks, IMfxDataQueue *queue) override;
    HRESULT STDMETHODCALLTYPE GetArray(LONG **values, int *count) override;
    HRESULT STDMETHODCALLTYPE PatchQuery1(int bank, int patch) override;
    HRESULT STDMETHODCALLTYPE PatchQuery2(int bank, int patch) override;
    HRESULT STDMETHODCALLTYPE GetPatchNames(int bank, IMfxNameList **names) override;
    HRESULT STDMETHODCALLTYPE GetNoteNames(int bank, int patch, IMfxNameList **names) override;
    HRESULT STDMETHODCALLTYPE GetControllerNames(IMfxNameList **names) override;
    HRESULT STDMETHODCALLTYPE GetRPNNames(IMfxNameList **names) override;
    HRESULT STDMETHODCALLTYPE GetNRPNNames(IMfxNameList **names) override;

    // IMfxInputPort
    HRESULT STDMETHODCALLTYPE SetOutputPort(IMfxEventSink *port) override;
    HRESULT STDMETHODCALLTYPE GetOutputPort(IMfxEventSink **port) override;

    // IDXCustomData
    Wexel::Audio::Plugin::IPluginGUIConnections *STDMETHODCALLTYPE GetGUIConnections() override;
    Wexel::Audio::Plugin::IPluginGUI *STDMETHODCALLTYPE GetPluginGUI() override;

    // CDXi: the processor's, after which the state of a new instance counts as unedited.
    HRESULT Initialize() override;
    // CDXi: what the filter supplies.
    Wexel::Audio::DSP::ITransportInfo *GetTransportInfo() override { return &m_transportInfo; }
    Wexel::Audio::MIDI::IMIDITarget *GetMIDIOutputTarget() override;
    void OnOutputValueChanged(int index, double value) override;
    // A MIDI event to the host's event sink, if it has one, with no lock held.
    void SendToEventSink(const MfxEvent &event);

    // Hands the queued controller events that fall into the next block of frames over to the
    // internals and the DSP's events; called by reception before each block.
    void ProcessPendingCCEvents(LONG frames);
    // Samples received since the host's transport start; reception adds each block's frames.
    int64_t GetProcessedSamples() const { return m_processedSamples; }
    void AddProcessedSamples(LONG frames) { m_processedSamples += frames; }

    // Reception, under the streaming lock: one media sample processed between the automation's
    // change points, in pieces of at most the prepared block, and delivered downstream; at the end
    // of the input the effect's tail rendered and the end of the stream delivered once. Both stop
    // once the filter stops, and the tail once a flush begins.
    HRESULT ReceiveSample(IMediaSample *sample);
    HRESULT RenderTail();

    // The host's user-interface calls made inside a call of the filter, made once it has let
    // every lock go: each call of the filter that may give rise to them opens a CHostCallScope.
    CHostCalls &GetHostCalls() { return m_hostCalls; }
    DirectShowBase::CCritSec &GetFilterLock() { return m_filterLock; }
    DirectShowBase::CCritSec &GetStreamingLock() { return m_streamingLock; }
    CDXPlugInputPin &GetInputPin() { return m_inputPin; }
    CDXPlugOutputPin &GetOutputPin() { return m_outputPin; }
    int64_t GetSamplePosition() const { return m_samplePosition; }
    void SetSamplePosition(int64_t position) { m_samplePosition = position; }
    bool IsMFXEnabled() const { return m_mfxEnabled; }

private:
    // IDXTransportSource
    IMfxTempoMap *GetTempoMap() const override { return m_tempoMap; }
    IMfxMeterMap *GetMeterMap() const override { return m_meterMap; }
    IMfxTimeConverter *GetTimeConverter() const override { return m_timeConverter; }
    int64_t GetSongPosition() const override;
    int GetFilterState() const override { return static_cast<int>(GetCurrentState()); }
    uint32_t GetSampleRate() const override { return GetInputFormat()->nSamplesPerSec; }

    void ReleaseHostServices();
    // Ends the stream of an unconnected input on a thread that holds a reference on the filter
    // until the tail and the end of the stream have gone downstream (or the filter stopped).
    void StartInputlessStreamEnd();
    static bool EndInputlessStream(void *self);
    // The host's MIDI input items, to the DSP's events of the next block and to the internals;
    // inside the processing section.
    HRESULT TakeMIDIInput(IMfxDataQueue &queue);
    // The most frames a block carries: a whole buffer of the input's allocator, or of the output's
    // (delivery buffers, the tail); -1 when no allocator tells.
    int LargestBlock();
    // Host ticks as samples, and as a position in the count of processed samples.
    int64_t TicksToSamples(LONG ticks) const;
    int64_t GetSamplePositionOfTicks(LONG ticks) const;

    CHostCalls m_hostCalls;
    DirectShowBase::CCritSec m_filterLock;
    DirectShowBase::CCritSec m_streamingLock;
    CDXPlugInputPin m_inputPin;
    CDXPlugOutputPin m_outputPin;
    // Reset by Pause while a running stream may move it.
    std::atomic<int64_t> m_samplePosition{0};
    CDXPlugModule m_module;
    CLSID m_pageClassID = GUID_NULL;
    IMfxEventSink *m_eventSink = nullptr;
    IMfxTempoMap *m_tempoMap = nullptr;
    IMfxMeterMap *m_meterMap = nullptr;
    IMfxTimeConverter *m_timeConverter = nullptr;
    int64_t m_transportStart = 0;
    int64_t m_loopCorrection = 0;
    std::atomic<int64_t> m_processedSamples{0};
    CPendingControllerQueue m_pendingEvents;
    CInstrument *m_instrument = nullptr;
    bool m_mfxEnabled = true;
    CDXTransportInfo m_transportInfo;
    CDXMIDITarget m_midiTarget{this, this};
    // The frames of the block whose controller events are being handed over; 0 between blocks.
    LONG m_blockFrames = 0;
    Wexel::Audio::Plugin::CMIDICCMessage m_ccMessage;
    CStateEditWatch m_stateEdits{GetInputAdapters(), GetInternals().GetStateChangedEvent()};
    // The thread that ended the last stream without input; its object neither stops nor waits for it.
    std::unique_ptr<Wexel::System::CThread> m_streamEndThread;
};

} // namespace DXPlugin
} // namespace WexelExt
