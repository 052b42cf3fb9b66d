// The threaded timer: its own loop ticks, the target invoker's thread runs the commands.
#include "Wexel/Core/System/Threads/ThreadedTimer.h"

#include "Support/SystemTestSupport.h"

#include "Wexel/Core/System/Sync/Event.h"
#include "Wexel/Core/System/Threads/MessageLoopThread.h"

#include <gtest/gtest.h>

namespace ThreadedTimerTest {

using namespace Wexel::System;
using SystemTest::CBlockingCommand;
using SystemTest::CLambdaCommand;
using SystemTest::WaitLimit;

namespace {

// The third tick sets the event, so the wait ends as soon as three ticks have run instead of after
// a fixed sleep. Every run off the target's thread is counted on the way, and a single one fails
// the test.
TEST(ThreadedTimer, TicksRunOnTheTargetThread) {
    CMessageLoopThread target;
    CThreadedTimer timer(&target, true);
    EXPECT_TRUE(timer.IsEnabled());
    CEvent enough(false);
    std::atomic<int> ticks{0}, elsewhere{0};
    CLambdaCommand command([&] {
        if (!target.IsInvokerThread())
            ++elsewhere;
        if (++ticks == 3)
            enough.Set();
    });
    timer.AddTimer(10, &command);
    ASSERT_TRUE(enough.WaitSignaled(WaitLimit));
    // The command is declared after the timer and so is destroyed before it. Removing it here,
    // while it still exists, keeps the timer from running a destroyed command.
    timer.RemoveTimer(&command, false);
    EXPECT_EQ(0, elsewhere.load());
}

TEST(ThreadedTimer, EnableStartsAndStopsTheTicks) {
    CMessageLoopThread target;
    CThreadedTimer timer(&target, false);
    int notified = 0;
    CLambdaCommand listener([&] { ++notified; });
    // The counts are compared right after Enable returns, so the listener must have run by then.
    timer.GetEnableChangedEvent().AddListener(&listener);
    CEvent ticked(false);
    std::atomic<int> ticks{0};
    CLambdaCommand command([&] {
        ++ticks;
        ticked.Set();
    });
    timer.AddTimer(10, &command);
    EXPECT_FALSE(timer.IsEnabled());

    timer.Enable(true);
    ASSERT_TRUE(ticked.WaitSignaled(WaitLimit));
    // Enabling an enabled timer changes nothing, so the count must stay at 1.
    timer.Enable(true);
    EXPECT_EQ(1, notified);

    timer.Enable(false);
    EXPECT_EQ(2, notified);
    // Flush ticks already posted to the target; none comes after that.
    CLambdaCommand nothing([] {});
    // The synchronous call queues behind the ticks already posted and returns after its own
    // command ran, so those ticks are done by then.
    target.InvokeSync(&nothing, false);
    const int stoppedAt = ticks;
    // Without the reset the event would still be set from the first run, and the last wait would
    // pass without a new tick.
    ticked.Reset();
    // Adding a timer while disabled must not start the ticks again.
    timer.AddTimer(10, &command);
    target.InvokeSync(&nothing, false);
    EXPECT_EQ(stoppedAt, ticks.load());

    timer.Enable(true);
    ASSERT_TRUE(ticked.WaitSignaled(WaitLimit));
    timer.RemoveTimer(&command, false);
}

// Forwards to a loop and tells when the first command has been posted.
class CPostWatchingInvoker : public IThreadInvoker {
public:
    explicit CPostWatchingInvoker(IThreadInvoker &target) : m_target(target) {}
    bool InvokeSync(Wexel::Core::ICommand *command, bool owned) override { return m_target.InvokeSync(command, owned); }
    bool InvokeAsync(Wexel::Core::ICommand *command, bool owned) override {
        // Forwards first and signals second: whoever wakes from the wait knows that the command is
        // already in the loop's queue.
        const bool queued = m_target.InvokeAsync(command, owned);
        posted.Set();
        return queued;
    }
    bool IsInvokerThread() const override { return m_target.IsInvokerThread(); }

    CEvent posted{false};

private:
    // Held by reference, so the loop has to outlive this invoker.
    IThreadInvoker &m_target;
};

TEST(ThreadedTimer, TicksStillQueuedOnTheTargetAfterTeardownRunNothing) {
    CMessageLoopThread loop;
    CPostWatchingInvoker target(loop);
    CBlockingCommand busy;
    // Occupies the loop's thread, so a tick posted meanwhile stays queued until the release.
    loop.InvokeAsync(&busy, false);
    ASSERT_TRUE(busy.WaitUntilBegun());
    std::atomic<int> ticks{0};
    CLambdaCommand command([&] { ++ticks; });
    {
        // The timer is destroyed at the end of this scope while its tick still waits behind the
        // blocking command.
        CThreadedTimer timer(&target, true);
        timer.AddTimer(1, &command);
        ASSERT_TRUE(target.posted.WaitSignaled(WaitLimit));
    }
    busy.Release();
    CLambdaCommand nothing([] {});
    // Runs behind the leftover tick, so the count is read after the loop has dealt with that tick.
    EXPECT_TRUE(loop.InvokeSync(&nothing, false));
    EXPECT_EQ(0, ticks.load());
}

// The teardown races with running ticks, hence the twenty rounds. Odd rounds disable the timer
// before destroying it, and even rounds destroy it while it is enabled.
TEST(ThreadedTimer, TimersTornDownWhileTickingLeaveNothingBehind) {
    CMessageLoopThread target;
    std::atomic<int> lateTicks{0};
    std::atomic<bool> tornDown{false};
    CLambdaCommand command([&] {
        if (tornDown)
            ++lateTicks;
    });
    for (int round = 0; round < 20; ++round) {
        tornDown = false;
        {
            CEvent ticked(false);
            CLambdaCommand first([&] { ticked.Set(); });
            // Declared last in the scope, so it is destroyed before the command and the event that
            // its ticks use.
            CThreadedTimer timer(&target, true);
            timer.AddTimer(0, &command);
            timer.AddTimer(0, &first);
            ASSERT_TRUE(ticked.WaitSignaled(WaitLimit));
            if (round % 2)
                timer.Enable(false);
        }
        // Ticks still queued on the target now find their timer gone.
        tornDown = true;
        CLambdaCommand nothing([] {});
        // Drains the queue while tornDown is still true. Otherwise a late tick of this round could
        // run after the next round cleared the flag and go uncounted.
        EXPECT_TRUE(target.InvokeSync(&nothing, false));
    }
    EXPECT_EQ(0, lateTicks.load());
}

} // namespace

} // namespace ThreadedTimerTest
