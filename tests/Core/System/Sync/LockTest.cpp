// Critical sections and scoped locks: recursion, exclusion across threads.
#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Sync/Event.h"
#include "Wexel/Core/System/Sync/LockableBool.h"

#include "Support/ProcessMemory.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace LockTest {

using Wexel::Core::CAutoLock;
using Wexel::System::CCriticalSection;
using Wexel::System::CEvent;

namespace {

const int kGenerous = 30000;

// The section is recursive, so its owner's TryLock succeeds and proves nothing; only another
// thread can show whether it is free. That thread also unlocks, since a section must be released
// by its owner.
bool TryLockFromAnotherThread(CCriticalSection &section) {
    bool locked = false;
    std::thread other([&] {
        locked = section.TryLock();
        if (locked)
            section.Unlock();
    });
    other.join();
    return locked;
}

TEST(CriticalSection, IsRecursiveForItsOwnerAndExcludesOthers) {
    CCriticalSection section;
    section.Lock();
    section.Lock();
    EXPECT_TRUE(section.TryLock());
    // Three locks are held here, so two unlocks leave one, and other threads stay shut out until
    // the last unlock.
    section.Unlock();
    section.Unlock();
    EXPECT_FALSE(TryLockFromAnotherThread(section));
    section.Unlock();
    EXPECT_TRUE(TryLockFromAnotherThread(section));
}

TEST(CriticalSection, ScopedLocksSerialiseIncrements) {
    CCriticalSection section;
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                CAutoLock lock(&section);
                // Locks the same section a second time, through the reference constructor, so
                // every turn also exercises recursion.
                CAutoLock again(section);
                // A plain read and write: without exclusion, updates would be lost and the total
                // would fall short of 4 x 20,000 = 80,000.
                counter = counter + 1;
            }
        });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(80000, counter);
    EXPECT_TRUE(TryLockFromAnotherThread(section));
}

TEST(CriticalSection, ScopedLockHoldsUntilItsScopeEnds) {
    CCriticalSection section;
    CEvent locked(false), release(false), done(false);
    std::thread holder([&] {
        CAutoLock lock(&section);
        locked.Set();
        release.Wait(kGenerous);
    });
    ASSERT_TRUE(locked.WaitSignaled(kGenerous));
    EXPECT_FALSE(section.TryLock());
    release.Set();
    // Joining first makes sure that the holder's scope has ended before the lock is tried again.
    holder.join();
    EXPECT_TRUE(section.TryLock());
    section.Unlock();
}

// The threads library makes a lock's record on the heap when it is first taken: a section gives
// it back when it ends.
TEST(CriticalSection, KeepsNoHeapBlockOnceItEnds) {
    auto useOne = [] {
        CCriticalSection section;
        section.Lock();
        section.Unlock();
    };
    // One run before measuring keeps allocations made only on first use out of the count.
    useOne();
    const int kSections = 1000;
    const WexelTest::SHeapUse before = WexelTest::GetHeapUse();
    for (int k = 0; k < kSections; ++k)
        useOne();
    const WexelTest::SHeapUse after = WexelTest::GetHeapUse();
    // One block left behind per section would add 1,000; growth must stay below 100 blocks and
    // 1,000 bytes, which leaves room for unrelated allocations.
    EXPECT_LT(after.blocks - before.blocks, kSections / 10);
    EXPECT_LT(after.bytes - before.bytes, kSections);
}

TEST(LockableBool, CarriesAValueUnderItsLock) {
    Wexel::System::CLockableBool processing;
    EXPECT_TRUE(processing.value);
    ASSERT_TRUE(processing.TryLock());
    processing.value = false;
    processing.Unlock();
    EXPECT_FALSE(processing.value);
    EXPECT_TRUE(TryLockFromAnotherThread(processing));
}

} // namespace

} // namespace LockTest
