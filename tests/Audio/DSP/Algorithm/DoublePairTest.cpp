/*
 * Holds DoublePair to the same standard as plain double code: each half must carry the exact bits
 * of the scalar result. Edge values go through the flush and the arithmetic first, then a
 * recursive biquad runs two unrelated channels side by side and is compared with two scalar runs
 * sample by sample. The constructor takes the low half first, and Low() and High() read the halves
 * back in that order.
 */
#include "Wexel/Audio/DSP/Algorithm/DoublePair.h"

#include "Wexel/Audio/DSP/Algorithm/BiquadSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace DoublePairTest {

namespace {

using namespace Wexel::Audio::DSP::Algorithm;

// Integer equality on the bits is stricter than == on doubles: it separates the two zeros and
// accepts a NaN that has the same payload.
uint64_t Bits(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Values on both sides of the flush threshold 2^-1021, zeros, denormals and the special values.
std::vector<double> EdgeValues() {
    const double threshold = std::ldexp(1.0, -1021);
    std::vector<double> values = {0.0,
                                  threshold,
                                  std::nextafter(threshold, 0.0),
                                  std::nextafter(threshold, 1.0),
                                  std::ldexp(1.0, -1022),
                                  std::ldexp(1.5, -1022),
                                  std::numeric_limits<double>::denorm_min(),
                                  1e-310,
                                  1e-300,
                                  1.0,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    // Only the first 13 entries are negated. Without the saved count the loop would chase its own
    // additions.
    const size_t count = values.size();
    for (size_t i = 0; i < count; ++i)
        values.push_back(-values[i]);
    return values;
}

} // namespace

TEST(DoublePair, FlushGivesEachLaneTheScalarFlushBitForBit) {
    const std::vector<double> values = EdgeValues();
    for (double low : values) {
        // Running through all ordered combinations puts each value beside flushed, kept and NaN
        // neighbours, so a lane that leaked into the other would show.
        for (double high : values) {
            const DoublePair flushed = FlushDenormal(DoublePair(low, high));
            EXPECT_EQ(Bits(FlushDenormal(low)), Bits(flushed.Low())) << low << " " << high;
            EXPECT_EQ(Bits(FlushDenormal(high)), Bits(flushed.High())) << low << " " << high;
        }
    }
}

TEST(DoublePair, ArithmeticIsTheScalarArithmeticInEachLane) {
    const std::vector<double> values = EdgeValues();
    for (double a : values) {
        for (double b : {0.5, -3.0, 1e-200, 0.0}) {
            // y holds the operands of x swapped, so one vector operation checks both a - b in the
            // low half and b - a in the high half.
            const DoublePair x(a, b), y(b, a);
            EXPECT_EQ(Bits(a + b), Bits((x + y).Low()));
            EXPECT_EQ(Bits(b + a), Bits((x + y).High()));
            EXPECT_EQ(Bits(a - b), Bits((x - y).Low()));
            EXPECT_EQ(Bits(b - a), Bits((x - y).High()));
            EXPECT_EQ(Bits(a * b), Bits((x * y).Low()));
            EXPECT_EQ(Bits(a * 3.0), Bits((x * DoublePair(3.0)).Low()));
        }
    }
}

// Two channels of a section through RunBiquad on pairs against each channel on its own, over
// signals that pass through denormal and flushed states, with coefficients of a resonant
// low-pass, a high-pass and an allpass.
TEST(DoublePair, BiquadOnPairsRunsEachChannelAsTheScalarSection) {
    // The third number of each row weighs the oldest input and the last two feed back past
    // outputs, so the rows differ in how slowly their states die away.
    const BiquadCoefficients<double> designs[] = {
        {0.0002, 0.0004, 0.0002, 1.98, -0.9808},
        {0.996, -1.992, 0.996, 1.99198, -0.99203},
        {0.5, -1.2, 1.0, 1.2, -0.5},
    };
    for (const BiquadCoefficients<double> &c : designs) {
        BiquadState<double> left, right;
        BiquadState<DoublePair> pair = JoinPair(left, right);
        const BiquadCoefficients<DoublePair> pairCoefficients = BroadcastPair(c);
        for (int n = 0; n < 40000; ++n) {
            // A burst, then silence into which the states decay through the flush threshold, with
            // tiny and negative-zero inputs on the way.
            const double x = n < 200 ? std::sin(0.05 * n) : n % 997 == 0 ? -0.0 : n % 1009 == 0 ? 1e-310 : 0.0;
            // This channel stays near 1e-305 while the other is near full scale, so one half can
            // be flushed while its neighbour must stay untouched.
            const double y = n < 300 ? std::cos(0.3 * n) * 1e-305 : 0.0;
            const double expectedLeft = RunBiquad(c, left, x);
            const double expectedRight = RunBiquad(c, right, y);
            const DoublePair out = RunBiquad(pairCoefficients, pair, DoublePair(x, y));
            // An ASSERT ends the test here, which keeps one early mismatch from being reported
            // tens of thousands of times.
            ASSERT_EQ(Bits(expectedLeft), Bits(out.Low())) << n;
            ASSERT_EQ(Bits(expectedRight), Bits(out.High())) << n;
        }
        // Checks the stored histories as well as the outputs, since a section can be split off and
        // continued from them.
        BiquadState<double> splitLeft, splitRight;
        SplitPair(pair, splitLeft, splitRight);
        EXPECT_EQ(Bits(left.y1), Bits(splitLeft.y1));
        EXPECT_EQ(Bits(right.y2), Bits(splitRight.y2));
        EXPECT_EQ(Bits(left.x2), Bits(splitLeft.x2));
    }
}

} // namespace DoublePairTest
