/*
 * Holds each lane of DoubleLanes to the bits that plain double code gives for the same input. The
 * edge values are run through the flush, the arithmetic, and the comparison and mask helpers in
 * pairs, so that a lane is also checked for independence from its neighbour. The last test puts
 * these operations together in a recursive filter, where one differing bit would feed back into
 * later outputs.
 */
#include "Wexel/Audio/DSP/Algorithm/DoubleLanes.h"

#include "Wexel/Audio/DSP/Algorithm/BiquadSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace DoubleLanesTest {

namespace {

using namespace Wexel::Audio::DSP::Algorithm;

// Comparing bit patterns tells -0.0 from 0.0 and lets a NaN match an identical NaN, neither of
// which == on doubles can do. The copy through memcpy avoids reading a double through an integer
// pointer.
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
    // The count is taken before the loop because push_back grows the vector; testing against
    // size() would never end. The 13 values become 26, with -0.0 and a NaN of the other sign among
    // them.
    const size_t count = values.size();
    for (size_t i = 0; i < count; ++i)
        values.push_back(-values[i]);
    return values;
}

} // namespace

TEST(DoubleLanes, FlushGivesEachLaneTheScalarFlushBitForBit) {
    const std::vector<double> values = EdgeValues();
    for (double low : values) {
        for (double high : values) {
            const DoubleLanes flushed = FlushDenormal(DoubleLanes{low, high});
            EXPECT_EQ(Bits(FlushDenormal(low)), Bits(flushed[0])) << low << " " << high;
            EXPECT_EQ(Bits(FlushDenormal(high)), Bits(flushed[1])) << low << " " << high;
        }
    }
}

TEST(DoubleLanes, ArithmeticIsTheScalarArithmeticInEachLane) {
    const std::vector<double> values = EdgeValues();
    for (double a : values) {
        // These second operands are finite, so no operation here gets two NaN inputs and the
        // expected bits do not hang on which NaN would survive.
        for (double b : {0.5, -3.0, 1e-200, 0.0}) {
            const DoubleLanes x{a, b}, y{b, a};
            EXPECT_EQ(Bits(a + b), Bits((x + y)[0]));
            EXPECT_EQ(Bits(b + a), Bits((x + y)[1]));
            EXPECT_EQ(Bits(a - b), Bits((x - y)[0]));
            EXPECT_EQ(Bits(b - a), Bits((x - y)[1]));
            EXPECT_EQ(Bits(a * b), Bits((x * y)[0]));
            EXPECT_EQ(Bits(a * 3.0), Bits((x * BothLanes(3.0))[0]));
        }
    }
}

// The followers' steps rest on these being the scalar expressions, NaNs and signed zeros included.
TEST(DoubleLanes, ComparisonsMaximaAndMasksAreTheScalarExpressionsInEachLane) {
    const std::vector<double> values = EdgeValues();
    for (double a : values) {
        for (double b : values) {
            const DoubleLanes x{a, b}, y{b, a};
            const MaskLanes less = Less(x, y);
            // A true lane of the mask is -1, which has every bit set, and a false lane is 0. A
            // comparison with NaN is false, so it gives 0.
            EXPECT_EQ(a < b ? -1 : 0, less[0]) << a << " " << b;
            EXPECT_EQ(b < a ? -1 : 0, less[1]) << a << " " << b;
            const DoubleLanes larger = MaxOf(x, y);
            // The second operand wins whenever the comparison is false, so order matters with NaN:
            // MaxOf(NaN, 1.0) gives 1.0, but MaxOf(1.0, NaN) gives NaN.
            EXPECT_EQ(Bits(a > b ? a : b), Bits(larger[0])) << a << " " << b;
            EXPECT_EQ(Bits(b > a ? b : a), Bits(larger[1])) << a << " " << b;
            // Lanes that are blanked become positive zero. With a = -0.0 and b = 1.0 the mask is
            // set, so KeepWhere returns -0.0 with its sign and ClearWhere returns 0.0.
            const DoubleLanes kept = KeepWhere(less, x);
            const DoubleLanes cleared = ClearWhere(less, x);
            EXPECT_EQ(Bits(a < b ? a : 0.0), Bits(kept[0])) << a << " " << b;
            EXPECT_EQ(Bits(a < b ? 0.0 : a), Bits(cleared[0])) << a << " " << b;
            EXPECT_EQ(Bits(b < a ? 0.0 : b), Bits(cleared[1])) << a << " " << b;
        }
    }
    // 0.0 > -0.0 is false, so the second operand comes back with its sign bit.
    EXPECT_EQ(Bits(-0.0), Bits(MaxOf(BothLanes(0.0), BothLanes(-0.0))[0]));
}

// Two channels of a section through RunBiquad on lanes against each channel on its own, over
// signals that pass through denormal and flushed states, with coefficients of a resonant
// low-pass, a high-pass and an allpass.
TEST(DoubleLanes, BiquadOnLanesRunsEachChannelAsTheScalarSection) {
    const BiquadCoefficients<double> designs[] = {
        {0.0002, 0.0004, 0.0002, 1.98, -0.9808},
        {0.996, -1.992, 0.996, 1.99198, -0.99203},
        {0.5, -1.2, 1.0, 1.2, -0.5},
    };
    for (const BiquadCoefficients<double> &c : designs) {
        BiquadState<double> left, right;
        // The pair is joined before either scalar state has run, so both sides start from the same
        // history.
        BiquadState<DoubleLanes> pair = JoinPair(left, right);
        const BiquadCoefficients<DoubleLanes> pairCoefficients = BroadcastPair(c);
        for (int n = 0; n < 40000; ++n) {
            // A burst, then silence into which the states decay through the flush threshold, with
            // tiny and negative-zero inputs on the way.
            const double x = n < 200 ? std::sin(0.05 * n) : n % 997 == 0 ? -0.0 : n % 1009 == 0 ? 1e-310 : 0.0;
            // The amplitude is just above the flush threshold of about 4.45e-308, so products with
            // small coefficients drop below it: 0.0002 * 1e-305 is 2e-309.
            const double y = n < 300 ? std::cos(0.3 * n) * 1e-305 : 0.0;
            const double expectedLeft = RunBiquad(c, left, x);
            const double expectedRight = RunBiquad(c, right, y);
            const DoubleLanes out = RunBiquad(pairCoefficients, pair, DoubleLanes{x, y});
            // Stops at the first differing sample, since the feedback would carry the difference
            // into the samples after it.
            ASSERT_EQ(Bits(expectedLeft), Bits(out[0])) << n;
            ASSERT_EQ(Bits(expectedRight), Bits(out[1])) << n;
        }
        // Splitting the pair back must give the histories that the scalar runs ended with, which
        // matters when a channel goes on by itself afterwards.
        BiquadState<double> splitLeft, splitRight;
        SplitPair(pair, splitLeft, splitRight);
        EXPECT_EQ(Bits(left.y1), Bits(splitLeft.y1));
        EXPECT_EQ(Bits(right.y2), Bits(splitRight.y2));
        EXPECT_EQ(Bits(left.x2), Bits(splitLeft.x2));
    }
}

} // namespace DoubleLanesTest
