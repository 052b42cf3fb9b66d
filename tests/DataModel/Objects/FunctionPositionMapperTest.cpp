/*
 * Tests a position mapper that bends its scale through a pair of functions, one for each
 * direction. A value is snapped to the parameter type, scaled by the range and passed to the
 * second function to get a position. A position goes through the first function, is stretched over
 * the range and then snapped. The bounds can change later, and the scale has to follow them.
 */
#include "Wexel/DataModel/Objects/FunctionPositionMapper.h"

#include "Wexel/Math/Functions/FunctionsLibrary.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace FunctionPositionMapperTest {

using Wexel::DataModel::Objects::CFunctionPositionMapper;
using Wexel::DataModel::Objects::IParamPositionMapper;
using Wexel::Math::GetSharedNormExp3Function;
using Wexel::Math::GetSharedNormLog3Function;
namespace Library = Wexel::Math::FunctionsLibrary;

namespace {

constexpr int kBoolean = 0, kInteger = 1, kReal = 2;

// Clones are passed so that the shared functions themselves are not handed over. The first serves
// position to value, the second value to position.
std::unique_ptr<CFunctionPositionMapper> TimeMapper(int type, double min, double max) {
    return std::make_unique<CFunctionPositionMapper>(type, min, max, GetSharedNormExp3Function()->Clone(),
                                                     GetSharedNormLog3Function()->Clone());
}

} // namespace

TEST(FunctionPositionMapperTest, MapsThroughItsFunctionPair) {
    auto mapper = TimeMapper(kReal, 0.0, 500.0);
    EXPECT_NEAR(500.0 * Library::NormExp3(0.5), mapper->PositionToValue(0.5), 1e-12);
    EXPECT_NEAR(15.3, mapper->PositionToValue(0.5), 0.1);
    EXPECT_DOUBLE_EQ(Library::NormLog3(0.2), mapper->ValueToPosition(100.0));
    // The round trip holds because the two functions are inverses of each other; a mismatched pair
    // would fail here.
    for (double position : {0.0, 0.25, 0.5, 0.75, 1.0})
        EXPECT_NEAR(position, mapper->ValueToPosition(mapper->PositionToValue(position)), 1e-12);
}

TEST(FunctionPositionMapperTest, ValuesAreSnappedToTheTypeButNeverClamped) {
    auto integer = TimeMapper(kInteger, 0.0, 500.0);
    for (double position = 0.0; position <= 1.0; position += 0.05) {
        const double value = integer->PositionToValue(position);
        EXPECT_EQ(std::round(value), value) << position;
    }
    auto boolean = TimeMapper(kBoolean, 0.0, 1.0);
    // 0.7 snaps to 1 before the function is applied, so the result is exactly 1.
    EXPECT_EQ(1.0, boolean->ValueToPosition(0.7));
    EXPECT_EQ(0.0, boolean->PositionToValue(0.1));

    auto real = TimeMapper(kReal, 0.0, 500.0);
    // 1000 / 500 gives 2, which reaches the function unclamped.
    EXPECT_DOUBLE_EQ(Library::NormLog3(2.0), real->ValueToPosition(1000.0));
    EXPECT_GT(real->ValueToPosition(1000.0), 1.0);
}

TEST(FunctionPositionMapperTest, EmptyRangeUsesAUnitScaleAndGivesTheMinimum) {
    auto mapper = TimeMapper(kReal, 10.0, 10.0);
    // With no width the scale is 1, so 10.5 - 10 enters the function as 0.5. In the other
    // direction the zero width cancels the position and leaves the minimum.
    EXPECT_DOUBLE_EQ(Library::NormLog3(0.5), mapper->ValueToPosition(10.5));
    EXPECT_EQ(10.0, mapper->PositionToValue(0.3));
    mapper->SetMax(20.0);
    // The new maximum renews the scale: (15 - 10) / 10 is 0.5.
    EXPECT_DOUBLE_EQ(Library::NormLog3(0.5), mapper->ValueToPosition(15.0));
    mapper->SetMin(20.0);
    EXPECT_EQ(20.0, mapper->PositionToValue(0.9));
    EXPECT_EQ(20.0, mapper->GetMin());
    EXPECT_EQ(20.0, mapper->GetMax());
}

TEST(FunctionPositionMapperTest, CloneOutlivesItsSource) {
    auto mapper = TimeMapper(kReal, 0.0, 500.0);
    const double expected = mapper->PositionToValue(0.3);
    std::unique_ptr<IParamPositionMapper> clone(mapper->Clone());
    // Destroying the source first shows that the clone doesn't rely on the functions held by it.
    mapper.reset();
    EXPECT_EQ(expected, clone->PositionToValue(0.3));
    EXPECT_DOUBLE_EQ(Library::NormLog3(0.1), clone->ValueToPosition(50.0));
}

TEST(FunctionPositionMapperTest, MissingFunctionsMapLinearly) {
    CFunctionPositionMapper mapper(kReal, 0.0, 4.0, nullptr, nullptr);
    // Without functions just the range is applied: 1 / 4 is 0.25, and 0.75 * 4 is 3.
    EXPECT_EQ(0.25, mapper.ValueToPosition(1.0));
    EXPECT_EQ(3.0, mapper.PositionToValue(0.75));
}

} // namespace FunctionPositionMapperTest
