// A thread's modal waits: the time inside the outermost scope, counted once, the wait in progress
// included, and only on the thread that waits.
#include "Wexel/Core/System/Sync/ModalWait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace ModalWaitTest {

using Wexel::System::CModalWaitScope;
using Wexel::System::ModalWaitTime;
using std::chrono::milliseconds;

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

} // namespace ModalWaitTest
