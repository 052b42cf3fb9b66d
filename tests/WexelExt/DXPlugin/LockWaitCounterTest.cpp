#include "WexelExt/DXPlugin/Support/LockWaitCounter.h"

#include "Platform/DirectShowBase/CritSec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace LockWaitCounterTest {

using DXPluginTest::CLockWaitScope;

// The counter the streaming tests rely on: a lock held by another thread is a wait of the watched
// thread; a free lock, or one the thread holds already, is none.
TEST(LockWaitCounter, CountsOnlyTheWaitsOfTheWatchedThread) {
    ASSERT_TRUE(DXPluginTest::InstallLockWaitCounter());
    DirectShowBase::CCritSec lock;
    {
        CLockWaitScope scope;
        lock.Lock();
        lock.Lock();
        lock.Unlock();
        lock.Unlock();
        EXPECT_EQ(0, scope.GetCount());
    }
    // The holder lets the lock go only once the watched thread has been counted waiting for it.
    std::atomic<bool> held{false};
    const long before = DXPluginTest::GetAllLockWaits();
    std::thread holder([&] {
        lock.Lock();
        held = true;
        while (DXPluginTest::GetAllLockWaits() == before) {
            std::this_thread::yield();
        }
        lock.Unlock();
    });
    while (!held) {
        std::this_thread::yield();
    }
    long waits = 0;
    std::thread watched([&] {
        CLockWaitScope scope;
        lock.Lock();
        lock.Unlock();
        waits = scope.GetCount();
    });
    watched.join();
    holder.join();
    EXPECT_EQ(1, waits);
}

} // namespace LockWaitCounterTest
