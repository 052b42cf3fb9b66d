// Timers that tick on one thread and run on another, with at most one tick in flight.
#include "Wexel/Core/System/Threads/TimerWithThreadSynchronization.h"

#include "Support/SystemTestSupport.h"

#include "Wexel/Core/System/Threads/MessageLoopThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace TimerWithThreadSynchronizationTest {

using namespace Wexel::System;
using SystemTest::CallWaitsForTheHeldCommand;
using SystemTest::CBlockingCommand;
using SystemTest::CLambdaCommand;
using SystemTest::CQueueingInvoker;
using SystemTest::CRecordingTimerProvider;
using SystemTest::CTrackedCommand;
using SystemTest::ReturnsInTime;

namespace {

// Nothing here runs by itself: the source ticks when told to, and the target holds what is posted
// until RunQueued. Each test can therefore stop between the posting of a tick and its run.
class TimerWithThreadSynchronizationTest : public ::testing::Test {
protected:
    CRecordingTimerProvider source;
    CQueueingInvoker target;
    CTimerWithThreadSynchronization timers{&source, &target};
    int runs = 0;
    CLambdaCommand command{[this] { ++runs; }};
};

// Tick 1 is posted and stays in flight. Ticks 2 to 17, sixteen of them, are dropped because it has
// not run, and tick 18 is posted regardless, so a tick lost on the way cannot stop the timer for
// good.
TEST_F(TimerWithThreadSynchronizationTest, BusyTargetDropsSixteenTicksThenPostsAgain) {
    timers.AddTimer(10, &command);
    ASSERT_EQ(1u, source.timers.size());
    EXPECT_EQ(10, source.timers[0].milliseconds);

    source.TickAll();
    EXPECT_EQ(1u, target.queue.size());
    for (int tick = 2; tick <= 17; ++tick)
        source.TickAll();
    EXPECT_EQ(1u, target.queue.size());
    source.TickAll();
    EXPECT_EQ(2u, target.queue.size());

    target.RunQueued();
    EXPECT_EQ(2, runs);
    // With nothing in flight any more, the very next tick is posted without any drops.
    source.TickAll();
    EXPECT_EQ(1u, target.queue.size());
}

TEST_F(TimerWithThreadSynchronizationTest, TickWaitingOnTheTargetRunsNothingOnceRemoved) {
    timers.AddTimer(10, &command);
    source.TickAll();
    // Falls between the posting and the run of the tick. The queued entry stays on the target but
    // must not reach the command, which its owner may destroy after this call.
    timers.RemoveTimer(&command, false);
    EXPECT_TRUE(source.timers.empty());
    target.RunQueued();
    EXPECT_EQ(0, runs);
}

TEST_F(TimerWithThreadSynchronizationTest, ReaddingChangesThePeriodOfOneAdapter) {
    timers.AddTimer(10, &command);
    // The command identifies the timer, so adding it again changes the period of its one entry
    // instead of making a second.
    timers.AddTimer(30, &command);
    ASSERT_EQ(1u, source.timers.size());
    EXPECT_EQ(30, source.timers[0].milliseconds);
    source.TickAll();
    target.RunQueued();
    EXPECT_EQ(1, runs);

    std::atomic<int> tracked{0}, deletions{0};
    // An owned command is deleted even though it was never added; otherwise the caller, who has
    // given it up, would leak it.
    timers.RemoveTimer(new CTrackedCommand(tracked, deletions), true);
    // A null command adds no entry, as the count of 1 below confirms.
    timers.AddTimer(10, nullptr);
    EXPECT_EQ(1, deletions.load());
    EXPECT_EQ(1u, source.timers.size());
}

TEST(TimerWithThreadSynchronization, TickQueuedOnTheTargetOutlivesItsTimerHarmlessly) {
    CRecordingTimerProvider source;
    CQueueingInvoker target;
    int runs = 0;
    CLambdaCommand command([&] { ++runs; });
    {
        CTimerWithThreadSynchronization timers(&source, &target);
        timers.AddTimer(10, &command);
        source.TickAll();
        // Empties the source by hand, so the teardown also has to cope with a provider that no
        // longer knows the timer.
        source.timers.clear();
    }
    // The command is still alive here, so a count of 0 means that the queued tick found its timer
    // gone and not that it had nothing to call.
    target.RunQueued();
    EXPECT_EQ(0, runs);
}

TEST(TimerWithThreadSynchronization, RemovingATimerWaitsForItsTickRunningOnTheTarget) {
    CRecordingTimerProvider source;
    CMessageLoopThread target;
    CTimerWithThreadSynchronization timers(&source, &target);
    CBlockingCommand command;
    timers.AddTimer(10, &command);
    source.TickAll();
    // The tick must be inside the command before the removal starts; one that is merely queued
    // would not have to be waited for.
    ASSERT_TRUE(command.WaitUntilBegun());
    // The caller may destroy the command once RemoveTimer returns, so the call has to last until
    // the running tick has left it.
    EXPECT_TRUE(CallWaitsForTheHeldCommand(command, [&] { timers.RemoveTimer(&command, false); }));
    EXPECT_TRUE(source.timers.empty());
}

// Each timer has a lock of its own: removing one never waits for another timer's running tick (a
// tick that called back synchronously into the removing thread would otherwise dead-lock with it).
TEST(TimerWithThreadSynchronization, RemovingATimerDoesNotWaitForAnotherTimersTick) {
    CRecordingTimerProvider source;
    CMessageLoopThread target;
    CTimerWithThreadSynchronization timers(&source, &target);
    CBlockingCommand busy;
    CLambdaCommand quiet([] {});
    timers.AddTimer(10, &busy);
    timers.AddTimer(10, &quiet);
    source.TickAll();
    ASSERT_TRUE(busy.WaitUntilBegun());
    // The target's one thread is held by the busy command, so this removal can return in time only
    // if it does not wait for that tick. The limit of 5000 ms turns a dead-lock into a failure.
    EXPECT_TRUE(ReturnsInTime([&] { timers.RemoveTimer(&quiet, false); }, 5000));
    busy.Release();
    EXPECT_TRUE(CallWaitsForTheHeldCommand(busy, [&] { timers.RemoveTimer(&busy, false); }));
    EXPECT_TRUE(source.timers.empty());
}

// A tick that removes its own timer must not wait for itself to end. The other timer's tick is
// already queued behind it, so deleting that command has to keep the queued tick from running it.
TEST_F(TimerWithThreadSynchronizationTest, TickMayRemoveTimersWhileItRuns) {
    std::atomic<int> tracked{0}, deletions{0};
    auto *other = new CTrackedCommand(tracked, deletions);
    CLambdaCommand removing([&] {
        ++runs;
        timers.RemoveTimer(&removing, false);
        timers.RemoveTimer(other, true);
    });
    timers.AddTimer(10, &removing);
    timers.AddTimer(10, other);
    source.TickAll();
    target.RunQueued();
    EXPECT_EQ(1, runs);
    EXPECT_EQ(0, tracked.load());
    EXPECT_EQ(1, deletions.load());
    EXPECT_TRUE(source.timers.empty());
}

} // namespace

} // namespace TimerWithThreadSynchronizationTest
