/*
 * Exercises the description of a surface, made of three axis records and an optional default
 * surface. While no default is set, the description answers with a constant surface at the z
 * axis's default, so later z changes show through. Setting a default, or copying through the
 * interface or by assignment, fixes the surface and cuts that tie. The change event is counted to
 * show one notification for each edit, however much the edit replaces.
 */
#include "Wexel/DataModel/Objects/SurfaceInfo.h"

#include "Support/EventCounter.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

#include <gtest/gtest.h>

namespace SurfaceInfoTest {

namespace {

using namespace Wexel::DataModel::Objects;
using Wexel::Math::CConstantBinaryFunction;
using WexelTest::CEventCounter;

// The type number the helper gives its axes, and the one the short constructor's axes must report.
enum { Real = 2 };

CParamInfo Axis(double min, double max, double defaultValue, const char *name = "") {
    return CParamInfo(Real, min, max, defaultValue, name, "", "");
}

// The surface's value is on the z axis: a surface without a default lies flat at the z default.
TEST(SurfaceInfo, FallbackFollowsTheZAxisDefault) {
    CSurfaceInfo info("Surface", "", Axis(0, 1, 0.25), Axis(0, 1, 0.5), Axis(-60, 0, -12));
    // The point is arbitrary: the fallback is flat, so any coordinates give -12.
    EXPECT_EQ(info.GetDefaultValue().Compute(0.3, 0.7), -12);
    info.SetZInfo(Axis(-60, 0, -24));
    EXPECT_EQ(info.GetDefaultValue().Compute(0.3, 0.7), -24);
    info.SetYInfo(Axis(0, 1, 0.9));
    EXPECT_EQ(info.GetDefaultValue().Compute(0.3, 0.7), -24);
}

TEST(SurfaceInfo, ShortConstructorGivesEmptyRealAxes) {
    const CSurfaceInfo info("Surface", "");
    for (const IConstParamInfo *axis : {&info.GetXInfo(), &info.GetYInfo(), &info.GetZInfo()}) {
        EXPECT_EQ(axis->GetType(), Real);
        EXPECT_EQ(axis->GetMax(), 0);
    }
    // Addresses are compared, so both getters must return the same record and not two equal ones.
    EXPECT_EQ(&info.GetZAxis(), &info.GetZInfo());
    EXPECT_EQ(info.GetDefaultValue().Compute(1, 2), 0);
}

TEST(SurfaceInfo, EveryAxisChangeNotifiesOnce) {
    CSurfaceInfo info("Surface", "");
    CEventCounter changed(info.GetInfoChangedEvent());
    info.SetXInfo(Axis(0, 1, 0));
    EXPECT_EQ(changed.Take(), 1);
    info.SetYInfo(Axis(0, 1, 0));
    EXPECT_EQ(changed.Take(), 1);
    info.SetZInfo(Axis(0, 1, 0));
    EXPECT_EQ(changed.Take(), 1);
    info.SetDefaultValue(CConstantBinaryFunction(3));
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_EQ(info.GetDefaultValue().Compute(0, 0), 3);
}

TEST(SurfaceInfo, CopyFromTakesTheThreeAxesAndTheDefaultAndNotifiesOnce) {
    const CSurfaceInfo source("Source", "c", Axis(0, 1, 0, "x"), Axis(0, 2, 0, "y"), Axis(0, 3, 1.5, "z"));
    CSurfaceInfo target("Target", "");
    CEventCounter changed(target.GetInfoChangedEvent());
    target = source;
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_STREQ(target.GetXInfo().GetName(), "x");
    EXPECT_STREQ(target.GetYInfo().GetName(), "y");
    EXPECT_STREQ(target.GetZInfo().GetName(), "z");
    // The source has no default of its own, so 1.5 is its fallback, taken from the z default.
    EXPECT_EQ(target.GetDefaultValue().Compute(0, 0), 1.5);
    // The assignment stored that fallback as the target's own default, so moving the z default to
    // 2 leaves the value at 1.5.
    target.SetZInfo(Axis(0, 3, 2));
    EXPECT_EQ(target.GetDefaultValue().Compute(0, 0), 1.5);
}

TEST(SurfaceInfo, CopiesCloneTheDefaultSurfaceOnlyWhenThereIsOne) {
    CSurfaceInfo source("Source", "", Axis(0, 1, 0), Axis(0, 1, 0), Axis(0, 1, 0.5));
    CSurfaceInfo copy(source);
    // Through the interface a copy sees just the surface that is returned, not whether it is a
    // fallback. It therefore keeps 0.5 as a real default, while the copy constructor above keeps
    // the absence of one and follows z to 0.75.
    CSurfaceInfo fromInterface(static_cast<const IConstSurfaceInfo &>(source));
    copy.SetZInfo(Axis(0, 1, 0.75));
    fromInterface.SetZInfo(Axis(0, 1, 0.75));
    EXPECT_EQ(copy.GetDefaultValue().Compute(0, 0), 0.75);
    EXPECT_EQ(fromInterface.GetDefaultValue().Compute(0, 0), 0.5);

    source.SetDefaultValue(CConstantBinaryFunction(9));
    const CSurfaceInfo withDefault(source);
    // Distinct addresses show that the copy holds its own clone.
    EXPECT_NE(&withDefault.GetDefaultValue(), &source.GetDefaultValue());
    EXPECT_EQ(withDefault.GetDefaultValue().Compute(0, 0), 9);
}

} // namespace

} // namespace SurfaceInfoTest
