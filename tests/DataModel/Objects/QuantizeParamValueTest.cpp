/*
 * Checks how a raw value is snapped to what its parameter type can hold. Switch types go to one
 * end of the range, integers to the nearest whole number, and other types pass through unchanged.
 */
#include "Wexel/DataModel/Objects/QuantizeParamValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace QuantizeParamValueTest {

using Wexel::DataModel::Objects::QuantizeParamValue;

namespace {

enum { Boolean = 0, Integer = 1, Real = 2, Trigger = 3 };
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(QuantizeParamValue, SnapsValuesToTheirType) {
    // Switch types compare with the middle of the range: for 1 to 100 that is 50.5, so 51 gives
    // 100 and 50 gives 1, and a value exactly in the middle goes to the minimum. Integers round
    // halves away from zero, -2.5 to -3, and are not clamped: 250.7 becomes 251 although the
    // maximum is 10.
    const struct {
        double value, min, max;
        int type;
        double expected;
    } cases[] = {
        {0.6, 0, 1, Boolean, 1.0},
        {0.5, 0, 1, Boolean, 0.0},
        {0.4, 0, 1, Trigger, 0.0},
        {51, 1, 100, Boolean, 100.0},
        {50, 1, 100, Boolean, 1.0},
        {-5, 1, 100, Boolean, 1.0},
        {500, 1, 100, Trigger, 100.0},
        {2.5, 0, 10, Integer, 3.0},
        {-2.5, 0, 10, Integer, -3.0},
        {2.4999, 0, 10, Integer, 2.0},
        {-2.4999, 0, 10, Integer, -2.0},
        {3.16, 1, 100, Integer, 3.0},
        {250.7, 0, 10, Integer, 251.0},
        {-1e300, 0, 10, Integer, -1e300},
        // Adding a half before flooring would round these up: the sum is not exact.
        {0.49999999999999994, 0, 10, Integer, 0.0},
        {-0.49999999999999994, 0, 10, Integer, 0.0},
        {4503599627370497.0, 0, 10, Integer, 4503599627370497.0},
        {-4503599627370497.0, 0, 10, Integer, -4503599627370497.0},
        {9223372036854775808.0, 0, 10, Integer, 9223372036854775808.0},
        {2.75, 0, 1, Real, 2.75},
        {2.75, 0, 1, 17, 2.75},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, QuantizeParamValue(c.value, c.min, c.max, c.type))
            << c.value << " in [" << c.min << ", " << c.max << "] as type " << c.type;
}

TEST(QuantizeParamValue, IntegerTypeKeepsZeroAndNaN) {
    EXPECT_TRUE(std::isnan(QuantizeParamValue(NaN, 0, 10, Integer)));
    // The sign bit is tested because -0.0 == 0.0 holds, so a plain comparison would not notice a
    // lost sign. NaN likewise needs isnan, as it never equals itself.
    EXPECT_TRUE(std::signbit(QuantizeParamValue(-0.0, -1, 1, Integer)));
    EXPECT_TRUE(std::isinf(QuantizeParamValue(std::numeric_limits<double>::infinity(), 0, 10, Integer)));
}

} // namespace QuantizeParamValueTest
