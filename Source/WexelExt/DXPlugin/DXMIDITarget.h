#pragma once

#include "Platform/DXiHost/MfxEvents.h"
#include "WexelExt/DXPlugin/HostCalls.h"
#include "Wexel/Audio/DSP/MIDI/MIDITarget.h"

#include <cstdint>

namespace WexelExt {
namespace DXPlugin {

class IDXTransportSource;

// The DSP's MIDI output towards a soft-synth host: each event becomes a host event record, timed
// in host ticks, and goes to the host's event sink with the filter's input port as its sender.
// The filter places it on the song's time line before every block; the DSP times its events in
// samples from the block's start. Events that arise inside a call of the filter wait in its queue
// of host calls and reach the sink once that call has let every lock go.
class CDXMIDITarget : public Wexel::Audio::MIDI::IMIDITarget {
public:
    // The clock converts samples to ticks (null: every tick time is 0).
    CDXMIDITarget(IMfxInputPort *sourcePort, const IDXTransportSource *clock)
        : m_sourcePort(sourcePort), m_clock(clock) {}
    CDXMIDITarget(const CDXMIDITarget &) = delete;
    CDXMIDITarget &operator=(const CDXMIDITarget &) = delete;

    // For the block that starts blockStart samples into the song; the sink and the queue are
    // borrowed (no sink: no event is taken; no queue: events go straight to the sink).
    void SetBlock(IMfxEventSink *sink, int64_t blockStart, CHostCalls *deferred = nullptr);
    IMfxEventSink *GetEventSink() const { return m_sink; }
    // The block's start in host ticks.
    LONG GetBlockTime() const { return m_blockTime; }

    // False without a sink, for an event without data, or when the sink refuses it (a queued event
    // counts as taken).
    bool AddEvent(const Wexel::Audio::MIDI::IConstMIDIEvent &event) override;
    // Stops at the first event not taken.
    bool AddEvents(const Wexel::Containers::IConstVector<Wexel::Audio::MIDI::IConstMIDIEvent> &events) override;

private:
    // An event's time, in samples from the block's start, in host ticks.
    LONG ToTicks(double offset) const;

    IMfxEventSink *m_sink = nullptr;
    CHostCalls *m_deferred = nullptr;
    IMfxInputPort *m_sourcePort;
    const IDXTransportSource *m_clock;
    int64_t m_blockStart = 0;
    LONG m_blockTime = 0;
};

} // namespace DXPlugin
} // namespace WexelExt
