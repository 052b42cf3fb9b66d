/*
 * Stores incoming MIDI events in an array whose first m_count entries are live. Adding only
 * appends and marks the order as unknown; the calls that depend on time sort first, so the cost of
 * sorting is paid when order is needed. LimitToTime narrows the read-only view without removing
 * anything, while ConsumeBefore removes events and rebases the rest.
 */
#include "Wexel/Audio/DSP/MIDI/BufferMIDITarget.h"

#include "Wexel/Audio/DSP/MIDI/MIDIEventsSort.h"

namespace Wexel::Audio::MIDI {

CBufferMIDITarget::CBufferMIDITarget(int32_t capacity) {
    m_events.SetSize(capacity > 0 ? capacity : 0, false);
}

bool CBufferMIDITarget::AddEvent(const IConstMIDIEvent &event) {
    if (!Reserve(m_count + 1))
        return false;
    m_events[m_count++] = CMIDIEvent(event);
    m_sorted = false;
    return true;
}

bool CBufferMIDITarget::AddEvents(const Containers::IConstVector<IConstMIDIEvent> &events) {
    const int32_t count = events.GetCount();
    // The result can be ignored: if the buffer may not grow, room limits the copy. With capacity 8
    // and 6 events stored, 5 more give room 2, so 2 are stored and the result is false.
    Reserve(m_count + count);
    const int32_t room = GetCapacity() - m_count;
    const int32_t added = count < room ? count : room;
    for (int32_t i = 0; i < added; ++i)
        m_events[m_count + i] = CMIDIEvent(events.GetAt(i));
    m_count += added;
    if (added > 0)
        m_sorted = false;
    return added == count;
}

void CBufferMIDITarget::Sort() {
    if (!m_sorted && m_count > 0)
        SortEventsByTime(m_events.GetData(), m_count);
    m_sorted = true;
}

void CBufferMIDITarget::Clear() {
    m_count = 0;
    m_sorted = true;
}

double CBufferMIDITarget::LimitToTime(double time) {
    Sort();
    // Lifts the previous limit first, so the returns that set no new one leave every event
    // visible.
    m_visibleEvents.SetLength(-1);
    if (time < 0.0)
        return 0.0;
    for (int32_t i = 0; i < m_count; ++i) {
        // In sorted order the index of the first event at or after the time is also the number of
        // events before it: times 10, 70, 100 and a limit of 64 give length 1.
        if (m_events[i].GetTime() >= time) {
            m_visibleEvents.SetLength(i);
            return m_events[i].GetTime();
        }
    }
    return m_count > 0 ? m_events[m_count - 1].GetTime() : 0.0;
}

void CBufferMIDITarget::ConsumeBefore(double time) {
    Sort();
    int32_t first = 0;
    while (first < m_count && m_events[first].GetTime() < time)
        ++first;
    // Moves events towards the front, so no source is overwritten before it is read. Times 10, 70,
    // 100 consumed before 64 become 6 and 36; subtracting one amount from all keeps them sorted.
    for (int32_t i = first; i < m_count; ++i) {
        CMIDIEvent &event = m_events[i - first];
        event = m_events[i];
        event.SetTime(event.GetTime() - time);
    }
    m_count -= first;
}

bool CBufferMIDITarget::Reserve(int32_t count) {
    if (count <= GetCapacity())
        return true;
    if (!m_growable)
        return false;
    // Doubling keeps reallocations rare when events arrive singly; count wins when the capacity is
    // 0 or a large batch arrives.
    const int32_t doubled = GetCapacity() * 2;
    m_events.SetSize(count > doubled ? count : doubled, false);
    return true;
}

int CBufferMIDITarget::CConstView::GetCount() const {
    const int32_t count = m_owner.m_count;
    // A limit set earlier can exceed the count after events were removed; the count then applies,
    // so the view ends with the live events.
    return m_length >= 0 && m_length < count ? m_length : count;
}

} // namespace Wexel::Audio::MIDI
