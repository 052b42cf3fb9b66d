/*
 * Checks that sorting events by time is stable, meaning that events with equal times keep their
 * input order. MakeEvent hides the input position in the data bytes, where the sort does not look,
 * and Tag reads it back afterwards. ExpectSortedAndStable then needs only neighbouring pairs to
 * prove both properties for any length.
 */
#include "Wexel/Audio/DSP/MIDI/MIDIEventsSort.h"

#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"

#include <gtest/gtest.h>

#include <vector>

namespace MIDIEventsSortTest {

using Wexel::Audio::MIDI::CMIDIEvent;
using Wexel::Audio::MIDI::SortEventsByTime;

namespace {

// An event whose first data byte records its position in the input.
CMIDIEvent MakeEvent(double time, int tag) {
    CMIDIEvent event;
    event.SetTime(time);
    // Two bytes are needed because the largest input has 5000 events: position 4999 is 0x1387,
    // stored as 0x87 and then 0x13.
    event.GetData()[0] = static_cast<unsigned char>(tag & 0xFF);
    event.GetData()[1] = static_cast<unsigned char>(tag >> 8);
    return event;
}

int Tag(const CMIDIEvent &event) {
    return event.GetData()[0] | (event.GetData()[1] << 8);
}

void ExpectSortedAndStable(const std::vector<CMIDIEvent> &events) {
    for (size_t i = 1; i < events.size(); ++i) {
        ASSERT_LE(events[i - 1].GetTime(), events[i].GetTime()) << "at " << i << " of " << events.size();
        if (events[i - 1].GetTime() == events[i].GetTime()) {
            ASSERT_LT(Tag(events[i - 1]), Tag(events[i])) << "equal times swapped at " << i << " of " << events.size();
        }
    }
}

} // namespace

TEST(MIDIEventsSortTest, DefaultEventHasThreeZeroBytesAtTimeZero) {
    CMIDIEvent event;
    EXPECT_EQ(3, event.GetSize());
    EXPECT_EQ(0.0, event.GetTime());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(0, event.GetData()[i]);
}

TEST(MIDIEventsSortTest, NullOrEmptyArraysAreLeftAlone) {
    // The null check must come before any access, since the count of 5 claims there are elements.
    SortEventsByTime(nullptr, 5);
    CMIDIEvent event = MakeEvent(3.0, 1);
    SortEventsByTime(&event, 0);
    SortEventsByTime(&event, -1);
    EXPECT_EQ(3.0, event.GetTime());
}

TEST(MIDIEventsSortTest, EqualTimesKeepTheirInputOrder) {
    // Sorted by time this is 1, 2, 5, 5, so the tags read 3, 1, 0, 2, with 0 before 2 for the tie.
    std::vector<CMIDIEvent> events = {MakeEvent(5, 0), MakeEvent(2, 1), MakeEvent(5, 2), MakeEvent(1, 3)};
    SortEventsByTime(events.data(), 4);
    std::vector<int> tags;
    for (const CMIDIEvent &event : events)
        tags.push_back(Tag(event));
    EXPECT_EQ(std::vector<int>({3, 1, 0, 2}), tags);
}

TEST(MIDIEventsSortTest, SortedInputIsUnchanged) {
    std::vector<CMIDIEvent> events;
    for (int i = 0; i < 300; ++i)
        events.push_back(MakeEvent(i / 3, i));
    SortEventsByTime(events.data(), 300);
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(i, Tag(events[i]));
}

TEST(MIDIEventsSortTest, EveryCacheSizeGivesStableResults) {
    // Sizes around each cache step, up to lengths whose merges no longer fit any cache.
    for (int count : {2, 3, 4, 17, 63, 64, 255, 256, 511, 1500, 5000}) {
        for (int distinct : {1, 3, 40, 100000}) {
            std::vector<CMIDIEvent> events;
            // The seed depends only on the two loop values, so a failing case repeats exactly. The
            // unsigned arithmetic wraps by definition, and the low 8 bits are shifted out because
            // they repeat quickly in such a generator.
            unsigned state = 12345u + count * 7u + distinct;
            for (int i = 0; i < count; ++i) {
                state = state * 1103515245u + 12345u;
                events.push_back(MakeEvent((state >> 8) % distinct + 0.5, i));
            }
            SortEventsByTime(events.data(), count);
            ExpectSortedAndStable(events);
        }
    }
}

TEST(MIDIEventsSortTest, ReversedRunsAndFractionalTimes) {
    std::vector<CMIDIEvent> events;
    // The integer division comes first, so times fall from 125 in steps of 0.25, mostly in groups
    // of four. Descending groups with ties inside defeat a sort that simply reverses runs, and the
    // fractions defeat one that compares whole numbers.
    for (int i = 0; i < 2000; ++i)
        events.push_back(MakeEvent((2000 - i) / 4 * 0.25, i));
    SortEventsByTime(events.data(), 2000);
    ExpectSortedAndStable(events);
}

} // namespace MIDIEventsSortTest
