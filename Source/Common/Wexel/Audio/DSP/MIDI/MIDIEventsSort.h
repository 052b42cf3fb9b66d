#pragma once

#include <cstdint>

namespace Wexel::Audio::MIDI {

class CMIDIEvent;

// Sorts events in place by ascending time. Stable: events of equal times keep their order, so a
// controller change delivered before a note on the same sample stays before it. Allocates nothing
// (a fixed cache of events on the stack) and makes O(n log n) comparisons. Nothing happens for a
// null array or a count of 0 or less.
void SortEventsByTime(CMIDIEvent *events, int32_t count);

} // namespace Wexel::Audio::MIDI
