/*
 * Checks tables that sample a function at evenly spaced nodes and read it back by nearest node,
 * straight line or constrained spline. Construction fills the entries from a function, or zeroes
 * them when the function is null, after which SetValues or GetData can supply them. A read turns x
 * into a position, (x - min) * factor with factor = (count - 1) / (max - min), and clamps it to
 * the nodes. Linear and spline tables store extra entries beside the end nodes, so raw storage
 * indexes and node indexes can differ.
 */
#include "Wexel/Core/Containers/LookupTable.h"

#include "Support/LookupTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace LookupTableTest {

using namespace Wexel::Core;
using namespace LookupTableTest;

namespace {

template <class T> T Identity(T x) {
    return x;
}
template <class T> T Square(T x) {
    return x * x;
}

struct ReadCase {
    double x;
    double expected;
};

// Cases are written once in double and cast to the table's own value type, so the same list serves
// float and double tables. The tolerance covers single precision rounding.
template <class Table> void ExpectReads(const Table &table, std::initializer_list<ReadCase> cases) {
    for (const ReadCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "x = " << c.x);
        EXPECT_NEAR(c.expected, table.GetValue(static_cast<typename Table::ValueType>(c.x)), 1e-6);
    }
}

TEST(LookupTable, NearestReadsTheClosestNodeAndClampsToTheRange) {
    FloatNearest f(5, &Identity<float>, 0.0f, 1.0f);
    DoubleNearest d(5, &Identity<double>, 0.0, 1.0);
    const std::initializer_list<ReadCase> cases = {{0.0, 0.0}, {0.6, 0.5},  {0.625, 0.75}, {1.0, 1.0},
                                                   {2.0, 1.0}, {-1.0, 0.0}, {0.12, 0.0},   {0.13, 0.25}};
    ExpectReads(f, cases);
    ExpectReads(d, cases);
}

// For x = 0.3 the position is 1.2, between the squares 0.0625 and 0.25, so the read gives 0.0625 +
// 0.2 * 0.1875 = 0.1.
TEST(LookupTable, LinearJoinsNodesByStraightLines) {
    FloatLinear f(5, &Square<float>, 0.0f, 1.0f);
    DoubleLinear d(5, &Square<double>, 0.0, 1.0);
    const std::initializer_list<ReadCase> cases = {{0.0, 0.0}, {0.3, 0.1}, {0.25, 0.0625}, {0.875, 0.78125},
                                                   {1.0, 1.0}, {5.0, 1.0}, {-3.0, 0.0}};
    ExpectReads(f, cases);
    ExpectReads(d, cases);
}

TEST(LookupTable, ConstrainedSplineHasFlatEndsAndPassesThroughNodes) {
    FloatSpline f(3, &Identity<float>, 0.0f, 2.0f);
    DoubleSpline d(3, &Identity<double>, 0.0, 2.0);
    // The repeated end nodes make the outer differences zero, which flattens the slope at both
    // ends. At x = 0.5 the slopes are 0 on the left and 1 on the right, giving 0.5 - 1/8 = 0.375
    // instead of 0.5.
    EXPECT_EQ((std::vector<double>{0, 0, 1, 2, 2, 2}), Storage(d));
    const std::initializer_list<ReadCase> cases = {{0.0, 0.0},   {0.5, 0.375}, {1.0, 1.0},
                                                   {1.5, 1.625}, {2.0, 2.0},   {3.0, 2.0}};
    ExpectReads(f, cases);
    ExpectReads(d, cases);
}

// Both inner nodes have a flat neighbour, so their slopes are zero and the middle piece is 3t^2 -
// 2t^3. At t = 0.25 that is 0.1875 - 0.03125 = 0.15625.
TEST(LookupTable, ConstrainedSplineIsSmoothStepBetweenFlatNodes) {
    const double values[] = {0, 0, 1, 1};
    DoubleSpline d(0, nullptr, 0.0, 3.0);
    d.SetValues(values, 4);
    ExpectReads(d, {{1.5, 0.5}, {1.25, 0.15625}, {1.75, 0.84375}, {0.5, 0.0}, {2.5, 1.0}});
}

// The steps between nodes are very uneven, from 0.1 to 4.9, which would make an ordinary cubic
// swing past its nodes. Reads must keep rising and stay at or below the last node.
TEST(LookupTable, ConstrainedSplineNeverOvershootsMonotoneNodes) {
    const double values[] = {0, 0.1, 5, 5.2, 9, 10};
    DoubleSpline d(0, nullptr, 0.0, 5.0);
    d.SetValues(values, 6);
    double previous = d.GetValue(0.0);
    for (double x = 0.01; x <= 5.0; x += 0.01) {
        const double value = d.GetValue(x);
        ASSERT_GE(value, previous) << "x = " << x;
        ASSERT_LE(value, 10.0);
        previous = value;
    }
}

TEST(LookupTable, SplineInterpolationUsesHarmonicMeanSlopes) {
    typedef TConstrainedSplineInterpolator<double, double> Spline;
    // Differences 1 and 3 give the end slope 2 * 1 * 3 / 4 = 1.5 at b.
    const double h = 1e-6;
    // The curve runs from the second argument at t = 0 to the third at t = 1, and the outer two
    // only shape the slopes. A tiny forward step from t = 0 measures the slope at b.
    const double slope = (Spline::Interpolate(-1, 0, 3, 6, h) - Spline::Interpolate(-1, 0, 3, 6, 0)) / h;
    EXPECT_NEAR(1.5, slope, 1e-4);
    // A local extremum gets a flat tangent.
    const double flat = (Spline::Interpolate(1, 2, 0, 0, h) - Spline::Interpolate(1, 2, 0, 0, 0)) / h;
    EXPECT_NEAR(0.0, flat, 1e-4);
    EXPECT_EQ(3.0, Spline::Interpolate(-1, 0, 3, 6, 1.0));
}

// Nearest needs no extra entry, linear repeats the last node once, and spline repeats the first
// node once in front and the last node twice behind.
TEST(LookupTable, GuardEntriesRepeatTheEndNodes) {
    const double values[] = {3, 4, 5};
    DoubleNearest nearest(0, nullptr, 0, 1);
    DoubleLinear linear(0, nullptr, 0, 1);
    DoubleSpline spline(0, nullptr, 0, 1);
    nearest.SetValues(values, 3);
    linear.SetValues(values, 3);
    spline.SetValues(values, 3);
    EXPECT_EQ((std::vector<double>{3, 4, 5}), Storage(nearest));
    EXPECT_EQ((std::vector<double>{3, 4, 5, 5}), Storage(linear));
    EXPECT_EQ((std::vector<double>{3, 3, 4, 5, 5, 5}), Storage(spline));
}

TEST(LookupTable, FillCallsTheFunctionOncePerStorageEntryInOrder) {
    // A lambda passed as a plain function pointer cannot capture, so the record of calls has to be
    // static and is cleared first.
    static std::vector<double> calls;
    calls.clear();
    DoubleSpline spline(
        5, [](double x) { return calls.push_back(x), x; }, -1.0, 1.0);
    // Five nodes make eight spline entries. The extra ones are filled by calling the function
    // again at the clamped end, so -1 comes twice and 1 three times.
    EXPECT_EQ((std::vector<double>{-1.0, -1.0, -0.5, 0.0, 0.5, 1.0, 1.0, 1.0}), calls);
}

TEST(LookupTable, OneNodeTableIsFilledAtMin) {
    DoubleLinear table(1, &Square<double>, 3.0, 5.0);
    // The only node is sampled at the minimum, giving 9, and the extra entry at the maximum,
    // giving 25. With one node the position is 0 for every x in range, so 25 does not mix into the
    // read at 4.
    EXPECT_EQ((std::vector<double>{9.0, 25.0}), Storage(table));
    EXPECT_EQ(9.0, table.GetValue(4.0));
}

TEST(LookupTable, ConstructionWithoutFillZeroesEveryEntry) {
    DoubleSpline spline(3, nullptr, 0.0, 0.0);
    EXPECT_EQ((std::vector<double>{0, 0, 0, 0, 0, 0}), Storage(spline));
    EXPECT_EQ(0.0, spline.GetFactor());
    spline.GetData()[1] = 7.0;
    spline.GetData()[0] = 9.0;
    // Factor 0: every x reads node 0, which is e[1] for a spline table.
    EXPECT_EQ(7.0, spline.GetValue(-5.0));
    EXPECT_EQ(7.0, spline.GetValue(5.0));

    DoubleNearest nearest(3, nullptr, 0.0, 0.0);
    nearest.GetData()[0] = 4.0;
    EXPECT_EQ(4.0, nearest.GetValue(12.0));
}

// The factor is (count - 1) / (max - min): 4 / 2 = 2, then 4 / 1 = 4, then 8 / 1 = 8, and at last
// 8 / 2 = 4. When the ends meet, the last factor stays, so setting min and max one after the other
// can pass through an empty range without dividing by zero.
TEST(LookupTable, FactorFollowsRangeAndCountOnlyWhileMinAndMaxDiffer) {
    DoubleLinear table(5, nullptr, 0.0, 2.0);
    EXPECT_EQ(2.0, table.GetFactor());
    table.SetMin(2.0);
    EXPECT_EQ(2.0, table.GetFactor());
    table.SetMin(1.0);
    EXPECT_EQ(4.0, table.GetFactor());
    table.SetCount(9);
    EXPECT_EQ(8.0, table.GetFactor());
    table.SetMax(1.0);
    EXPECT_EQ(8.0, table.GetFactor());
    // Ends that do not compare keep the factor too.
    table.SetMax(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(8.0, table.GetFactor());
    table.SetMax(3.0);
    EXPECT_EQ(4.0, table.GetFactor());
}

TEST(LookupTable, SetCountKeepsExistingNodes) {
    const double values[] = {1, 2, 3};
    DoubleNearest table(0, nullptr, 0.0, 1.0);
    table.SetValues(values, 3);
    table.SetCount(20);
    EXPECT_EQ(20, table.GetCount());
    EXPECT_EQ(1.0, table.GetData()[0]);
    EXPECT_EQ(3.0, table.GetData()[2]);
    table.SetCount(2);
    EXPECT_EQ(2, table.GetCount());
    // With two nodes left over 0 to 1, x = 1 is position 1 and reads the second node.
    EXPECT_EQ(2.0, table.GetValue(1.0));
}

TEST(LookupTable, CopyOwnsItsStorage) {
    DoubleSpline source(4, &Square<double>, 0.0, 3.0);
    DoubleSpline copy(source);
    EXPECT_NE(source.GetData(), copy.GetData());
    EXPECT_EQ(Storage(source), Storage(copy));
    EXPECT_EQ(source.GetFactor(), copy.GetFactor());
    // Entry 2 of a spline table is node 1, so shared storage would show up in the copy's read at x
    // = 1.
    source.GetData()[2] = 100.0;
    EXPECT_EQ(1.0, copy.GetValue(1.0));

    DoubleSpline assigned(1, nullptr, 0.0, 1.0);
    assigned = copy;
    EXPECT_NE(copy.GetData(), assigned.GetData());
    EXPECT_EQ(Storage(copy), Storage(assigned));
    EXPECT_EQ(4.0, assigned.GetValue(2.0));
}

// Degenerate tables and inputs must never read outside the storage.
TEST(LookupTable, EmptyTablesAndNaNReadsStayInsideTheStorage) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    DoubleNearest emptyNearest(0, nullptr, 0.0, 1.0);
    DoubleSpline emptySpline(0, nullptr, 0.0, 1.0);
    EXPECT_EQ(0.0, emptyNearest.GetValue(0.5));
    EXPECT_EQ(0.0, emptySpline.GetValue(nan));
    EXPECT_EQ(0.0, emptyNearest.GetNodeValue(3));

    DoubleLinear table(3, &Identity<double>, 1.0, 3.0);
    // NaN reads the first node, while the infinities clamp to the end on their side.
    EXPECT_EQ(1.0, table.GetValue(nan));
    EXPECT_EQ(3.0, table.GetValue(inf));
    EXPECT_EQ(1.0, table.GetValue(-inf));

    // A NaN range gives a NaN position, read as the first node.
    table.SetMin(nan);
    EXPECT_EQ(1.0, table.GetValue(2.0));
    // Reads by position or node index do not use the range, so they still clamp normally while the
    // minimum is NaN.
    EXPECT_EQ(1.0, table.GetValueAtPosition(-7.0));
    EXPECT_EQ(3.0, table.GetValueAtPosition(1e30));
    EXPECT_EQ(3.0, table.GetNodeValue(12));
    EXPECT_EQ(1.0, table.GetNodeValue(-1));
}

TEST(LookupTable, NegativeCountLeavesAnEmptyTable) {
    DoubleSpline table(3, &Identity<double>, 0.0, 1.0);
    // A negative count acts as zero, and reads then give 0 as for any empty table.
    table.SetCount(-4);
    EXPECT_EQ(0, table.GetCount());
    EXPECT_EQ(0.0, table.GetValue(0.5));
}

TEST(LookupTable, FloatTablesComputeInSinglePrecision) {
    FloatLinear table(3, &Identity<float>, 0.0f, 0.3f);
    const float x = 0.1f;
    // The expected value repeats the read's steps in float and in the same order. The comparison
    // is exact, so computing in double or reordering the arithmetic could change the last bits and
    // fail here.
    const float p = (x - 0.0f) * (2.0f / 0.3f);
    const int i = static_cast<int>(p);
    const float t = p - static_cast<float>(i);
    const float e0 = table.GetData()[i];
    const float e1 = table.GetData()[i + 1];
    EXPECT_EQ((e1 - e0) * t + e0, table.GetValue(x));
}

} // namespace

} // namespace LookupTableTest
