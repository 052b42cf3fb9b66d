// The message loop: posted and synchronous commands on the loop thread, timers, stop and teardown.
#include "Wexel/Core/System/Threads/MessageLoop.h"

#include "Support/FreedObjectCanary.h"
#include "Support/SystemTestSupport.h"

#include "Wexel/Core/System/Sync/Event.h"
#include "Wexel/Core/System/Threads/PreciseCPUWatch.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace MessageLoopTest {

using namespace Wexel::System;
using SystemTest::CallWaitsForTheHeldCommand;
using SystemTest::CBlockingCommand;
using SystemTest::CLambdaCommand;
using SystemTest::CTrackedCommand;
using SystemTest::LetOtherThreadBlock;
using SystemTest::WaitLimit;
using WexelTest::TFreedObjectCanary;

namespace {

TEST(MessageLoop, PostedCommandsRunInOrderOnTheLoopThread) {
    // Everything the commands touch is written only on the loop thread. The test thread reads it
    // after the `done` signal, so no lock is needed.
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    std::string log;
    std::vector<DWORD> threads;
    CEvent done(false);
    // `c` is captured by value because a posted command can run after its loop iteration has
    // ended. The other locals are captured by reference and stay alive until the wait below is
    // over.
    for (char c : std::string("abc"))
        EXPECT_TRUE(loop.InvokeAsync(new CLambdaCommand([&, c] {
                                         log += c;
                                         threads.push_back(GetCurrentThreadId());
                                     }),
                                     true));
    // Posted last, so in posting order its signal means that the three letter commands have
    // already run.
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
    // The probe lives on the stack and is passed with false. That works because InvokeSync returns
    // only after the command has run, so the loop holds no pointer to it afterwards.
    CLambdaCommand probe([&] { onLoop = loop.IsInvokerThread(); });
    EXPECT_TRUE(loop.InvokeSync(&probe, false));
    EXPECT_TRUE(onLoop);
    // With true the loop takes ownership. The counters are read straight after the call, so the
    // deletion, too, must be finished before InvokeSync returns.
    EXPECT_TRUE(loop.InvokeSync(new CTrackedCommand(runs, deletions), true));
    EXPECT_EQ(1, runs.load());
    EXPECT_EQ(1, deletions.load());
    CTrackedCommand borrowed(runs, deletions);
    EXPECT_TRUE(loop.InvokeSync(&borrowed, false));
    EXPECT_EQ(2, runs.load());
    // Still 1, from the owned command. The borrowed one has run but is left to its caller.
    EXPECT_EQ(1, deletions.load());
}

TEST(MessageLoop, SynchronousCallFromTheLoopRunsInline) {
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    std::string log;
    CLambdaCommand inner([&] { log += "inner "; });
    CLambdaCommand outer([&] {
        log += "outer ";
        // This call is made on the loop thread. If it queued `inner` and waited, it would wait for
        // the very thread it blocks, so the command has to run inside the call, between "outer "
        // and "back".
        EXPECT_TRUE(loop.InvokeSync(&inner, false));
        log += "back";
    });
    EXPECT_TRUE(loop.InvokeSync(&outer, false));
    EXPECT_EQ("outer inner back", log);
}

TEST(MessageLoop, PostFromTheLoopRunsAfterTheCurrentCommand) {
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    std::string log;
    CLambdaCommand outer([&] {
        log += "outer ";
        // A post from the loop thread is queued, not run inline, so "back " is logged before
        // "posted". The command is owned by the loop because this lambda returns before it runs.
        EXPECT_TRUE(loop.InvokeAsync(new CLambdaCommand([&] { log += "posted"; }), true));
        log += "back ";
    });
    EXPECT_TRUE(loop.InvokeSync(&outer, false));
    // An empty synchronous command serves as a barrier: it queues behind the posted one, so when
    // the call returns the log is complete. Other tests here use `nothing` in the same way.
    CLambdaCommand nothing([] {});
    EXPECT_TRUE(loop.InvokeSync(&nothing, false));
    EXPECT_EQ("outer back posted", log);
}

TEST(MessageLoop, StopFromALoopCommandEndsTheLoopWithoutWaitingForItself) {
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    bool ran = false;
    CLambdaCommand stop([&] {
        // Called on the loop thread, Stop cannot wait for that thread to end. It has to return
        // here, or `ran` would stay false and the caller in InvokeSync would hang.
        loop.Stop();
        ran = true;
    });
    // The result is true although the loop is stopped meanwhile, because the command itself did
    // run.
    EXPECT_TRUE(loop.InvokeSync(&stop, false));
    EXPECT_TRUE(ran);
    // This second Stop comes from outside the loop thread. After it the loop must report that it
    // is not running and must accept a new Start.
    loop.Stop();
    EXPECT_FALSE(loop.IsRunning());
    ASSERT_TRUE(loop.Start());
    CLambdaCommand nothing([] {});
    EXPECT_TRUE(loop.InvokeSync(&nothing, false));
}

TEST(MessageLoop, CommandsFromManyThreadsEachRunOnceAndInTheirPostingOrder) {
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    constexpr int Threads = 4, Calls = 50;
    std::atomic<int> runs{0}, deletions{0}, syncFailures{0};
    // Touched only on the loop thread.
    std::vector<int> lastPosted(Threads, -1);
    // A plain int will do: the loop thread alone changes it, and the test thread reads it only
    // after the final synchronous call.
    int outOfOrder = 0;
    std::vector<std::thread> callers;
    for (int thread = 0; thread < Threads; ++thread)
        callers.emplace_back([&, thread] {
            for (int call = 0; call < Calls; ++call) {
                loop.InvokeAsync(new CLambdaCommand([&, thread, call] {
                                     // Each command checks that its direct predecessor from the
                                     // same caller ran last. Call 0 expects the initial -1 and
                                     // call 7 expects 6; a lost, repeated or overtaken command
                                     // breaks the chain.
                                     if (lastPosted[thread] != call - 1)
                                         ++outOfOrder;
                                     lastPosted[thread] = call;
                                 }),
                                 true);
                // Every post is followed by a blocking call, so the four callers keep meeting in
                // the queue instead of each filling it in one burst.
                if (!loop.InvokeSync(new CTrackedCommand(runs, deletions), true))
                    ++syncFailures;
            }
        });
    for (std::thread &caller : callers)
        caller.join();
    // All callers have been joined, so nothing is posted after this barrier. Once it returns,
    // `lastPosted` and `outOfOrder` are final and can be read here.
    CLambdaCommand nothing([] {});
    EXPECT_TRUE(loop.InvokeSync(&nothing, false));
    EXPECT_EQ(0, syncFailures.load());
    // 4 callers with 50 calls each make 200 runs, and below as many deletions, since each tracked
    // command is handed over with ownership.
    EXPECT_EQ(Threads * Calls, runs.load());
    EXPECT_EQ(Threads * Calls, deletions.load());
    EXPECT_EQ(0, outOfOrder);
    EXPECT_EQ(std::vector<int>(Threads, Calls - 1), lastPosted);
}

TEST(MessageLoop, TimersChangedFromManyThreadsNeverTickAfterTheirRemoval) {
    // A timer counts the ticks that were still running once its removal had returned; each tick
    // gives way to other threads first, so that removals meet running ticks.
    struct CRemovableTimer : Wexel::Core::ICommand {
        void Execute() override {
            // The yield comes before the flag is read, which widens the window in which a removal
            // could wrongly return during a tick.
            SwitchToThread();
            if (removed)
                ++late;
        }
        // Set by the thread that removed the timer and read on the loop thread, hence atomic. It
        // is not cleared again, so each timer object serves a single round.
        std::atomic<bool> removed{false};
        std::atomic<int> late{0};
    };
    constexpr int Threads = 4, Rounds = 40;
    // The timers outlive the loop, so that a late tick is counted rather than a crash.
    std::vector<std::unique_ptr<CRemovableTimer>> timers;
    for (int i = 0; i < Threads * Rounds; ++i)
        timers.push_back(std::make_unique<CRemovableTimer>());
    {
        // The inner scope destroys the loop before the late ticks are added up, so no tick can
        // still be counting at that point.
        CMessageLoop loop;
        ASSERT_TRUE(loop.Start());
        std::vector<std::thread> threads;
        for (int thread = 0; thread < Threads; ++thread)
            threads.emplace_back([&, thread] {
                CLambdaCommand nothing([] {});
                for (int round = 0; round < Rounds; ++round) {
                    // Each caller has its own block of 40 timers: thread 2 in round 5 takes index
                    // 85. No two threads add or remove the same command.
                    CRemovableTimer &timer = *timers[thread * Rounds + round];
                    // The periods are 0 to 2 ms, then 0 or 1 ms: round 5 adds with 2 and re-adds
                    // with 1. The second call must replace the first entry, because a single
                    // RemoveTimer follows.
                    loop.AddTimer(round % 3, &timer);
                    loop.AddTimer(round % 2, &timer);
                    // A round trip through the loop thread, so that the loop is awake and may be
                    // ticking when the removal arrives.
                    loop.InvokeSync(&nothing, false);
                    loop.RemoveTimer(&timer, false);
                    // Set only after RemoveTimer has returned. A tick that sees true was therefore
                    // still running after its removal.
                    timer.removed = true;
                }
            });
        for (std::thread &thread : threads)
            thread.join();
        CLambdaCommand nothing([] {});
        EXPECT_TRUE(loop.InvokeSync(&nothing, false));
    }
    int late = 0;
    for (const auto &timer : timers)
        late += timer->late;
    EXPECT_EQ(0, late);
}

TEST(MessageLoop, SynchronousCallOnAStoppedLoopFailsAndDeletesAnOwnedCommand) {
    std::atomic<int> runs{0}, deletions{0};
    CMessageLoop neverStarted;
    // With no thread to run the command, waiting would not end. The call has to fail at once, yet
    // it still deletes the command, since ownership passed with the call.
    EXPECT_FALSE(neverStarted.InvokeSync(new CTrackedCommand(runs, deletions), true));

    CMessageLoop stopped;
    ASSERT_TRUE(stopped.Start());
    stopped.Stop();
    EXPECT_FALSE(stopped.IsRunning());
    EXPECT_FALSE(stopped.InvokeSync(new CTrackedCommand(runs, deletions), true));
    EXPECT_EQ(0, runs.load());
    // One deletion for each of the two refused calls, and no run for either.
    EXPECT_EQ(2, deletions.load());
}

// A loop busy in one command while another thread waits in InvokeSync; the loop then ends by
// `finish` before it reaches the waiting command.
void ExpectWaitingCallerReleased(const std::function<void(std::unique_ptr<CMessageLoop> &)> &finish) {
    auto loop = std::make_unique<CMessageLoop>();
    ASSERT_TRUE(loop->Start());
    // Holds the loop thread inside one command until Release, so nothing queued behind it can
    // begin.
    CBlockingCommand busy;
    loop->InvokeAsync(&busy, false);
    ASSERT_TRUE(busy.WaitUntilBegun());

    std::atomic<int> runs{0}, deletions{0};
    std::atomic<bool> calling{false};
    // -1 stands for a call that has not returned, which keeps it apart from the results 0 and 1.
    std::atomic<int> result{-1};
    // The calling thread uses a raw pointer because `finish` may reset the unique_ptr on this
    // thread at the same time.
    CMessageLoop *target = loop.get();
    std::thread caller([&] {
        calling = true;
        result = target->InvokeSync(new CTrackedCommand(runs, deletions), true) ? 1 : 0;
    });
    // The flag only shows that the caller is about to enter InvokeSync. The pause after it gives
    // the thread time to be waiting inside the call.
    while (!calling)
        Sleep(1);
    LetOtherThreadBlock();
    // The stop must be requested while `busy` still holds the loop. After the release the loop
    // then meets the request before the waiting command; in the other order it could run that
    // command first.
    loop->RequestStop();
    busy.Release();
    finish(loop);
    // The join returns only if the waiting call was released, so a caller that is left behind
    // shows up as a hang here.
    caller.join();
    EXPECT_EQ(0, result.load());
    EXPECT_EQ(0, runs.load());
    EXPECT_EQ(1, deletions.load());
}

TEST(MessageLoop, StoppingReleasesCallersWaitingInSynchronousCalls) {
    ExpectWaitingCallerReleased([](std::unique_ptr<CMessageLoop> &loop) { loop->Stop(); });
}

TEST(MessageLoop, TeardownReleasesCallersWaitingInSynchronousCalls) {
    ExpectWaitingCallerReleased([](std::unique_ptr<CMessageLoop> &loop) { loop.reset(); });
}

// The loop thread's identifier, asked of the loop itself.
DWORD LoopThreadId(CMessageLoop &loop) {
    DWORD id = 0;
    // InvokeSync has finished with the probe when it returns, so `id` may live on this stack and
    // be read without a lock.
    CLambdaCommand probe([&] { id = GetCurrentThreadId(); });
    loop.InvokeSync(&probe, false);
    return id;
}

// A command or a timer of the loop may delete the loop (as the last holder of the shared loop does
// when it lets go on the loop thread): the commands still queued are deleted unrun, the thread
// ends by itself and nothing of the freed loop is touched.
TEST(MessageLoop, CommandOrTimerMayDeleteItsLoop) {
    for (bool fromTimer : {false, true}) {
        TFreedObjectCanary<CMessageLoop> canary;
        CMessageLoop &loop = canary.Make();
        ASSERT_TRUE(loop.Start());
        // The handle is opened while the thread is certainly alive. It stays valid after the loop
        // object is gone and is the only means left here to wait for the thread's end.
        HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, LoopThreadId(loop));
        ASSERT_NE(nullptr, thread);
        std::atomic<int> runs{0}, deletions{0};
        // The tracked command is queued while the loop thread is busy in this one, so it cannot
        // run before Destroy. `deleting` itself is borrowed and lives on the test's stack, so it
        // outlives the loop it deletes.
        CLambdaCommand deleting([&] {
            canary.Get().InvokeAsync(new CTrackedCommand(runs, deletions), true);
            canary.Destroy();
        });
        if (fromTimer)
            loop.AddTimer(0, &deleting);
        else
            loop.InvokeAsync(&deleting, false);
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, WaitLimit)) << (fromTimer ? "timer" : "command");
        CloseHandle(thread);
        EXPECT_EQ(0, runs.load());
        EXPECT_EQ(1, deletions.load());
        EXPECT_TRUE(canary.IsUntouched());
    }
}

// A loop started in the background runs what was posted and what is called synchronously on one
// thread of its own, however often it is started; stopped or torn down before its thread ran, it
// ends without waiting forever, and starts again.
TEST(MessageLoop, StartedInTheBackgroundItRunsOnOneThreadAndStopsBeforeItRan) {
    // Repeated because the background thread races with the calls below, and a single round might
    // meet only one of the possible orders.
    for (int round = 0; round < 20; ++round) {
        CMessageLoop loop;
        std::vector<DWORD> threads;
        CEvent posted(false);
        // Posted before any start: the command has to wait in the queue until the loop has a
        // thread.
        loop.InvokeAsync(new CLambdaCommand([&] {
                             threads.push_back(GetCurrentThreadId());
                             posted.Set();
                         }),
                         true);
        ASSERT_TRUE(loop.StartInBackground());
        // The second start must succeed without creating another thread, which the comparison of
        // the two recorded identifiers checks.
        ASSERT_TRUE(loop.StartInBackground());
        CLambdaCommand probe([&] { threads.push_back(GetCurrentThreadId()); });
        EXPECT_TRUE(loop.InvokeSync(&probe, false));
        // Both identifiers are recorded once the synchronous call has returned and this event is
        // set, so the vector can be read here.
        ASSERT_TRUE(posted.WaitSignaled(WaitLimit));
        EXPECT_TRUE(loop.IsRunning());
        ASSERT_EQ(2u, threads.size());
        EXPECT_EQ(threads[0], threads[1]);
        EXPECT_NE(GetCurrentThreadId(), threads[0]);

        loop.Stop();
        EXPECT_FALSE(loop.IsRunning());
        ASSERT_TRUE(loop.StartInBackground());
        // Stop may arrive here before the background thread has run at all. It must still return
        // and leave a loop that refuses synchronous calls and can be started again.
        loop.Stop();
        EXPECT_FALSE(loop.InvokeSync(&probe, false));
        ASSERT_TRUE(loop.Start());
        EXPECT_TRUE(loop.IsRunning());
        EXPECT_TRUE(loop.InvokeSync(&probe, false));

        // Goes out of scope right after its background start, so here the destructor has to deal
        // with a thread that may not have run yet.
        CMessageLoop neverRan;
        ASSERT_TRUE(neverRan.StartInBackground());
    }
}

TEST(MessageLoop, PostedCommandsWaitForTheNextStartOrAreDeletedAtTeardown) {
    std::atomic<int> runs{0}, deletions{0};
    {
        CMessageLoop loop;
        // Posting to a loop that is not running keeps the command instead of refusing it, unlike
        // InvokeSync, which fails then.
        loop.InvokeAsync(new CTrackedCommand(runs, deletions), true);
        ASSERT_TRUE(loop.Start());
        CLambdaCommand nothing([] {});
        loop.InvokeSync(&nothing, false);
        EXPECT_EQ(1, runs.load());

        loop.Stop();
        loop.InvokeAsync(new CTrackedCommand(runs, deletions), true);
        ASSERT_TRUE(loop.Start());
        loop.InvokeSync(&nothing, false);
        EXPECT_EQ(2, runs.load());
        loop.Stop();
        // No start follows this third post, so the loop's destructor has to delete the command
        // unrun: 2 runs but 3 deletions in the end.
        loop.InvokeAsync(new CTrackedCommand(runs, deletions), true);
    }
    EXPECT_EQ(2, runs.load());
    EXPECT_EQ(3, deletions.load());
}

// Records when each tick of a timer began and ended, and signals once it has seen enough of them.
class CTickRecorder : public Wexel::Core::ICommand {
public:
    explicit CTickRecorder(size_t wanted, std::function<void()> body = {})
        : m_wanted(wanted), m_body(std::move(body)) {}
    void Execute() override {
        // The time is taken before the body and again right after it, outside the lock, so that a
        // wait for the mutex does not count as part of the tick.
        const long long begin = CPreciseCPUWatch::Now();
        // The body is optional, and calling an empty std::function would throw.
        if (m_body)
            m_body();
        const long long end = CPreciseCPUWatch::Now();
        std::lock_guard<std::mutex> guard(m_mutex);
        m_ticks.push_back({begin, end});
        // Compared for equality so that the event is set once, at the wanted tick. Later ticks are
        // still recorded until the timer is removed.
        if (m_ticks.size() == m_wanted)
            m_enough.Set();
    }
    bool WaitForEnough() { return m_enough.WaitSignaled(WaitLimit); }

    // The smallest margin, in counter counts, by which the ticks kept their period; negative when a
    // tick came early. The loop restarts a timer's count just before its tick begins and after the
    // tick before it ended, so a tick begins at least one period after the end of the tick two
    // before it (the first two: after the timer was added). This bound holds whatever the
    // scheduling delays.
    long long SmallestMarginOverPeriod(int milliseconds, long long addedBefore) {
        std::lock_guard<std::mutex> guard(m_mutex);
        // Counts per second times milliseconds, divided last to keep integer precision: at
        // 10,000,000 counts per second, 30 ms are 300,000 counts.
        const long long period = CPreciseCPUWatch().GetFrequency() * milliseconds / 1000;
        // Stays at LLONG_MAX when no tick was recorded, which would pass any lower bound, so wait
        // for enough ticks before asking.
        long long smallest = LLONG_MAX;
        for (size_t i = 0; i < m_ticks.size(); ++i) {
            // Ticks 0 and 1 are measured from the time before the timer was added, tick 2 from the
            // end of tick 0, tick 3 from the end of tick 1.
            const long long reference = i < 2 ? addedBefore : m_ticks[i - 2].end;
            smallest = std::min(smallest, m_ticks[i].begin - reference - period);
        }
        return smallest;
    }
    // Whether every tick began only after the one before it had ended.
    bool NeverOverlapped() {
        std::lock_guard<std::mutex> guard(m_mutex);
        for (size_t i = 1; i < m_ticks.size(); ++i)
            if (m_ticks[i].begin < m_ticks[i - 1].end)
                return false;
        return true;
    }

private:
    struct Tick {
        long long begin;
        long long end;
    };

    std::mutex m_mutex;
    std::vector<Tick> m_ticks;
    size_t m_wanted;
    std::function<void()> m_body;
    CEvent m_enough{false};
};

TEST(MessageLoop, TimersTickAtTheirOwnPeriods) {
    CMessageLoop loop;
    CTickRecorder fast(6), slow(4);
    // Read before AddTimer, so the measured distance can only be longer than the real one. A later
    // reading could make a punctual tick look early.
    const long long added = CPreciseCPUWatch::Now();
    loop.AddTimer(30, &fast);
    loop.AddTimer(50, &slow);
    ASSERT_TRUE(loop.Start());
    ASSERT_TRUE(fast.WaitForEnough());
    ASSERT_TRUE(slow.WaitForEnough());
    // The recorders are declared after the loop and are therefore destroyed before it. Both must
    // be removed first, or the loop could tick a destroyed command.
    loop.RemoveTimer(&fast, false);
    loop.RemoveTimer(&slow, false);
    // Only a lower bound is checked, since a busy machine may delay ticks by any amount.
    EXPECT_GE(fast.SmallestMarginOverPeriod(30, added), 0);
    EXPECT_GE(slow.SmallestMarginOverPeriod(50, added), 0);
}

TEST(MessageLoop, ReaddingACommandChangesItsPeriod) {
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    CTickRecorder ticks(3);
    // At a period of one hour the three ticks would take hours, so those awaited below come from
    // the second AddTimer.
    loop.AddTimer(3600 * 1000, &ticks);
    const long long readded = CPreciseCPUWatch::Now();
    loop.AddTimer(20, &ticks);
    ASSERT_TRUE(ticks.WaitForEnough());
    loop.RemoveTimer(&ticks, false);
    EXPECT_GE(ticks.SmallestMarginOverPeriod(20, readded), 0);
}

TEST(MessageLoop, SlowTimerKeepsTickingWithoutStarvingCommandsOrOtherTimers) {
    CMessageLoop loop;
    // Each tick sleeps for 40 ms at a period of 10 ms, so the next one is already due before the
    // current one ends.
    CTickRecorder slow(4, [] { Sleep(40); });
    CTickRecorder quick(5);
    const long long added = CPreciseCPUWatch::Now();
    loop.AddTimer(10, &slow);
    loop.AddTimer(10, &quick);
    ASSERT_TRUE(loop.Start());
    std::atomic<int> runs{0}, deletions{0};
    // These calls come back only if the loop serves its queue between ticks of the overdue timer.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(loop.InvokeSync(new CTrackedCommand(runs, deletions), true));
    ASSERT_TRUE(quick.WaitForEnough());
    ASSERT_TRUE(slow.WaitForEnough());
    loop.RemoveTimer(&slow, false);
    loop.RemoveTimer(&quick, false);
    EXPECT_EQ(3, runs.load());
    EXPECT_TRUE(slow.NeverOverlapped());
    EXPECT_GE(slow.SmallestMarginOverPeriod(10, added), 0);
    EXPECT_GE(quick.SmallestMarginOverPeriod(10, added), 0);
}

TEST(MessageLoop, RemovingATimerWaitsForItsRunningTick) {
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    CBlockingCommand tick;
    loop.AddTimer(10, &tick);
    ASSERT_TRUE(tick.WaitUntilBegun());
    // The loop thread is held inside the tick, so RemoveTimer must not return yet. Its callers
    // rely on this: once it returns they may destroy the command, as happens to `tick` at the end
    // of this test.
    EXPECT_TRUE(CallWaitsForTheHeldCommand(tick, [&] { loop.RemoveTimer(&tick, false); }));
}

TEST(MessageLoop, RemovingATimerWhoseTickChangesTimersDoesNotDeadlock) {
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    CLambdaCommand other([] {});
    // The tick changes the loop's timers itself. If RemoveTimer waited for the tick while holding
    // a lock that these calls need, neither thread could go on.
    CBlockingCommand tick([&] {
        loop.AddTimer(1000, &other);
        loop.RemoveTimer(&other, false);
    });
    loop.AddTimer(10, &tick);
    ASSERT_TRUE(tick.WaitUntilBegun());
    EXPECT_TRUE(CallWaitsForTheHeldCommand(tick, [&] { loop.RemoveTimer(&tick, false); }));
}

TEST(MessageLoop, TimerThatRemovesItselfNeverRunsAgain) {
    CMessageLoop loop;
    std::atomic<int> runs{0};
    // The lambda is created before `once` exists, so it reaches its own command through this
    // pointer, which is set before the timer is added.
    CLambdaCommand *self = nullptr;
    CLambdaCommand once([&] {
        ++runs;
        // Removal from within the timer's own tick cannot wait for that tick to end. It has to
        // return at once and just prevent further ticks.
        loop.RemoveTimer(self, false);
    });
    self = &once;
    // Runs at the same period as `once`. Five of its ticks give `once` ample chance to tick again
    // if it were still registered.
    CTickRecorder other(5);
    loop.AddTimer(10, &once);
    loop.AddTimer(10, &other);
    ASSERT_TRUE(loop.Start());
    ASSERT_TRUE(other.WaitForEnough());
    loop.RemoveTimer(&other, false);
    EXPECT_EQ(1, runs.load());
}

TEST(MessageLoop, RemoveTimerDeletesTheCommandWhenAskedEvenWithoutTimer) {
    CMessageLoop loop;
    std::atomic<int> runs{0}, deletions{0};
    auto *command = new CTrackedCommand(runs, deletions);
    // The loop is not started in this test, so the timer cannot tick and only the deletions
    // matter.
    loop.AddTimer(1000, command);
    loop.RemoveTimer(command, true);
    // This command was not added as a timer, yet the flag alone makes the call delete it. The null
    // command that follows must simply be accepted.
    loop.RemoveTimer(new CTrackedCommand(runs, deletions), true);
    loop.RemoveTimer(nullptr, true);
    EXPECT_EQ(2, deletions.load());
}

TEST(MessageLoop, RunsInTheCallingThreadUntilStoppedFromACommand) {
    CMessageLoop loop;
    int runs = 0;
    loop.InvokeAsync(new CLambdaCommand([&] { ++runs; }), true);
    // The loop runs on the test's own thread, so only a command can end it. This one is queued
    // behind the counting command, which has therefore run before the loop returns.
    loop.InvokeAsync(new CLambdaCommand([&] { loop.RequestStop(); }), true);
    loop.RunInCurrentThread();
    EXPECT_EQ(1, runs);
    EXPECT_FALSE(loop.IsRunning());
}

} // namespace

} // namespace MessageLoopTest
