#pragma once

#include "Platform/VST3/FUnknown.h"

#include <cstddef>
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

static_assert(sizeof(NoteOnEvent) == 20 && alignof(NoteOnEvent) == 4, "note-on event layout");
static_assert(offsetof(NoteOnEvent, tuning) == 4 && offsetof(NoteOnEvent, velocity) == 8 &&
                  offsetof(NoteOnEvent, length) == 12 && offsetof(NoteOnEvent, noteId) == 16,
              "note-on event offsets");
static_assert(sizeof(NoteOffEvent) == 16 && offsetof(NoteOffEvent, velocity) == 4 &&
                  offsetof(NoteOffEvent, noteId) == 8 && offsetof(NoteOffEvent, tuning) == 12,
              "note-off event layout");
static_assert(sizeof(PolyPressureEvent) == 12 && offsetof(PolyPressureEvent, pressure) == 4 &&
                  offsetof(PolyPressureEvent, noteId) == 8,
              "poly-pressure event layout");
static_assert(sizeof(Event) == 48 && alignof(Event) == 8, "event layout");
static_assert(offsetof(Event, sampleOffset) == 4 && offsetof(Event, ppqPosition) == 8 && offsetof(Event, flags) == 16 &&
                  offsetof(Event, type) == 18 && offsetof(Event, noteOn) == 24,
              "event offsets");

// The events of one block, in and out of a component.
class IEventList : public FUnknown {
public:
    virtual int32 PLUGIN_API getEventCount() = 0;
    virtual tresult PLUGIN_API getEvent(int32 index, Event &e) = 0;
    virtual tresult PLUGIN_API addEvent(Event &e) = 0;

    static constexpr InterfaceID iid{0x3A2C4214, 0x346349FE, 0xB2C4F397, 0xB9695A44};
};

} // namespace Vst
} // namespace Steinberg
