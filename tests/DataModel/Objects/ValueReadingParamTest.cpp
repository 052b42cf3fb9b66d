// Parameters computed from other objects: a constant's value, a curve read at a parameter, a
// surface read at two, and the captured state they derive from their sources.
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureCurveValueParam.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"
#include "Wexel/DataModel/Objects/CaptureSurfaceValueParam.h"
#include "Wexel/DataModel/Objects/ConstantToCaptureParamAdapter.h"

#include "DataModel/Objects/CaptureTestSupport.h"
#include "Wexel/Math/Functions/Constant.h"
#include "Wexel/Math/Functions/ConstantFunction.h"
#include "Wexel/Math/Functions/NamedBinaryFunction.h"

#include <gtest/gtest.h>

#include <memory>

namespace ValueReadingParamTest {

using namespace Wexel::DataModel::Objects;
using Wexel::Math::CConstant;
using Wexel::Math::CConstantFunction;
using WexelTest::CCaptureEventCounter;

namespace {

// A parameter of range [lo, hi] at a value.
std::unique_ptr<CCaptureParam> MakeParam(double lo, double hi, double value) {
    auto param = std::make_unique<CCaptureParam>();
    // The range is set before the value, since a parameter clamps what is written to the range it
    // has at that moment.
    param->GetInfoRecord().SetMin(lo);
    param->GetInfoRecord().SetMax(hi);
    param->SetValue(value);
    return param;
}

TEST(ConstantToCaptureParamAdapter, ReadsTheConstantAtEachRead) {
    CConstant constant(1.5);
    // The constant is a local variable, so the flag has to leave its ownership with the test.
    CConstantToCaptureParamAdapter adapter(&constant, false);
    CCaptureEventCounter events(adapter);
    EXPECT_EQ(1.5, adapter.GetValue());
    constant.SetValue(-4);
    EXPECT_EQ(-4, adapter.GetValue());
    EXPECT_FALSE(adapter.IsCaptured());
    // The adapter pulls the value on reading and does not announce changes: the constant went from
    // 1.5 to -4 without an event, so a listener alone would miss it.
    EXPECT_EQ(0, events.changes);
    EXPECT_EQ(2, adapter.GetInfo().GetType());
}

TEST(ConstantToCaptureParamAdapter, ANullConstantReadsZeroAndACopyOwnsAClone) {
    CConstantToCaptureParamAdapter empty(nullptr, false);
    EXPECT_EQ(0, empty.GetValue());

    CConstant constant(3);
    CConstantToCaptureParamAdapter adapter(&constant, false);
    // The copy clones the constant at this point. The later write of 7 reaches the first adapter,
    // which still refers to the constant, but the copy stays at 3.
    CConstantToCaptureParamAdapter copy(adapter);
    constant.SetValue(7);
    EXPECT_EQ(7, adapter.GetValue());
    EXPECT_EQ(3, copy.GetValue());
}

class CurveValueParam : public ::testing::Test {
protected:
    // The sources are fixture members, so they outlive the value parameters that the tests create
    // as locals.
    std::unique_ptr<CCaptureParam> x = MakeParam(-10, 10, 2);
    // A flat curve at 5: moving x changes no result, which separates announcing a move from
    // changing a value. The function is allocated here and handed over with the flag.
    CCaptureCurve curve{new CConstantFunction(5), true};
};

TEST_F(CurveValueParam, ReadsTheCurveAtTheXValue) {
    // A curve built without a function returns its argument, so the parameter reads x itself.
    CCaptureCurve identity;
    CCaptureCurveValueParam param(&identity, x.get());
    EXPECT_EQ(2, param.GetValue());
    x->SetValue(-3.5);
    EXPECT_EQ(-3.5, param.GetValue());
}

TEST_F(CurveValueParam, AnnouncesEveryMoveOfASourceEvenOnAFlatCurve) {
    CCaptureCurveValueParam param(&curve, x.get());
    CCaptureEventCounter events(param);
    x->SetValue(3);
    x->SetValue(4);
    curve.SetValue(CConstantFunction(6));
    // Two moves of x, each reading 5 before and after, and one replaced curve give three events.
    // The parameter does not compare results before it announces.
    EXPECT_EQ(3, events.changes);
    EXPECT_EQ(6, param.GetValue());
}

TEST_F(CurveValueParam, IsDescribedByTheCurvesYAxisAndFollowsItsChanges) {
    curve.GetInfoRecord().SetYInfo(CParamInfo(2, -1, 1, 0.25, "gain", "dB", ""));
    CCaptureCurveValueParam param(&curve, x.get());
    EXPECT_STREQ("gain", param.GetInfo().GetName());
    EXPECT_EQ(1, param.GetInfo().GetMax());

    // The record is replaced after the parameter was built, so the new maximum can arrive only by
    // following the curve's record.
    curve.GetInfoRecord().SetYInfo(CParamInfo(2, -1, 8, 0.25, "gain", "dB", ""));
    EXPECT_EQ(8, param.GetInfo().GetMax());
}

TEST_F(CurveValueParam, WithoutACurveReadsTheDefaultOfTheLastRecord) {
    // This parameter never had a curve to take a record from, so it reads 0.
    CCaptureCurveValueParam fresh(nullptr, x.get());
    EXPECT_EQ(0, fresh.GetValue());

    curve.GetInfoRecord().SetYInfo(CParamInfo(2, -1, 1, 0.25, "", "", ""));
    CCaptureCurveValueParam param(&curve, x.get());
    // The y axis record outlives the connection, and its default of 0.25 stands in for the missing
    // curve.
    param.ConnectCurve(nullptr);
    EXPECT_EQ(0.25, param.GetValue());
    curve.SetValue(CConstantFunction(9));
    x->SetValue(1);
    // The counter starts after the two writes above. The x source is still connected, so its next
    // move is announced although the value remains the default.
    CCaptureEventCounter events(param);
    x->SetValue(0);
    EXPECT_EQ(1, events.changes);
}

TEST_F(CurveValueParam, DisconnectStopsFollowingEverySource) {
    CCaptureCurveValueParam param(&curve, x.get());
    CCaptureEventCounter events(param);
    param.Disconnect();
    x->SetValue(1);
    curve.SetValue(CConstantFunction(1));
    x->Capture();
    // The sum is zero only if both counts are, so neither moves nor captures pass through after
    // the disconnection.
    EXPECT_EQ(0, events.changes + events.captures);
    EXPECT_FALSE(param.IsCaptured());
}

TEST_F(CurveValueParam, TheFirstSourceCapturedCapturesAndTheLastReleasedReleases) {
    CCaptureCurveValueParam param(&curve, x.get());
    CCaptureEventCounter events(param);
    x->Capture();
    curve.Capture();
    // The second source captured while the first is held adds no event: listeners see the outer
    // edges of overlapping gestures.
    EXPECT_EQ(1, events.captures);
    x->Release();
    EXPECT_EQ(0, events.releases);
    EXPECT_TRUE(param.IsCaptured());
    curve.Release();
    EXPECT_EQ(1, events.releases);
    EXPECT_FALSE(param.IsCaptured());
}

// A source replaced while it holds the object captured can no longer release it: replacing it
// ends that capture, and releases the object when it was the last one held.
TEST_F(CurveValueParam, ReplacingACapturedSourceEndsItsCapture) {
    struct Case {
        bool curveHeldToo;
        int releases;
        bool capturedAfter;
    };
    // With x alone held, replacing it drops the last capture and releases the object at once. With
    // the curve held too, the object stays captured until the curve lets go.
    for (const Case c : {Case{false, 1, false}, Case{true, 0, true}}) {
        auto other = MakeParam(-10, 10, 0);
        CCaptureCurveValueParam param(&curve, x.get());
        x->Capture();
        if (c.curveHeldToo)
            curve.Capture();
        // Created after the captures, so it counts just the releases that follow.
        CCaptureEventCounter events(param);
        param.ConnectXParam(other.get());
        EXPECT_EQ(c.releases, events.releases) << c.curveHeldToo;
        EXPECT_EQ(c.capturedAfter, param.IsCaptured()) << c.curveHeldToo;
        // The replaced source must no longer reach the object, and releasing the curve must not
        // add a second release in the case where it was never captured. Both calls also leave the
        // shared sources free for the next pass.
        x->Release();
        curve.Release();
        EXPECT_FALSE(param.IsCaptured());
        EXPECT_EQ(1, events.releases) << c.curveHeldToo;
    }
}

TEST(SurfaceValueParam, ReadsTheSurfaceAtBothValuesAndIsDescribedByItsZAxis) {
    auto x = MakeParam(-10, 10, 3);
    auto y = MakeParam(-10, 10, 4);
    // The product function is shared, so a clone is given away in its place.
    CCaptureSurface surface(Wexel::Math::GetSharedProductFunction().Clone(), true);
    surface.GetInfoRecord().SetZInfo(CParamInfo(2, 0, 100, 1, "area", "", ""));
    CCaptureSurfaceValueParam param(&surface, x.get(), y.get());
    CCaptureEventCounter events(param);
    // The surface multiplies its arguments: 3 * 4 = 12, then 3 * -2 = -6 once y has moved.
    EXPECT_EQ(12, param.GetValue());
    EXPECT_STREQ("area", param.GetInfo().GetName());
    y->SetValue(-2);
    EXPECT_EQ(-6, param.GetValue());
    EXPECT_EQ(1, events.changes);

    param.Disconnect();
    // Without its sources the parameter falls back to the z axis default, 1.
    EXPECT_EQ(1, param.GetValue());
}

TEST(SurfaceValueParam, IsCapturedWhileAnyOfItsThreeSourcesIs) {
    auto x = MakeParam(-10, 10, 3);
    auto y = MakeParam(-10, 10, 4);
    CCaptureSurface surface;
    CCaptureSurfaceValueParam param(&surface, x.get(), y.get());
    CCaptureEventCounter events(param);
    // Captures and releases overlap in a different order, so no source is special: y captures the
    // object, and the surface is the last one holding it.
    y->Capture();
    surface.Capture();
    x->Capture();
    y->Release();
    x->Release();
    EXPECT_EQ(1, events.captures);
    EXPECT_EQ(0, events.releases);
    // Disconnecting the last captured source has to count as its release, because its own release
    // can no longer arrive.
    param.ConnectSurface(nullptr);
    EXPECT_EQ(1, events.releases);
    EXPECT_FALSE(param.IsCaptured());
}

} // namespace

} // namespace ValueReadingParamTest
