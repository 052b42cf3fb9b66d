#pragma once

#include "Platform/VST2/Effect.h"

#include <cstddef>
#include <cstdint>

// The event lists that host and plug-in hand each other (dispatcher request ProcessEvents in,
// host request ProcessEvents out), laid out as on 64-bit Windows.
namespace VST2 {

namespace EventType {
constexpr int32_t Midi = 1;
constexpr int32_t SysEx = 6;
} // namespace EventType

// What every event starts with; byteSize and the data after the header depend on the type.
struct Event {
    int32_t type;
    int32_t byteSize;
    // Samples from the start of the block.
    int32_t deltaFrames;
    int32_t flags;
    char data[16];
};

struct MidiEvent {
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames;
    // Bit 0: played live.
    int32_t flags;
    int32_t noteLength;
    int32_t noteOffset;
    // Status byte, two data bytes and a zero.
    char midiData[4];
    char detune;
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

struct SysExEvent {
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames;
    int32_t flags;
    int32_t dumpBytes;
    IntPtr reserved1;
    char *sysexDump;
    IntPtr reserved2;
};

// A list of event pointers. The array is a variable-length tail: a list of n events takes
// EventsSize(n) bytes.
struct Events {
    int32_t numEvents;
    IntPtr reserved;
    Event *events[2];
};

constexpr std::size_t EventsSize(int32_t count) {
    return offsetof(Events, events) + sizeof(Event *) * static_cast<std::size_t>(count < 2 ? 2 : count);
}

static_assert(sizeof(Event) == 32, "generic event size");
static_assert(offsetof(Event, deltaFrames) == 8 && offsetof(Event, flags) == 12 && offsetof(Event, data) == 16,
              "generic event layout");
static_assert(sizeof(MidiEvent) == 32 && alignof(MidiEvent) == 4, "MIDI event size");
static_assert(offsetof(MidiEvent, byteSize) == 4, "MIDI event: byteSize");
static_assert(offsetof(MidiEvent, deltaFrames) == 8, "MIDI event: deltaFrames");
static_assert(offsetof(MidiEvent, flags) == 12, "MIDI event: flags");
static_assert(offsetof(MidiEvent, noteLength) == 16, "MIDI event: noteLength");
static_assert(offsetof(MidiEvent, noteOffset) == 20, "MIDI event: noteOffset");
static_assert(offsetof(MidiEvent, midiData) == 24, "MIDI event: midiData");
static_assert(offsetof(MidiEvent, detune) == 28, "MIDI event: detune");
static_assert(offsetof(MidiEvent, noteOffVelocity) == 29, "MIDI event: noteOffVelocity");
static_assert(offsetof(MidiEvent, reserved1) == 30 && offsetof(MidiEvent, reserved2) == 31, "MIDI event: reserved");
static_assert(sizeof(SysExEvent) == 48, "SysEx event size");
static_assert(offsetof(SysExEvent, dumpBytes) == 16, "SysEx event: dumpBytes");
static_assert(offsetof(SysExEvent, reserved1) == 24, "SysEx event: first reserved");
static_assert(offsetof(SysExEvent, sysexDump) == 32, "SysEx event: dump");
static_assert(offsetof(SysExEvent, reserved2) == 40, "SysEx event: second reserved");
static_assert(sizeof(Events) == 32, "event list size with its two declared entries");
static_assert(offsetof(Events, reserved) == 8, "event list: reserved");
static_assert(offsetof(Events, events) == 16, "event list: the pointers follow inline");
static_assert(EventsSize(2048) == 16 + 8 * 2048, "event list of n events");

} // namespace VST2
