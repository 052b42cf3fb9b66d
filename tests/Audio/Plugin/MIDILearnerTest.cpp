// MIDI learn: an enabled learner copies the controller and channel of every new control change
// into its setting at the editor's tick; a disabled or deleted one copies nothing.
#include "SkinEngine/Support/ActionTestSupport.h"
#include "Support/EventCounter.h"
#include "Wexel/Audio/Plugin/MIDICCMessageTimerProxy.h"
#include "Wexel/Audio/Plugin/MIDICCSetting.h"
#include "Wexel/Audio/Plugin/MIDILearner.h"

#include <gtest/gtest.h>

#include <memory>

namespace MIDILearnerTest {

namespace {

using namespace Wexel::Audio::Plugin;

// The proxy is built on the stored message and the timers, so it is declared after them. Learners
// are created inside the tests and thus go before the proxy and the setting they refer to.
class MIDILearner : public testing::Test {
protected:
    // A message as the MIDI thread stores it.
    void Receive(int channel, int controller, int value) {
        CMIDICCMessage message;
        message.SetChannel(channel);
        message.SetController(controller);
        message.SetValue(value);
        received.Set(message, false);
    }

    CMIDICCMessage received;
    ActionTest::CManualTimers timers;
    CConstMIDICCMessageTimerProxy lastMessage{received, timers};
    CMIDICCSetting setting{true};
};

// The learner hears of a message through the proxy, so the setting stays at 0 until the tick.
// Number and channel are then written through their setters, from 0 to 74 and from 0 to 3, which
// makes two changes.
TEST_F(MIDILearner, AnEnabledLearnerTakesEachNewControllerAndChannelAtTheTick) {
    CMIDILearner learner(lastMessage, setting, true);
    WexelTest::CEventCounter settingChanges(setting.GetChangedEvent());
    Receive(3, 74, 100);
    EXPECT_EQ(0, setting.GetNumber()) << "not on the MIDI thread";
    timers.TickAll();
    EXPECT_EQ(74, setting.GetNumber());
    EXPECT_EQ(3, setting.GetChannel());
    EXPECT_EQ(2, settingChanges.Take());

    // Learning doesn't end with the first message: 7 is taken at one tick and replaced by 10 at
    // the next.
    Receive(3, 7, 1);
    timers.TickAll();
    Receive(3, 10, 1);
    timers.TickAll();
    EXPECT_EQ(10, setting.GetNumber());
    EXPECT_EQ(3, setting.GetChannel());
    EXPECT_FALSE(setting.IsMIDIEnabled()) << "the switch is the caller's";
}

// The message that arrives while the learner is off passes by at its tick without a trace. Once
// enabled, the same learner takes controller 21 and channel 5.
TEST_F(MIDILearner, ADisabledOrDeletedLearnerCopiesNothing) {
    auto learner = std::make_unique<CMIDILearner>(lastMessage, setting, false);
    Receive(5, 20, 64);
    timers.TickAll();
    EXPECT_EQ(0, setting.GetNumber());
    EXPECT_EQ(0, setting.GetChannel());

    learner->Enable(true);
    Receive(5, 21, 64);
    timers.TickAll();
    EXPECT_EQ(21, setting.GetNumber());
    // Deleting the learner ends the learning although the proxy goes on ticking, so neither
    // controller 22 nor channel 6 reaches the setting.
    learner.reset();
    Receive(6, 22, 64);
    timers.TickAll();
    EXPECT_EQ(21, setting.GetNumber()) << "the setting keeps what was learned";
    EXPECT_EQ(5, setting.GetChannel());
}

// The learner starts switched off, so switching it off again is silent. Only the step to on is
// notified, and its repeat is silent too.
TEST_F(MIDILearner, OnlyAChangeOfTheSwitchIsNotified) {
    CMIDILearner learner(lastMessage, setting, false);
    WexelTest::CEventCounter switches(learner.GetEnableChangedEvent());
    learner.Enable(false);
    EXPECT_EQ(0, switches.Take());
    learner.Enable(true);
    EXPECT_TRUE(learner.IsEnabled());
    EXPECT_EQ(1, switches.Take());
    learner.Enable(true);
    EXPECT_EQ(0, switches.Take());
}

} // namespace

} // namespace MIDILearnerTest
