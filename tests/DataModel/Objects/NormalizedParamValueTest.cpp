/*
 * Checks the conversion between a normalised control position and a parameter value, given a
 * setting with a law number and two bounds. Going to the value, the law's forward function is
 * applied and the result is spread between the positions that the parameter's own mapper gives to
 * the bounds. Coming back, the distance from the minimum is divided by the range, clamped to 0..1
 * and passed through the inverse function. The expected numbers come from the law functions
 * themselves or from ranges worked out by hand under law 6, which leaves the position unchanged.
 */
#include "Wexel/DataModel/Objects/NormalizedParamValue.h"

#include "Wexel/DataModel/Objects/LogPositionMapper.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Math/Functions/Function.h"
#include "Wexel/Math/Functions/MappingFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace NormalizedParamValueTest {

using Wexel::DataModel::Objects::CLogPositionMapper;
using Wexel::DataModel::Objects::CParamInfo;
using Wexel::DataModel::Objects::NormalizedToParamValue;
using Wexel::DataModel::Objects::ParamValueToNormalized;

namespace {

// The lookup fills both pointers, forward first and inverse second, and one is picked. The law has
// to be a number for which both are set; the tests use 0 to 12.
const Wexel::Math::IFunction &Law(int law, bool forward) {
    const Wexel::Math::IFunction *f = nullptr;
    const Wexel::Math::IFunction *g = nullptr;
    Wexel::Math::GetMappingFunctions(law, f, g);
    return forward ? *f : *g;
}

// The shape of a control setting: what the template forms read.
struct SSetting {
    int GetCurve() const { return curve; }
    double GetMin() const { return min; }
    double GetMax() const { return max; }
    // Brace initialisation follows this order, so {6, 20.0, 60.0} means law 6 over 20..60.
    int curve;
    double min;
    double max;
};

} // namespace

TEST(NormalizedParamValueTest, OnAUnitRangeEveryLawIsItsForwardAndInverseFunction) {
    // On a linear 0..1 range the value equals its position, so only the law is left to see.
    const CParamInfo info(2, 0.0, 1.0, 0.0, "p", "", "");
    for (int law = 0; law <= 12; ++law) {
        const SSetting setting{law, 0.0, 1.0};
        for (double x : {0.0, 0.25, 0.5, 0.9, 1.0}) {
            EXPECT_NEAR(Law(law, true).Compute(x), NormalizedToParamValue(info, setting, x), 1e-12) << law;
            EXPECT_NEAR(Law(law, false).Compute(x), ParamValueToNormalized(info, setting, x), 1e-12) << law;
            // The round trip gets a wider tolerance, because rounding errors of the forward and
            // the inverse function add up.
            EXPECT_NEAR(x, ParamValueToNormalized(info, setting, NormalizedToParamValue(info, setting, x)), 1e-9);
        }
    }
}

TEST(NormalizedParamValueTest, TheRangeIsMeasuredThroughTheParamsOwnMapper) {
    const CParamInfo info(2, 20.0, 20000.0, 1000.0, "freq", "Hz", "", nullptr,
                          new CLogPositionMapper(2, 20.0, 20000.0));
    const SSetting setting{6, 100.0, 10000.0};
    EXPECT_NEAR(100.0, NormalizedToParamValue(info, setting, 0.0), 1e-9);
    // On a logarithmic scale the middle is the geometric mean, the root of 100 x 10000 = 1000. A
    // linear spread would give 5050.
    EXPECT_NEAR(1000.0, NormalizedToParamValue(info, setting, 0.5), 1e-9) << "halfway on the log scale";
    EXPECT_NEAR(10000.0, NormalizedToParamValue(info, setting, 1.0), 1e-9);
    EXPECT_NEAR(0.5, ParamValueToNormalized(info, setting, 1000.0), 1e-12);
}

TEST(NormalizedParamValueTest, AMinimumAboveTheMaximumReversesTheDirection) {
    const CParamInfo info(2, -10.0, 10.0, 0.0, "p", "", "");
    const SSetting setting{6, 8.0, -2.0};
    EXPECT_DOUBLE_EQ(8.0, NormalizedToParamValue(info, setting, 0.0));
    // 8 + 0.5 x (-2 - 8) = 3. On the way back (0 - 8) / (-2 - 8) = 0.8, because the two signs
    // cancel.
    EXPECT_DOUBLE_EQ(3.0, NormalizedToParamValue(info, setting, 0.5));
    EXPECT_DOUBLE_EQ(-2.0, NormalizedToParamValue(info, setting, 1.0));
    EXPECT_DOUBLE_EQ(0.8, ParamValueToNormalized(info, setting, 0.0));
}

TEST(NormalizedParamValueTest, OnlyTheWayBackIsClamped) {
    const CParamInfo info(2, 0.0, 100.0, 0.0, "p", "", "");
    const SSetting setting{6, 20.0, 60.0};
    // 20 + 2 x 40 = 100, and below it 20 - 0.5 x 40 = 0. Both leave the setting's range 20..60 but
    // still lie within the parameter's.
    EXPECT_DOUBLE_EQ(100.0, NormalizedToParamValue(info, setting, 2.0));
    EXPECT_NEAR(0.0, NormalizedToParamValue(info, setting, -0.5), 1e-9);
    // (90 - 20) / 40 = 1.75 becomes 1 and (5 - 20) / 40 = -0.375 becomes 0. NaN has no position
    // and also ends at 0.
    EXPECT_EQ(1.0, ParamValueToNormalized(info, setting, 90.0));
    EXPECT_EQ(0.0, ParamValueToNormalized(info, setting, 5.0));
    EXPECT_EQ(0.0, ParamValueToNormalized(info, setting, std::numeric_limits<double>::quiet_NaN()));
}

TEST(NormalizedParamValueTest, AnEmptyRangeGivesItsMinimumAndTheUndividedDistanceBack) {
    const CParamInfo info(2, 0.0, 10.0, 0.0, "p", "", "");
    const SSetting setting{12, 4.0, 4.0};
    // The range has no width, so whatever the law makes of 0.7 adds nothing to the minimum.
    EXPECT_DOUBLE_EQ(4.0, NormalizedToParamValue(info, setting, 0.7));
    // Positions: 4 -> 0.4, 6 -> 0.6; the distance 0.2 is not divided by the empty range.
    EXPECT_NEAR(Law(12, false).Compute(0.2), ParamValueToNormalized(info, setting, 6.0), 1e-12);
    // 3 lies at 0.3, which is 0.1 below the minimum. The distance is clamped to 0 before the
    // inverse law sees it.
    EXPECT_EQ(Law(12, false).Compute(0.0), ParamValueToNormalized(info, setting, 3.0));
}

} // namespace NormalizedParamValueTest
