// Framework threads: command threads, thread identifiers and priorities from normalised values.
#include "Wexel/Core/System/Threads/Thread.h"

#include "Support/SystemTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <limits>

namespace ThreadTest {

using namespace Wexel::System;
using SystemTest::CLambdaCommand;
using SystemTest::CTrackedCommand;

namespace {

TEST(Thread, PriorityFromNormalizedValue) {
    // The values fit steps of one sixth, rounded down: 0.1 * 6 = 0.6 gives step 0, idle; 0.99 * 6
    // = 5.94 gives step 5, highest; only 1.0 reaches step 6, time critical. Values outside the
    // range go to the nearer end, and NaN maps to the top like a value that is too large.
    const struct {
        float value;
        int priority;
    } cases[] = {
        {0.0f, THREAD_PRIORITY_IDLE},
        {0.1f, THREAD_PRIORITY_IDLE},
        {1.0f / 6.0f, THREAD_PRIORITY_LOWEST},
        {2.0f / 6.0f, THREAD_PRIORITY_BELOW_NORMAL},
        {0.5f, THREAD_PRIORITY_NORMAL},
        {4.0f / 6.0f, THREAD_PRIORITY_ABOVE_NORMAL},
        {0.99f, THREAD_PRIORITY_HIGHEST},
        {1.0f, THREAD_PRIORITY_TIME_CRITICAL},
        {-3.0f, THREAD_PRIORITY_IDLE},
        {7.0f, THREAD_PRIORITY_TIME_CRITICAL},
        {std::numeric_limits<float>::quiet_NaN(), THREAD_PRIORITY_TIME_CRITICAL},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.priority, NormalizedToThreadPriority(c.value)) << c.value;
}

TEST(Thread, SetsPriorityOfAnotherThreadByIdentifier) {
    // Keeps the thread alive while its priority is changed. It is declared before the thread that
    // borrows it, so it is destroyed after it.
    SystemTest::CBlockingCommand wait;
    CCommandThread thread(&wait, 0, true);
    const struct {
        float value;
        // 0.2 * 6 = 1.2 falls into step 1 and 0.75 * 6 = 4.5 into step 4, so values between the
        // steps round down.
        int priority;
    } cases[] = {{0.2f, THREAD_PRIORITY_LOWEST}, {0.75f, THREAD_PRIORITY_ABOVE_NORMAL}, {0.5f, THREAD_PRIORITY_NORMAL}};
    // The priority is read back from Windows through a separate handle, not from the thread object
    // under test.
    HANDLE query = OpenThread(THREAD_QUERY_INFORMATION, FALSE, thread.GetThreadId());
    for (const auto &c : cases) {
        EXPECT_TRUE(SetNormalizedThreadPriority(thread.GetThreadId(), c.value));
        EXPECT_EQ(c.priority, GetThreadPriority(query)) << c.value;
    }
    CloseHandle(query);
    wait.Release();
    EXPECT_EQ(0u, thread.Wait(SystemTest::WaitLimit));
    // Identifier 0 names no thread that can be opened, so the call has to report failure.
    EXPECT_FALSE(SetNormalizedThreadPriority(0, 0.5f));
}

TEST(Thread, CommandThreadRunsOnlyOnceStarted) {
    std::atomic<int> runs{0}, deletions{0};
    std::atomic<DWORD> ranOn{0};
    CLambdaCommand command([&] {
        ++runs;
        ranOn = GetCurrentThreadId();
    });
    // The last argument false leaves the thread unstarted: its identifier is 0 and it matches no
    // running thread.
    CCommandThread thread(&command, 0, false);
    EXPECT_EQ(0u, thread.GetThreadId());
    EXPECT_FALSE(thread.IsCurrentThread());
    EXPECT_EQ(0, runs.load());

    ASSERT_NE(nullptr, thread.Start());
    EXPECT_EQ(0u, thread.Wait(SystemTest::WaitLimit));
    EXPECT_EQ(1, runs.load());
    // The identifier must remain available after the thread has ended, as the checks below use it
    // too.
    EXPECT_EQ(thread.GetThreadId(), ranOn.load());
    EXPECT_FALSE(thread.IsCurrentThread());
    EXPECT_FALSE(IsSameThread(thread.GetThreadId(), GetCurrentThreadID()));

    HANDLE handle = OpenThread(THREAD_QUERY_INFORMATION, FALSE, thread.GetThreadId());
    // Preset to a value no check expects, so a failed query cannot pass for exit code 0.
    DWORD exitCode = 1234;
    GetExitCodeThread(handle, &exitCode);
    CloseHandle(handle);
    EXPECT_EQ(0u, exitCode);
}

TEST(Thread, TerminateEndsAThreadWithExitCodeZero) {
    SystemTest::CBlockingCommand held;
    CCommandThread never(&held, 0, false);
    // There is no thread to end before Start, so Terminate reports false.
    EXPECT_FALSE(never.Terminate());

    CCommandThread thread(&held, 0, true);
    // Waits until the thread is inside the command, so that Terminate interrupts running code and
    // not a thread that has yet to begin.
    ASSERT_TRUE(held.WaitUntilBegun());
    EXPECT_TRUE(thread.Terminate());
    EXPECT_EQ(0u, thread.Wait(SystemTest::WaitLimit));
    // The command was cut off in the middle: its Execute did not return, although the exit code is
    // the same 0 as after a normal end.
    EXPECT_FALSE(held.HasReturned());
    HANDLE handle = OpenThread(THREAD_QUERY_INFORMATION, FALSE, thread.GetThreadId());
    DWORD exitCode = 1234;
    GetExitCodeThread(handle, &exitCode);
    CloseHandle(handle);
    EXPECT_EQ(0u, exitCode);
}

TEST(Thread, OwnedCommandIsDeletedEvenWhenNeverStarted) {
    std::atomic<int> runs{0}, deletions{0};
    { CCommandThread thread(new CTrackedCommand(runs, deletions), 1, false); }
    EXPECT_EQ(0, runs.load());
    EXPECT_EQ(1, deletions.load());

    // The second constructor argument decides ownership: 1 above hands the command over, 0 here
    // leaves it with the test, so the count stays at 1.
    CTrackedCommand borrowed(runs, deletions);
    { CCommandThread thread(&borrowed, 0, false); }
    EXPECT_EQ(1, deletions.load());
}

TEST(Thread, CallbackResultIsTheExitCodeAndThreadKnowsItself) {
    struct Probe {
        CThread *thread;
        bool wasCurrent = false;
    } probe;
    // Created unstarted because the callback needs a pointer to this very object, which can be
    // stored in `probe` only once the object exists.
    CThread thread(
        [](void *data) {
            auto *p = static_cast<Probe *>(data);
            p->wasCurrent = p->thread->IsCurrentThread();
            return true;
        },
        &probe, false);
    probe.thread = &thread;
    ASSERT_NE(nullptr, thread.Start());
    WaitForThread(thread.GetThreadId());
    EXPECT_TRUE(probe.wasCurrent);
    HANDLE handle = OpenThread(THREAD_QUERY_INFORMATION, FALSE, thread.GetThreadId());
    // Starts at 0 because the expected code is 1: the callback's true becomes the thread's exit
    // code.
    DWORD exitCode = 0;
    GetExitCodeThread(handle, &exitCode);
    CloseHandle(handle);
    EXPECT_EQ(1u, exitCode);

    // A thread without a callback must still start and end normally, so the wait succeeds with 0.
    CThread empty(nullptr, nullptr, true);
    EXPECT_EQ(0u, empty.Wait(SystemTest::WaitLimit));
}

} // namespace

} // namespace ThreadTest
