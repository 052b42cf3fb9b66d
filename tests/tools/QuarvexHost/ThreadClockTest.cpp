#include "QuarvexHost/ThreadClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace ThreadClockTest {

// A wait counts nothing and work counts, so that a limit on a load's work holds on a loaded machine
// (where the wall's time of the same work grows) and still catches a load that spins.
TEST(ThreadClock, CountsTheThreadsWorkAndNotItsWaits) {
    const QuarvexHost::CThreadClock waiting;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(waiting.Seconds(), 0.1);

    const QuarvexHost::CThreadClock working;
    volatile double sink = 0;
    while (working.Seconds() < 0.05) {
        for (int k = 0; k < 100000; ++k) {
            sink = sink + k;
        }
    }
    EXPECT_GE(working.Seconds(), 0.05);
    EXPECT_LT(working.Seconds(), 5.0);
}

} // namespace ThreadClockTest
