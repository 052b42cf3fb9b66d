// The invoker serializer: posted work runs in one batch per timer tick, on the timer's thread.
#include "Wexel/Core/System/Threads/ThreadInvokerSerializer.h"

#include "Support/FreedObjectCanary.h"
#include "Support/SystemTestSupport.h"

#include "Wexel/Core/System/Sync/Event.h"
#include "Wexel/Core/System/Threads/MessageLoop.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>

namespace ThreadInvokerSerializerTest {

using namespace Wexel::System;
using SystemTest::CLambdaCommand;
using SystemTest::CQueueingInvoker;
using SystemTest::CRecordingTimerProvider;
using SystemTest::CTrackedCommand;
using SystemTest::ReturnsInTime;
using SystemTest::WaitLimit;
using WexelTest::TFreedObjectCanary;

namespace {

TEST(ThreadInvokerSerializer, PostedCommandsRunInOrderAtTheNextTick) {
    CRecordingTimerProvider timers;
    CQueueingInvoker target;
    CThreadInvokerSerializer serializer(&target, &timers, 50);
    serializer.Start();
    // Start registers the serializer itself as the timer command, so the provider knows it by its
    // own address.
    EXPECT_EQ(50, timers.PeriodOf(&serializer));
    std::string log;
    for (char c : std::string("abc"))
        EXPECT_TRUE(serializer.InvokeAsync(new CLambdaCommand([&, c] { log += c; }), true));
    // Posting only queues: the log stays empty until the timer ticks.
    EXPECT_EQ("", log);
    timers.TickAll();
    EXPECT_EQ("abc", log);

    serializer.InvokeAsync(new CLambdaCommand([&] {
                               log += 'd';
                               // Posted while the batch is running, this command still joins that
                               // batch: one TickAll takes the log from "abc" to "abcde".
                               serializer.InvokeAsync(new CLambdaCommand([&] { log += 'e'; }), true);
                           }),
                           true);
    timers.TickAll();
    EXPECT_EQ("abcde", log);
    serializer.Stop();
    // The provider reports -1 for a command that has no timer, so Stop has unregistered the
    // serializer.
    EXPECT_EQ(-1, timers.PeriodOf(&serializer));
}

TEST(ThreadInvokerSerializer, SynchronousCallsGoStraightToTheTarget) {
    CRecordingTimerProvider timers;
    CQueueingInvoker target;
    CThreadInvokerSerializer serializer(&target, &timers, 50);
    bool ran = false;
    CLambdaCommand command([&] { ran = true; });
    // The serializer has not been started, so synchronous calls depend on neither its timer nor
    // its queue.
    EXPECT_TRUE(serializer.InvokeSync(&command, false));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(serializer.IsInvokerThread());

    std::atomic<int> runs{0}, deletions{0};
    // Without a target there is nobody to run a synchronous call. It fails, but the owned command
    // is still deleted.
    CThreadInvokerSerializer withoutTarget(nullptr, &timers, 50);
    EXPECT_FALSE(withoutTarget.InvokeSync(new CTrackedCommand(runs, deletions), true));
    EXPECT_FALSE(withoutTarget.IsInvokerThread());
    EXPECT_EQ(1, deletions.load());
}

TEST(ThreadInvokerSerializer, UnstartedSerializerNeverRunsItsQueueAndDeletesItAtTeardown) {
    CRecordingTimerProvider timers;
    std::atomic<int> runs{0}, deletions{0};
    // Declared outside the inner scope so that it outlives the serializer, which holds a pointer
    // to it in its queue until teardown.
    CTrackedCommand borrowed(runs, deletions);
    {
        CThreadInvokerSerializer serializer(nullptr, &timers, 50);
        serializer.InvokeAsync(new CTrackedCommand(runs, deletions), true);
        serializer.InvokeAsync(&borrowed, false);
        // Calls the tick by hand. Before Start it must leave the queue as it is, even though two
        // commands are waiting.
        serializer.Execute();
        EXPECT_EQ(0, runs.load());
    }
    EXPECT_EQ(0, runs.load());
    // Teardown deletes the owned command only; the borrowed one belongs to the test.
    EXPECT_EQ(1, deletions.load());
}

// A batch command may stop and delete its serializer: the batch ends there, the commands still
// queued are deleted unrun with the serializer, and nothing of it is touched afterwards.
TEST(ThreadInvokerSerializer, BatchCommandMayDeleteTheSerializer) {
    CRecordingTimerProvider timers;
    CQueueingInvoker target;
    TFreedObjectCanary<CThreadInvokerSerializer> canary;
    CThreadInvokerSerializer &serializer = canary.Make(&target, &timers, 50);
    serializer.Start();
    std::atomic<int> runs{0}, deletions{0};
    serializer.InvokeAsync(new CLambdaCommand([&] {
                               // Stop comes first so that the provider drops its pointer to the
                               // serializer before the object is destroyed.
                               canary.Get().Stop();
                               canary.Destroy();
                           }),
                           true);
    serializer.InvokeAsync(new CTrackedCommand(runs, deletions), true);
    // Ticks the serializer through the command interface, the way a timer provider would. The
    // object is gone when Execute returns, so the reference must not be used after that.
    Wexel::Core::ICommand &tick = serializer;
    // Run under a time limit, so that a batch that does not end after the deletion fails the test
    // instead of blocking it.
    EXPECT_TRUE(ReturnsInTime([&] { tick.Execute(); }));
    EXPECT_EQ(0, runs.load());
    EXPECT_EQ(1, deletions.load());
    EXPECT_TRUE(timers.timers.empty());
    EXPECT_TRUE(canary.IsUntouched());
}

TEST(ThreadInvokerSerializer, RefreshTimeReregistersAnActiveTick) {
    CRecordingTimerProvider timers;
    CThreadInvokerSerializer serializer(nullptr, &timers, 50);
    // Before Start the new period is only stored, so no timer exists yet. The later Start then
    // registers with 80 instead of the 50 given at construction.
    serializer.SetRefreshTime(80);
    EXPECT_EQ(-1, timers.PeriodOf(&serializer));
    serializer.Start();
    EXPECT_EQ(80, timers.PeriodOf(&serializer));
    // While the tick is active, the change must reach the provider at once, without a Stop and
    // Start by the caller.
    serializer.SetRefreshTime(20);
    EXPECT_EQ(20, serializer.GetRefreshTime());
    EXPECT_EQ(20, timers.PeriodOf(&serializer));
    serializer.Stop();
}

TEST(ThreadInvokerSerializer, BatchRunsOnTheTimerThread) {
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    // The message loop acts as the timer provider here. The target is null because batches run on
    // the thread that ticks, and only synchronous calls need a target.
    CThreadInvokerSerializer serializer(nullptr, &loop, 10);
    CEvent done(false);
    std::atomic<bool> onLoop{false};
    serializer.InvokeAsync(new CLambdaCommand([&] {
                               onLoop = loop.IsInvokerThread();
                               done.Set();
                           }),
                           true);
    serializer.Start();
    ASSERT_TRUE(done.WaitSignaled(WaitLimit));
    // Removes the timer before the serializer goes out of scope; the loop is declared earlier and
    // outlives it.
    serializer.Stop();
    EXPECT_TRUE(onLoop);
}

} // namespace

} // namespace ThreadInvokerSerializerTest
