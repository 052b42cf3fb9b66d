/*
 * Checks a histogram that counts the latest values by nearest table node and turns the counts into
 * a curve. Values enter through Add once SetWindow has given a length, the oldest one leaves its
 * bin when the window is full, and Normalize writes the scaled curve. Expected bins come from Bin,
 * which works out the node index separately.
 */
#include "Wexel/Math/Functions/Histogram.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

namespace HistogramTest {

using CHistogram =
    Wexel::Math::THistogram<Wexel::Core::TLookupTable<float, Wexel::Core::TNearestInterpolator<float, float>>>;

namespace {

// The bin of a value among 151 over [-1, 1]: the nearest node, 2/150 apart.
int Bin(float v) {
    // Values outside the range land in the end bins, so -2 counts in bin 0. Adding 0.5 before
    // truncation rounds to the nearest node: 0 gives 75.5 and so bin 75.
    v = v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : v;
    return static_cast<int>((v + 1.0f) * 75.0f + 0.5f);
}

} // namespace

TEST(Histogram, CountsExactlyTheLastWindowOfValues) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> values(-1.3f, 1.3f);
    for (int window : {1, 2, 3, 5, 8, 16, 100, 128, 1000}) {
        CHistogram histogram(151, -1.0f, 1.0f);
        histogram.SetWindow(window);
        EXPECT_EQ(window, histogram.GetWindow());
        EXPECT_GE(histogram.GetRingLength(), window);
        std::deque<int> last;
        // Enough values to fill the window and then replace its whole content at least twice;
        // window 3 gets 59 of them.
        for (int n = 0; n < 3 * window + 50; ++n) {
            const float v = values(random);
            histogram.Add(v);
            last.push_back(Bin(v));
            if (static_cast<int>(last.size()) > window)
                last.pop_front();
            std::vector<int> expected(151, 0);
            for (int bin : last)
                ++expected[bin];
            for (int bin = 0; bin < 151; ++bin)
                ASSERT_EQ(expected[bin], histogram.GetBinCount(bin))
                    << "window " << window << " value " << n << " bin " << bin;
        }
    }
}

TEST(Histogram, RingIsThePowerOfTwoAboveTheWindow) {
    // The ring is the smallest power of two not below the window, except that window 1 still gets
    // 2.
    const struct { int window, ring; } cases[] = {{0, 1}, {1, 2}, {2, 2}, {3, 4}, {1024, 1024}, {17640, 32768}};
    for (const auto &c : cases) {
        CHistogram histogram(151, -1.0f, 1.0f);
        histogram.SetWindow(c.window);
        EXPECT_EQ(c.ring, histogram.GetRingLength()) << c.window;
        EXPECT_EQ(c.window, histogram.GetWindow());
    }
}

TEST(Histogram, WithoutAWindowCountsNothing) {
    CHistogram histogram(151, -1.0f, 1.0f);
    histogram.Add(0.5f);
    histogram.SetWindow(0);
    histogram.Add(0.5f);
    EXPECT_EQ(0.0f, histogram.GetBinCount(Bin(0.5f)));
}

TEST(Histogram, CurveIsTheCountsScaledToTheLargestBin) {
    CHistogram histogram(151, -1.0f, 1.0f);
    histogram.SetWindow(10);
    // Normalizing with nothing counted must leave a curve of zeros.
    histogram.Normalize();
    EXPECT_EQ(0.0, histogram.GetCurve().Compute(0.0));
    // Bin 75 gets four values and the bins of 0.5 and -2 one each, so the scale is 1/4.
    for (float v : {0.0f, 0.0f, 0.0f, 0.0f, 0.5f, -2.0f})
        histogram.Add(v);
    histogram.Normalize();
    EXPECT_EQ(0.25, histogram.GetScale().GetValue());
    EXPECT_EQ(1.0, histogram.GetCurve().Compute(0.0));
    EXPECT_EQ(0.25, histogram.GetCurve().Compute(0.5));
    EXPECT_EQ(0.25, histogram.GetCurve().Compute(-1.0));
    EXPECT_EQ(0.0, histogram.GetCurve().Compute(0.25));

    histogram.Clear();
    histogram.Normalize();
    EXPECT_EQ(0.0, histogram.GetBinCount(Bin(0.0f)));
    EXPECT_EQ(0.0, histogram.GetCurve().Compute(0.0));
    // The ring was emptied too: nothing old leaves the window.
    for (int n = 0; n < 10; ++n)
        histogram.Add(0.5f);
    EXPECT_EQ(10.0f, histogram.GetBinCount(Bin(0.5f)));
    EXPECT_EQ(0.0f, histogram.GetBinCount(Bin(0.0f)));
}

TEST(Histogram, NewWindowKeepsTheCountsButForgetsTheValues) {
    CHistogram histogram(151, -1.0f, 1.0f);
    histogram.SetWindow(4);
    for (int n = 0; n < 4; ++n)
        histogram.Add(-0.5f);
    histogram.SetWindow(2);
    // Of six values through a window of 2, four leave again. The four at -0.5 are no longer in the
    // ring, so nothing subtracts them.
    for (int n = 0; n < 6; ++n)
        histogram.Add(0.5f);
    EXPECT_EQ(4.0f, histogram.GetBinCount(Bin(-0.5f)));
    EXPECT_EQ(2.0f, histogram.GetBinCount(Bin(0.5f)));
}

} // namespace HistogramTest
