/*
 * Checks a two-lane vector power function against std::pow. PowerOfOrdinary returns a result
 * together with a mask of the lanes it vouches for, while Power takes a mask of wanted lanes and
 * has to be right for the edge cases too. The tests run a shared exponent table over sets of
 * bases: lanes marked ordinary are compared by relative error, the others bit for bit. The first
 * tests put one value in both lanes and read lane 0; the last one mixes values to show that the
 * lanes do not affect each other.
 */
#include "Wexel/Audio/DSP/Algorithm/LanePower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace LanePowerTest {

namespace {

using namespace Wexel::Audio::DSP::Algorithm;

// The tolerance the dynamics filters state for their gain law: std::pow itself is within an ulp.
constexpr double kRelativeTolerance = 1e-13;

uint64_t Bits(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Equal bits, or NaN for both.
bool SameValue(double a, double b) {
    // The NaN clause is needed because two NaNs may differ in sign or payload, and a NaN never
    // compares equal to itself.
    return Bits(a) == Bits(b) || (std::isnan(a) && std::isnan(b));
}

const double kExponents[] = {-1.0, -0.67, -0.5, -0.01, 0.0, 0.001, 0.5, 1.0, 2.0, 3.0, 7.5, 29.0, -29.0};

// Bases over the whole ordinary range, each binade's low and high ends and its middle, and the
// points where the reduction switches binade (sqrt(1/2) and sqrt(2)).
std::vector<double> OrdinaryBases() {
    std::vector<double> bases;
    // Steps of 37 run from -1000 to 998, so with mantissas below 2 the largest base stays under
    // 2^999.
    for (int exponent = -1000; exponent <= 999; exponent += 37) {
        for (double mantissa :
             {1.0, 1.0000000000000002, 1.25, 1.4142135623730949, 1.4142135623730951, 1.5, 1.7, 1.9999999999999998}) {
            bases.push_back(std::ldexp(mantissa, exponent));
        }
    }
    for (int exponent = -40; exponent <= 40; ++exponent)
        bases.push_back(std::ldexp(1.3, exponent));
    for (double level = 1e-5; level < 1e3; level *= 1.01)
        bases.push_back(level);
    return bases;
}

} // namespace

TEST(LanePower, OrdinaryLanesAreWithinTheToleranceOfPow) {
    for (double y : kExponents) {
        for (double x : OrdinaryBases()) {
            MaskLanes ordinary;
            const DoubleLanes power = PowerOfOrdinary(BothLanes(x), y, ordinary);
            const double expected = std::pow(x, y);
            // Results near or beyond 2^+-1000 need not be marked ordinary, so those pairs are left
            // out; 999 keeps one binade of margin. For example, 1.3 * 2^40 to the power 29 has a
            // binary logarithm near 1171 and is skipped.
            if (std::fabs(y * std::log2(x)) > 999)
                continue;
            ASSERT_NE(0, ordinary[0]) << x << "^" << y;
            // Dividing by the expected value makes the tolerance relative; an absolute bound could
            // not serve results spread over some 2000 binades.
            ASSERT_NEAR(1.0, power[0] / expected, kRelativeTolerance) << x << "^" << y;
            ASSERT_EQ(Bits(power[0]), Bits(power[1])) << x << "^" << y;
        }
    }
}

TEST(LanePower, OneAndExponentZeroAreExact) {
    for (double y : kExponents) {
        // ~MaskLanes{} sets all bits in both lanes, which asks for both results.
        EXPECT_EQ(1.0, Power(BothLanes(1.0), y, ~MaskLanes{})[0]) << y;
    }
    for (double x : OrdinaryBases())
        EXPECT_EQ(1.0, Power(BothLanes(x), 0.0, ~MaskLanes{})[0]) << x;
}

// Zeros, denormals, values beyond 2^+-1000, infinities, NaNs, negative bases and results beyond
// 2^+-1000 are std::pow's, bit for bit.
TEST(LanePower, EdgesGiveWhatPowGives) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> bases = {0.0,
                                       -0.0,
                                       std::numeric_limits<double>::denorm_min(),
                                       1e-310,
                                       std::ldexp(1.0, -1022),
                                       std::nextafter(std::ldexp(1.0, -1000), 0.0),
                                       std::nextafter(std::ldexp(1.0, 1000), inf),
                                       std::numeric_limits<double>::max(),
                                       inf,
                                       nan,
                                       -0.5,
                                       -2.0,
                                       -inf,
                                       std::ldexp(1.0, -40),
                                       std::ldexp(1.0, 40),
                                       1e-5};
    std::vector<double> exponents(std::begin(kExponents), std::end(kExponents));
    // 1e6 drives even moderate bases out of range: 2^40 raised to it overflows and 2^-40
    // underflows to zero.
    exponents.insert(exponents.end(), {inf, -inf, nan, 1e6});
    for (double y : exponents) {
        for (double x : bases) {
            MaskLanes ordinary;
            PowerOfOrdinary(BothLanes(x), y, ordinary);
            const double power = Power(BothLanes(x), y, ~MaskLanes{})[0];
            const double expected = std::pow(x, y);
            // The returned mask picks the check. A lane marked ordinary where std::pow gives zero,
            // infinity or NaN fails as well, since the quotient is then not near 1.
            if (ordinary[0] != 0)
                EXPECT_NEAR(1.0, power / expected, kRelativeTolerance) << x << "^" << y;
            else
                EXPECT_TRUE(SameValue(expected, power)) << x << "^" << y << ": " << power << " for " << expected;
        }
    }
}

// An edge in one lane leaves the other lane's result alone; a lane not wanted is not computed by
// std::pow.
TEST(LanePower, LanesAreIndependent) {
    const double values[] = {
        0.0, 1e-310, 0.3, 1.0, 7.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
    for (double y : {-0.67, 3.0}) {
        for (double low : values) {
            for (double high : values) {
                const DoubleLanes both = Power(DoubleLanes{low, high}, y, ~MaskLanes{});
                // The reference has the same value in both lanes, so a mismatch can only come from
                // the neighbour or from the lane's position.
                EXPECT_TRUE(SameValue(Power(BothLanes(low), y, ~MaskLanes{})[0], both[0])) << low << " " << high;
                EXPECT_TRUE(SameValue(Power(BothLanes(high), y, ~MaskLanes{})[0], both[1])) << low << " " << high;
                // Lane 1 is not wanted here, so nothing is required of its value and only lane 0
                // is compared.
                const DoubleLanes lowOnly = Power(DoubleLanes{low, high}, y, MaskLanes{-1, 0});
                EXPECT_TRUE(SameValue(both[0], lowOnly[0])) << low << " " << high;
            }
        }
    }
}

} // namespace LanePowerTest
