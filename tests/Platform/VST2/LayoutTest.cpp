#include "Platform/VST2/EditorRect.h"
#include "Platform/VST2/Effect.h"
#include "Platform/VST2/Events.h"
#include "Platform/VST2/Opcodes.h"
#include "Platform/VST2/PinProperties.h"
#include "Platform/VST2/Speakers.h"
#include "Platform/VST2/TimeInfo.h"

#include <gtest/gtest.h>

#include <cstring>

// The layouts themselves are checked where they are declared, at compile time; these tests check
// the values a record carries where the compiler cannot see them: byte order and packing.
namespace LayoutTest {

using namespace VST2;

TEST(LayoutTest, TheMagicIsTheFourCharactersReadBigEndian) {
    const unsigned char bytes[4] = {'V', 's', 't', 'P'};
    const int32_t value = (bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3];
    EXPECT_EQ(EffectMagic, value);
}

TEST(LayoutTest, AnEventListHoldsItsPointersInline) {
    alignas(Events) unsigned char storage[EventsSize(3)] = {};
    Events *events = reinterpret_cast<Events *>(storage);
    MidiEvent midi[3] = {};
    events->numEvents = 3;
    for (int i = 0; i < 3; ++i)
        events->events[i] = reinterpret_cast<Event *>(&midi[i]);
    Event *third = nullptr;
    std::memcpy(&third, storage + 16 + 2 * sizeof(void *), sizeof(third));
    EXPECT_EQ(reinterpret_cast<Event *>(&midi[2]), third);
}

TEST(LayoutTest, TheEditorRectangleStartsWithItsTop) {
    EditorRect rect{10, 20, 310, 420};
    int16_t fields[4];
    std::memcpy(fields, &rect, sizeof(fields));
    EXPECT_EQ(10, fields[0]);
    EXPECT_EQ(20, fields[1]);
    EXPECT_EQ(310, fields[2]);
    EXPECT_EQ(420, fields[3]);
}

} // namespace LayoutTest
