/*
 * Checks the message's three values, a channel, a controller and a value, and the two events that
 * report writes to them. One event counts writes and the other only writes that alter a value, so
 * the tests attach a counter to each and take both counts after a call. A count taken starts again
 * from zero, which lets successive steps be checked apart.
 */
#include "Wexel/Audio/Plugin/MIDICCMessage.h"

#include "Support/EventCounter.h"

#include <gtest/gtest.h>

namespace MIDICCMessageTest {

using Wexel::Audio::Plugin::CMIDICCMessage;
using WexelTest::CEventCounter;

TEST(MIDICCMessageTest, ANewMessageIsAllZero) {
    const CMIDICCMessage message;
    EXPECT_EQ(0, message.GetChannel());
    EXPECT_EQ(0, message.GetController());
    EXPECT_EQ(0, message.GetValue());
}

// The three setters share one contract, so a table of member pointers runs the same steps over
// them. Writing 0 over the initial 0 raises only the set event; writing 9 raises both.
TEST(MIDICCMessageTest, EverySetterNotifiesSetAlwaysAndChangedOnlyOnAChange) {
    CMIDICCMessage message;
    CEventCounter changed(message.GetChangedEvent());
    CEventCounter set(message.GetSetEvent());
    struct SSetter {
        void (CMIDICCMessage::*set)(int);
        int (CMIDICCMessage::*get)() const;
    };
    const SSetter setters[] = {{&CMIDICCMessage::SetChannel, &CMIDICCMessage::GetChannel},
                               {&CMIDICCMessage::SetController, &CMIDICCMessage::GetController},
                               {&CMIDICCMessage::SetValue, &CMIDICCMessage::GetValue}};
    for (const SSetter &setter : setters) {
        (message.*setter.set)(0);
        EXPECT_EQ(0, changed.Take());
        EXPECT_EQ(1, set.Take());
        (message.*setter.set)(9);
        EXPECT_EQ(9, (message.*setter.get)());
        EXPECT_EQ(1, changed.Take());
        EXPECT_EQ(1, set.Take());
    }
}

// Three differing values arrive in one call and give one changed event, not three. Repeating the
// call finds nothing to change, and the true argument raises the changed event even then.
TEST(MIDICCMessageTest, SetCopiesAllThreeAndNotifiesChangedOnceOrWhenForced) {
    CMIDICCMessage source;
    source.SetChannel(3);
    source.SetController(74);
    source.SetValue(100);
    CMIDICCMessage message;
    CEventCounter changed(message.GetChangedEvent());
    CEventCounter set(message.GetSetEvent());

    message.Set(source, false);
    EXPECT_EQ(3, message.GetChannel());
    EXPECT_EQ(74, message.GetController());
    EXPECT_EQ(100, message.GetValue());
    EXPECT_EQ(1, changed.Take());
    EXPECT_EQ(1, set.Take());

    message.Set(source, false);
    EXPECT_EQ(0, changed.Take());
    EXPECT_EQ(1, set.Take());

    message.Set(source, true);
    EXPECT_EQ(1, changed.Take());
    EXPECT_EQ(1, set.Take());
}

} // namespace MIDICCMessageTest
