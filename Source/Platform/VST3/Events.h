#pragma once

#include <cstdint>

// The note events that a VST3 component receives and sends in its event lists, laid out as the
// component's binary interface passes them (default alignment of the 64-bit Windows ABI).
namespace Steinberg {
namespace Vst {

struct NoteOnEvent {
    int16_t channel;
    int16_t pitch;
    float tuning;
    float velocity;
    int32_t length;
    int32_t noteId;
};

struct NoteOffEvent {
    int16_t channel;
    int16_t pitch;
    float velocity;
    int32_t noteId;
    float tuning;
};

struct PolyPressureEvent {
    int16_t channel;
    int16_t pitch;
    float pressure;
    int32_t noteId;
};

struct Event {
    enum EventTypes : uint16_t {
        kNoteOnEvent = 0,
        kNoteOffEvent = 1,
        kPolyPressureEvent = 3,
    };

    int32_t busIndex;
    int32_t sampleOffset;
    double ppqPosition;
    uint16_t flags;
    uint16_t type;
    union {
        NoteOnEvent noteOn;
        NoteOffEvent noteOff;
        PolyPressureEvent polyPressure;
        // The variants we never convert (data, chords, note expressions...) hold pointers and
        // make the union three pointers wide.
        void *otherVariants[3];
    };
};

static_assert(sizeof(NoteOnEvent) == 20, "note-on event layout");
static_assert(sizeof(Event) == 48, "event layout");

} // namespace Vst
} // namespace Steinberg
