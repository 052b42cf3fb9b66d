// The thread-safe event provider: listeners run under its lock, other threads wait for them.
#include "Wexel/Core/System/Sync/MTEventProvider.h"
#include "Wexel/Core/System/Sync/Event.h"
#include "Support/FreedObjectCanary.h"
#include "Support/LambdaCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace MTEventProviderTest {

using Wexel::Core::ICommand;
using Wexel::System::CEvent;
using Wexel::System::CMTEventProvider;
using WexelTest::CLambdaCommand;
using WexelTest::TFreedObjectCanary;

namespace {

const int kGenerous = 30000;

TEST(MTEventProvider, ListenerRemovingItselfNeitherDeadlocksNorRunsAgain) {
    CMTEventProvider provider;
    int runs = 0;
    ICommand *self = nullptr;
    CLambdaCommand command([&] {
        ++runs;
        // Runs while Notify holds the provider's lock on this thread, so the lock has to be
        // recursive. The nested Notify then finds no listener, and the count stays at 1.
        provider.RemoveListener(self, false);
        provider.Notify();
    });
    self = &command;
    provider.AddListener(*self);
    provider.Notify();
    EXPECT_EQ(1, runs);
    EXPECT_FALSE(provider.HasListeners());
}

TEST(MTEventProvider, OtherThreadsWaitWhileListenersRun) {
    CMTEventProvider provider;
    CEvent inside(false), release(false);
    CLambdaCommand blocking([&] {
        inside.Set();
        release.Wait(kGenerous);
    });
    provider.AddListener(&blocking);
    std::thread notifier([&] { provider.Notify(); });
    ASSERT_TRUE(inside.WaitSignaled(kGenerous));
    // Tried from the test's thread because the notifying thread, as owner, could take the lock
    // again.
    EXPECT_FALSE(provider.GetLock().TryLock());
    release.Set();
    notifier.join();
    ASSERT_TRUE(provider.GetLock().TryLock());
    provider.GetLock().Unlock();
}

TEST(MTEventProvider, ConcurrentListenersAndNotificationsStayConsistent) {
    CMTEventProvider provider;
    std::atomic<long> runs{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            CLambdaCommand mine([&runs] { ++runs; });
            for (int i = 0; i < 500; ++i) {
                provider.AddListener(&mine);
                // Notifies the other threads' listeners too, so 4 x 500 = 2,000 is the least
                // number of runs, and overlapping threads raise it.
                provider.Notify();
                // The command is local to its thread, so it must be off the list before the thread
                // ends and destroys it.
                provider.RemoveListener(mine);
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_FALSE(provider.HasListeners());
    EXPECT_GE(runs.load(), 2000);
}

// The notification holds the provider's lock while the listener deletes the provider: it must not
// release the freed lock afterwards.
TEST(MTEventProvider, ListenerMayDeleteTheProviderWhileItRuns) {
    TFreedObjectCanary<CMTEventProvider> canary;
    CMTEventProvider &provider = canary.Make();
    int later = 0;
    CLambdaCommand deleting([&] { canary.Destroy(); });
    CLambdaCommand after([&] { ++later; });
    provider.AddListener(deleting);
    provider.AddListener(after);
    // The first listener destroys the provider, so Notify must then neither go on to the second
    // listener nor touch the lock. The reference is dangling from here on and must not be used
    // again.
    provider.Notify();
    EXPECT_EQ(0, later);
    EXPECT_TRUE(canary.IsUntouched());
}

} // namespace

} // namespace MTEventProviderTest
