// A thread's modal waits: the time inside the outermost scope, counted once, the wait in progress
// included, and only on the thread that waits; the work paused inside a wait is not the user's
// time; the processor time the thread takes in a wait is the dialog's, apart from the work paused in
// it; a limit refuses the waits past it.
#include "Wexel/Core/System/Sync/ModalWait.h"

#include "Wexel/Core/System/Sync/ThreadProcessorTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace ModalWaitTest {

using std::chrono::milliseconds;
using Wexel::System::CModalWaitLimit;
using Wexel::System::CModalWaitPause;
using Wexel::System::CModalWaitScope;
using Wexel::System::ModalWaitTime;
using Wexel::System::ModalWaitWork;
using Wexel::System::ThreadProcessorTime;

// Keeps the processor busy until the thread has worked the time given.
void Work(milliseconds length) {
    const auto start = ThreadProcessorTime();
    for (volatile int turns = 0; ThreadProcessorTime() - start < length; turns = turns + 1) {
    }
}

TEST(ModalWait, NestedScopesCountTheOutermostOnceAndTheWaitInProgressIsIncluded) {
    const auto before = ModalWaitTime();
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration inProgress{};
    {
        CModalWaitScope outer;
        std::this_thread::sleep_for(milliseconds(30));
        {
            CModalWaitScope inner;
            std::this_thread::sleep_for(milliseconds(30));
        }
        inProgress = ModalWaitTime() - before;
    }
    const auto waited = ModalWaitTime() - before;
    const auto passed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(inProgress, milliseconds(60));
    EXPECT_GE(waited, inProgress);
    EXPECT_LE(waited, passed);

    std::this_thread::sleep_for(milliseconds(20));
    EXPECT_EQ(waited, ModalWaitTime() - before) << "outside a scope nothing is counted";

    std::chrono::steady_clock::duration other{};
    std::thread([&other] { other = ModalWaitTime(); }).join();
    EXPECT_EQ(std::chrono::steady_clock::duration::zero(), other) << "another thread waited for nothing";
}

// A run nested in a dialog's loop is the thread's own work: its time is left out of the wait, but a
// dialog it opens is a wait again.
TEST(ModalWait, WorkPausedInsideAWaitIsNotCounted) {
    const auto before = ModalWaitTime();
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration paused{};
    std::chrono::steady_clock::duration waitedInPause{};
    {
        CModalWaitScope dialog;
        std::this_thread::sleep_for(milliseconds(20));
        {
            CModalWaitPause work;
            const auto pauseStart = std::chrono::steady_clock::now();
            std::this_thread::sleep_for(milliseconds(60));
            const auto beforeInner = ModalWaitTime();
            {
                CModalWaitScope inner;
                std::this_thread::sleep_for(milliseconds(20));
            }
            waitedInPause = ModalWaitTime() - beforeInner;
            std::this_thread::sleep_for(milliseconds(20));
            paused = std::chrono::steady_clock::now() - pauseStart;
        }
        std::this_thread::sleep_for(milliseconds(20));
    }
    const auto waited = ModalWaitTime() - before;
    const auto passed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waitedInPause, milliseconds(20));
    EXPECT_GE(waited, milliseconds(60));
    EXPECT_LE(waited, passed - paused + waitedInPause);
}

// The processor time a thread takes in a dialog's loop (its painting, its messages) is the dialog's
// work; the work paused inside it (a run nested in the loop) and the work outside are not.
TEST(ModalWait, TheWorkInADialogsLoopIsCountedApartFromTheWorkPausedInIt) {
    const auto before = ModalWaitWork();
    Work(milliseconds(30));
    EXPECT_EQ(before, ModalWaitWork()) << "outside a scope nothing is counted";

    const auto start = ThreadProcessorTime();
    std::chrono::nanoseconds paused{};
    std::chrono::nanoseconds inProgress{};
    {
        CModalWaitScope dialog;
        Work(milliseconds(60));
        {
            CModalWaitPause run;
            const auto pauseStart = ThreadProcessorTime();
            Work(milliseconds(100));
            paused = ThreadProcessorTime() - pauseStart;
        }
        Work(milliseconds(60));
        inProgress = ModalWaitWork() - before;
    }
    const auto worked = ModalWaitWork() - before;
    const auto total = ThreadProcessorTime() - start;
    EXPECT_GE(inProgress, milliseconds(120));
    EXPECT_GE(worked, inProgress);
    EXPECT_LE(worked, total - paused);

    std::chrono::nanoseconds other{};
    std::thread([&other] { other = ModalWaitWork(); }).join();
    EXPECT_EQ(std::chrono::nanoseconds::zero(), other) << "another thread worked in no dialog";
}

// Only the outermost waits count toward a limit; the waits past it are refused, and the waits nested
// in one that was allowed (a dialog's own menu) are part of it. Limits nest: the innermost decides.
TEST(ModalWait, ALimitRefusesTheWaitsPastIt) {
    CModalWaitScope unlimited;
    EXPECT_TRUE(unlimited.IsAllowed());
    CModalWaitPause work;
    CModalWaitLimit limit(2);
    for (int i = 0; i < 2; ++i) {
        CModalWaitScope dialog;
        EXPECT_TRUE(dialog.IsAllowed()) << i;
        CModalWaitScope menu;
        EXPECT_TRUE(menu.IsAllowed()) << i;
    }
    EXPECT_FALSE(limit.IsPassed());
    {
        CModalWaitLimit inner(1);
        CModalWaitScope dialog;
        EXPECT_TRUE(dialog.IsAllowed());
    }
    const auto before = ModalWaitTime();
    {
        CModalWaitScope refused;
        EXPECT_FALSE(refused.IsAllowed());
        std::this_thread::sleep_for(milliseconds(10));
    }
    EXPECT_EQ(before, ModalWaitTime()) << "a refused wait waits for nobody";
    EXPECT_TRUE(limit.IsPassed());
}

} // namespace ModalWaitTest
