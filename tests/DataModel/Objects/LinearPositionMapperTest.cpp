/*
 * Tests the straight-line mapping between a parameter's range and positions, where the minimum is
 * 0 and the maximum is 1. Both directions use the same scale and snap to the parameter type,
 * ValueToPosition before scaling and PositionToValue after it. Nothing is clamped for the real and
 * integer types, so inputs outside the range give results outside it. A range without width falls
 * back to a scale of 1.
 */
#include "Wexel/DataModel/Objects/LinearPositionMapper.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace LinearPositionMapperTest {

namespace {

using Wexel::DataModel::Objects::CLinearPositionMapper;
using Wexel::DataModel::Objects::IParamPositionMapper;

// The cases also use type 7, which has no name here and maps without snapping, as Real does.
enum { Boolean = 0, Integer = 1, Real = 2, Trigger = 3 };

struct SMapping {
    int type;
    double min;
    double max;
    double in;
    double out;
};

TEST(LinearPositionMapper, ValueToPositionSnapsToTheTypeFirst) {
    const SMapping cases[] = {
        {Real, -60, 12, -24, 0.5},  {Real, 0, 10, 12.5, 1.25},  {Real, 0, 10, -5, -0.5},      {7, 0, 4, 1, 0.25},
        {Integer, 0, 10, 4.5, 0.5}, {Integer, 0, 10, 4.4, 0.4}, {Integer, 0, 10, -0.5, -0.1}, {Boolean, 0, 1, 0.5, 0},
        {Boolean, 0, 1, 0.5001, 1}, {Trigger, 0, 1, 0.7, 1},    {Boolean, 2, 4, 3, 0},        {Boolean, 2, 4, -8, 0},
        {Boolean, 2, 4, 9, 1},      {Real, 5, 5, 5, 0},         {Real, 5, 5, 7, 2},
    };
    // -24 in -60 to 12 is 36 / 72 = 0.5. Integer halves go away from zero, so -0.5 becomes -1 and
    // then -0.1. A boolean takes the maximum just above the middle: in 2 to 4, the value 3 still
    // counts as the minimum.
    for (const auto &c : cases) {
        const CLinearPositionMapper mapper(c.type, c.min, c.max);
        EXPECT_DOUBLE_EQ(mapper.ValueToPosition(c.in), c.out)
            << "type " << c.type << " [" << c.min << ", " << c.max << "] value " << c.in;
    }
}

TEST(LinearPositionMapper, PositionToValueSnapsTheResult) {
    const SMapping cases[] = {
        {Real, -60, 12, 0.5, -24},  {Real, 0, 10, 1.5, 15},      {Integer, 0, 10, 0.26, 3},   {Integer, 0, 10, 0.25, 3},
        {Integer, 0, 10, 0.24, 2},  {Integer, -10, 0, 0.75, -3}, {Integer, 0, 10, -0.05, -1}, {Boolean, 0, 1, 0.5, 0},
        {Boolean, 0, 1, 0.5001, 1}, {Trigger, 0, 1, 0.5, 0},     {Trigger, 0, 1, 0.51, 1},    {Boolean, 0, 1, 3, 1},
        {Boolean, 0, 1, -3, 0},     {Real, 5, 5, 0, 5},          {Real, 5, 5, 0.7, 5},        {Integer, 5, 5, 1, 5},
    };
    // Position 0.25 of 0 to 10 is 2.5 and snaps to 3; 0.75 of -10 to 0 is -2.5 and snaps to -3.
    for (const auto &c : cases) {
        const CLinearPositionMapper mapper(c.type, c.min, c.max);
        EXPECT_DOUBLE_EQ(mapper.PositionToValue(c.in), c.out)
            << "type " << c.type << " [" << c.min << ", " << c.max << "] position " << c.in;
    }
}

TEST(LinearPositionMapper, NaNRangeKeepsAUnitScale) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CLinearPositionMapper mapper(Real, 0, nan);
    // The scale is computed afresh from both bounds, so the earlier NaN leaves no trace: 1 / 4 is
    // 0.25.
    mapper.SetMax(4);
    EXPECT_DOUBLE_EQ(mapper.ValueToPosition(1), 0.25);
    mapper.SetMin(4);
    // Both bounds are 4 now, so the unit scale gives 6 - 4 = 2.
    EXPECT_DOUBLE_EQ(mapper.ValueToPosition(6), 2);
}

TEST(LinearPositionMapper, CloneKeepsTheRangeOfItsSource) {
    CLinearPositionMapper source(Integer, 0, 10);
    const std::unique_ptr<IParamPositionMapper> clone(source.Clone());
    source.SetMax(100);
    source.SetType(Real);
    // The clone still snaps 2.6 to 3, while the source has become real with a maximum of 100.
    EXPECT_DOUBLE_EQ(clone->PositionToValue(0.26), 3);
    EXPECT_DOUBLE_EQ(source.PositionToValue(0.26), 26);
    EXPECT_EQ(source.GetMax(), 100);
    EXPECT_EQ(source.GetMin(), 0);
}

} // namespace

} // namespace LinearPositionMapperTest
