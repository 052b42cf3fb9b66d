/*
 * Checks functions that answer Compute from a lookup table: plain tables, rings, and a variant
 * that adds an offset to x. Small tables with known nodes are built first, and ExpectReads
 * compares their output with values worked out by hand. Ring reads also depend on offset, current
 * index and limit, so the tests set these after construction. The storage tests send objects
 * through XML and the object factory, then compare them with their source point by point.
 */
#include "Wexel/Math/Functions/LUTFunction.h"
#include "Wexel/Math/Functions/CircularLUTFunction.h"
#include "Wexel/Math/Functions/DeprecatedCircularLUTFunction.h"

#include "Wexel/Core/Runtime/ObjectsFactory.h"

#include "Support/PolymorphicRoundTrip.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <type_traits>

namespace LUTFunctionTest {

using namespace Wexel::Math;

namespace {

float Identity(float x) {
    return x;
}
double Cube(double x) {
    return x * x * x;
}

struct ReadCase {
    double x;
    double expected;
};

// Clones and factory objects are known only as IFunction, so the reads go through that interface;
// the failing x is printed because one call covers several points.
void ExpectReads(const IFunction &f, std::initializer_list<ReadCase> cases) {
    for (const ReadCase &c : cases)
        EXPECT_NEAR(c.expected, f.Compute(c.x), 1e-6) << "x = " << c.x;
}

// A nearest ring of 5 nodes over [0, 1] whose node k holds 10 * k.
CFloatNearestCircularLUTFunction MakeRing(int offset, int currentIndex, int limit) {
    // No fill function is passed, since the nodes are written by hand below. Nodes lie 0.25 apart,
    // so x = 0.5 is position 2 and reads 20 when no ring field interferes.
    CFloatNearestCircularLUTFunction ring(5, nullptr, 0.0f, 1.0f);
    for (int k = 0; k < 5; ++k)
        ring.GetTable().GetData()[k] = 10.0f * k;
    ring.SetOffset(offset);
    ring.SetCurrentIndex(currentIndex);
    ring.SetLimit(limit);
    return ring;
}

TEST(LUTFunction, ComputesTheTableInItsOwnPrecision) {
    CDoubleSplineLUTFunction spline(33, nullptr, -2.0, 2.0);
    spline.GetTable().Fill(-2.0, 2.0, &Cube);
    // With 33 nodes over [-2, 2] the spacing is 0.125, so x = 1 falls on node 24 and the cube
    // comes back almost exactly. x = 10 is held at the upper end, which gives 2 cubed.
    EXPECT_NEAR(1.0, spline.Compute(1.0), 1e-12);
    EXPECT_NEAR(0.421875, spline.Compute(0.75), 1e-3);
    EXPECT_EQ(8.0, spline.Compute(10.0));

    CFloatLinearLUTFunction linear(3, &Identity, 0.0f, 1.0f);
    // The float table yields the float nearest to 0.1, widened to double, and not the double 0.1.
    EXPECT_EQ(static_cast<double>(0.1f), linear.Compute(0.1));
}

TEST(LUTFunction, CloneComputesTheSameWithoutSharingStorage) {
    CFloatSplineLUTFunction source(9, &Identity, 0.0f, 4.0f);
    std::unique_ptr<IFunction> clone(source.Clone());
    // The loop runs past both ends of [0, 4], so the clone must treat outside values like the
    // source too.
    for (double x = -1.0; x < 5.0; x += 0.125)
        EXPECT_EQ(source.Compute(x), clone->Compute(x));
    // The source is changed only after cloning, and the clone must go on reading 1 at x = 1.
    source.GetTable().GetData()[3] = 100.0f;
    EXPECT_FLOAT_EQ(1.0, clone->Compute(1.0));
    EXPECT_EQ(source.GetTypeID(), clone->GetTypeID());
}

TEST(CircularLUTFunction, OffsetMovesTheReadOriginAndWrapsOnce) {
    // Positions repeat after four steps, not five: x = 1 is position 4, which reads node 0 and not
    // the 40 in node 4. Values outside the range are held at an end, and both ends read node 0
    // here.
    ExpectReads(MakeRing(0, 0, 0), {{0.0, 0}, {0.5, 20}, {0.75, 30}, {1.0, 0}, {-3.0, 0}, {7.0, 0}});
    // Offset 2 turns x = 0.75 from position 3 into 5, and taking off 4 leaves node 1, which holds
    // 10.
    ExpectReads(MakeRing(2, 0, 0), {{0.0, 20}, {0.25, 30}, {0.5, 0}, {0.75, 10}, {1.0, 20}});
}

// From position limit up to currentIndex the ring gives the value of node currentIndex instead of
// moving on. If limit is the larger of the two, the section runs over the end and goes on from
// position 0, so in the first case only position 2 still reads its own node.
TEST(CircularLUTFunction, FixedSectionReadsTheCurrentNode) {
    // currentIndex 1, limit 3: the section wraps around the ring's end.
    ExpectReads(MakeRing(0, 1, 3), {{0.0, 10}, {0.25, 10}, {0.5, 20}, {0.75, 10}, {1.0, 10}});
    // currentIndex 3, limit 1: positions 1 up to 3 read node 3.
    ExpectReads(MakeRing(0, 3, 1), {{0.0, 0}, {0.25, 30}, {0.5, 30}, {0.6, 30}, {0.75, 30}});
}

TEST(CircularLUTFunction, SplineRingReadsItsNodesPastTheLeadingGuard) {
    CFloatSplineCircularLUTFunction ring(5, &Identity, 0.0f, 4.0f);
    ring.SetCurrentIndex(3);
    ring.SetLimit(1);
    // x = 4 reads 0 because the last position wraps to node 0, which lies outside the fixed
    // section 1 to 3.
    ExpectReads(ring, {{0.0, 0}, {1.0, 3}, {2.0, 3}, {3.0, 3}, {4.0, 0}});
    ring.SetLimit(3);
    // With limit equal to currentIndex only position 3 is fixed. Halfway into the first interval
    // the spline gives 0.375 and not 0.5, so it leaves the straight line beside the table's start,
    // while 2.5 between inner nodes is met.
    ExpectReads(ring, {{0.5, 0.375}, {1.0, 1}, {2.5, 2.5}});
}

TEST(CircularLUTFunction, SetCountResizesRingAndTable) {
    CFloatNearestCircularLUTFunction ring = MakeRing(0, 0, 0);
    ring.SetCount(8);
    EXPECT_EQ(8, ring.GetCount());
    EXPECT_EQ(8, ring.GetTable().GetCount());
    // Growing from 5 to 8 keeps the old nodes: node 3 still holds 30.
    EXPECT_EQ(30.0f, ring.GetTable().GetData()[3]);
}

// Ring fields come from stored data: whatever they hold, no read may leave the table.
TEST(CircularLUTFunction, CorruptRingFieldsNeverReadOutsideTheTable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The rows cover offsets far outside the ring, current indexes beyond either end, and counts
    // that are too large, negative or zero.
    const struct {
        int offset, currentIndex, limit, count;
    } rings[] = {{0, 0, 0, 5},          {1000, 0, 0, 5}, {-1000, 0, 0, 5}, {0, 50, 2, 5},
                 {0, -7, 3, 5},         {2, 3, 1, 1000}, {2, 3, 1, -1000}, {0x7fffffff, 1, 2, -0x7fffffff},
                 {0, 4, -0x7fffffff, 0}};
    for (const auto &r : rings) {
        CFloatSplineCircularLUTFunction ring(5, &Identity, 0.0f, 4.0f);
        ring.SetOffset(r.offset);
        ring.SetCurrentIndex(r.currentIndex);
        ring.SetLimit(r.limit);
        ring.SetCount(r.count);
        // SetCount on the ring resizes the table as well, so the table is put back to 5 nodes
        // here. Only the ring's own fields then keep the odd values.
        ring.GetTable().SetCount(5);
        ring.GetTable().Fill(0.0f, 4.0f, &Identity);
        for (double x : {-1.0, 0.0, 0.3, 2.5, 4.0, 9.0, nan}) {
            const double value = ring.Compute(x);
            // The nodes run from 0 to 4, so a result outside that span cannot be one of them. A
            // NaN result fails both comparisons and is caught as well.
            EXPECT_TRUE(value >= 0.0 && value <= 4.0) << value;
        }
    }
    // A default-made ring has no nodes to read and must answer 0, whatever its current index and
    // even for NaN.
    CDoubleSplineCircularLUTFunction empty;
    EXPECT_EQ(0.0, empty.Compute(0.5));
    empty.SetCurrentIndex(3);
    EXPECT_EQ(0.0, empty.Compute(nan));
}

TEST(DeprecatedCircularLUTFunction, ShiftsXAndWrapsOnceBeforeReading) {
    CFloatSplineDeprecatedCircularLUTFunction f(11, &Identity, 0.0f, 1.0f);
    f.SetOffsetValue(0.25f);
    // The offset is added first: 0.9 becomes 1.15 and wraps to 0.15. Wrapping works only at the
    // upper end, since -1 becomes -0.75 and is held at 0 instead of turning into 0.25.
    ExpectReads(f, {{0.5, 0.75}, {0.9, 0.15}, {1.0, 0.25}, {-1.0, 0.0}, {0.0, 0.25}});
    std::unique_ptr<IFunction> clone(f.Clone());
    EXPECT_FLOAT_EQ(0.15f, clone->Compute(0.9));
}

TEST(LUTFunction, FactoriesCreateEmptyTablesForIFunctionOnly) {
    const char *ids[] = {CFloatNearestLUTFunction::ClassID,
                         CFloatLinearLUTFunction::ClassID,
                         CFloatSplineLUTFunction::ClassID,
                         CDoubleNearestLUTFunction::ClassID,
                         CDoubleLinearLUTFunction::ClassID,
                         CDoubleSplineLUTFunction::ClassID,
                         CFloatNearestCircularLUTFunction::ClassID,
                         CFloatLinearCircularLUTFunction::ClassID,
                         CFloatSplineCircularLUTFunction::ClassID,
                         CDoubleSplineCircularLUTFunction::ClassID,
                         CFloatSplineDeprecatedCircularLUTFunction::ClassID};
    for (const char *id : ids) {
        SCOPED_TRACE(id);
        std::unique_ptr<IFunction> f(Wexel::Runtime::CreateObjectAs<IFunction>(id));
        ASSERT_TRUE(f);
        EXPECT_STREQ(id, f->GetTypeID());
        EXPECT_EQ(0.0, f->Compute(0.5));
        // The same class id asked for under another interface id must give null, not an object of
        // the wrong type.
        EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectByTypeName(id, "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}"));
    }
}

// Overloaded for float and double, so that &Bump picks the version matching the table's value type
// when Fill is called.
float Bump(float x) {
    return 1.0f / (1.0f + x * x);
}
double Bump(double x) {
    return 1.0 / (1.0 + x * x);
}

// Fills a function's table with a bump over [-3, 4] and sets its ring fields, when it has them.
template <class F> std::unique_ptr<IFunction> MakeSample() {
    typedef typename F::ValueType T;
    std::unique_ptr<F> f(new F(13, nullptr, T(-3), T(4)));
    f->GetTable().Fill(T(-3), T(4), &Bump);
    // The choice is made at compile time, because plain tables have no ring setters and the call
    // would not compile for them. Deriving from ICount marks the rings.
    if constexpr (std::is_base_of_v<Wexel::Containers::ICount, F>) {
        f->SetOffset(3);
        f->SetCurrentIndex(9);
        f->SetLimit(6);
    } else if constexpr (std::is_same_v<F, CFloatSplineDeprecatedCircularLUTFunction>) {
        f->SetOffsetValue(1.5f);
    }
    return std::unique_ptr<IFunction>(f.release());
}

// Compares three copies with the source: a factory object read from XML, an object created from
// the stored type, and a clone. The comparison is exact, so the stored form may not lose a single
// bit of a node or ring field.
template <class F> void ExpectStoredAndReadBack() {
    SCOPED_TRACE(F::ClassID);
    const std::unique_ptr<IFunction> source = MakeSample<F>();
    std::unique_ptr<IFunction> target(Wexel::Runtime::CreateObjectAs<IFunction>(F::ClassID));
    ASSERT_TRUE(target);
    ASSERT_TRUE(XmlTest::RoundTrip(*source, *target));
    std::unique_ptr<IFunction> created = XmlTest::StoreAndCreate<IFunction>(*source);
    ASSERT_TRUE(created);
    std::unique_ptr<IFunction> clone(source->Clone());
    // The steps of 0.03 reach beyond [-3, 4] on both sides, so clamping and wrapping are compared
    // too.
    for (double x = -4.0; x < 5.0; x += 0.03) {
        ASSERT_EQ(source->Compute(x), target->Compute(x)) << x;
        ASSERT_EQ(source->Compute(x), created->Compute(x)) << x;
        ASSERT_EQ(source->Compute(x), clone->Compute(x)) << x;
    }
    // The clone keeps its own nodes.
    dynamic_cast<F &>(*source).GetTable().GetData()[5] = 1000;
    // In a table without a leading guard, index 5 lies at -3 + 5 * 7/12, about -0.08. A plain
    // nearest table reads that node at x = 0, so a clone sharing it would return 1000.
    EXPECT_EQ(target->Compute(0.0), clone->Compute(0.0));
}

TEST(LUTFunction, EveryClassIsClonedStoredAndReadBack) {
    // A failed ASSERT returns only from the helper, so the remaining classes are still tested.
    ExpectStoredAndReadBack<CFloatNearestLUTFunction>();
    ExpectStoredAndReadBack<CFloatLinearLUTFunction>();
    ExpectStoredAndReadBack<CFloatSplineLUTFunction>();
    ExpectStoredAndReadBack<CDoubleNearestLUTFunction>();
    ExpectStoredAndReadBack<CDoubleLinearLUTFunction>();
    ExpectStoredAndReadBack<CDoubleSplineLUTFunction>();
    ExpectStoredAndReadBack<CFloatNearestCircularLUTFunction>();
    ExpectStoredAndReadBack<CFloatLinearCircularLUTFunction>();
    ExpectStoredAndReadBack<CFloatSplineCircularLUTFunction>();
    ExpectStoredAndReadBack<CDoubleSplineCircularLUTFunction>();
    ExpectStoredAndReadBack<CFloatSplineDeprecatedCircularLUTFunction>();
}

TEST(LUTFunction, FactoryMadeObjectWritesAnEmptyTable) {
    std::unique_ptr<IFunction> f(Wexel::Runtime::CreateObjectAs<IFunction>(CDoubleLinearLUTFunction::ClassID));
    // The target starts with 4 nodes over [1, 2], so the zeros below can only come from reading
    // the empty table.
    CDoubleLinearLUTFunction target(4, nullptr, 1.0, 2.0);
    ASSERT_TRUE(XmlTest::RoundTrip(*f, target));
    EXPECT_EQ(0, target.GetTable().GetCount());
    EXPECT_EQ(0.0, target.GetTable().GetMin());
    EXPECT_EQ(0.0, target.GetTable().GetMax());
}

TEST(CircularLUTFunction, ReadFailsOnAFullStreamMissingARingField) {
    CFloatNearestCircularLUTFunction source = MakeRing(1, 2, 3);
    // Writes each ring field but limit. The numbers differ from those of the rings read into,
    // which shows what came from the stream.
    auto withoutLimit = [&](XmlTest::IWriteDataStream &s) {
        return s.WriteObject("function", source.GetFunction()) && s.WriteInt("offset", 4) &&
               s.WriteInt("currentIndex", 3) && s.WriteInt("count", 5);
    };
    CFloatNearestCircularLUTFunction full = MakeRing(0, 0, 2);
    EXPECT_FALSE(XmlTest::Document(withoutLimit)->ReadObject("object", full));
    CFloatNearestCircularLUTFunction differential = MakeRing(0, 0, 2);
    // A differential stream may omit a field, and the ring then keeps its own: limit stays 2 while
    // offset and currentIndex are replaced.
    EXPECT_TRUE(XmlTest::Document(withoutLimit, true)->ReadObject("object", differential));
    EXPECT_EQ(4, differential.GetOffset());
    EXPECT_EQ(3, differential.GetCurrentIndex());
    EXPECT_EQ(2, differential.GetLimit());
}

TEST(DeprecatedCircularLUTFunction, ReadNeedsBothTableAndOffset) {
    CFloatSplineDeprecatedCircularLUTFunction target;
    // Even a differential stream must contain the table, so the read fails. The offset has been
    // taken over by then, which means that a failed read can leave the target partly changed.
    EXPECT_FALSE(XmlTest::Document([](XmlTest::IWriteDataStream &s) { return s.WriteFloat("offsetValue", 0.5f); }, true)
                     ->ReadObject("object", target));
    EXPECT_EQ(0.5f, target.GetOffsetValue());
}

} // namespace

// A stored curve (an input curve of a preset) whose node count is damaged cannot make the table
// allocate for that count: the count must match the values stored with it.
TEST(LUTFunction, HugeStoredCountIsRefusedWithoutAllocating) {
    const double four[4] = {0.0, 1.0, 2.0, 3.0};
    // Covers both stream kinds, each with the values missing and with four doubles that do not
    // match the count.
    for (const bool differential : {false, true})
        for (const bool withValues : {false, true}) {
            SCOPED_TRACE(std::string(differential ? "differential" : "full") + (withValues ? ", values" : ""));
            const auto write = [&](XmlTest::IWriteDataStream &s) {
                return s.WriteObject("table", XmlTest::CWriter([&](XmlTest::IWriteDataStream &t) {
                                         return t.WriteDouble("min", 0.0) && t.WriteDouble("max", 1.0) &&
                                                t.WriteInt("valuesCount", std::numeric_limits<int>::max()) &&
                                                (!withValues || t.WriteBinary("values", four, sizeof four));
                                     }));
            };
            CDoubleLinearLUTFunction target(5, &Cube, -1.0, 1.0);
            EXPECT_FALSE(XmlTest::Document(write, differential)->ReadObject("object", target));
            // The refused read leaves the nodes and the range as they were, although the stream
            // gave a new minimum of 0 ahead of the count.
            EXPECT_EQ(5, target.GetTable().GetCount());
            EXPECT_EQ(-1.0, target.GetTable().GetMin());
            EXPECT_EQ(-1.0, target.Compute(-1.0));
        }
}

} // namespace LUTFunctionTest
