/*
 * Checks which values FlushDenormal turns into positive zero and which it returns unchanged. The
 * float and double tests each pin the edge from both sides and treat NaN apart, since it fails an
 * equality check even against itself.
 */
#include "Wexel/Audio/DSP/Algorithm/Denormal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace DenormalTest {

using Wexel::Audio::DSP::Algorithm::FlushDenormal;

namespace {

// The sign bit is tested as well because -0.0 == 0.0 holds, so equality alone would accept a
// negative zero.
template <class T> bool IsPositiveZero(T value) {
    return value == T(0) && !std::signbit(value);
}

} // namespace

TEST(DenormalTest, FloatsWithoutExponentBitsBecomePositiveZero) {
    const float flushed[] = {0.0f,
                             -0.0f,
                             1e-40f,
                             -1e-40f,
                             std::numeric_limits<float>::denorm_min(),
                             std::nextafter(std::numeric_limits<float>::min(), 0.0f)};
    for (float value : flushed)
        EXPECT_TRUE(IsPositiveZero(FlushDenormal(value))) << value;
    const float kept[] = {std::numeric_limits<float>::min(), -std::numeric_limits<float>::min(), 1.0f, -3.5f,
                          std::numeric_limits<float>::infinity()};
    for (float value : kept)
        EXPECT_EQ(value, FlushDenormal(value));
    EXPECT_TRUE(std::isnan(FlushDenormal(std::numeric_limits<float>::quiet_NaN())));
}

TEST(DenormalTest, DoublesBelowTwoToTheMinus1021BecomePositiveZero) {
    const double limit = std::ldexp(1.0, -1021);
    // The double edge lies one power of two above the smallest normal value: min(), which is
    // 2^-1022, is flushed although it is normal, and 2^-1021 is the first magnitude kept.
    const double flushed[] = {
        0.0, -0.0, 1e-310, std::numeric_limits<double>::min(), -std::ldexp(1.0, -1022), std::nextafter(limit, 0.0)};
    for (double value : flushed)
        EXPECT_TRUE(IsPositiveZero(FlushDenormal(value))) << value;
    const double kept[] = {limit, -limit, 1e-300, 1.0, -2.0, std::numeric_limits<double>::infinity()};
    for (double value : kept)
        EXPECT_EQ(value, FlushDenormal(value));
    EXPECT_TRUE(std::isnan(FlushDenormal(std::numeric_limits<double>::quiet_NaN())));
}

} // namespace DenormalTest
