/*
 * Turns the DSP's MIDI events into host records stamped in ticks, then queues them or hands them
 * to the host's sink. SetBlock must run before a block's events arrive, since it fixes the sink,
 * queue and start position that AddEvent and ToTicks read.
 */
#include "WexelExt/DXPlugin/DXMIDITarget.h"

#include "WexelExt/DXPlugin/DXTransportInfo.h"
#include "WexelExt/DXPlugin/HostMIDIEvent.h"

#include <algorithm>

namespace WexelExt {
namespace DXPlugin {

void CDXMIDITarget::SetBlock(IMfxEventSink *sink, int64_t blockStart, CHostCalls *deferred) {
    m_sink = sink;
    m_deferred = deferred;
    m_blockStart = blockStart;
    m_blockTime = m_clock ? CDXTransportInfo::SamplesToTicks(*m_clock, blockStart) : 0;
}

// The offset goes through the same conversion as the block's start, so that a tempo change before
// the block does not skew it.
LONG CDXMIDITarget::ToTicks(double offset) const {
    // The negated test also sends a NaN offset to the block's start.
    if (!m_clock || !(offset >= 1.0))
        return m_blockTime;
    const double kLongest = 2147483647.0;
    // The cap keeps the cast in range; a block at 48000 with offset 100.7 converts sample 48100.
    return CDXTransportInfo::SamplesToTicks(*m_clock, m_blockStart + static_cast<int64_t>(std::min(offset, kLongest)));
}

bool CDXMIDITarget::AddEvent(const Wexel::Audio::MIDI::IConstMIDIEvent &event) {
    if (!m_sink || !m_sourcePort)
        return false;
    const unsigned char *data = event.GetData();
    const int32_t size = event.GetSize();
    if (!data || size < 1)
        return false;
    const MfxEvent record =
        ToHostEvent(data[0], size > 1 ? data[1] : 0, size > 2 ? data[2] : 0, ToTicks(event.GetTime()));
    // When the queue declines the record, it goes straight to the sink.
    if (m_deferred && m_deferred->Defer(record))
        return true;
    return SUCCEEDED(m_sink->OnEvent(m_sourcePort, record));
}

bool CDXMIDITarget::AddEvents(const Wexel::Containers::IConstVector<Wexel::Audio::MIDI::IConstMIDIEvent> &events) {
    for (int i = 0; i < events.GetCount(); ++i)
        if (!AddEvent(events.GetAt(i)))
            return false;
    return true;
}

} // namespace DXPlugin
} // namespace WexelExt
