/*
 * Fills slots made in the constructor in order of arrival and copies them out by index; m_count,
 * not the vector's size, tells how many slots hold events.
 */
#include "Platform/VST3/EventList.h"

namespace Steinberg {
namespace Vst {

// A capacity of zero or less gives a list that refuses every event.
EventList::EventList(int32 capacity) : m_events(capacity > 0 ? static_cast<size_t>(capacity) : 0) {}

int32 PLUGIN_API EventList::getEventCount() {
    return m_count;
}

tresult PLUGIN_API EventList::getEvent(int32 index, Event &e) {
    if (index < 0 || index >= m_count)
        return kInvalidArgument;
    e = m_events[static_cast<size_t>(index)];
    return kResultOk;
}

tresult PLUGIN_API EventList::addEvent(Event &e) {
    if (m_count >= static_cast<int32>(m_events.size()))
        return kResultFalse;
    m_events[static_cast<size_t>(m_count++)] = e;
    return kResultOk;
}

} // namespace Vst
} // namespace Steinberg
