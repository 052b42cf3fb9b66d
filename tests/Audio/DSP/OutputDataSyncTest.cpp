/*
 * Checks a frame clock that falls due once its counter reaches a period, the sample rate divided
 * by the refresh rate. The two rates can be set in either order, and the period stays zero until
 * both are there. The tests add frames in blocks, ask whether a refresh is due and clear the
 * counter themselves to begin the next period.
 */
#include "Wexel/Audio/DSP/OutputDataSync.h"

#include <gtest/gtest.h>

#include <limits>

namespace OutputDataSyncTest {

using Wexel::Audio::DSP::COutputDataSync;

namespace {

// Counts blocks of the given size until the clock falls due, clearing it at once as the plug-in does.
int FramesUntilDue(COutputDataSync &sync, int block) {
    int frames = 0;
    // The check comes before the first block, so a clock that is already due gives 0 and callers
    // clear it first. A block of 0 would loop forever while the clock is not due.
    while (!sync.IsRefreshDue()) {
        sync.AddFrames(block);
        frames += block;
    }
    sync.ClearCounter();
    return frames;
}

} // namespace

TEST(OutputDataSyncTest, StartsWithEverythingAtZeroAndDue) {
    COutputDataSync sync;
    EXPECT_EQ(0, sync.GetPeriod());
    EXPECT_EQ(0, sync.GetFrameCounter());
    EXPECT_EQ(0.0, sync.GetRefreshRate());
    EXPECT_TRUE(sync.IsRefreshDue());
}

TEST(OutputDataSyncTest, PeriodIsTheTruncatedQuotientOfSampleRateAndRefreshRate) {
    struct SCase {
        double sampleRate;
        double refreshRate;
        int period;
    };
    // Only 44100 / 1000 = 44.1 has a fraction to cut off, giving 44; the last row shows a zero
    // rate giving period 0.
    const SCase cases[] = {{44100, 50, 882}, {48000, 50, 960},  {44100, 60, 735},
                           {44100, 70, 630}, {44100, 1000, 44}, {96000, 0, 0}};
    for (const SCase &c : cases) {
        COutputDataSync sync;
        const double quotient = sync.SetRefreshRate(c.refreshRate);
        EXPECT_EQ(0.0, quotient) << "no sample rate yet";
        EXPECT_EQ(0, sync.GetPeriod());
        sync.SetSampleRate(c.sampleRate);
        EXPECT_EQ(c.period, sync.GetPeriod()) << c.sampleRate << " / " << c.refreshRate;
        // The setter returns the quotient before truncation, 44.1 where the period is 44.
        EXPECT_EQ(c.refreshRate == 0 ? 0.0 : c.sampleRate / c.refreshRate, sync.SetRefreshRate(c.refreshRate));
        EXPECT_EQ(c.period, sync.GetPeriod());
    }
}

TEST(OutputDataSyncTest, DueAtOnceAfterASetUpThenOncePerPeriod) {
    COutputDataSync sync;
    sync.SetRefreshRate(50);
    sync.SetSampleRate(44100);
    EXPECT_TRUE(sync.IsRefreshDue());
    sync.ClearCounter();
    EXPECT_EQ(882, FramesUntilDue(sync, 1));
    EXPECT_EQ(882, FramesUntilDue(sync, 1));

    // The counter was just cleared, so being due again comes from setting the sample rate and not
    // from counted frames.
    sync.SetSampleRate(48000);
    EXPECT_TRUE(sync.IsRefreshDue());
    sync.ClearCounter();
    sync.AddFrames(959);
    EXPECT_FALSE(sync.IsRefreshDue());
    sync.AddFrames(1);
    EXPECT_TRUE(sync.IsRefreshDue());
}

TEST(OutputDataSyncTest, AZeroRefreshRateMakesEveryCheckDue) {
    COutputDataSync sync;
    sync.SetSampleRate(44100);
    sync.SetRefreshRate(50);
    sync.ClearCounter();
    EXPECT_FALSE(sync.IsRefreshDue());
    // A period of 0 is reached by a counter of 0.
    EXPECT_EQ(0.0, sync.SetRefreshRate(0));
    EXPECT_EQ(0, sync.GetPeriod());
    EXPECT_TRUE(sync.IsRefreshDue());
}

TEST(OutputDataSyncTest, ChangingTheRateKeepsTheCounter) {
    COutputDataSync sync;
    sync.SetRefreshRate(50);
    sync.SetSampleRate(44100);
    sync.ClearCounter();
    sync.AddFrames(500);
    EXPECT_FALSE(sync.IsRefreshDue());
    sync.SetRefreshRate(100);
    EXPECT_EQ(500, sync.GetFrameCounter());
    EXPECT_TRUE(sync.IsRefreshDue()) << "500 frames already reach the new period of 441";
    // The period becomes 4410, above the 500 frames counted, so an earlier due state does not
    // stick.
    sync.SetRefreshRate(10);
    EXPECT_FALSE(sync.IsRefreshDue());
}

TEST(OutputDataSyncTest, ATinyRateSaturatesThePeriodInsteadOfOverflowing) {
    COutputDataSync sync;
    sync.SetSampleRate(44100);
    sync.SetRefreshRate(1e-300);
    EXPECT_EQ(std::numeric_limits<int>::max(), sync.GetPeriod());
    sync.ClearCounter();
    // 1073741824 frames are still fewer than the largest int, 2147483647.
    sync.AddFrames(1 << 30);
    EXPECT_FALSE(sync.IsRefreshDue());
}

} // namespace OutputDataSyncTest
