#pragma once

#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"
#include "Wexel/Audio/DSP/MIDI/MIDITarget.h"
#include "Wexel/Core/Containers/DynamicVector.h"

#include <cstdint>

namespace Wexel::Audio::MIDI {

// A MIDI target that keeps the events it receives, up to a fixed capacity, instead of passing them
// on: the outgoing events of a hosted plug-in wait here until a receiver is attached, which then
// takes them in one call. It can also sort them by time, show only those before a time, and drop
// the consumed ones while moving the others to a new time origin. All the storage is made at
// construction, so receiving events allocates nothing unless the buffer is made growable.
class CBufferMIDITarget : public IMIDITarget {
public:
    explicit CBufferMIDITarget(int32_t capacity);
    CBufferMIDITarget(const CBufferMIDITarget &) = delete;
    CBufferMIDITarget &operator=(const CBufferMIDITarget &) = delete;

    // False, storing nothing, when the buffer is full and not growable.
    bool AddEvent(const IConstMIDIEvent &event) override;
    // Stores as many events as fit, in order; true when all of them did.
    bool AddEvents(const Containers::IConstVector<IConstMIDIEvent> &events) override;

    // The stored events, limited by the last LimitToTime.
    const Containers::IConstVector<IConstMIDIEvent> &GetEvents() const { return m_visibleEvents; }
    // Every stored event, for changes in place.
    Containers::IVector<IMIDIEvent> &GetWritableEvents() { return m_writableEvents; }

    // Orders the stored events by time (stable), unless they are known to be in order.
    void Sort();
    void Clear();
    // Sorts, then limits GetEvents to the events before the time; returns the time of the first
    // event at or after it. A negative time, or none at or after it, shows every event; the result
    // is then 0 or the last event's time (0 when there is none).
    double LimitToTime(double time);
    // Sorts, removes the events before the time and moves the others back by the time.
    void ConsumeBefore(double time);

    // A growable buffer takes every event, enlarging its storage when full.
    void SetGrowable(bool growable) { m_growable = growable; }
    bool IsGrowable() const { return m_growable; }
    int32_t GetCount() const { return m_count; }
    int32_t GetCapacity() const { return m_events.GetCount(); }

private:
    // The stored events from the first, length -1 meaning all of them.
    class CConstView : public Containers::IConstVector<IConstMIDIEvent> {
    public:
        explicit CConstView(const CBufferMIDITarget &owner) : m_owner(owner) {}
        int GetCount() const override;
        const IConstMIDIEvent &GetAt(int index) const override { return m_owner.m_events[index]; }
        void SetLength(int32_t length) { m_length = length; }

    private:
        const CBufferMIDITarget &m_owner;
        int32_t m_length = -1;
    };
    class CView : public Containers::IVector<IMIDIEvent> {
    public:
        explicit CView(CBufferMIDITarget &owner) : m_owner(owner) {}
        int GetCount() const override { return m_owner.m_count; }
        const IMIDIEvent &GetAt(int index) const override { return m_owner.m_events[index]; }
        IMIDIEvent &GetAt(int index) override { return m_owner.m_events[index]; }

    private:
        CBufferMIDITarget &m_owner;
    };

    // Room for count events in all: false when it is missing and the buffer may not grow.
    bool Reserve(int32_t count);

    bool m_growable = false;
    Core::TDynamicVector<CMIDIEvent> m_events;
    int32_t m_count = 0;
    bool m_sorted = true;
    CConstView m_visibleEvents{*this};
    CView m_writableEvents{*this};
};

} // namespace Wexel::Audio::MIDI
