// The message loop: posted and synchronous commands on the loop thread, timers, stop and teardown.
#include "Wexel/Core/System/MessageLoop.h"

#include "SystemTestSupport.h"

#include "Wexel/Core/System/Event.h"
#include "Wexel/Core/System/PreciseCPUWatch.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace Wexel::System;
using SystemTest::CLambdaCommand;
using SystemTest::CTrackedCommand;
using SystemTest::WaitLimit;

namespace {

// Gives another thread a moment to reach a blocking call; the tests stay correct without it.
void LetOtherThreadBlock() {
    Sleep(50);
}

TEST(MessageLoop, PostedCommandsRunInOrderOnTheLoopThread) {
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    std::string log;
    std::vector<DWORD> threads;
    CEvent done(false);
    for (char c : std::string("abc"))
        EXPECT_TRUE(loop.InvokeAsync(new CLambdaCommand([&, c] {
                                         // The character is captured by value because the loop
                                         // variable may be gone when the command runs; the string
                                         // and the vector outlive the commands and are captured by
                                         // reference.
                                         log += c;
                                         threads.push_back(GetCurrentThreadId());
                                     }),
                                     true));
    // Commands run in posting order, so once this one has signalled, the three before it are
    // finished and their results can be read without a lock.
    loop.InvokeAsync(new CLambdaCommand([&] { done.Set(); }), true);
    ASSERT_TRUE(done.WaitSignaled(WaitLimit));
    EXPECT_EQ("abc", log);
    for (DWORD thread : threads)
        EXPECT_NE(GetCurrentThreadId(), thread);
    EXPECT_FALSE(loop.IsInvokerThread());
}

TEST(MessageLoop, SynchronousCommandHasRunWhenTheCallReturns) {
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    std::atomic<int> runs{0}, deletions{0};
    bool onLoop = false;
    // The probe lives on the stack, so it is passed with false: the loop must not delete it.
    CLambdaCommand probe([&] { onLoop = loop.IsInvokerThread(); });
    EXPECT_TRUE(loop.InvokeSync(&probe, false));
    EXPECT_TRUE(onLoop);
    // Both counters are read straight after the call, so the command must have been run and
    // deleted before InvokeSync returns.
    EXPECT_TRUE(loop.InvokeSync(new CTrackedCommand(runs, deletions), true));
    EXPECT_EQ(1, runs.load());
    EXPECT_EQ(1, deletions.load());
    CTrackedCommand borrowed(runs, deletions);
    // The second run raises the run count to 2, while the deletions stay at 1 because the caller
    // keeps ownership.
    EXPECT_TRUE(loop.InvokeSync(&borrowed, false));
    EXPECT_EQ(2, runs.load());
    EXPECT_EQ(1, deletions.load());
}

TEST(MessageLoop, SynchronousCallFromTheLoopRunsInline) {
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    std::string log;
    CLambdaCommand inner([&] { log += "inner "; });
    CLambdaCommand outer([&] {
        log += "outer ";
        // The call comes from the loop's own thread. If it queued the inner command and waited,
        // the loop would wait for itself, so the command has to run at once, between the two parts
        // of the outer one.
        EXPECT_TRUE(loop.InvokeSync(&inner, false));
        log += "back";
    });
    EXPECT_TRUE(loop.InvokeSync(&outer, false));
    EXPECT_EQ("outer inner back", log);
}

TEST(MessageLoop, SynchronousCallOnAStoppedLoopFailsAndDeletesAnOwnedCommand) {
    std::atomic<int> runs{0}, deletions{0};
    CMessageLoop neverStarted;
    // Passing true hands over the command even when the call fails. The two refused calls, on a
    // loop never started and on a stopped one, therefore give two deletions and no run.
    EXPECT_FALSE(neverStarted.InvokeSync(new CTrackedCommand(runs, deletions), true));

    CMessageLoop stopped;
    ASSERT_TRUE(stopped.Start());
    stopped.Stop();
    EXPECT_FALSE(stopped.IsRunning());
    EXPECT_FALSE(stopped.InvokeSync(new CTrackedCommand(runs, deletions), true));
    EXPECT_EQ(0, runs.load());
    EXPECT_EQ(2, deletions.load());
}

// A loop busy in one command while another thread waits in InvokeSync; the loop then ends by
// `finish` before it reaches the waiting command.
void ExpectWaitingCallerReleased(const std::function<void(std::unique_ptr<CMessageLoop> &)> &finish) {
    auto loop = std::make_unique<CMessageLoop>();
    ASSERT_TRUE(loop->Start());
    CEvent busy(false), release(false);
    // This command occupies the loop thread until it is released, so a command sent meanwhile
    // stays in the queue.
    loop->InvokeAsync(new CLambdaCommand([&] {
                          busy.Set();
                          release.Wait(WaitLimit);
                      }),
                      true);
    ASSERT_TRUE(busy.WaitSignaled(WaitLimit));

    std::atomic<int> runs{0}, deletions{0};
    std::atomic<bool> calling{false};
    // The value -1 means that the call has not returned, 0 that it failed and 1 that the command
    // ran.
    std::atomic<int> result{-1};
    // The caller thread uses a plain pointer taken beforehand, because `finish` may empty the
    // unique_ptr while that thread is still in the call.
    CMessageLoop *target = loop.get();
    std::thread caller([&] {
        calling = true;
        result = target->InvokeSync(new CTrackedCommand(runs, deletions), true) ? 1 : 0;
    });
    // The flag is set just before the call, so it shows only that the thread is about to enter
    // InvokeSync; the pause that follows gives it time to block there.
    while (!calling)
        Sleep(1);
    LetOtherThreadBlock();
    // The stop must be requested before the busy command is released. In the other order the loop
    // could reach the waiting command and run it, and the run count would be 1.
    loop->RequestStop();
    release.Set();
    finish(loop);
    caller.join();
    EXPECT_EQ(0, result.load());
    EXPECT_EQ(0, runs.load());
    EXPECT_EQ(1, deletions.load());
}

TEST(MessageLoop, StoppingReleasesCallersWaitingInSynchronousCalls) {
    ExpectWaitingCallerReleased([](std::unique_ptr<CMessageLoop> &loop) { loop->Stop(); });
}

TEST(MessageLoop, TeardownReleasesCallersWaitingInSynchronousCalls) {
    // Here the destructor alone has to end the loop, wake the waiting caller and delete its
    // command.
    ExpectWaitingCallerReleased([](std::unique_ptr<CMessageLoop> &loop) { loop.reset(); });
}

TEST(MessageLoop, PostedCommandsWaitForTheNextStartOrAreDeletedAtTeardown) {
    std::atomic<int> runs{0}, deletions{0};
    {
        CMessageLoop loop;
        // Posted before the first start, the command stays queued until the loop runs.
        loop.InvokeAsync(new CTrackedCommand(runs, deletions), true);
        ASSERT_TRUE(loop.Start());
        CLambdaCommand nothing([] {});
        // The synchronous call serves as a barrier: the posted command is ahead of it in the
        // queue, so the run count is settled when the call returns.
        loop.InvokeSync(&nothing, false);
        EXPECT_EQ(1, runs.load());

        loop.Stop();
        loop.InvokeAsync(new CTrackedCommand(runs, deletions), true);
        ASSERT_TRUE(loop.Start());
        loop.InvokeSync(&nothing, false);
        EXPECT_EQ(2, runs.load());
        loop.Stop();
        // No start follows this post, so the command is deleted unrun when the loop goes out of
        // scope: three commands were posted, two ran and three were deleted.
        loop.InvokeAsync(new CTrackedCommand(runs, deletions), true);
    }
    EXPECT_EQ(2, runs.load());
    EXPECT_EQ(3, deletions.load());
}

// Collects the start times of a timer's ticks and signals once it has seen enough of them.
class CTickRecorder : public Wexel::Core::ICommand {
public:
    explicit CTickRecorder(size_t wanted) : m_wanted(wanted) {}
    void Execute() override {
        // Ticks are recorded while the test's thread may be reading them, so every access to the
        // vector takes the mutex.
        std::lock_guard<std::mutex> guard(m_mutex);
        m_ticks.push_back(CPreciseCPUWatch::Now());
        // Testing for equality signals just once, at the wanted tick; later ticks are still
        // recorded.
        if (m_ticks.size() == m_wanted)
            m_enough.Set();
    }
    bool WaitForEnough() { return m_enough.WaitSignaled(WaitLimit); }
    // The shortest interval between two ticks, in milliseconds.
    double ShortestInterval() {
        std::lock_guard<std::mutex> guard(m_mutex);
        // The clock counts are turned into milliseconds by this frequency: at 10,000,000 counts a
        // second, a difference of 300,000 is 30 ms.
        const double frequency = static_cast<double>(CPreciseCPUWatch().GetFrequency());
        // With fewer than two ticks this value is returned and would pass any lower bound, so wait
        // for enough ticks before asking for the interval.
        double shortest = 1e9;
        for (size_t i = 1; i < m_ticks.size(); ++i)
            shortest = std::min(shortest, (m_ticks[i] - m_ticks[i - 1]) * 1000.0 / frequency);
        return shortest;
    }
    size_t Count() {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_ticks.size();
    }

private:
    std::mutex m_mutex;
    std::vector<long long> m_ticks;
    size_t m_wanted;
    CEvent m_enough{false};
};

TEST(MessageLoop, TimersTickAtTheirOwnPeriods) {
    CMessageLoop loop;
    CTickRecorder fast(6), slow(4);
    loop.AddTimer(30, &fast);
    loop.AddTimer(50, &slow);
    ASSERT_TRUE(loop.Start());
    ASSERT_TRUE(fast.WaitForEnough());
    ASSERT_TRUE(slow.WaitForEnough());
    // The recorders are declared after the loop and so are destroyed before it; their timers must
    // be gone by then. Passing false leaves the stack objects to the test.
    loop.RemoveTimer(&fast, false);
    loop.RemoveTimer(&slow, false);
    // A tick never comes before its period has passed since the start of the previous one.
    EXPECT_GE(fast.ShortestInterval(), 29.0);
    // Only the lower bound is checked, with 1 ms of slack, so a late tick on a busy machine does
    // not fail the test.
    EXPECT_GE(slow.ShortestInterval(), 49.0);
}

TEST(MessageLoop, ReaddingACommandChangesItsPeriod) {
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    CTickRecorder ticks(3);
    // If this period of 3,600,000 ms stayed in force, the first tick would be an hour away and the
    // wait below would time out.
    loop.AddTimer(3600 * 1000, &ticks);
    loop.AddTimer(20, &ticks);
    ASSERT_TRUE(ticks.WaitForEnough());
    loop.RemoveTimer(&ticks, false);
    EXPECT_GE(ticks.ShortestInterval(), 19.0);
}

TEST(MessageLoop, SlowTimerKeepsTickingWithoutStarvingCommandsOrOtherTimers) {
    CMessageLoop loop;
    std::atomic<int> running{0}, overlaps{0};
    CTickRecorder slowTicks(4);
    CLambdaCommand slow([&] {
        // The old value is 0 unless another tick of this timer is still running, so anything else
        // counts as an overlap.
        if (running++ != 0)
            ++overlaps;
        slowTicks.Execute();
        // The tick takes four times its 10 ms period, so the timer is already due again whenever
        // it returns.
        Sleep(40);
        --running;
    });
    CTickRecorder quick(5);
    loop.AddTimer(10, &slow);
    loop.AddTimer(10, &quick);
    ASSERT_TRUE(loop.Start());
    std::atomic<int> runs{0}, deletions{0};
    // These calls return only if the loop lets commands through between the overdue ticks.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(loop.InvokeSync(new CTrackedCommand(runs, deletions), true));
    ASSERT_TRUE(quick.WaitForEnough());
    ASSERT_TRUE(slowTicks.WaitForEnough());
    loop.RemoveTimer(&slow, false);
    loop.RemoveTimer(&quick, false);
    EXPECT_EQ(3, runs.load());
    EXPECT_EQ(0, overlaps.load());
    // Intervals run from start to start, so they cannot be shorter than the 40 ms each tick
    // sleeps; 1 ms is slack.
    EXPECT_GE(slowTicks.ShortestInterval(), 39.0);
}

TEST(MessageLoop, RemovingATimerWaitsForItsRunningTick) {
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    CEvent inTick(false), release(false);
    std::atomic<bool> tickReturned{false};
    CLambdaCommand tick([&] {
        inTick.Set();
        release.Wait(WaitLimit);
        // Set as the tick's last step, so a remover that reads true knows the tick's work was
        // over.
        tickReturned = true;
    });
    loop.AddTimer(10, &tick);
    ASSERT_TRUE(inTick.WaitSignaled(WaitLimit));
    std::atomic<bool> sawTickReturned{false};
    std::thread remover([&] {
        loop.RemoveTimer(&tick, false);
        // Read right after RemoveTimer returns: false would mean that the removal had not waited
        // for the tick.
        sawTickReturned = tickReturned.load();
    });
    LetOtherThreadBlock();
    release.Set();
    remover.join();
    EXPECT_TRUE(sawTickReturned);
}

TEST(MessageLoop, RemovingATimerWhoseTickChangesTimersDoesNotDeadlock) {
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    CEvent inTick(false), go(false);
    CLambdaCommand other([] {});
    CLambdaCommand tick([&] {
        inTick.Set();
        go.Wait(WaitLimit);
        // The remover is meanwhile waiting for this tick. If RemoveTimer held the lock on the
        // timers during that wait, this call would block and neither thread could go on.
        loop.AddTimer(1000, &other);
        loop.RemoveTimer(&other, false);
    });
    loop.AddTimer(10, &tick);
    ASSERT_TRUE(inTick.WaitSignaled(WaitLimit));
    CEvent removed(false);
    std::thread remover([&] {
        loop.RemoveTimer(&tick, false);
        removed.Set();
    });
    LetOtherThreadBlock();
    go.Set();
    const bool finished = removed.WaitSignaled(WaitLimit);
    remover.join();
    EXPECT_TRUE(finished);
}

TEST(MessageLoop, TimerThatRemovesItselfNeverRunsAgain) {
    CMessageLoop loop;
    std::atomic<int> runs{0};
    // The lambda cannot name the command it is part of, so it reads this pointer by reference when
    // it runs; the pointer must be set before the loop starts.
    CLambdaCommand *self = nullptr;
    CLambdaCommand once([&] {
        ++runs;
        // The removal comes from the timer's own tick, so it must not wait for that tick to end.
        loop.RemoveTimer(self, false);
    });
    self = &once;
    CTickRecorder other(5);
    loop.AddTimer(10, &once);
    loop.AddTimer(10, &other);
    ASSERT_TRUE(loop.Start());
    // Five ticks of another timer with the same period give the removed one time to run again if
    // it were still registered.
    ASSERT_TRUE(other.WaitForEnough());
    loop.RemoveTimer(&other, false);
    EXPECT_EQ(1, runs.load());
}

TEST(MessageLoop, RemoveTimerDeletesTheCommandWhenAskedEvenWithoutTimer) {
    CMessageLoop loop;
    std::atomic<int> runs{0}, deletions{0};
    auto *command = new CTrackedCommand(runs, deletions);
    loop.AddTimer(1000, command);
    loop.RemoveTimer(command, true);
    // This command never had a timer but is still deleted, and null is accepted, so two deletions
    // are expected.
    loop.RemoveTimer(new CTrackedCommand(runs, deletions), true);
    loop.RemoveTimer(nullptr, true);
    EXPECT_EQ(2, deletions.load());
}

TEST(MessageLoop, RunsInTheCallingThreadUntilStoppedFromACommand) {
    CMessageLoop loop;
    int runs = 0;
    loop.InvokeAsync(new CLambdaCommand([&] { ++runs; }), true);
    loop.InvokeAsync(new CLambdaCommand([&] { loop.RequestStop(); }), true);
    // The call blocks until the second command requests the stop. Both commands run on this
    // thread, so a plain int is enough for the count.
    loop.RunInCurrentThread();
    EXPECT_EQ(1, runs);
    EXPECT_FALSE(loop.IsRunning());
}

} // namespace
