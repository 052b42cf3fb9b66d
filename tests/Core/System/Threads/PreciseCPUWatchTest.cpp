// The performance-counter stopwatch reads 0 until started and again after a stop at zero.
#include "Wexel/Core/System/Threads/PreciseCPUWatch.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace PreciseCPUWatchTest {

using Wexel::System::CPreciseCPUWatch;

namespace {

TEST(PreciseCPUWatch, ReadsZeroUntilStartedAndAfterStopAtZero) {
    CPreciseCPUWatch watch;
    EXPECT_GT(watch.GetFrequency(), 0);
    EXPECT_EQ(0, watch.GetElapsedCounts());
    EXPECT_FALSE(watch.IsRunning());

    watch.Start();
    EXPECT_TRUE(watch.IsRunning());
    // The correction for the cost of one counter read is measured once and may come out large on a
    // busy machine, so the watch runs far longer than any such cost before it is read.
    const long long target = CPreciseCPUWatch::Now() + watch.GetFrequency() / 5;
    while (CPreciseCPUWatch::Now() < target)
        Sleep(1);
    const long long first = watch.GetElapsedCounts();
    EXPECT_GT(first, 0);
    EXPECT_GE(watch.GetElapsedMilliseconds(), 100.0);
    EXPECT_GE(watch.GetElapsedCounts(), first);

    watch.Stop();
    const long long stopped = watch.GetElapsedCounts();
    EXPECT_EQ(stopped, watch.GetElapsedCounts());

    watch.StopAtZero();
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(0, watch.GetElapsedCounts());
    EXPECT_EQ(0.0, watch.GetElapsedMilliseconds());
}

} // namespace

} // namespace PreciseCPUWatchTest
