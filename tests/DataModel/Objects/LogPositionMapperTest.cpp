/*
 * Tests a mapping in which equal steps of position multiply the value by equal factors. The
 * position is log(value / minimum) / log(maximum / minimum), and the inverse raises the ratio of
 * the bounds to the position. Snapping to the parameter type comes before the logarithm in one
 * direction and after the power in the other. Two ranges need rules of their own: one without
 * width, and one whose minimum is zero or NaN. Changed bounds must renew the stored factor,
 * without touching a clone.
 */
#include "Wexel/DataModel/Objects/LogPositionMapper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace LogPositionMapperTest {

using Wexel::DataModel::Objects::CLogPositionMapper;
using Wexel::DataModel::Objects::IParamPositionMapper;

namespace {

enum { Boolean = 0, Integer = 1, Real = 2 };
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(LogPositionMapper, FrequencyRangeMapsGeometrically) {
    const CLogPositionMapper mapper(Real, 20, 22000);
    const struct {
        double value;
        double position;
    } points[] = {
        {20, 0.0},
        {22000, 1.0},
        {std::sqrt(20.0 * 22000.0), 0.5},
        {200, std::log(10.0) / std::log(1100.0)},
        {2, -std::log(10.0) / std::log(1100.0)},
        {220000, 1.0 + std::log(10.0) / std::log(1100.0)},
    };
    // The geometric mean of the bounds sits at 0.5. A tenth of the minimum and ten times the
    // maximum land below 0 and above 1, without clamping. The tolerance for values grows with the
    // value, because rounding errors of the power are relative.
    for (const auto &p : points) {
        EXPECT_NEAR(p.position, mapper.ValueToPosition(p.value), 1e-12) << p.value;
        EXPECT_NEAR(p.value, mapper.PositionToValue(p.position), p.value * 1e-12) << p.position;
    }
    EXPECT_NEAR(663.3249580710799, mapper.PositionToValue(0.5), 1e-9);
    EXPECT_NEAR(0.3288, mapper.ValueToPosition(200), 1e-4);
}

TEST(LogPositionMapper, ValuesOutsideTheScaleGiveWhatTheFormulaGives) {
    const CLogPositionMapper mapper(Real, 20, 22000);
    // The logarithm of zero is minus infinity and that of a negative ratio is NaN; both are passed
    // on as they are.
    EXPECT_EQ(-std::numeric_limits<double>::infinity(), mapper.ValueToPosition(0));
    EXPECT_TRUE(std::isnan(mapper.ValueToPosition(-20)));
}

TEST(LogPositionMapper, EmptyRangeKeepsAUnitFactor) {
    const CLogPositionMapper mapper(Real, 100, 100);
    EXPECT_EQ(0.0, mapper.ValueToPosition(100));
    // The factor is 1 here, as log(100 / 100) is zero and can't be divided by. What remains is
    // log(200 / 100).
    EXPECT_NEAR(std::log(2.0), mapper.ValueToPosition(200), 1e-15);
    EXPECT_DOUBLE_EQ(100.0, mapper.PositionToValue(0.7));
}

TEST(LogPositionMapper, ZeroMinimumDegeneratesToTwoStates) {
    // No ratio can be formed with a zero minimum, so the maximum maps to 1 and the lower values to
    // 0, and back in the same way. A NaN minimum is treated alike.
    const CLogPositionMapper mapper(Real, 0, 10);
    EXPECT_EQ(1.0, mapper.ValueToPosition(10));
    EXPECT_EQ(0.0, mapper.ValueToPosition(9.99));
    EXPECT_EQ(0.0, mapper.ValueToPosition(0));
    EXPECT_EQ(10.0, mapper.PositionToValue(1));
    EXPECT_EQ(0.0, mapper.PositionToValue(0.5));
    EXPECT_EQ(0.0, mapper.PositionToValue(0));

    const CLogPositionMapper nanMinimum(Real, NaN, 10);
    EXPECT_EQ(1.0, nanMinimum.ValueToPosition(10));
    EXPECT_EQ(0.0, nanMinimum.ValueToPosition(5));
}

TEST(LogPositionMapper, IntegerParametersSnapToWholeValues) {
    const CLogPositionMapper mapper(Integer, 1, 100);
    EXPECT_EQ(10.0, mapper.PositionToValue(0.5));
    // 100 to the power of 0.25 is about 3.16 and snaps to 3; with 0.75 it is about 31.6 and snaps
    // to 32.
    EXPECT_EQ(3.0, mapper.PositionToValue(0.25));
    EXPECT_EQ(32.0, mapper.PositionToValue(0.75));
    EXPECT_EQ(1.0, mapper.PositionToValue(0));
    EXPECT_EQ(100.0, mapper.PositionToValue(1));
    // A value is snapped before it is placed: 3.4 sits where 3 does.
    EXPECT_EQ(mapper.ValueToPosition(3), mapper.ValueToPosition(3.4));
    // 9.6 snaps to 10, and log(10) / log(100) is 0.5.
    EXPECT_NEAR(0.5, mapper.ValueToPosition(9.6), 1e-15);
}

TEST(LogPositionMapper, BooleanParametersTakeOneOfTheirBounds) {
    const CLogPositionMapper mapper(Boolean, 1, 100);
    for (double position = 0; position <= 1.0; position += 0.05) {
        const double geometric = std::pow(100.0, position);
        // The middle is taken on the value scale and not on the position scale: the switch comes
        // above 50.5, near position 0.85. At 0.85 the power is about 50.1 and gives 1, at 0.9 it
        // is about 63.1 and gives 100.
        const double expected = geometric - 1 > 49.5 ? 100.0 : 1.0;
        EXPECT_EQ(expected, mapper.PositionToValue(position)) << position;
    }
    EXPECT_EQ(0.0, mapper.ValueToPosition(40));
    EXPECT_NEAR(1.0, mapper.ValueToPosition(60), 1e-15);
}

TEST(LogPositionMapper, BoundsCanBeChangedAfterConstruction) {
    CLogPositionMapper mapper(Integer, 1, 1);
    mapper.SetMax(100);
    mapper.SetType(Real);
    // The change to Real matters, since an integer mapper would snap the 3.16 to 3.
    EXPECT_NEAR(std::sqrt(10.0), mapper.PositionToValue(0.25), 1e-12);
    mapper.SetMin(10);
    EXPECT_NEAR(0.5, mapper.ValueToPosition(std::sqrt(1000.0)), 1e-12);
}

TEST(LogPositionMapper, CloneKeepsTheFactorOfItsSource) {
    CLogPositionMapper source(Real, 20, 22000);
    const std::unique_ptr<IParamPositionMapper> clone(source.Clone());
    source.SetMax(2000);
    source.SetMin(2);
    EXPECT_NEAR(1.0, clone->ValueToPosition(22000), 1e-12);
    EXPECT_NEAR(663.3249580710799, clone->PositionToValue(0.5), 1e-9);
    // The source now spans 2 to 2000, so its own maximum maps to 1 while the clone keeps 20 to
    // 22000.
    EXPECT_NEAR(1.0, source.ValueToPosition(2000), 1e-12);
}

} // namespace LogPositionMapperTest
