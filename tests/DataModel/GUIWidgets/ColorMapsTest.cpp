/*
 * Checks two colour maps by the pixels they draw: one samples a surface over a grid, the other
 * adds lines of a curve's samples as time passes. Wrapped test functions count the surface's
 * evaluations or let a test change the curve's value. The tests of the moving map pass their own
 * times to TickAt, so the number of lines does not depend on a real clock. Its head is the number
 * of the newest line, or -1 when there is none.
 */
#include "Wexel/DataModel/GUIWidgets/CurveOverTimeColorMap.h"
#include "Wexel/DataModel/GUIWidgets/SurfaceColorMap.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include "DataModel/GUIWidgets/Support/GraphPictures.h"
#include "Support/EventCounter.h"
#include "Support/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ColorMapsTest {

using namespace Wexel::DataModel::GUIWidgets;
using GraphPictures::CGraphPicture;
using GraphPictures::CLambdaBinaryFunction;
using GraphPictures::CLambdaFunction;
using Wexel::Core::C2DSize;
using Wexel::DataModel::Objects::CCaptureCurve;
using Wexel::DataModel::Objects::CCaptureSurface;
using Wexel::DataModel::Objects::CParamInfo;
using Wexel::DataModel::Objects::ParamType::Real;
using Wexel::Graphics::CRGBColor;

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

CParamInfo Unit() {
    return CParamInfo(Real, 0, 1, 0, "axis", nullptr, nullptr);
}

// Repeats the level in red, green and blue below a full alpha, so 127 gives 0xFF7F7F7F. A level
// above 255 would carry into the next channel.
uint32_t Grey(int level) {
    return 0xFF000000u | uint32_t(level) * 0x010101u;
}

// A surface over 0..1 on every axis whose evaluations are counted.
class CCountedSurface {
public:
    // The lambda keeps a pointer to this object for its count, so the object has to stay where it
    // was built while the surface is in use.
    explicit CCountedSurface(std::function<double(double, double)> function)
        : m_function([this, function](double x, double y) {
              ++m_count;
              return function(x, y);
          }) {
        m_surface.GetInfoRecord().SetXInfo(Unit());
        m_surface.GetInfoRecord().SetYInfo(Unit());
        m_surface.GetInfoRecord().SetZInfo(Unit());
        m_surface.SetValue(m_function);
    }
    CCaptureSurface &Surface() { return m_surface; }
    // Returns the evaluations since the last call and starts again from 0, so each case counts its
    // own picture only.
    int Take() {
        const int count = m_count;
        m_count = 0;
        return count;
    }

private:
    int m_count = 0;
    CLambdaBinaryFunction m_function;
    CCaptureSurface m_surface;
};

TEST(SurfaceColorMap, SamplesAGridWithYUpwardsAndStretchesIt) {
    // Red grows to the right with x, through the low and high colours' hue; green with y.
    CCountedSurface surface([](double x, double y) { return x * 0.5 + y * 0.5; });
    CGUISurfaceColorMap map(surface.Surface());
    CGUISurfaceColorMapDrawer &drawer = map.GetMapDrawer();
    drawer.SetSize(C2DSize(200, 100));
    CGraphPicture picture(C2DSize(200, 100), {&drawer});
    picture.Save("SurfaceColorMap");
    // One evaluation for each pixel, 20000 in all.
    EXPECT_EQ(200 * 100, surface.Take());
    EXPECT_EQ(C2DSize(200, 100), drawer.GetSamplesSize());
    // Picture rows count downwards, so y = 0 is in row 99. Where one coordinate is 1 and the other
    // 0 the height is 0.5, and 0.5 x 255 = 127.5 is cut to 127.
    EXPECT_EQ(Grey(0), picture.At(0, 99)) << "the bottom-left pixel is the surface at (0, 0)";
    EXPECT_EQ(Grey(255), picture.At(199, 0)) << "the top-right pixel at (1, 1)";
    EXPECT_EQ(Grey(127), picture.At(199, 99)) << "x = 1, y = 0";
    EXPECT_EQ(Grey(127), picture.At(0, 0)) << "x = 0, y = 1";

    struct {
        const char *name;
        float rate;
        int xPositions, orientation;
        C2DSize samples;
    } const cases[] = {
        {"half the rate: a quarter of the samples", 0.5f, 0, 0, C2DSize(100, 50)},
        {"5 positions on x", 1, 5, 0, C2DSize(5, 100)},
        {"vertical: x runs upwards", 1, 0, 1, C2DSize(100, 200)},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        drawer.SetSampleRate(test.rate);
        drawer.SetOrientation(test.orientation);
        // The drawer and the map are reused, so -1 takes back the five positions of the case
        // before. Without it the vertical case would not get its 100 samples on x.
        map.GetViewer().GetXConfig().SetPositionsCount(test.xPositions ? test.xPositions : -1);
        CGraphPicture sampled(C2DSize(200, 100), {&drawer});
        EXPECT_EQ(test.samples, drawer.GetSamplesSize());
        EXPECT_EQ(test.samples.width * test.samples.height, surface.Take());
        EXPECT_EQ(Grey(0), sampled.At(0, 99)) << "the corners keep their colours when stretched";
        EXPECT_GE(sampled.At(199, 0), Grey(254)) << "within the bilinear filter's rounding";
    }
}

TEST(SurfaceColorMap, OpacityGoesIntoAlphaAndNotANumberIntoTheLowColour) {
    CCountedSurface surface([](double x, double) { return x < 0.5 ? NotANumber : 1.0; });
    CGUISurfaceColorMap map(surface.Surface());
    CGUISurfaceColorMapDrawer &drawer = map.GetMapDrawer();
    drawer.SetLowColor(CRGBColor(0, 0, 255));
    drawer.SetHighColor(CRGBColor(255, 0, 0));
    drawer.SetOpacity(0.5);
    drawer.SetSize(C2DSize(20, 10));
    CGraphPicture picture(C2DSize(20, 10), {&drawer});
    // The colour channels are already multiplied by the opacity: blue 255 at alpha 128 is stored
    // as 128. Column 2 of 20 lies where the function returns not a number, column 17 where it
    // returns 1.
    EXPECT_EQ(0x80000080u, picture.At(2, 5)) << "the low colour at alpha 128";
    EXPECT_EQ(0x80800000u, picture.At(17, 5)) << "the high colour at alpha 128";
}

TEST(SurfaceColorMap, ColourChangesWaitForTheNextRedraw) {
    CCountedSurface surface([](double, double) { return 0.0; });
    CGUISurfaceColorMap map(surface.Surface());
    CGUISurfaceColorMapDrawer &drawer = map.GetMapDrawer();
    GraphPictures::CRedrawCounter redraws(drawer);
    WexelTest::CEventCounter settings(drawer.GetSettingsChangedEvent());
    drawer.SetLowColor(CRGBColor(10, 10, 10));
    drawer.SetSampleRate(0.5f);
    // The colour and the sample rate each announce a changed setting but ask for no redraw, while
    // the orientation below asks for one at once.
    EXPECT_EQ(2, settings.Take());
    EXPECT_EQ(0, redraws.Count());
    drawer.SetOrientation(1);
    EXPECT_EQ(1, redraws.Count());
}

// A curve over 0..1 whose value the test sets.
class CValueCurve {
public:
    // The function reads m_value at each call, so a test changes the curve by assigning the
    // member, without another SetValue.
    CValueCurve() : m_function([this](double) { return m_value; }) {
        m_curve.GetInfoRecord().SetXInfo(Unit());
        m_curve.GetInfoRecord().SetYInfo(Unit());
        m_curve.SetValue(m_function);
    }
    CCaptureCurve &Curve() { return m_curve; }
    double m_value = 0;

private:
    CLambdaFunction m_function;
    CCaptureCurve m_curve;
};

class CurveOverTime : public ::testing::Test {
protected:
    CurveOverTime() : m_map(&m_timers, m_curve.Curve()) { Drawer().SetSize(C2DSize(200, 40)); }
    CGUICurveOverTimeColorMapDrawer &Drawer() { return m_map.GetMapDrawer(); }
    CGraphPicture Picture() { return CGraphPicture(C2DSize(200, 40), {&Drawer()}); }

    // The map is built from the timers and the curve, so it is declared after them and destroyed
    // before them.
    SystemTest::CRecordingTimerProvider m_timers;
    CValueCurve m_curve;
    CGUICurveOverTimeColorMap m_map;
};

TEST_F(CurveOverTime, EachTickAddsTheLinesItsTimeEarned) {
    EXPECT_EQ(1u, m_timers.timers.size());
    EXPECT_EQ(50, m_timers.timers.front().milliseconds);
    m_curve.m_value = 1;
    Drawer().TickAt(50);
    // 200 lines over 5000 ms: 25 ms a line, so 50 ms earn 2.
    EXPECT_EQ(2, Drawer().GetHead());
    // Times are absolute: only 10 ms have passed since the tick at 50, less than the 25 ms a line
    // takes.
    Drawer().TickAt(60);
    EXPECT_EQ(2, Drawer().GetHead()) << "10 ms earn no line and stay for the next tick";
    CGraphPicture picture = Picture();
    picture.Save("CurveOverTime");
    EXPECT_EQ(Grey(255), picture.At(199, 20)) << "the newest line at the right edge";
    EXPECT_EQ(Grey(127), picture.At(198, 20)) << "the skipped line half-way from the zero samples";
    EXPECT_EQ(0u, picture.At(197, 20)) << "line 0 stays empty";
    EXPECT_EQ(0u, picture.At(100, 20));

    m_curve.m_value = 0;
    Drawer().TickAt(100);
    EXPECT_EQ(4, Drawer().GetHead()) << "the 10 ms carried over";
    CGraphPicture moved = Picture();
    EXPECT_EQ(Grey(0), moved.At(199, 20));
    EXPECT_EQ(Grey(127), moved.At(198, 20));
    EXPECT_EQ(Grey(255), moved.At(197, 20)) << "the picture scrolled to the left";
}

TEST_F(CurveOverTime, PausingKeepsThePictureAndResumingStartsAgain) {
    m_curve.m_value = 1;
    Drawer().TickAt(50);
    Drawer().SetPaused(true);
    EXPECT_TRUE(Drawer().IsPaused());
    // Neither a direct tick nor one through the timers may add a line during the pause.
    Drawer().TickAt(500);
    m_timers.TickAll();
    EXPECT_EQ(2, Drawer().GetHead());
    EXPECT_EQ(Grey(255), Picture().At(199, 20));
    Drawer().SetPaused(false);
    EXPECT_EQ(-1, Drawer().GetHead());
    EXPECT_EQ(0u, Picture().At(199, 20)) << "nothing shows until the next tick";
    // Resuming also restarts the time: 25 is earlier than the ticks before, yet it earns one line.
    Drawer().TickAt(25);
    EXPECT_EQ(1, Drawer().GetHead());
}

TEST_F(CurveOverTime, VerticalMapsPutTheNewestLineAtTheBottom) {
    m_curve.m_value = 1;
    Drawer().SetOrientation(1);
    Drawer().SetSize(C2DSize(40, 200));
    Drawer().TickAt(25);
    CGraphPicture picture(C2DSize(40, 200), {&Drawer()});
    // The lines now run along the height of 200, and the single new one is in the last row.
    EXPECT_EQ(Grey(255), picture.At(20, 199));
    EXPECT_EQ(0u, picture.At(20, 197));
}

TEST_F(CurveOverTime, SamplesTheCurveAtItsPositionsAndNoDurationStops) {
    CParamInfo five(Real, 0, 1, 0, "axis", nullptr, nullptr);
    m_map.GetViewer().GetXConfig().SetPositionsCount(5);
    Drawer().TickAt(50);
    // The width counts the lines in time, the height the positions on the curve.
    EXPECT_EQ(C2DSize(200, 5), Drawer().GetSamplingSize());
    Drawer().SetDuration(0);
    Drawer().TickAt(100);
    EXPECT_EQ(-1, Drawer().GetHead());
}

TEST_F(CurveOverTime, ATickLaterThanTheWholeRingStillEndsAtTheNewestSamples) {
    m_curve.m_value = 0.5;
    // A day and 30 ms would earn over 3.4 million lines, far more than the 200 the map holds. The
    // newest must still carry the current value, where 0.5 x 255 is cut to 127.
    Drawer().TickAt(3600.0 * 1000 * 24 + 30);
    const CGraphPicture picture = Picture();
    EXPECT_EQ(Grey(127), picture.At(199, 20));
    m_curve.m_value = NotANumber;
    Drawer().TickAt(3600.0 * 1000 * 24 + 80);
    EXPECT_EQ(Grey(0), Picture().At(199, 20)) << "not a number shows in the low colour";
}

} // namespace ColorMapsTest
