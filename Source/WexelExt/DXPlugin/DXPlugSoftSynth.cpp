/*
 * Joins the filter to a MIDI host: it takes the host's services and transport notices, feeds
 * incoming MIDI to the DSP and sends outgoing MIDI to the host's event sink. Events from OnEvents
 * wait in m_pendingEvents until the streaming code calls ProcessPendingCCEvents ahead of
 * processing, which passes those due to TakeMIDIInput; OnInput goes there directly. Tick times are
 * turned into samples counted from the last OnStart, so that they compare with m_processedSamples.
 * The state shared with the streaming thread is changed under the processing section.
 */
#include "WexelExt/DXPlugin/DXPlug.h"

#include "WexelExt/DXPlugin/HostMIDIEvent.h"
#include "WexelExt/DXPlugin/Instrument.h"

#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"
#include "Wexel/Core/System/Sync/AutoLock.h"

#include <algorithm>

namespace WexelExt {
namespace DXPlugin {

namespace {

// The events the DSP sees in one block; the internals see every one.
const int kMaxBlockEvents = 2048;

// Overwrites the pointer without releasing what it held, so the caller must have released it
// first. A service that the context lacks ends as null, not as an error.
template <typename T> void QueryService(IUnknown &context, const IID &id, T *&service) {
    if (FAILED(context.QueryInterface(id, reinterpret_cast<void **>(&service))))
        service = nullptr;
}

// The filter lock and then the processing section, for what the streaming thread reads while it
// processes: the host's services, the transport counters and the MIDI waiting for the next block.
class CMIDIStateLock {
public:
    CMIDIStateLock(DirectShowBase::CCritSec &filterLock, Wexel::Core::ILock &processingSection)
        : m_filter(&filterLock), m_section(processingSection) {}

private:
    // Members are constructed in the order of their declaration, not of the initializer list, so
    // these two lines fix the lock order. Swapping them would reverse it in each method that uses
    // this class and risk a deadlock with one that does not.
    DirectShowBase::CAutoLock m_filter;
    Wexel::Core::CAutoLock m_section;
};

} // namespace

// Absolute position on the host's timeline; 0 when the host offers neither a time converter nor a
// tempo map.
int64_t CDXPlug::TicksToSamples(LONG ticks) const {
    return CDXTransportInfo::TicksToSamples(*this, ticks);
}

// With the transport started at sample 48000 and no loop so far, a tick that lies at sample 50000
// gives 2000.
int64_t CDXPlug::GetSamplePositionOfTicks(LONG ticks) const {
    return TicksToSamples(ticks) + m_loopCorrection - m_transportStart;
}

HRESULT CDXPlug::Connect(IUnknown *context) {
    CMIDIStateLock lock(GetFilterLock(), GetInternals().GetProcessingSection());
    if (!context)
        return E_POINTER;
    // Comes after the null check, so a failed call leaves the earlier connection as it was, and
    // before the queries, which would otherwise overwrite references still held.
    ReleaseHostServices();
    QueryService(*context, IID_IMfxEventSink, m_eventSink);
    QueryService(*context, IID_IMfxTempoMap, m_tempoMap);
    QueryService(*context, IID_IMfxMeterMap, m_meterMap);
    QueryService(*context, IID_IMfxTimeConverter, m_timeConverter);
    return S_OK;
}

HRESULT CDXPlug::Disconnect() {
    CMIDIStateLock lock(GetFilterLock(), GetInternals().GetProcessingSection());
    ReleaseHostServices();
    return S_OK;
}

HRESULT CDXPlug::OnStart(LONG ticks) {
    CMIDIStateLock lock(GetFilterLock(), GetInternals().GetProcessingSection());
    // The three values change together under both locks: a block that saw the new start with the
    // old counter would time its events wrongly.
    m_transportStart = TicksToSamples(ticks);
    m_loopCorrection = 0;
    m_processedSamples = 0;
    return S_OK;
}

HRESULT CDXPlug::OnLoop(LONG fromTicks, LONG toTicks) {
    CMIDIStateLock lock(GetFilterLock(), GetInternals().GetProcessingSection());
    // Adds to what earlier loops left; only OnStart sets the correction back to zero.
    m_loopCorrection += TicksToSamples(toTicks) - TicksToSamples(fromTicks);
    return S_OK;
}

HRESULT CDXPlug::OnStop(LONG) {
    DirectShowBase::CAutoLock lock(&GetFilterLock());
    return S_OK;
}

HRESULT CDXPlug::OnEvents(LONG, LONG, LONG, IMfxEventQueue *queue) {
    CMIDIStateLock lock(GetFilterLock(), GetInternals().GetProcessingSection());
    if (!queue)
        return E_POINTER;
    // Nothing is handled yet: the events stay queued until a block reaches their time.
    return m_pendingEvents.Append(*queue);
}

// Each item goes to the DSP's events of the next block, timed from that block's start, and to the
// internals' MIDI handling. Items handed over by ProcessPendingCCEvents fall inside its block;
// items the host sends for immediate input between blocks take the next block's start.
HRESULT CDXPlug::OnInput(LONG, IMfxDataQueue *queue) {
    // Constructed before the lock and therefore destroyed after it, so the scope ends when both
    // locks taken here have been released.
    CHostCallScope hostCalls(m_hostCalls);
    CMIDIStateLock lock(GetFilterLock(), GetInternals().GetProcessingSection());
    if (!queue)
        return E_POINTER;
    return TakeMIDIInput(*queue);
}

// The caller holds the processing section. When an item cannot be read, the loop stops there, but
// the items before it stay taken and their last control change is still published.
HRESULT CDXPlug::TakeMIDIInput(IMfxDataQueue &queue) {
    int count = 0;
    HRESULT result = queue.GetCount(&count);
    if (FAILED(result))
        return result;
    // In a block of 512 frames the offsets run from 0 to 511. Between blocks m_blockFrames is 0,
    // which leaves 0 as the only offset.
    const int64_t lastOffset = std::max<int64_t>(m_blockFrames - 1, 0);
    CMIDIEvents &events = GetMIDIEvents();
    bool controlChange = false;
    for (int i = 0; i < count; ++i) {
        MfxData item{};
        result = queue.GetAt(i, &item);
        if (FAILED(result))
            break;
        Wexel::Audio::MIDI::CMIDIEvent event;
        event.SetSize(3);
        event.GetData()[0] = item.status;
        event.GetData()[1] = item.data1;
        event.GetData()[2] = item.data2;
        // An event at position 1300 with 1000 samples processed gets offset 300; one that is
        // already late would be negative and moves to the block's start.
        const int64_t offset = GetSamplePositionOfTicks(item.time) - m_processedSamples;
        event.SetTime(static_cast<double>(std::clamp<int64_t>(offset, 0, lastOffset)));
        const int size = events.GetCount();
        // A full list drops the event for the DSP only; the call below still sees it.
        if (size < kMaxBlockEvents) {
            events.SetSize(size + 1, false);
            events[size] = event;
        }
        // The call stands left of the || so that it runs for every event; the other way round, it
        // would be skipped after the first control change.
        controlChange = GetInternals().HandleMIDIEvent(event, m_ccMessage) || controlChange;
    }
    // Once, forced: MIDI learn sees the last control change even when it repeats the one before.
    if (controlChange)
        GetInternals().GetMIDIController().GetLastMessage().Set(m_ccMessage, true);
    return FAILED(result) ? result : S_OK;
}

// This and the patch and name queries below are answered by m_instrument under the filter lock
// alone, without taking the processing section.
HRESULT CDXPlug::GetArray(LONG **values, int *count) {
    DirectShowBase::CAutoLock lock(&GetFilterLock());
    return m_instrument->GetArray(values, count);
}

HRESULT CDXPlug::PatchQuery1(int bank, int patch) {
    DirectShowBase::CAutoLock lock(&GetFilterLock());
    return m_instrument->PatchQuery1(bank, patch);
}

HRESULT CDXPlug::PatchQuery2(int bank, int patch) {
    DirectShowBase::CAutoLock lock(&GetFilterLock());
    return m_instrument->PatchQuery2(bank, patch);
}

HRESULT CDXPlug::GetPatchNames(int bank, IMfxNameList **names) {
    DirectShowBase::CAutoLock lock(&GetFilterLock());
    return m_instrument->GetPatchNames(bank, names);
}

HRESULT CDXPlug::GetNoteNames(int bank, int patch, IMfxNameList **names) {
    DirectShowBase::CAutoLock lock(&GetFilterLock());
    return m_instrument->GetNoteNames(bank, patch, names);
}

HRESULT CDXPlug::GetControllerNames(IMfxNameList **names) {
    DirectShowBase::CAutoLock lock(&GetFilterLock());
    return m_instrument->GetControllerNames(names);
}

HRESULT CDXPlug::GetRPNNames(IMfxNameList **names) {
    DirectShowBase::CAutoLock lock(&GetFilterLock());
    return m_instrument->GetRPNNames(names);
}

HRESULT CDXPlug::GetNRPNNames(IMfxNameList **names) {
    DirectShowBase::CAutoLock lock(&GetFilterLock());
    return m_instrument->GetNRPNNames(names);
}

HRESULT CDXPlug::SetOutputPort(IMfxEventSink *port) {
    // The new port gets its reference before the old one loses its own, so setting the same port
    // again cannot destroy it in between. A null port just removes the sink.
    CMIDIStateLock lock(GetFilterLock(), GetInternals().GetProcessingSection());
    if (port)
        port->AddRef();
    if (m_eventSink)
        m_eventSink->Release();
    m_eventSink = port;
    return S_OK;
}

HRESULT CDXPlug::GetOutputPort(IMfxEventSink **port) {
    CMIDIStateLock lock(GetFilterLock(), GetInternals().GetProcessingSection());
    if (!port)
        return E_POINTER;
    *port = m_eventSink;
    // Without a sink the caller gets null and S_FALSE, which SUCCEEDED accepts, so the pointer
    // needs its own check. Otherwise the caller owns a reference and must release it.
    if (!m_eventSink)
        return S_FALSE;
    m_eventSink->AddRef();
    return S_OK;
}

// Must run before m_processedSamples moves past the block, since that counter is the block's
// start: at 1000 with 512 frames, the range handed to TakeDue is 1000 to 1512.
void CDXPlug::ProcessPendingCCEvents(LONG frames) {
    Wexel::Core::CAutoLock section(GetInternals().GetProcessingSection());
    const int64_t blockStart = m_processedSamples;
    CMfxDataQueue &due = m_pendingEvents.TakeDue(blockStart, blockStart + frames,
                                                 [this](LONG ticks) { return GetSamplePositionOfTicks(ticks); });
    if (due.IsEmpty())
        return;
    m_blockFrames = frames;
    TakeMIDIInput(due);
    // Back to 0, so that input arriving between blocks is timed to the next block's start.
    m_blockFrames = 0;
}

Wexel::Audio::MIDI::IMIDITarget *CDXPlug::GetMIDIOutputTarget() {
    if (!m_eventSink)
        return nullptr;
    // The target is a member set up anew on each call, so the result is not the caller's to free,
    // and a later call changes the block it refers to.
    m_midiTarget.SetBlock(m_eventSink, GetSongPosition(), &m_hostCalls);
    return &m_midiTarget;
}

// The sink is taken under the processing section, as SetOutputPort replaces it under that section
// too, and called with no lock held.
void CDXPlug::SendToEventSink(const MfxEvent &event) {
    // The extra reference keeps the sink alive if SetOutputPort replaces it after the section is
    // left.
    IMfxEventSink *sink = nullptr;
    {
        Wexel::Core::CAutoLock section(GetInternals().GetProcessingSection());
        sink = m_eventSink;
        if (sink)
            sink->AddRef();
    }
    if (!sink)
        return;
    sink->OnEvent(static_cast<IMfxInputPort *>(this), event);
    sink->Release();
}

void CDXPlug::OnOutputValueChanged(int index, double) {
    if (!m_eventSink)
        return;
    Wexel::Audio::MIDI::CMIDIEvent event;
    if (!GetInternals().GetOutputMIDIEvent(index, event) || event.GetSize() < 1)
        return;
    // Messages shorter than three bytes are filled up with zeros, and the song position in ticks
    // becomes the event's time.
    const unsigned char *data = event.GetData();
    const MfxEvent record = ToHostEvent(data[0], event.GetSize() > 1 ? data[1] : 0, event.GetSize() > 2 ? data[2] : 0,
                                        CDXTransportInfo::SamplesToTicks(*this, GetSongPosition()));
    // When Defer declines the record, the sink is called right here, under whatever locks the
    // caller holds.
    if (!m_hostCalls.Defer(record))
        m_eventSink->OnEvent(static_cast<IMfxInputPort *>(this), record);
}

} // namespace DXPlugin
} // namespace WexelExt
