// The shared loop thread lives from the first holder that acquires it to the last one.
#include "Wexel/Core/System/Threads/MessageLoopThread.h"

#include "Support/SystemTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <memory>

namespace SharedMessageLoopThreadTest {

using namespace Wexel::System;
using SystemTest::CLambdaCommand;
using SystemTest::WaitLimit;

namespace {

// Both counters are shared by all tests of this file and are not reset. Each test notes their
// values at its start and checks only the difference.
std::atomic<int> loopsBuilt{0}, loopsDestroyed{0};

// Counts constructions and destructions, which shows from outside when the singleton holder builds
// its instance and when it lets it go.
class CCountedLoopThread : public CMessageLoopThread {
public:
    CCountedLoopThread() { ++loopsBuilt; }
    ~CCountedLoopThread() override { ++loopsDestroyed; }
};

using CSharedCountedLoop = Wexel::Core::TSingletonInstance<CCountedLoopThread, CCriticalSection>;

TEST(SharedMessageLoopThread, OneRunningInstanceFromFirstHolderToLast) {
    const int built = loopsBuilt, destroyed = loopsDestroyed;
    auto first = std::make_unique<CSharedCountedLoop>();
    auto second = std::make_unique<CSharedCountedLoop>();
    // Creating holders builds nothing; the instance is made by the first Acquire.
    EXPECT_EQ(built, loopsBuilt.load());

    CCountedLoopThread *instance = first->Acquire();
    ASSERT_NE(nullptr, instance);
    // A repeated Acquire by the same holder returns the same instance and must not count as a
    // further hold: a single reset of each holder has to be enough to destroy the loop below.
    EXPECT_EQ(instance, first->Acquire());
    EXPECT_EQ(instance, second->Acquire());
    EXPECT_EQ(built + 1, loopsBuilt.load());
    EXPECT_TRUE(instance->IsRunning());

    first.reset();
    EXPECT_EQ(destroyed, loopsDestroyed.load());
    bool ran = false;
    CLambdaCommand probe([&] { ran = true; });
    // The raw pointer is still valid because `second` holds the instance, and the loop must go on
    // running commands.
    EXPECT_TRUE(instance->InvokeSync(&probe, false));
    EXPECT_TRUE(ran);

    second.reset();
    EXPECT_EQ(destroyed + 1, loopsDestroyed.load());

    CSharedCountedLoop later;
    ASSERT_NE(nullptr, later.Acquire());
    // The old instance is gone, so a later holder builds a second one instead of getting the
    // destroyed loop back.
    EXPECT_EQ(built + 2, loopsBuilt.load());
}

TEST(SharedMessageLoopThread, HolderThatNeverAcquiredReleasesNothing) {
    CSharedCountedLoop holder;
    CCountedLoopThread *instance = holder.Acquire();
    const int destroyed = loopsDestroyed;
    { CSharedCountedLoop idle; }
    // `idle` did not acquire, so its destructor must leave alone the instance that `holder` still
    // uses.
    EXPECT_EQ(destroyed, loopsDestroyed.load());
    EXPECT_TRUE(instance->IsRunning());
}

// The last holder may let go on the loop thread itself (from one of the loop's commands): the loop
// goes, its thread ends by itself, and the next holder gets a new running loop.
TEST(SharedMessageLoopThread, LastHolderMayLetGoOnTheLoopThread) {
    const int destroyed = loopsDestroyed;
    // Allocated on the heap so that a command on the loop thread can end its lifetime.
    auto *holder = new CSharedCountedLoop;
    CCountedLoopThread *instance = holder->Acquire();
    DWORD threadId = 0;
    CLambdaCommand probe([&] { threadId = GetCurrentThreadId(); });
    ASSERT_TRUE(instance->InvokeSync(&probe, false));
    // Opened before the loop is destroyed, since afterwards only this handle can tell when the
    // thread has ended.
    HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, threadId);
    ASSERT_NE(nullptr, thread);
    // Deleting the last holder destroys the loop while one of its commands is running. The
    // destructor therefore cannot wait for its own thread, and the loop must still dispose of this
    // owned command.
    instance->InvokeAsync(new CLambdaCommand([holder] { delete holder; }), true);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, WaitLimit));
    CloseHandle(thread);
    // Read after the thread has ended, so the destruction that took place on it has been counted.
    EXPECT_EQ(destroyed + 1, loopsDestroyed.load());

    CSharedCountedLoop later;
    CCountedLoopThread *fresh = later.Acquire();
    ASSERT_NE(nullptr, fresh);
    EXPECT_TRUE(fresh->IsRunning());
}

} // namespace

} // namespace SharedMessageLoopThreadTest
