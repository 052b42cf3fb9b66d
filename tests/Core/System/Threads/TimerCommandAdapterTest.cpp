// The timer command adapter runs its command at most once per refresh period.
#include "Wexel/Core/System/Threads/TimerCommandAdapter.h"

#include "Support/SystemTestSupport.h"

#include <gtest/gtest.h>

namespace TimerCommandAdapterTest {

using namespace Wexel::System;
using SystemTest::CLambdaCommand;
using SystemTest::CRecordingTimerProvider;
using SystemTest::CTrackedCommand;

namespace {

// Requests are merged: Execute merely notes that a run is wanted, and the next tick does it. Ten
// requests before one tick therefore give one run.
TEST(TimerCommandAdapter, ManyRequestsWithinOnePeriodRunOnceAtTheNextTick) {
    CRecordingTimerProvider timers;
    int runs = 0;
    CLambdaCommand command([&] { ++runs; });
    // The adapter registers with the provider while it is constructed, at 50 ms when no refresh
    // time has been set.
    CTimerCommandAdapter adapter(&timers, &command, 0);
    ASSERT_EQ(1u, timers.timers.size());
    EXPECT_EQ(50, timers.timers[0].milliseconds);
    EXPECT_EQ(50, adapter.GetRefreshTime());

    // A tick without a request before it runs nothing.
    timers.TickAll();
    EXPECT_EQ(0, runs);
    for (int i = 0; i < 10; ++i)
        adapter.Execute();
    EXPECT_EQ(0, runs);
    timers.TickAll();
    EXPECT_EQ(1, runs);
    // The tick before used up the request, so this one finds nothing to do.
    timers.TickAll();
    EXPECT_EQ(1, runs);
}

TEST(TimerCommandAdapter, SuspendedRequestsWaitForTheResume) {
    CRecordingTimerProvider timers;
    int runs = 0;
    CLambdaCommand command([&] { ++runs; });
    CTimerCommandAdapter adapter(&timers, &command, 0);
    // Suspend returns the state before the call: false here, and true when resuming below.
    EXPECT_FALSE(adapter.Suspend(true));
    EXPECT_TRUE(adapter.IsSuspended());
    // A request made while suspended is kept, not dropped: the tick below passes it over, and the
    // first tick after the resume runs it.
    adapter.Execute();
    timers.TickAll();
    EXPECT_EQ(0, runs);
    EXPECT_TRUE(adapter.Suspend(false));
    timers.TickAll();
    EXPECT_EQ(1, runs);
}

TEST(TimerCommandAdapter, RefreshTimeReplacesTheTickAndTeardownRemovesIt) {
    CRecordingTimerProvider timers;
    std::atomic<int> runs{0}, deletions{0};
    {
        // With 1 as the last argument the adapter deletes the command at teardown, as the deletion
        // count after the scope shows. The commands on the stack in the other tests are passed
        // with 0.
        CTimerCommandAdapter adapter(&timers, new CTrackedCommand(runs, deletions), 1);
        adapter.SetRefreshTime(120);
        // The list still holds one entry, so the 50 ms tick was replaced and not joined by a
        // second one.
        ASSERT_EQ(1u, timers.timers.size());
        EXPECT_EQ(120, timers.timers[0].milliseconds);
        EXPECT_EQ(120, adapter.GetRefreshTime());
        adapter.Execute();
        timers.TickAll();
        EXPECT_EQ(1, runs.load());
    }
    EXPECT_TRUE(timers.timers.empty());
    EXPECT_EQ(1, deletions.load());
}

} // namespace

} // namespace TimerCommandAdapterTest
