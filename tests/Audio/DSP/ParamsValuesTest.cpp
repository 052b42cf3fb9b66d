/*
 * Checks a vector of doubles with a count fixed at construction, where reads outside the count
 * give zero and writes there are dropped. Two vectors work together only if their counts match:
 * otherwise they compare unequal, and Assign and MakeIncrements leave the target as it was.
 * MakeIncrements replaces end values with per-sample steps in place.
 */
#include "Wexel/Audio/DSP/ParamsValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ParamsValuesTest {

using Wexel::Audio::DSP::CParamsValues;

TEST(ParamsValuesTest, ReadsZeroAndIgnoresWritesOutsideItsCount) {
    // A null source gives three zeros.
    CParamsValues values(3, nullptr);
    EXPECT_EQ(3, values.GetCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0.0, values.GetValue(i));
    values.SetValue(3, 1.0);
    values.SetValue(-1, 1.0);
    EXPECT_EQ(0.0, values.GetValue(5));
    EXPECT_EQ(0.0, values.GetValue(-1));
    EXPECT_EQ(0, CParamsValues(0, nullptr).GetCount());
    // A negative count is taken as 0.
    EXPECT_EQ(0, CParamsValues(-2, nullptr).GetCount());
}

TEST(ParamsValuesTest, CopiesAreIndependent) {
    const double source[] = {1, 2};
    CParamsValues values(2, source);
    CParamsValues copy(values);
    copy.SetValue(0, 5);
    EXPECT_EQ(1.0, values.GetValue(0));
    // The cast picks the constructor that takes the read-only interface instead of the copy
    // constructor.
    CParamsValues fromInterface(static_cast<const Wexel::Containers::IConstValueVector<double> &>(copy));
    EXPECT_EQ(5.0, fromInterface.GetValue(0));
    EXPECT_EQ(2.0, fromInterface.GetValue(1));
}

TEST(ParamsValuesTest, EqualityTreatsNaNAsEqualAndNeedsEqualCounts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The NaN meets a 2 in b and counts as a match, so only the 1 and the 3 decide.
    const double a[] = {1, nan, 3};
    const double b[] = {1, 2, 3};
    const double c[] = {1, 2, 4};
    EXPECT_TRUE(CParamsValues(3, a).IsEqual(CParamsValues(3, b)));
    EXPECT_FALSE(CParamsValues(3, b).IsEqual(CParamsValues(3, c)));
    EXPECT_FALSE(CParamsValues(3, b).IsEqual(CParamsValues(2, b)));
}

TEST(ParamsValuesTest, AssignNeedsAnEqualCount) {
    const double a[] = {1, 2, 3};
    const double b[] = {7, 8};
    CParamsValues values(3, a);
    values.Assign(CParamsValues(2, b));
    EXPECT_EQ(1.0, values.GetValue(0));
    const double c[] = {4, 5, 6};
    values.Assign(CParamsValues(3, c));
    EXPECT_EQ(6.0, values.GetValue(2));
}

TEST(ParamsValuesTest, MakeIncrementsGivesPerSampleSteps) {
    struct Case {
        double end[2];
        double start[2];
        int n;
        double expected[2];
    };
    // Each step is (end - start) / n: with n = 4, (4 - 0) / 4 = 1 and (1 - 3) / 4 = -0.5. For n =
    // 0 the steps are zero instead of a division by zero, and a negative n just flips the signs.
    const Case cases[] = {
        {{4, 1}, {0, 3}, 4, {1, -0.5}},
        {{4, 1}, {0, 3}, 0, {0, 0}},
        {{4, 1}, {0, 3}, -2, {-2, 1}},
    };
    for (const Case &c : cases) {
        CParamsValues values(2, c.end);
        values.MakeIncrements(CParamsValues(2, c.start), c.n);
        EXPECT_EQ(c.expected[0], values.GetValue(0)) << c.n;
        EXPECT_EQ(c.expected[1], values.GetValue(1)) << c.n;
    }
    const double three[] = {1, 1, 1};
    CParamsValues values(2, cases[0].end);
    values.MakeIncrements(CParamsValues(3, three), 4);
    EXPECT_EQ(4.0, values.GetValue(0)) << "counts differ: unchanged";
}

} // namespace ParamsValuesTest
