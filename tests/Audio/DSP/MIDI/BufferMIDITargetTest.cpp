// The MIDI target that buffers what it receives: bounded storage, sorting, a time limit on what it
// shows, and consumption that moves the rest to a new time origin.
#include "Wexel/Audio/DSP/MIDI/BufferMIDITarget.h"

#include <gtest/gtest.h>

#include <vector>

namespace BufferMIDITargetTest {

using Wexel::Audio::MIDI::CBufferMIDITarget;
using Wexel::Audio::MIDI::CMIDIEvent;
using Wexel::Audio::MIDI::IConstMIDIEvent;

namespace {

// Builds a note-on for channel 1 with velocity 100. The size is left at the three bytes a new
// event has, and the note number serves as a mark to tell events apart.
CMIDIEvent Event(double time, unsigned char note = 60) {
    CMIDIEvent event;
    event.GetData()[0] = 0x90;
    event.GetData()[1] = note;
    event.GetData()[2] = 100;
    event.SetTime(time);
    return event;
}

// A minimal source for AddEvents. GetAt returns a reference into the vector, so it is valid only
// until the vector is next changed.
class CEventList : public Wexel::Containers::IConstVector<IConstMIDIEvent> {
public:
    int GetCount() const override { return static_cast<int>(events.size()); }
    const IConstMIDIEvent &GetAt(int index) const override { return events[index]; }

    std::vector<CMIDIEvent> events;
};

std::vector<double> Times(const Wexel::Containers::IConstVector<IConstMIDIEvent> &events) {
    std::vector<double> times;
    for (int i = 0; i < events.GetCount(); ++i)
        times.push_back(events.GetAt(i).GetTime());
    return times;
}

TEST(BufferMIDITarget, RefusesEventsBeyondItsCapacity) {
    CBufferMIDITarget buffer(2048);
    for (int i = 0; i < 2048; ++i)
        ASSERT_TRUE(buffer.AddEvent(Event(i)));
    // The refused event must not overwrite or push out a stored one: the count and the last time,
    // 2047, stay as they were.
    EXPECT_FALSE(buffer.AddEvent(Event(5000)));
    EXPECT_EQ(2048, buffer.GetEvents().GetCount());
    EXPECT_EQ(2047.0, buffer.GetEvents().GetAt(2047).GetTime());
}

TEST(BufferMIDITarget, StoresAsManyOfAVectorAsFit) {
    CBufferMIDITarget buffer(8);
    for (int i = 0; i < 3; ++i)
        buffer.AddEvent(Event(i));
    CEventList ten;
    for (int i = 0; i < 10; ++i)
        ten.events.push_back(Event(100 + i, static_cast<unsigned char>(i)));
    // With 3 of 8 places taken, the first 5 of the ten events are stored, and false reports that
    // some were left out. The last one kept has time 104 and note 4.
    EXPECT_FALSE(buffer.AddEvents(ten));
    ASSERT_EQ(8, buffer.GetCount());
    EXPECT_EQ((std::vector<double>{0, 1, 2, 100, 101, 102, 103, 104}), Times(buffer.GetEvents()));
    EXPECT_EQ(4, buffer.GetEvents().GetAt(7).GetData()[1]);
    EXPECT_EQ(3, buffer.GetEvents().GetAt(7).GetSize());

    CEventList none;
    // An empty vector succeeds even on a full buffer, because nothing had to be left out.
    EXPECT_TRUE(buffer.AddEvents(none));
    EXPECT_FALSE(buffer.AddEvents(ten));
}

TEST(BufferMIDITarget, AGrowableBufferTakesEverything) {
    CBufferMIDITarget buffer(2);
    // When growable, the initial capacity of 2 is no longer a limit, for vectors as well as for
    // single events.
    buffer.SetGrowable(true);
    CEventList five;
    for (int i = 0; i < 5; ++i)
        five.events.push_back(Event(i));
    EXPECT_TRUE(buffer.AddEvents(five));
    EXPECT_TRUE(buffer.AddEvent(Event(9)));
    EXPECT_EQ((std::vector<double>{0, 1, 2, 3, 4, 9}), Times(buffer.GetEvents()));
}

// Notes 1 and 3 share time 30 and must stay in the order they arrived, since swapping simultaneous
// messages can change what is heard.
TEST(BufferMIDITarget, SortsByTimeKeepingTheOrderOfEqualTimes) {
    CBufferMIDITarget buffer(8);
    buffer.AddEvent(Event(30, 1));
    buffer.AddEvent(Event(10, 2));
    buffer.AddEvent(Event(30, 3));
    buffer.AddEvent(Event(20, 4));
    buffer.Sort();
    EXPECT_EQ((std::vector<double>{10, 20, 30, 30}), Times(buffer.GetEvents()));
    EXPECT_EQ(1, buffer.GetEvents().GetAt(2).GetData()[1]);
    EXPECT_EQ(3, buffer.GetEvents().GetAt(3).GetData()[1]);
}

TEST(BufferMIDITarget, SortDoesNothingWhenTheBufferIsKnownSorted) {
    CBufferMIDITarget buffer(4);
    buffer.AddEvent(Event(1));
    buffer.AddEvent(Event(2));
    buffer.Sort();
    // Changing a time through the writable view does not tell the buffer that its order is broken,
    // so the next Sort leaves 5 before 2. Adding an event makes Sort work again, even though 3 is
    // not earlier than the last stored time, 2.
    buffer.GetWritableEvents().GetAt(0).SetTime(5);
    buffer.Sort();
    EXPECT_EQ((std::vector<double>{5, 2}), Times(buffer.GetEvents()));
    buffer.AddEvent(Event(3));
    buffer.Sort();
    EXPECT_EQ((std::vector<double>{2, 3, 5}), Times(buffer.GetEvents()));
}

TEST(BufferMIDITarget, LimitToTimeShowsOnlyTheEarlierEvents) {
    struct Case {
        double limit;
        std::vector<double> shown;
        double result;
    };
    // The limit is exclusive: at 100 nothing is shown. The result is the time of the first hidden
    // event, so 150 gives 200, or the last time when nothing is hidden. A negative limit shows all
    // events and gives 0.
    const Case cases[] = {
        {150, {100}, 200},        {100, {}, 100}, {200.5, {100, 200}, 300}, {1000, {100, 200, 300}, 300},
        {-1, {100, 200, 300}, 0},
    };
    for (const Case &c : cases) {
        CBufferMIDITarget buffer(8);
        buffer.AddEvent(Event(300));
        buffer.AddEvent(Event(100));
        buffer.AddEvent(Event(200));
        EXPECT_EQ(c.result, buffer.LimitToTime(c.limit)) << c.limit;
        EXPECT_EQ(c.shown, Times(buffer.GetEvents())) << c.limit;
        // The limit narrows only GetEvents; the writable view still reaches all three stored
        // events.
        EXPECT_EQ(3, buffer.GetWritableEvents().GetCount());
    }
    CBufferMIDITarget empty(8);
    EXPECT_EQ(0.0, empty.LimitToTime(10));
    EXPECT_EQ(0, empty.GetEvents().GetCount());
}

TEST(BufferMIDITarget, ConsumeBeforeDropsEarlierEventsAndShiftsTheRest) {
    CBufferMIDITarget buffer(8);
    for (double time : {700.0, 100.0, 512.0, 511.0})
        buffer.AddEvent(Event(time));
    // Events at 100 and 511 are dropped, while 512 itself is kept and becomes 0, and 700 becomes
    // 188. Times passed to the next call are therefore relative to this new origin.
    buffer.ConsumeBefore(512);
    EXPECT_EQ((std::vector<double>{0, 188}), Times(buffer.GetEvents()));
    buffer.ConsumeBefore(1000);
    EXPECT_EQ(0, buffer.GetCount());
}

TEST(BufferMIDITarget, ClearEmptiesTheBufferForNewEvents) {
    CBufferMIDITarget buffer(2);
    buffer.AddEvent(Event(1));
    buffer.AddEvent(Event(2));
    buffer.Clear();
    EXPECT_EQ(0, buffer.GetEvents().GetCount());
    EXPECT_TRUE(buffer.AddEvent(Event(3)));
    EXPECT_TRUE(buffer.AddEvent(Event(4)));
    EXPECT_FALSE(buffer.AddEvent(Event(5)));
}

} // namespace

} // namespace BufferMIDITargetTest
