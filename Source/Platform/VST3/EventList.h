#pragma once

#include "Platform/VST3/Events.h"
#include "Platform/VST3/UnknownImpl.h"

#include <vector>

namespace Steinberg {
namespace Vst {

// The events of one block, with room for a fixed number taken when it is made, so that the audio
// thread never allocates: an event beyond the capacity is refused.
class EventList : public TUnknownImpl<IEventList> {
public:
    explicit EventList(int32 capacity);

    int32 PLUGIN_API getEventCount() override;
    tresult PLUGIN_API getEvent(int32 index, Event &e) override;
    tresult PLUGIN_API addEvent(Event &e) override;

    void Clear() { m_count = 0; }

private:
    std::vector<Event> m_events;
    int32 m_count = 0;
};

} // namespace Vst
} // namespace Steinberg
