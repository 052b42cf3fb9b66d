/*
 * Checks a curve record made of two axis records and a default curve. Without a curve of its own
 * the record answers with a constant fallback that follows the default value of the y axis; a
 * curve given at construction or through SetDefaultValue is cloned and replaces the fallback.
 * Further tests cover the change event, which fires once for an axis, a name or a whole-record
 * change, and the two ways of copying, which treat the fallback differently.
 */
#include "Wexel/DataModel/Objects/CurveInfo.h"

#include "Support/EventCounter.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

#include <gtest/gtest.h>

#include <memory>

namespace CurveInfoTest {

namespace {

using namespace Wexel::DataModel::Objects;
using Wexel::Math::CConstantFunction;
using WexelTest::CEventCounter;

enum { Real = 2 };

// A curve that is neither constant nor the fallback: x times a slope.
class CSlope : public Wexel::Math::IFunction {
public:
    explicit CSlope(double slope) : m_slope(slope) {}
    double Compute(double x) const override { return m_slope * x; }
    // Returns a new object that the caller has to delete.
    IFunction *Clone() const override { return new CSlope(m_slope); }
    const char *GetTypeID() const override { return "{00000000-0000-0000-0000-0000000000C1}"; }
    bool SerializeTo(Wexel::Serialization::IWriteDataStream &) const override { return true; }
    bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &) override { return true; }

private:
    double m_slope;
};

CParamInfo Axis(double min, double max, double defaultValue, const char *name = "") {
    return CParamInfo(Real, min, max, defaultValue, name, "", "");
}

TEST(CurveInfo, ShortConstructorGivesEmptyRealAxes) {
    const CCurveInfo info("Curve", "comment");
    for (const IConstParamInfo *axis : {&info.GetXAxis(), &info.GetYInfo()}) {
        EXPECT_EQ(axis->GetType(), Real);
        EXPECT_EQ(axis->GetMin(), 0);
        EXPECT_EQ(axis->GetMax(), 0);
        EXPECT_STREQ(axis->GetName(), "");
        EXPECT_STREQ(axis->GetUnit(), "");
    }
    // The loop above reads one getter per axis; the equal addresses extend its result to the other
    // one.
    EXPECT_EQ(&info.GetXAxis(), &info.GetXInfo());
    EXPECT_EQ(&info.GetYAxis(), &info.GetYInfo());
    EXPECT_EQ(info.GetDefaultValue().Compute(5), 0);
}

TEST(CurveInfo, FallbackFollowsTheYAxisDefault) {
    // The two axis defaults differ, 1000 and 3, so the result shows that the y axis is the one
    // used.
    CCurveInfo info("Curve", "", Axis(20, 20000, 1000), Axis(-24, 24, 3), nullptr);
    EXPECT_EQ(info.GetDefaultValue().Compute(100), 3);
    EXPECT_EQ(&info.GetDefaultValue(), &info.GetDefaultValue());
    info.SetYInfo(Axis(-24, 24, -6));
    EXPECT_EQ(info.GetDefaultValue().Compute(100), -6);
    info.SetXInfo(Axis(0, 1, 0.5));
    EXPECT_EQ(info.GetDefaultValue().Compute(100), -6);
}

TEST(CurveInfo, DefaultCurveIsClonedAndTakesOverFromTheFallback) {
    const CSlope slope(2);
    CCurveInfo info("Curve", "", Axis(0, 1, 0), Axis(0, 2, 1), &slope);
    // The record holds a clone, so the caller's slope need not outlive it. 2 * 3 gives 6, while
    // the fallback would have given the y default 1.
    EXPECT_NE(&info.GetDefaultValue(), &slope);
    EXPECT_EQ(info.GetDefaultValue().Compute(3), 6);

    CCurveInfo other("Curve", "");
    CEventCounter changed(other.GetInfoChangedEvent());
    other.SetDefaultValue(CSlope(3));
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_EQ(other.GetDefaultValue().Compute(2), 6);
    // The argument is the curve the record already holds, so the clone has to exist before the old
    // curve is deleted.
    other.SetDefaultValue(other.GetDefaultValue());
    EXPECT_EQ(other.GetDefaultValue().Compute(2), 6);
}

TEST(CurveInfo, AxisChangesNotifyTheCurveRecordOnce) {
    CCurveInfo info("Curve", "", Axis(0, 1, 0), Axis(0, 1, 0), nullptr);
    CEventCounter changed(info.GetInfoChangedEvent());
    info.SetXInfo(Axis(0, 10, 5, "x"));
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_STREQ(info.GetXInfo().GetName(), "x");
    // The y axis receives the numbers it already has, and the event still fires.
    info.SetYInfo(Axis(0, 1, 0));
    EXPECT_EQ(changed.Take(), 1);
    info.SetName("Renamed");
    EXPECT_EQ(changed.Take(), 1);
}

TEST(CurveInfo, CopyFromTakesBothAxesAndTheDefaultAndNotifiesOnce) {
    const CCurveInfo source("Source", "c", Axis(20, 20000, 1000, "Freq"), Axis(-12, 12, 4, "Gain"), nullptr);
    CCurveInfo target("Target", "");
    CEventCounter changed(target.GetInfoChangedEvent());
    // The cast picks the overload that takes the interface. Name, axes and default change
    // together, yet listeners hear of it once.
    target.CopyFrom(static_cast<const IConstCurveInfo &>(source));
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_STREQ(target.GetName(), "Source");
    EXPECT_STREQ(target.GetXInfo().GetName(), "Freq");
    EXPECT_EQ(target.GetYInfo().GetMax(), 12);
    EXPECT_EQ(target.GetDefaultValue().Compute(0), 4);

    // The copied default is a curve of its own now: it no longer follows the y axis.
    target.SetYInfo(Axis(-12, 12, 0));
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_EQ(target.GetDefaultValue().Compute(0), 4);

    // Self-assignment still notifies once and must leave the default curve intact.
    target = target;
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_EQ(target.GetDefaultValue().Compute(0), 4);
}

TEST(CurveInfo, OnlyTheInterfaceCopyTurnsTheFallbackIntoADefaultCurve) {
    const CCurveInfo source("Source", "", Axis(0, 1, 0), Axis(0, 10, 7), nullptr);
    // The plain copy keeps following its y axis, so a new default of 2 turns its result from 7 to
    // 2. The interface copy has taken the constant 7 as its own curve and stays at 7.
    CCurveInfo copy(source);
    CCurveInfo fromInterface(static_cast<const IConstCurveInfo &>(source));
    copy.SetYInfo(Axis(0, 10, 2));
    fromInterface.SetYInfo(Axis(0, 10, 2));
    EXPECT_EQ(copy.GetDefaultValue().Compute(0), 2);
    EXPECT_EQ(fromInterface.GetDefaultValue().Compute(0), 7);
}

TEST(CurveInfo, CopiesListenToTheirOwnAxes) {
    CCurveInfo source("Source", "", Axis(0, 1, 0), Axis(0, 1, 0), nullptr);
    auto copy = std::make_unique<CCurveInfo>(source);
    CEventCounter changed(copy->GetInfoChangedEvent());
    // With a counter on each side, a copy still bound to the source's axes would show up as an
    // event on the wrong record.
    CEventCounter sourceChanged(source.GetInfoChangedEvent());
    copy->SetXInfo(Axis(0, 2, 1));
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_EQ(sourceChanged.Take(), 0);
    source.SetXInfo(Axis(0, 2, 1));
    EXPECT_EQ(changed.Take(), 0);
    EXPECT_EQ(sourceChanged.Take(), 1);
}

} // namespace

} // namespace CurveInfoTest
