/*
 * Checks a surface made of curves recorded over time: x picks a moment relative to the newest
 * curve, y is handed to the curves around that moment, and their results are blended linearly. The
 * helpers fill a history with straight lines of rising slope, so expected values can be worked out
 * by hand. CTrackedFunction counts live instances and thereby shows when the history clones or
 * deletes a curve. The storage tests write a history and read it into new and already filled
 * objects, including short and unusable stored forms.
 */
#include "Wexel/Math/Functions/SweptCurvesFunction.h"

#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"
#include "Wexel/Math/Functions/ConstantFunction.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include "Math/Functions/TrackedFunction.h"
#include "Support/PolymorphicRoundTrip.h"

#include <gtest/gtest.h>

#include <memory>

namespace SweptCurvesFunctionTest {

using namespace Wexel::Math;
using FunctionTest::CTrackedFunction;
using XmlTest::IWriteDataStream;

namespace {

// Curves k * y recorded at times 0, 1, 2 ... with k = 1, 2, 3 ...
CSweptCurvesFunction MakeLines(std::uint32_t capacity, int count) {
    // With fewer slots than curves the oldest drop out: capacity 2 and count 5 leave slopes 4 and
    // 5, recorded at times 3 and 4.
    CSweptCurvesFunction swept;
    swept.SetCapacity(capacity);
    for (int k = 1; k <= count; ++k)
        EXPECT_TRUE(swept.AddCurve(k - 1, CTrackedFunction(k)));
    return swept;
}

TEST(SweptCurvesFunction, InterpolatesBetweenRecordedCurvesInTime) {
    const CSweptCurvesFunction swept = MakeLines(4, 3);
    EXPECT_EQ(1.0, swept.GetPointsPerSecond());
    // Slopes 1, 2, 3 lie at times 0, 1, 2, so x = -1.25 means time 0.75 and slope 1.75, and 1.75 *
    // 4 = 7. A positive x reads the newest curve; x = -2.5 lies before the oldest one and gives 0,
    // as no default curve is set.
    const struct {
        double x, y, expected;
    } reads[] = {{0, 2, 6}, {0.5, 2, 6}, {-1, 2, 4}, {-0.5, 2, 5}, {-2, 10, 10}, {-1.25, 4, 7}, {-2.5, 4, 0}};
    for (const auto &r : reads)
        EXPECT_EQ(r.expected, swept.Compute(r.x, r.y)) << r.x << ", " << r.y;
}

TEST(SweptCurvesFunction, DefaultCurveFillsWhereTheHistoryHoldsNothing) {
    CSweptCurvesFunction swept;
    EXPECT_EQ(0.0, swept.Compute(0, 3));
    swept.SetDefaultFunction(*GetSharedSquareFunction());
    EXPECT_EQ(9.0, swept.Compute(0, 3));
    // Without SetCapacity there is no slot to hold a curve, so the same call fails here and
    // succeeds two lines down.
    EXPECT_FALSE(swept.AddCurve(0, CConstantFunction(1)));
    swept.SetCapacity(2);
    EXPECT_TRUE(swept.AddCurve(0, CConstantFunction(1)));
    EXPECT_EQ(1.0, swept.Compute(0, 3));
    // A single curve has nothing older to blend with, so a moment just before it already falls to
    // the default, 3 * 3 = 9.
    EXPECT_EQ(9.0, swept.Compute(-0.1, 3));
    EXPECT_FALSE(swept.AddCurve(0, CConstantFunction(2)));
}

TEST(SweptCurvesFunction, OwnsClonesOfEveryCurve) {
    // The counter is shared by the whole test program, so the checks compare with this baseline
    // and not with 0.
    const int alive = CTrackedFunction::Alive();
    {
        CSweptCurvesFunction swept = MakeLines(2, 5);
        EXPECT_EQ(alive + 2, CTrackedFunction::Alive());
        std::unique_ptr<IBinaryFunction> clone(swept.Clone());
        EXPECT_EQ(alive + 4, CTrackedFunction::Alive());
        EXPECT_EQ(swept.Compute(-0.5, 2), clone->Compute(-0.5, 2));
        // Resizing discards the recorded curves. The two instances left belong to the clone, which
        // still blends slopes 4 and 5: 4.5 * 2 = 9.
        swept.SetCapacity(8);
        EXPECT_EQ(alive + 2, CTrackedFunction::Alive());
        EXPECT_EQ(9.0, clone->Compute(-0.5, 2));
        swept.SetDefaultFunction(CTrackedFunction(1));
        EXPECT_EQ(alive + 3, CTrackedFunction::Alive());
        clone.reset();
        // Clear spares the default curve, which is the one instance left afterwards.
        swept.Clear();
        EXPECT_EQ(alive + 1, CTrackedFunction::Alive());
    }
    EXPECT_EQ(alive, CTrackedFunction::Alive());
}

// Curves of registered classes, so that the history can be stored.
CSweptCurvesFunction MakeStorable() {
    // CTrackedFunction has a null type id, so library curves are used instead. Five curves go into
    // four slots: the buffer wraps, the sine recorded first is lost, and times 0.6 to 1.5 remain.
    CSweptCurvesFunction swept;
    swept.SetCapacity(4);
    swept.SetDuration(2);
    swept.SetDefaultFunction(CConstantFunction(-1));
    const IFunction *curves[] = {GetSharedSinFunction(), GetSharedSquareFunction(), GetSharedCosFunction(),
                                 GetSharedAbsFunction(), GetSharedExpFunction()};
    double t = 0;
    for (const IFunction *curve : curves)
        EXPECT_TRUE(swept.AddCurve(t += 0.3, *curve));
    return swept;
}

void ExpectSameSurface(const IBinaryFunction &a, const IBinaryFunction &b) {
    for (double x = -2; x <= 0.2; x += 0.05)
        for (double y = -2; y <= 2; y += 0.5)
            ASSERT_EQ(a.Compute(x, y), b.Compute(x, y)) << x << ", " << y;
}

TEST(SweptCurvesFunction, IsStoredWithItsCurvesAndReadBack) {
    const CSweptCurvesFunction swept = MakeStorable();
    std::unique_ptr<IBinaryFunction> created = XmlTest::StoreAndCreate<IBinaryFunction>(swept);
    ASSERT_TRUE(created);
    ExpectSameSurface(swept, *created);

    // The target starts with more slots and six tracked curves; the drop of six in the count shows
    // that the read deleted them.
    CSweptCurvesFunction existing = MakeLines(8, 6);
    const int alive = CTrackedFunction::Alive();
    ASSERT_TRUE(XmlTest::RoundTrip(swept, existing));
    EXPECT_EQ(alive - 6, CTrackedFunction::Alive());
    ExpectSameSurface(swept, existing);
    EXPECT_EQ(2.0, existing.GetDuration());
    EXPECT_EQ(-1.0, existing.Compute(-5, 0));
}

TEST(SweptCurvesFunction, CurveOfTheStoredTypeIsReadInPlace) {
    CSweptCurvesFunction swept;
    swept.SetCapacity(2);
    swept.AddCurve(0, CConstantFunction(1));
    swept.AddCurve(1, CConstantFunction(2));
    const IFunction *first = swept.GetSlotCurve(0);
    CSweptCurvesFunction stored;
    stored.SetCapacity(2);
    stored.AddCurve(5, CConstantFunction(7));
    stored.AddCurve(6, CConstantFunction(8));
    ASSERT_TRUE(XmlTest::RoundTrip(stored, swept));
    // The same address with a new value shows that the existing object was read into and not
    // replaced; halfway between 7 and 8 gives 7.5.
    EXPECT_EQ(first, swept.GetSlotCurve(0));
    EXPECT_EQ(7.5, swept.Compute(-0.5, 0));
}

// A stored buffer of two slots whose entry 0 is null and entry 1 a constant 8, in a history of two
// samples at times 0 and 1.
bool WriteTwoSlots(IWriteDataStream &s) {
    const CConstantFunction eight(8);
    // The slot count, the mask (slots - 1) and the newest index must agree for the history to be
    // accepted: here 2, 1 and 1.
    return s.WriteInt("version", 1) && s.WriteObject("values", XmlTest::CWriter([&](IWriteDataStream &v) {
                                                         using Wexel::Serialization::CTypeSerializer;
                                                         return v.WriteInt("valueCount", 2) &&
                                                                v.WriteObject("value0", CTypeSerializer(nullptr)) &&
                                                                v.WriteObject("value1", CTypeSerializer(&eight));
                                                     })) &&
           s.WriteObject("times", XmlTest::CWriter([](IWriteDataStream &v) {
                             return v.WriteInt("timeCount", 2) && v.WriteDouble("time0", 0) &&
                                    v.WriteDouble("time1", 1);
                         })) &&
           s.WriteInt("currentIndex", 1) && s.WriteInt("mask", 1) && s.WriteInt("pointsCount", 2) &&
           s.WriteDouble("duration", 0) && s.WriteDouble("pointsPerSecond", 1) &&
           s.WriteObject("defaultValue", Wexel::Serialization::CTypeSerializer(nullptr));
}

TEST(SweptCurvesFunction, ShorterStoredBufferDropsCurvesAndNullEntriesKeepTheirCurve) {
    CSweptCurvesFunction swept = MakeLines(8, 8);
    swept.SetDefaultFunction(CConstantFunction(3));
    const IFunction *kept = swept.GetSlotCurve(0);
    const int alive = CTrackedFunction::Alive();
    EXPECT_TRUE(XmlTest::Document(&WriteTwoSlots)->ReadObject("object", swept));
    // Eight curves shrink to two slots. Slot 0 keeps its line of slope 1 because the stored entry
    // is null, and the other seven tracked curves are deleted.
    EXPECT_EQ(alive - 7, CTrackedFunction::Alive());
    EXPECT_EQ(2, swept.GetSlotCount());
    EXPECT_EQ(kept, swept.GetSlotCurve(0));
    EXPECT_EQ(8.0, swept.Compute(0, 5));
    // Halfway between slot 0, which gives 1 * 5, and the constant 8 in slot 1: 6.5.
    EXPECT_EQ(5.0 + 0.5 * (8.0 - 5.0), swept.Compute(-0.5, 5));
    // The stored default is null as well, so the constant 3 set before the read stays in use.
    EXPECT_EQ(3.0, swept.Compute(-2, 5));
}

TEST(SweptCurvesFunction, UnusableStoredHistoryIsDroppedWithItsCurves) {
    CSweptCurvesFunction swept = MakeLines(4, 3);
    swept.SetDefaultFunction(CTrackedFunction(5));
    const int alive = CTrackedFunction::Alive();
    const CSweptCurvesFunction unsized;
    EXPECT_FALSE(XmlTest::RoundTrip(unsized, swept));
    // Three recorded curves and the tracked default are gone, so the read below gives 0 and not 5
    // * 7.
    EXPECT_EQ(alive - 4, CTrackedFunction::Alive());
    EXPECT_EQ(0, swept.GetSlotCount());
    EXPECT_EQ(0.0, swept.Compute(0, 7));

    CSweptCurvesFunction differential = MakeLines(4, 3);
    // A differential read reports success for the same source, yet the history is emptied all the
    // same.
    EXPECT_TRUE(XmlTest::RoundTrip(unsized, differential, true));
    EXPECT_EQ(0, differential.GetSlotCount());
}

TEST(SweptCurvesFunction, FactoryMakesAnUnsizedHistory) {
    std::unique_ptr<IBinaryFunction> f(Wexel::Runtime::CreateObjectAs<IBinaryFunction>(CSweptCurvesFunction::ClassID));
    ASSERT_TRUE(f);
    EXPECT_EQ(0.0, f->Compute(0, 1));
    EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectAs<IFunction>(CSweptCurvesFunction::ClassID));
}

} // namespace

} // namespace SweptCurvesFunctionTest
