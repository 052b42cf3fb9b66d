/*
 * Checks viewers that follow a bound curve, surface or parameter. A position on an input axis
 * becomes a value by that axis's range, the function is evaluated there, and the result becomes a
 * position on the output axis. Changes of the object and of the axes' configurations reach the
 * viewer, which announces them by separate events for updates, configuration, zoom and capture.
 * After a rebinding the former object must no longer be heard.
 */
#include "Wexel/DataModel/Controls/CurveViewer.h"
#include "Wexel/DataModel/Controls/ParamViewer.h"
#include "Wexel/DataModel/Controls/SurfaceViewer.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/SurfaceInfo.h"
#include "Wexel/Math/Functions/NamedBinaryFunction.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include "Support/EventCounter.h"

#include <gtest/gtest.h>

namespace ViewerBindingsTest {

using namespace Wexel::DataModel::Controls;
using namespace Wexel::DataModel::Objects;
using WexelTest::CEventCounter;

// The default is the minimum.
CParamInfo RealAxis(double min, double max) {
    return CParamInfo(ParamType::Real, min, max, min, "axis", nullptr, nullptr);
}

// A curve y = x over x in 0..10 shown on a y axis of 0..5.
class CurveViewerTest : public ::testing::Test {
protected:
    CurveViewerTest() {
        m_curve.GetInfoRecord().SetXInfo(RealAxis(0, 10));
        m_curve.GetInfoRecord().SetYInfo(RealAxis(0, 5));
        m_curve.SetValue(*Wexel::Math::GetSharedIdentityFunction());
    }
    CCaptureCurve m_curve;
};

TEST_F(CurveViewerTest, MapsPositionsThroughBothAxes) {
    CCurveViewer viewer(m_curve);
    // Position 0.2 is x = 2 on 0..10; y = 2 on 0..5 lies at 0.4.
    EXPECT_DOUBLE_EQ(0.4, viewer.GetPositionAt(0.2, true));
    // y = 8 lies beyond the y axis: above 1 without clamp.
    EXPECT_DOUBLE_EQ(1.6, viewer.GetPositionAt(0.8, false));
    EXPECT_DOUBLE_EQ(1.0, viewer.GetPositionAt(0.8, true));
    // An x axis with positions snaps x before the curve is evaluated.
    viewer.GetXConfig().SetPositionsCount(3);
    // Three positions are 0, 0.5 and 1, so 0.6 goes to 0.5: x = 5 and y = 5, the top of the y
    // axis. Without the snap it would be 1.2.
    EXPECT_DOUBLE_EQ(1.0, viewer.GetPositionAt(0.6, false));
}

TEST_F(CurveViewerTest, TellsWhatChanged) {
    // Bound last, and so made first: the viewer leaves it at its end.
    CCaptureCurve other;
    CCurveViewer viewer(m_curve);
    CEventCounter update(viewer.GetUpdateEvent()), config(viewer.GetConfigChangedEvent()),
        zoom(viewer.GetZoomChangedEvent()), capture(viewer.GetCaptureEvent());
    m_curve.SetValue(*Wexel::Math::GetSharedSquareFunction());
    EXPECT_EQ(1, update.Take());
    EXPECT_EQ(0, config.Take()) << "a new curve is no change of the axes";
    // One change of an axis is told three ways: as a zoom, as a configuration change and as an
    // update.
    viewer.GetYConfig().SetZoom(2);
    EXPECT_EQ(1, zoom.Take());
    EXPECT_EQ(1, config.Take());
    EXPECT_EQ(1, update.Take());
    // The viewer starts as not vertical, so this changes nothing.
    viewer.SetVertical(false);
    EXPECT_EQ(0, config.Take());
    viewer.SetVertical(true);
    EXPECT_EQ(1, config.Take());
    // A capture of the curve is announced as the viewer's own, and its state follows.
    m_curve.Capture();
    EXPECT_EQ(1, capture.Take());
    EXPECT_TRUE(viewer.IsCaptured());
    m_curve.Release();

    // Drops the updates counted since the zoom, so that the next count holds only the rebinding's.
    update.Take();
    viewer.Connect(other);
    EXPECT_EQ(3, update.Take()) << "each axis's refresh and the end of the rebinding";
    m_curve.SetValue(*Wexel::Math::GetSharedIdentityFunction());
    EXPECT_EQ(0, update.Take()) << "the former curve still reaches the viewer";
    EXPECT_EQ(&other, &viewer.GetObject());
}

TEST(SurfaceViewer, EvaluatesTheSurfaceOverItsAxes) {
    CCaptureSurface surface;
    surface.GetInfoRecord().SetXInfo(RealAxis(0, 1));
    surface.GetInfoRecord().SetYInfo(RealAxis(0, 2));
    surface.GetInfoRecord().SetZInfo(RealAxis(0, 4));
    surface.SetValue(Wexel::Math::GetSharedSumFunction());
    CSurfaceViewer viewer(surface);
    // x = 0.5, y = 1: the sum 1.5 lies at 1.5 / 4.
    EXPECT_DOUBLE_EQ(0.375, viewer.GetPositionAt(0.5, 0.5, false));
    CEventCounter update(viewer.GetUpdateEvent()), config(viewer.GetConfigChangedEvent());
    surface.SetValue(Wexel::Math::GetSharedProductFunction());
    EXPECT_EQ(1, update.Take());
    EXPECT_EQ(0, config.Take());
    // Reversal is reached through another interface of the configuration. The cast is to a
    // reference, so a configuration without that interface throws std::bad_cast instead of giving
    // null.
    dynamic_cast<Wexel::DataModel::IReverse &>(viewer.GetZConfig()).SetReverse(true);
    EXPECT_EQ(1, config.Take());
    EXPECT_EQ(1, update.Take());
    // The product 0.5 * 1 lies at 0.5 / 4 = 0.125, and the reversed axis shows it at 1 - 0.125.
    EXPECT_DOUBLE_EQ(0.875, viewer.GetPositionAt(0.5, 0.5, false));
}

TEST(ParamViewer, FollowsTheParameterValue) {
    CCaptureParam param;
    param.GetInfoRecord().SetMin(0);
    param.GetInfoRecord().SetMax(10);
    param.SetValue(2);
    CCaptureParam other;
    other.GetInfoRecord().SetMin(0);
    other.GetInfoRecord().SetMax(10);
    other.SetValue(1);
    CParamViewer viewer(param);
    EXPECT_DOUBLE_EQ(0.2, viewer.GetNormalizedPosition());
    CEventCounter moved(viewer.GetPositionChangedEvent());
    param.SetValue(7);
    EXPECT_EQ(1, moved.Take());
    EXPECT_DOUBLE_EQ(0.7, viewer.GetValuePosition(true));
    // The value stays at 7, but the zoom doubles its position from 0.7 to 1.4. The normalized
    // position moves to 1, and that is announced.
    viewer.SetZoom(2);
    EXPECT_EQ(1, moved.Take());
    EXPECT_DOUBLE_EQ(1.4, viewer.GetValuePosition(false));
    EXPECT_DOUBLE_EQ(1.0, viewer.GetNormalizedPosition());

    viewer.Connect(other);
    // The zoom belongs to the viewer and outlasts the rebinding: 1 of 0..10 is 0.1, shown at 0.2.
    EXPECT_DOUBLE_EQ(0.2, viewer.GetNormalizedPosition());
    param.SetValue(3);
    EXPECT_EQ(1, moved.Take()) << "only the rebinding moved the position";
}

} // namespace ViewerBindingsTest
