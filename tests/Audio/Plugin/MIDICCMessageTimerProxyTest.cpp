// The editor's view of the last MIDI control change: values read through, events raised again at
// the timer's ticks only, at most once each per period, the set event before the changed event.
#include "SkinEngine/Support/ActionTestSupport.h"
#include "Support/LambdaCommand.h"
#include "Wexel/Audio/Plugin/MIDICCMessageTimerProxy.h"

#include <gtest/gtest.h>

#include <string>

namespace MIDICCMessageTimerProxyTest {

namespace {

using Wexel::Audio::Plugin::CConstMIDICCMessageTimerProxy;
using Wexel::Audio::Plugin::CMIDICCMessage;

// The member order matters: the proxy is built from the source and the timers, so both come before
// it and outlive it. The commands come after the proxy and die before it, so the destructor has to
// take them off its events first.
class MIDICCMessageTimerProxy : public testing::Test {
protected:
    MIDICCMessageTimerProxy() {
        proxy.GetSetEvent().AddListener(onSet);
        proxy.GetChangedEvent().AddListener(onChanged);
    }
    ~MIDICCMessageTimerProxy() override {
        proxy.GetSetEvent().RemoveListener(onSet);
        proxy.GetChangedEvent().RemoveListener(onChanged);
    }
    // Filling a separate message and handing it over with one Set raises the source's set event
    // once per message. Calling the three setters on the source would raise it three times.
    void Receive(int channel, int controller, int value) {
        CMIDICCMessage message;
        message.SetChannel(channel);
        message.SetController(controller);
        message.SetValue(value);
        source.Set(message, false);
    }

    CMIDICCMessage source;
    ActionTest::CManualTimers timers;
    CConstMIDICCMessageTimerProxy proxy{source, timers};
    std::string heard;
    WexelTest::CLambdaCommand onSet{[this] { heard += "set;"; }};
    WexelTest::CLambdaCommand onChanged{[this] { heard += "changed;"; }};
};

// Three messages leave one notification of each event, and the second tick is silent because the
// first used up what was pending. The values don't wait: the controller reads 10, from the third
// message, before a tick has run.
TEST_F(MIDICCMessageTimerProxy, MessagesBetweenTwoTicksGiveOneNotificationOfEachEventAtTheTick) {
    Receive(3, 7, 10);
    Receive(3, 7, 11);
    Receive(3, 10, 12);
    EXPECT_EQ("", heard) << "nothing on the receiving thread";
    EXPECT_EQ(10, proxy.GetController()) << "values read through";
    timers.TickAll();
    EXPECT_EQ("set;changed;", heard);
    heard.clear();
    timers.TickAll();
    EXPECT_EQ("", heard);
}

// The first message differs from the zeros the source starts with, so its tick raises both events
// and is cleared away. The second one writes equal values and leaves only the set event.
TEST_F(MIDICCMessageTimerProxy, AnIdenticalMessageIsOnlySet) {
    Receive(1, 74, 64);
    timers.TickAll();
    heard.clear();
    Receive(1, 74, 64);
    timers.TickAll();
    EXPECT_EQ("set;", heard);
}

// The period starts at 50 milliseconds. Setting 200 still leaves one timer, so the old one is
// replaced, not joined by another, and the listeners added before stay attached.
TEST_F(MIDICCMessageTimerProxy, ANewPeriodReplacesTheTickAndTheSourceIsLeftAlone) {
    ASSERT_EQ(1u, timers.timers.size());
    EXPECT_EQ(50, timers.timers[0].milliseconds);
    proxy.SetRefreshTime(200);
    EXPECT_EQ(200, proxy.GetRefreshTime());
    ASSERT_EQ(1u, timers.timers.size());
    EXPECT_EQ(200, timers.timers[0].milliseconds);
    Receive(2, 1, 1);
    timers.TickAll();
    EXPECT_EQ("set;changed;", heard);

    {
        // A second proxy on the same source adds its own timer and takes it away at the end of the
        // block. The first proxy must still hear the source afterwards, which the next message
        // proves.
        CConstMIDICCMessageTimerProxy second(source, timers);
        EXPECT_EQ(2u, timers.timers.size());
    }
    EXPECT_EQ(1u, timers.timers.size()) << "its tick goes with it";
    Receive(2, 1, 2);
    timers.TickAll();
    EXPECT_EQ("set;changed;set;changed;", heard);
}

} // namespace

} // namespace MIDICCMessageTimerProxyTest
