// Manual- and auto-reset events across threads.
#include "Wexel/Core/System/Sync/Event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace EventTest {

using Wexel::System::CEvent;
using Wexel::System::CWaitableEvent;

namespace {

// Bounds waits that are expected to be signalled much sooner, so a failure ends the test instead
// of hanging it.
const int kGenerous = 30000;

// Since Wait also returns true after a time-out, only WaitSignaled tells whether the event was
// set.
TEST(Event, ZeroTimeoutReturnsAtOnceAndTimeOutStillCountsAsSuccess) {
    CEvent manual(false);
    CWaitableEvent automatic(false);
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_FALSE(manual.WaitSignaled(0));
    EXPECT_TRUE(automatic.Wait(0));
    EXPECT_FALSE(automatic.WaitSignaled(0));
    CEvent initiallySet(true);
    EXPECT_TRUE(initiallySet.WaitSignaled(0));
}

TEST(Event, ManualResetStaysSetUntilReset) {
    CEvent event(false);
    EXPECT_TRUE(event.Set());
    EXPECT_TRUE(event.WaitSignaled(0));
    // The second wait succeeds only because the first did not use up the signal.
    EXPECT_TRUE(event.WaitSignaled(0));
    EXPECT_TRUE(event.Reset());
    EXPECT_FALSE(event.WaitSignaled(0));
}

TEST(Event, InfiniteWaitEndsWhenAnotherThreadSets) {
    CEvent started(false), event(false);
    std::atomic<bool> woke{false};
    std::thread waiter([&] {
        started.Set();
        // A limit of -1 waits without end, so only the Set below can end this wait.
        woke = event.Wait(-1);
    });
    ASSERT_TRUE(started.WaitSignaled(kGenerous));
    event.Set();
    waiter.join();
    EXPECT_TRUE(woke);
}

TEST(WaitableEvent, OneSetReleasesExactlyOneWaiter) {
    CWaitableEvent event(false);
    // Each wait on this auto-reset event uses up one signal, so the same event announces both
    // threads in turn.
    CWaitableEvent arrived(false);
    std::atomic<int> released{0};
    auto waiter = [&] {
        arrived.Set();
        if (event.WaitSignaled(kGenerous))
            ++released;
    };
    std::thread first(waiter);
    ASSERT_TRUE(arrived.WaitSignaled(kGenerous));
    std::thread second(waiter);
    ASSERT_TRUE(arrived.WaitSignaled(kGenerous));
    event.Set();
    // The second Set is what releases the other waiter: until then exactly one may have woken.
    while (released.load() == 0)
        std::this_thread::yield();
    EXPECT_EQ(1, released.load());
    // Set again only after the first waiter has taken its signal: an auto-reset event holds one
    // signal, and two Sets in a row could merge into one.
    event.Set();
    first.join();
    second.join();
    EXPECT_EQ(2, released.load());
    EXPECT_FALSE(event.WaitSignaled(0));
}

} // namespace

} // namespace EventTest
