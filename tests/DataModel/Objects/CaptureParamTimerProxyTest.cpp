// Parameter timer proxies: changes and gestures of the source batched into the ticks of a timer
// provider, writes and gestures passed straight through, pause, activity and the refresh period.
#include "Wexel/DataModel/Objects/CaptureParamTimerProxy.h"

#include "CaptureTestSupport.h"
#include "LinkTestSupport.h"
#include "Support/LambdaCommand.h"
#include "Support/SystemTestSupport.h"
#include "Wexel/Core/System/Sync/Event.h"
#include "Wexel/Core/System/Threads/MessageLoop.h"
#include "Wexel/DataModel/Objects/MTCaptureParam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace CaptureParamTimerProxyTest {

using namespace Wexel::DataModel::Objects;
using LinkTest::CParam;
using SystemTest::CRecordingTimerProvider;
using WexelTest::CCaptureEventCounter;
using WexelTest::CLambdaCommand;

namespace {

// A read-write proxy over a parameter of range 0..10, ticked by hand; the log records the proxy's
// events in order.
class ParamTimerProxy : public ::testing::Test {
protected:
    CParam source{0.0, 10.0, 1.0};
    CRecordingTimerProvider timers;
    // Takes pointers to the source and the timers, so it is declared after them and destroyed
    // before them.
    CCaptureParamTimerProxy proxy{&source, &timers};
    std::string log;
    CLambdaCommand onValue{[this] { log += "v"; }};
    CLambdaCommand onCapture{[this] { log += "c"; }};
    CLambdaCommand onRelease{[this] { log += "r"; }};

    void SetUp() override {
        proxy.GetValueChangedEventProvider().AddListener(onValue);
        proxy.GetCaptureEvent().AddListener(onCapture);
        proxy.GetReleaseEvent().AddListener(onRelease);
    }
    // The log and the commands are declared after the proxy and go before it, so they have to be
    // detached here while they still exist.
    void TearDown() override {
        proxy.GetValueChangedEventProvider().RemoveListener(onValue);
        proxy.GetCaptureEvent().RemoveListener(onCapture);
        proxy.GetReleaseEvent().RemoveListener(onRelease);
    }
    // Clears the log first, so the result holds the events of one tick alone; anything logged by
    // an earlier direct write or gesture is dropped.
    std::string Tick() {
        log.clear();
        timers.TickAll();
        return log;
    }
};

} // namespace

TEST_F(ParamTimerProxy, StartsWithTheSourceStateAndA50MillisecondTick) {
    EXPECT_EQ(1.0, proxy.GetValue());
    EXPECT_FALSE(proxy.IsCaptured());
    EXPECT_EQ(&source.GetInfo(), &proxy.GetInfo());
    ASSERT_EQ(1u, timers.timers.size());
    EXPECT_EQ(50, timers.timers[0].milliseconds);
    EXPECT_EQ(50, proxy.GetRefreshTime());
    EXPECT_EQ("", Tick());
}

TEST_F(ParamTimerProxy, ManySourceChangesGiveOneEventOnTheNextTick) {
    for (int i = 1; i <= 10; ++i)
        source.SetValue(0.5 * i);
    // The proxy answers from its own copy, which stays at 1.0 until a tick reads the source; ten
    // writes ending at 0.5 * 10 then give one event and 5.0.
    EXPECT_EQ(1.0, proxy.GetValue());
    EXPECT_EQ("v", Tick());
    EXPECT_EQ(5.0, proxy.GetValue());
    EXPECT_EQ("", Tick());
}

TEST_F(ParamTimerProxy, WithoutPollAlwaysEveryReportFiresWithPollAlwaysOnlyRealChanges) {
    // The source goes 1, 2, 1, so at the tick the value read equals the copy. By default the
    // report itself fires the event; with SetPollAlways(true) the comparison decides and the same
    // sequence stays silent.
    source.SetValue(2.0);
    source.SetValue(1.0);
    EXPECT_EQ("v", Tick()) << "a report fires even when the value read equals the copy";
    proxy.SetPollAlways(true);
    source.SetValue(2.0);
    source.SetValue(1.0);
    EXPECT_EQ("", Tick());
    CParam quiet(0.0, 10.0, 1.0);
    CConstCaptureParamTimerProxy polling(&quiet, &timers);
    polling.SetPollAlways(true);
    // The range 3..3 excludes the held 1.0, but the source clamps on writes, so the proxy still
    // reads 1.0 after Update.
    quiet.GetInfoRecord().SetMin(3.0);
    quiet.GetInfoRecord().SetMax(3.0);
    EXPECT_EQ(1.0, polling.GetValue());
    polling.Update();
    EXPECT_EQ(1.0, polling.GetValue()) << "a record change alone does not change the value";
}

TEST_F(ParamTimerProxy, ACaptureAndReleaseBetweenTicksIsNoGesture) {
    // The tick compares the source's present state with the proxy's, so a gesture that is over by
    // then leaves no difference.
    source.Capture();
    source.Release();
    EXPECT_EQ("", Tick());
    source.Capture();
    source.SetValue(4.0);
    EXPECT_EQ("cv", Tick()) << "the capture comes first, then the pending value";
    EXPECT_TRUE(proxy.IsCaptured());
    source.SetValue(5.0);
    source.Release();
    EXPECT_EQ("vr", Tick()) << "the pending value comes before the release";
    EXPECT_FALSE(proxy.IsCaptured());
}

TEST_F(ParamTimerProxy, AWriteShowsWhatTheSourceStored) {
    // The write is clamped from 12 to 10 by the source and read back, and the event fires inside
    // the call without waiting for a tick.
    proxy.SetValue(12.0);
    EXPECT_EQ(10.0, source.GetValue());
    EXPECT_EQ(10.0, proxy.GetValue());
    EXPECT_EQ("v", log);
    EXPECT_EQ("", Tick()) << "the source's report of the write is absorbed";
    log.clear();
    // The source already holds 10 and stores nothing new, but the requested 15 differs from what
    // the proxy shows, so a control displaying 15 is told to go back. Writing 10 asks for the
    // shown value and stays silent.
    proxy.SetValue(15.0);
    EXPECT_EQ("v", log) << "a refused write still tells listeners to read the value again";
    EXPECT_EQ(10.0, proxy.GetValue());
    log.clear();
    proxy.SetValue(10.0);
    EXPECT_EQ("", log);
}

TEST_F(ParamTimerProxy, GesturesOnTheProxyReachTheSourceAtOnce) {
    CCaptureEventCounter sourceEvents(source);
    proxy.Capture();
    EXPECT_EQ("c", log);
    EXPECT_TRUE(source.IsCaptured());
    // The proxy took over the state in Capture itself, so the tick finds nothing to announce. It
    // also empties the log, which lets the next check show that a second Capture is silent.
    EXPECT_EQ("", Tick());
    proxy.Capture();
    EXPECT_EQ("", log);
    proxy.Release();
    EXPECT_EQ("r", log);
    EXPECT_FALSE(source.IsCaptured());
    EXPECT_EQ("", Tick());
    EXPECT_EQ(1, sourceEvents.captures.load());
    EXPECT_EQ(1, sourceEvents.releases.load());
}

TEST_F(ParamTimerProxy, APausedProxyDeliversWhatWasPendingAfterResuming) {
    // Ticks during the pause consume nothing: the capture and the value stay pending and arrive in
    // their usual order on the first tick after resuming.
    proxy.SetPaused(true);
    EXPECT_TRUE(proxy.IsPaused());
    source.Capture();
    source.SetValue(3.0);
    EXPECT_EQ("", Tick());
    EXPECT_EQ(1.0, proxy.GetValue());
    proxy.SetPaused(false);
    EXPECT_EQ("cv", Tick());
    EXPECT_EQ(3.0, proxy.GetValue());
}

TEST_F(ParamTimerProxy, AnInactiveProxyHoldsItsValueButNotItsGesture) {
    // Inactive differs from paused: the tick still passes the capture on, while the changed value
    // waits for the first tick after SetActive(true).
    proxy.SetActive(false);
    source.Capture();
    source.SetValue(3.0);
    EXPECT_EQ("c", Tick());
    EXPECT_EQ(1.0, proxy.GetValue());
    proxy.SetActive(true);
    EXPECT_EQ("v", Tick());
    EXPECT_EQ(3.0, proxy.GetValue());
}

TEST_F(ParamTimerProxy, ANewPeriodRegistersTheTickAgain) {
    Wexel::Core::ICommand *first = timers.timers[0].command;
    proxy.SetRefreshTime(100);
    EXPECT_EQ(100, proxy.GetRefreshTime());
    ASSERT_EQ(1u, timers.timers.size());
    EXPECT_EQ(100, timers.timers[0].milliseconds);
    const int removes = timers.removes;
    proxy.SetRefreshTime(100);
    EXPECT_EQ(removes + 1, timers.removes) << "registered again even when unchanged";
    (void)first;
    source.SetValue(2.0);
    EXPECT_EQ("v", Tick());
}

// A capture made through the proxy ends at the source when the proxy goes or turns inactive; the
// source would otherwise stay captured with nobody to release it. The proxy announces no release
// at its teardown.
TEST_F(ParamTimerProxy, ACaptureMadeThroughTheProxyIsReleasedWhenItTurnsInactive) {
    // No Tick runs before the log is read, so "cr" is the event of the Capture call followed by
    // the one that SetActive(false) fires itself.
    proxy.Capture();
    proxy.SetActive(false);
    EXPECT_FALSE(source.IsCaptured());
    EXPECT_FALSE(proxy.IsCaptured());
    EXPECT_EQ("cr", log);
    proxy.SetActive(true);
    EXPECT_EQ("", Tick());
}

TEST(ParamTimerProxyLifetime, ACaptureMadeThroughTheProxyIsReleasedWhenItGoes) {
    CParam source(0.0, 10.0, 1.0);
    CRecordingTimerProvider timers;
    int proxyReleases = 0;
    CLambdaCommand onRelease([&] { ++proxyReleases; });
    {
        // The inner scope ends the proxy while the source, the timers and onRelease still exist.
        // The listener stays attached, so a release announced at teardown would be counted.
        CCaptureParamTimerProxy proxy(&source, &timers);
        proxy.GetReleaseEvent().AddListener(onRelease);
        proxy.Capture();
    }
    EXPECT_FALSE(source.IsCaptured());
    EXPECT_EQ(0, proxyReleases);
    // Captured directly at the source before the next proxy exists, so that proxy has no capture
    // of its own to end.
    source.Capture();
    { CCaptureParamTimerProxy proxy(&source, &timers); }
    EXPECT_TRUE(source.IsCaptured()) << "a gesture begun elsewhere is not the proxy's to end";
}

TEST(ParamTimerProxyLifetime, TeardownLeavesNoListenerAndNoTimer) {
    CParam source(0.0, 10.0, 1.0);
    CRecordingTimerProvider timers;
    {
        CConstCaptureParamTimerProxy proxy(&source, &timers);
        EXPECT_EQ(1u, timers.timers.size());
    }
    EXPECT_TRUE(timers.timers.empty());
    // The proxy is gone, so a listener left on the source would be called here on a destroyed
    // object.
    source.SetValue(2.0);
    source.Capture();
    source.Release();
}

// On a real message loop the ticks, and with them the proxy's events, run on the loop's thread
// while the source changes on another thread. Listeners are added and removed on the loop thread.
TEST(ParamTimerProxyOnMessageLoop, DeliversSourceChangesOnTheLoopThread) {
    Wexel::System::CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    CMTCaptureParam source;
    // The range has to take in 10 and 30, or clamping would keep the awaited values from appearing
    // and the waits would run out.
    source.GetInfoRecord().SetMax(100.0);
    CConstCaptureParamTimerProxy proxy(&source, &loop);
    proxy.SetRefreshTime(5);

    std::atomic<int> events{0};
    std::atomic<bool> offLoop{false};
    std::atomic<double> awaited{10.0};
    Wexel::System::CEvent delivered(false);
    CLambdaCommand onEvent([&] {
        if (!loop.IsInvokerThread())
            offLoop = true;
        ++events;
        // How many ticks the ten writes spread over depends on timing, so the signal waits for the
        // final value rather than the first event.
        if (proxy.GetValue() == awaited.load())
            delivered.Set();
    });
    CLambdaCommand subscribe([&] {
        proxy.GetValueChangedEventProvider().AddListener(onEvent);
        proxy.GetCaptureEvent().AddListener(onEvent);
        proxy.GetReleaseEvent().AddListener(onEvent);
    });
    CLambdaCommand unsubscribe([&] {
        proxy.GetValueChangedEventProvider().RemoveListener(onEvent);
        proxy.GetCaptureEvent().RemoveListener(onEvent);
        proxy.GetReleaseEvent().RemoveListener(onEvent);
    });
    EXPECT_TRUE(loop.InvokeSync(&subscribe, false));

    std::thread writer([&] {
        for (int i = 1; i <= 10; ++i)
            source.SetValue(i);
    });
    writer.join();
    EXPECT_TRUE(delivered.WaitSignaled(SystemTest::WaitLimit));

    // A batch made on the loop thread itself, where no tick can come in between: one value event,
    // and a capture with its release that make no gesture.
    CLambdaCommand batch([&] {
        // Reset on the loop thread together with the writes, so no event of the earlier changes
        // can slip in between the reset and the batch.
        events = 0;
        awaited = 30.0;
        delivered.Reset();
        source.Capture();
        for (int i = 20; i <= 30; ++i)
            source.SetValue(i);
        source.Release();
    });
    EXPECT_TRUE(loop.InvokeSync(&batch, false));
    EXPECT_TRUE(delivered.WaitSignaled(SystemTest::WaitLimit));
    // Unsubscribes on the loop thread before the counts are read, so a call of onEvent cannot
    // overlap with the checks or outlive the command.
    EXPECT_TRUE(loop.InvokeSync(&unsubscribe, false));
    EXPECT_EQ(1, events.load());
    EXPECT_FALSE(offLoop.load());
    EXPECT_FALSE(proxy.IsCaptured());
    EXPECT_EQ(30.0, proxy.GetValue());
}

} // namespace CaptureParamTimerProxyTest
