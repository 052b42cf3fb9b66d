/*
 * Checks the conversion between a parameter's values and positions from 0 to 1, in both
 * directions. The configuration is bound to an info record, whose type and range decide the
 * conversion and the position counts allowed; steps, reversal, logarithmic scale, zoom and offset
 * then alter it. It listens to the record, so a change there has to reach the next conversion. The
 * record must outlive the configuration, which is why records are declared first.
 */
#include "Wexel/DataModel/Controls/ParamViewerConfig.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include "Support/EventCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ParamViewerConfigTest {

using Wexel::DataModel::Controls::CParamViewerConfig;
using Wexel::DataModel::Objects::CParamInfo;
namespace ParamType = Wexel::DataModel::Objects::ParamType;
using WexelTest::CEventCounter;

// The default of 0 lies outside some of the ranges used, such as 20..20000; the conversions
// checked here do not depend on it.
CParamInfo MakeInfo(int type, double min, double max, double defaultValue = 0) {
    return CParamInfo(type, min, max, defaultValue, "p", nullptr, nullptr);
}

TEST(ParamViewerConfig, StepsAndReversesARealRange) {
    CParamInfo info = MakeInfo(ParamType::Real, 0, 10);
    CParamViewerConfig config(info);
    // A count of -1 means no steps, and the position 0.33 below is then exact.
    EXPECT_EQ(-1, config.GetPositionsCount());
    EXPECT_DOUBLE_EQ(0.33, config.ValueToPosition(3.3, true));
    config.SetPositionsCount(11);
    // Eleven positions are 0.1 apart, so 0.33 goes to 0.3. On the way back 0.34 is first moved to
    // 0.3 and then gives 3.
    EXPECT_DOUBLE_EQ(0.3, config.ValueToPosition(3.3, true));
    EXPECT_EQ(3.0, config.PositionToValue(0.34));
    config.SetReverse(true);
    // The minimum now lies at the far end, and position 1 gives it back.
    EXPECT_EQ(1.0, config.ValueToPosition(0, true));
    EXPECT_EQ(0.0, config.PositionToValue(1));
    // Reversed, the range still starts at position 0: with the maximum.
    EXPECT_EQ(0.0, config.GetStartPosition(true));
    EXPECT_EQ(1.0, config.GetEndPosition(true));
}

// An integer range has a natural count, its number of values: 0..4 has 5. A larger or negative
// request becomes that count, and a smaller one is kept. A boolean has 2 whatever is asked. A real
// range takes any count from 1 up, turns 0 into 1 and any negative number into -1.
TEST(ParamViewerConfig, PositionsCountsFollowTheType) {
    struct CCase {
        const char *name;
        int type;
        double min, max;
        int requested;
        int stored;
    } const cases[] = {
        {"integer over its natural count", ParamType::Integer, 0, 4, 100, 5},
        {"integer below zero", ParamType::Integer, 0, 4, -3, 5},
        {"integer within", ParamType::Integer, 0, 4, 3, 3},
        {"boolean", ParamType::Boolean, 0, 1, 7, 2},
        {"real zero", ParamType::Real, 0, 1, 0, 1},
        {"real negative", ParamType::Real, 0, 1, -7, -1},
        {"real many", ParamType::Real, 0, 1, 1000, 1000},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        CParamInfo info = MakeInfo(test.type, test.min, test.max);
        CParamViewerConfig config(info);
        config.SetPositionsCount(test.requested);
        EXPECT_EQ(test.stored, config.GetPositionsCount());
    }
}

TEST(ParamViewerConfig, ConvertsByTheParameterType) {
    CParamInfo boolean = MakeInfo(ParamType::Boolean, 0, 1);
    CParamViewerConfig switchConfig(boolean);
    EXPECT_EQ(0.0, switchConfig.PositionToValue(0.49));
    EXPECT_EQ(1.0, switchConfig.PositionToValue(0.51));
    // Three positions over an integer range: the middle one falls half way between two integers,
    // and rounds away from zero.
    struct CCase {
        double min, max, expected;
    } const halves[] = {{0, 5, 3}, {-5, 0, -3}};
    for (const CCase &test : halves) {
        CParamInfo integer = MakeInfo(ParamType::Integer, test.min, test.max);
        CParamViewerConfig config(integer);
        config.SetPositionsCount(3);
        EXPECT_EQ(test.expected, config.PositionToValue(0.5)) << test.min << " to " << test.max;
    }
    // The start of an integer range at 0 is 0, not -0 (a switch wrote "-0" into the texts).
    CParamInfo fromZero = MakeInfo(ParamType::Integer, 0, 10);
    CParamViewerConfig twoEnds(fromZero);
    twoEnds.SetPositionsCount(2);
    // The sign bit has to be read, because -0.0 and 0.0 compare equal.
    EXPECT_FALSE(std::signbit(twoEnds.PositionToValue(0.0)));
    // A single position: every position gives the start of the range.
    CParamInfo real = MakeInfo(ParamType::Real, 2, 4);
    CParamViewerConfig single(real);
    single.SetPositionsCount(1);
    EXPECT_EQ(2.0, single.PositionToValue(0.9));
    // Even the maximum is shown at position 0, as there is no other.
    EXPECT_EQ(0.0, single.ValueToPosition(4, false));
    single.SetReverse(true);
    // Reversed, the range starts with its maximum.
    EXPECT_EQ(4.0, single.PositionToValue(0.1));
}

TEST(ParamViewerConfig, LogScaleShowsTheGeometricMeanHalfWay) {
    CParamInfo info = MakeInfo(ParamType::Real, 20, 20000);
    CParamViewerConfig config(info);
    config.SetLogScale(true);
    // 632.4555 is about the square root of 20 * 20000.
    EXPECT_NEAR(0.5, config.ValueToPosition(632.4555, false), 1e-6);
    EXPECT_NEAR(632.4555, config.PositionToValue(0.5), 1e-3);
    CParamInfo fromZero = MakeInfo(ParamType::Real, 0, 10);
    CParamViewerConfig zero(fromZero);
    // A minimum of 0 has no logarithm. Both conversions then give 0 for any input, instead of an
    // infinity or not a number.
    zero.SetLogScale(true);
    EXPECT_EQ(0.0, zero.ValueToPosition(5, false));
    EXPECT_EQ(0.0, zero.PositionToValue(0.7));
}

TEST(ParamViewerConfig, ZoomsAroundItsOffset) {
    CParamInfo info = MakeInfo(ParamType::Real, 0, 1);
    CParamViewerConfig config(info);
    config.SetZoom(2);
    // The offset is the point that stays in place: a position p becomes (p - 0.5) * 2 + 0.5. So
    // 0.75 moves to 1, 0.25 to 0, and 1 to 1.5, which only the clamped reading holds at 1.
    config.SetOffset(0.5);
    EXPECT_DOUBLE_EQ(0.5, config.ValueToPosition(0.5, false));
    EXPECT_DOUBLE_EQ(1.0, config.ValueToPosition(0.75, false));
    EXPECT_DOUBLE_EQ(0.0, config.ValueToPosition(0.25, false));
    EXPECT_DOUBLE_EQ(1.5, config.ValueToPosition(1, false));
    EXPECT_DOUBLE_EQ(1.0, config.ValueToPosition(1, true));
    EXPECT_DOUBLE_EQ(0.0, config.ValueToPosition(0, true));
    // The way back undoes the zoom: (1 - 0.5) / 2 + 0.5 = 0.75.
    EXPECT_DOUBLE_EQ(0.75, config.PositionToValue(1));
}

TEST(ParamViewerConfig, PositionsZoomMultipliesTheCount) {
    CParamInfo info = MakeInfo(ParamType::Real, 0, 1);
    CParamViewerConfig config(info);
    config.SetPositionsCount(11);
    config.EnablePositionsZoom(true);
    config.SetPositionsZoomBaseFactor(2);
    config.SetZoom(5);
    // The steps grow by 4, a power of the base 2, and not by the zoom of 5 itself: 10 * 4 + 1 =
    // 41.
    EXPECT_EQ(41, config.GetZoomedPositionsCount());
    // The zoom of 5 shows a fifth of the 40 steps: 40 / 5 + 1 = 9 positions.
    EXPECT_DOUBLE_EQ(9, config.GetVisiblePositionsCount());
    config.SetPositionsZoomBaseFactor(1);
    config.SetMaxPositionsZoom(3);
    config.SetZoom(8);
    // The limit of 3 holds back the zoom of 8: 10 * 3 + 1 = 31.
    EXPECT_EQ(31, config.GetZoomedPositionsCount());
    config.SetPositionsCount(-1);
    // Without steps there is nothing to multiply, and -1 has to pass through as it is.
    EXPECT_EQ(-1, config.GetZoomedPositionsCount());
    EXPECT_EQ(-1, config.GetVisiblePositionsCount());
}

// A skin's zoom beyond the integers used to overflow the zoomed count.
TEST(ParamViewerConfig, AHugePositionsZoomHoldsTheCountWithinTheIntegers) {
    CParamInfo info = MakeInfo(ParamType::Real, 0, 1);
    CParamViewerConfig config(info);
    config.SetPositionsCount(11);
    config.EnablePositionsZoom(true);
    config.SetZoom(1e30);
    // 10 * 1e30 + 1 does not fit an int, so the count stops at the largest one.
    EXPECT_EQ(std::numeric_limits<int>::max(), config.GetZoomedPositionsCount());
    // Converting with a count at that limit must still give a value inside the range.
    const double value = config.PositionToValue(0.5);
    EXPECT_TRUE(value >= 0 && value <= 1) << value;
}

TEST(ParamViewerConfig, NotifiesItsChanges) {
    CParamInfo info = MakeInfo(ParamType::Real, 0, 1);
    // Bound last, and so made first: the configuration leaves it at its end.
    CParamInfo other = MakeInfo(ParamType::Integer, 0, 3);
    CParamViewerConfig config(info);
    CEventCounter changed(config.GetChangedEvent()), zoom(config.GetZoomChangedEvent()),
        offset(config.GetOffsetChangedEvent()), reverse(config.GetReverseChangedEvent()),
        bound(config.GetParamInfoChangedEvent());
    // The zoom is raised to 1, where it was already, and the call notifies all the same.
    config.SetZoom(0.5);
    EXPECT_EQ(1.0, config.GetZoom());
    EXPECT_EQ(1, zoom.Take());
    EXPECT_EQ(1, changed.Take());
    // From here each call sets what is already set, and none of them may notify.
    config.SetZoom(1);
    config.SetOffset(0);
    config.SetReverse(false);
    config.SetLogScale(false);
    config.SetPositionsCount(-1);
    EXPECT_EQ(0, changed.Take()) << "an unchanged setting notified";
    config.SetResponseLaw(6);
    EXPECT_EQ(1, changed.Take()) << "a response law notifies also when unchanged";
    config.SetReverse(true);
    EXPECT_EQ(1, reverse.Take());
    EXPECT_EQ(1, changed.Take());
    config.SetOffset(0.2);
    EXPECT_EQ(1, offset.Take());
    EXPECT_EQ(1, changed.Take());
    // The record's changes refresh the cached range.
    config.SetReverse(false);
    // Drops what the reversal has counted, so that the next count belongs to the record alone.
    changed.Take();
    info.SetMax(2);
    EXPECT_EQ(1, changed.Take());
    // 1 is half of the new range 0..2. The offset of 0.2 set above moves nothing while the zoom is
    // 1.
    EXPECT_DOUBLE_EQ(0.5, config.ValueToPosition(1, false));
    config.SetParamInfo(other);
    EXPECT_EQ(1, bound.Take());
    EXPECT_EQ(1, changed.Take());
    // The new record brings its own natural count: 0..3 has four integers.
    EXPECT_EQ(4, config.GetPositionsCount());
    info.SetMax(5);
    EXPECT_EQ(0, changed.Take()) << "the former record still reaches the configuration";
}

} // namespace ParamViewerConfigTest
