#include "WexelExt/DXPlugin/DXPlug.h"

#include "WexelExt/DXPlugin/Instrument.h"
#include "WexelExt/DXPlugin/MediaParams.h"
#include "WexelExt/DXPlugin/Registration.h"

#include "Wexel/Audio/DSP/Filter.h"
#include "Wexel/Audio/Plugin/PluginDefinition.h"
#include "Wexel/Audio/Plugin/PluginGUI.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"

#include <algorithm>
#include <new>

namespace WexelExt {
namespace DXPlugin {

namespace {

const double kCreationSampleRate = 44100.0;
const int kMIDIEventCapacity = 2048;

void DeliverHostCall(void *context, const SHostCall &call) {
    CDXPlug &plug = *static_cast<CDXPlug *>(context);
    if (call.kind == THostCall::kMIDIEvent)
        plug.SendToEventSink(call.event);
    else if (CMediaParams *mediaParams = plug.GetMediaParams())
        mediaParams->TellHostNow(call.kind, call.index, call.value);
}

template <typename T> void ReleaseAndClear(T *&pointer) {
    if (pointer) {
        pointer->Release();
        pointer = nullptr;
    }
}

} // namespace

Wexel::Audio::DSP::CFilterSetup CDXPlug::CreationSetup() {
    Wexel::Audio::DSP::CFilterSetup setup;
    setup.resetInputValues = true;
    setup.maxBlockSize = -1;
    setup.maxChangeOrder = 2;
    setup.ioConfigurationIndex = -1;
    setup.inputChannels = -1;
    setup.outputChannels = -1;
    return setup;
}

DirectShowBase::CUnknown *CDXPlug::CreateInstance(IUnknown *outer, HRESULT *result, const CDXPlugModule &module,
                                                  Wexel::Audio::Plugin::CPluginDefinition &definition) {
    if (!definition.dsp) {
        delete definition.gui;
        definition.gui = nullptr;
        return nullptr;
    }
    definition.dsp->Initialize(kCreationSampleRate, CreationSetup());
    CDXPlug *plug = new (std::nothrow) CDXPlug(outer, result, module, definition);
    if (!plug) {
        delete definition.dsp;
        delete definition.gui;
        definition.dsp = nullptr;
        definition.gui = nullptr;
        return nullptr;
    }
    return plug;
}

CDXPlug::CDXPlug(IUnknown *outer, HRESULT *result, const CDXPlugModule &module,
                 const Wexel::Audio::Plugin::CPluginDefinition &definition)
    : CDXPlugProcessor(definition), CBaseFilter(nullptr, outer, &m_filterLock, *module.filterSetup->clsid),
      CPersistStream(outer, result), m_inputPin(this, result), m_outputPin(this, result), m_module(module),
      m_pageClassID(module.pageClassID ? *module.pageClassID : GUID_NULL), m_transportInfo(*this) {
    GetMIDIEvents().SetSize(kMIDIEventCapacity, false);
    GetMIDIEvents().SetSize(0, false);
    if (SUCCEEDED(*result)) {
        CMediaParams *mediaParams = nullptr;
        *result = CMediaParams::Create(&mediaParams, static_cast<IBaseFilter *>(this), GetInternals().GetDSP(),
                                       &GetInputAdapters(), &GetOutputAdapters());
        if (SUCCEEDED(*result)) {
            m_hostCalls.SetDeliverer(&DeliverHostCall, this, CBaseFilter::GetOwner());
            mediaParams->SetHostCalls(&m_hostCalls);
            mediaParams->SetDisplayReaders(&GetInternals().GetDisplayReaders());
            CDXPlugProcessor::Connect(mediaParams);
            mediaParams->ReleaseOwnerRef();
            m_mfxEnabled = AreSoftSynthKeysRegistered(module.templates, module.templateCount);
        }
    }
    m_instrument = new (std::nothrow) CInstrument("Default");
    if (!m_instrument) {
        *result = E_OUTOFMEMORY;
    } else {
        m_instrument->AddRef();
        if (SUCCEEDED(*result)) {
            *result = Initialize();
        }
    }
}

// Calls that reach the media parameters while the filter goes (edits reported from the internals'
// threads) must not reach the filter's parts: the object is detached before any of them goes.
CDXPlug::~CDXPlug() {
    if (CMediaParams *mediaParams = GetMediaParams()) {
        mediaParams->Detach();
    }
    if (!GetInternals().IsShutDown()) {
        GetInternals().Shutdown();
    }
    ReleaseAndClear(m_instrument);
    ReleaseHostServices();
}

void CDXPlug::ReleaseHostServices() {
    ReleaseAndClear(m_eventSink);
    ReleaseAndClear(m_timeConverter);
    ReleaseAndClear(m_tempoMap);
    ReleaseAndClear(m_meterMap);
}

HRESULT CDXPlug::NonDelegatingQueryInterface(REFIID id, void **result) {
    if (!result) {
        return E_POINTER;
    }
    // The filter offers no dispatch interface.
    if (IsEqualIID(id, IID_IDispatch)) {
        *result = nullptr;
        return E_NOINTERFACE;
    }
    if (IsEqualIID(id, IID_ISpecifyPropertyPages)) {
        return DirectShowBase::GetInterface(static_cast<ISpecifyPropertyPages *>(this), result);
    }
    if (IsEqualIID(id, IID_IPersistStream)) {
        return DirectShowBase::GetInterface(static_cast<IPersistStream *>(this), result);
    }
    if (IsEqualIID(id, IID_IDXCustomData)) {
        return DirectShowBase::GetInterface(static_cast<IDXCustomData *>(this), result);
    }
    if (IsEqualIID(id, IID_IStaticFilterPreset)) {
        return DirectShowBase::GetInterface(static_cast<IStaticFilterPreset *>(this), result);
    }
    if (m_mfxEnabled && IsEqualIID(id, IID_IMfxInputPort)) {
        return DirectShowBase::GetInterface(static_cast<IMfxInputPort *>(this), result);
    }
    if (m_mfxEnabled && IsEqualIID(id, IID_IMfxSoftSynth)) {
        return DirectShowBase::GetInterface(static_cast<IMfxSoftSynth *>(this), result);
    }
    if (CMediaParams *mediaParams = GetMediaParams()) {
        if (IsEqualIID(id, __uuidof(IMediaParams))) {
            return DirectShowBase::GetInterface(static_cast<IMediaParams *>(mediaParams), result);
        }
        if (IsEqualIID(id, IID_IMediaParamInfo)) {
            return DirectShowBase::GetInterface(static_cast<IMediaParamInfo *>(mediaParams), result);
        }
        if (IsEqualIID(id, IID_IMediaParamsSetUICallback)) {
            return DirectShowBase::GetInterface(static_cast<IMediaParamsSetUICallback *>(mediaParams), result);
        }
        if (IsEqualIID(id, IID_IMediaParamsUICallback)) {
            return DirectShowBase::GetInterface(static_cast<IMediaParamsUICallback *>(mediaParams), result);
        }
    }
    return CBaseFilter::NonDelegatingQueryInterface(id, result);
}

DirectShowBase::CBasePin *CDXPlug::GetPin(int index) {
    switch (index) {
    case 0:
        return &m_inputPin;
    case 1:
        return &m_outputPin;
    default:
        return nullptr;
    }
}

HRESULT CDXPlug::GetClassID(CLSID *clsid) {
    return CBaseFilter::GetClassID(clsid);
}

// The pins go inactive first: their allocators decommitted, a wait for a delivery buffer ends and
// the next sample is refused. A sample being processed ends its block before the resources go; one
// a downstream filter holds is not waited for.
HRESULT CDXPlug::Stop() {
    CHostCallScope hostCalls(m_hostCalls);
    DirectShowBase::CAutoLock lock(&m_filterLock);
    if (IsStopped()) {
        return S_OK;
    }
    const HRESULT result = CBaseFilter::Stop();
    return SUCCEEDED(result) ? FreeResources() : result;
}

// Everything the stream needs is prepared before the pins go active: a sample that arrives as soon
// as the state has changed finds it ready. With the input pin unconnected no upstream filter will
// ever end the stream: the filter ends it itself, once per stream, on a thread of its own, so that
// nothing goes downstream under the filter lock or on the host's thread (a paused renderer would
// hold it until the graph runs).
HRESULT CDXPlug::Pause() {
    CHostCallScope hostCalls(m_hostCalls);
    DirectShowBase::CAutoLock lock(&m_filterLock);
    if (GetCurrentState() == State_Paused) {
        return S_OK;
    }
    const bool wasStopped = IsStopped();
    m_samplePosition = 0;
    HRESULT prepared = S_OK;
    if (wasStopped) {
        SetLargestBlock(LargestBlock());
        prepared = AllocateResources();
        if (FAILED(prepared))
            return prepared;
    }
    const HRESULT result = CBaseFilter::Pause();
    if (FAILED(result)) {
        if (wasStopped)
            FreeResources();
        return result;
    }
    if (wasStopped && !m_inputPin.IsConnected() && m_outputPin.IsConnected())
        StartInputlessStreamEnd();
    return wasStopped ? prepared : result;
}

void CDXPlug::StartInputlessStreamEnd() {
    static_cast<IBaseFilter *>(this)->AddRef();
    m_streamEndThread = std::make_unique<Wexel::System::CThread>(&CDXPlug::EndInputlessStream, this, false);
    if (!m_streamEndThread->Start())
        static_cast<IBaseFilter *>(this)->Release();
}

bool CDXPlug::EndInputlessStream(void *self) {
    auto *plug = static_cast<CDXPlug *>(self);
    plug->m_inputPin.EndOfStream();
    // The filter may go with this reference, the thread's object with it.
    static_cast<IBaseFilter *>(plug)->Release();
    return true;
}

int CDXPlug::LargestBlock() {
    LONG largest = -1;
    const auto consider = [&largest](IMemAllocator *allocator, LONG blockAlign) {
        ALLOCATOR_PROPERTIES properties{};
        if (allocator && blockAlign > 0 && SUCCEEDED(allocator->GetProperties(&properties)))
            largest = std::max(largest, properties.cbBuffer / blockAlign);
    };
    if (m_inputPin.IsConnected())
        consider(m_inputPin.Allocator(), GetInputFormat()->nBlockAlign);
    if (m_outputPin.IsConnected())
        consider(m_outputPin.Allocator(), GetOutputFormat()->nBlockAlign);
    return largest > 0 ? static_cast<int>(largest) : -1;
}

// From stopped the filter pauses first (Pause), which ends a stream without input.
HRESULT CDXPlug::Run(REFERENCE_TIME start) {
    CHostCallScope hostCalls(m_hostCalls);
    DirectShowBase::CAutoLock lock(&m_filterLock);
    return CBaseFilter::Run(start);
}

HRESULT CDXPlug::GetPages(CAUUID *pages) {
    if (!pages) {
        return E_POINTER;
    }
    pages->cElems = 1;
    pages->pElems = static_cast<GUID *>(CoTaskMemAlloc(sizeof(GUID)));
    if (!pages->pElems) {
        return E_OUTOFMEMORY;
    }
    pages->pElems[0] = m_pageClassID;
    return S_OK;
}

Wexel::Audio::Plugin::IPluginGUIConnections *CDXPlug::GetGUIConnections() {
    return &GetInternals().GetGUIConnections();
}

Wexel::Audio::Plugin::IPluginGUI *CDXPlug::GetPluginGUI() {
    return GetInternals().GetGUI();
}

int64_t CDXPlug::GetSongPosition() const {
    return m_transportStart + m_processedSamples - m_loopCorrection;
}

} // namespace DXPlugin
} // namespace WexelExt
