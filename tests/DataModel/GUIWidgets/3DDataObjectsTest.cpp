/*
 * Draws 3D objects bound to captured surfaces, parameters and curves in a real window, then checks
 * the pixels read back from OpenGL. The fixture keeps the data and a viewer that looks straight at
 * the unit square, so a position maps to a pixel by plain arithmetic. A test fills the data, hands
 * a new object to Show and looks at the frame. It then changes the data or the object and calls
 * TakeInvalidated, which tells whether the change asked for a redraw and also performs it.
 */
#include "Wexel/DataModel/Controls/HSVColorGradient.h"
#include "Wexel/DataModel/GUIWidgets/3DColorSurface.h"
#include "Wexel/DataModel/GUIWidgets/3DGrid.h"
#include "Wexel/DataModel/GUIWidgets/3DXYZCurves.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/SurfaceInfo.h"
#include "Wexel/GUI/OpenGL/GUI3DObjectViewer.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/Math/Functions/ConstantFunction.h"
#include "Wexel/Math/Functions/NamedBinaryFunction.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include "GUI/Support/GLViews.h"
#include "GUI/Support/WindowPictures.h"

#include <GL/glew.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace _3DDataObjectsTest {

using GUITest::CGLFrame;
using GUITest::CTestWindow;
using GUITest::NearGLColor;
using Wexel::Core::C2DSize;
using Wexel::Graphics::CRGBColor;
using namespace Wexel::DataModel::Objects;
using namespace Wexel::DataModel::GUIWidgets;
using namespace Wexel::GUI::OpenGL;

// The side of the square view in pixels. It shows 2 x 0.828 units, so one unit of position covers
// about 72 pixels.
constexpr int ViewSide = 120;
// Half the side of what the view shows of the plane two units away: tan 22.5 degrees x 2.
constexpr double HalfSight = 0.82842712;

CParamInfo RealAxis(double min, double max) {
    return CParamInfo(ParamType::Real, min, max, min, "axis", nullptr, nullptr);
}

// A view looking straight down z at the unit square of positions, flattened onto its plane, with
// its frames read back.
class CFlatViewer : public CGUI3DObjectViewer {
public:
    // Moving by -0.5 on x and y puts the middle of the unit square at the middle of the picture,
    // which Column and Row count on. HalfSight holds for a distance of 2 only, so it has to change
    // together with the z translation.
    CFlatViewer() : CGUI3DObjectViewer(new C3DCompositeObject) {
        SetSize(C2DSize(ViewSide, ViewSide));
        SetTranslationX(-0.5f);
        SetTranslationY(-0.5f);
        SetTranslationZ(-2);
        SetZRatio(0);
    }
    CGLFrame frame;

protected:
    // Each paint ends up in frame, so a test that reads pixels must first have painted through
    // Paint or TakeInvalidated.
    void PaintOverlay(const Wexel::Core::C2DRectangle &client) override { frame.Read(client.width, client.height); }
};

class DataObjects3D : public ::testing::Test {
protected:
    // The view goes while the window and the data its objects refer to still exist. Its place as
    // the last member gives the same order, since members are destroyed in reverse.
    void TearDown() override { m_viewer.reset(); }

    void Show(I3DObject *object) {
        m_viewer->GetRoot().AddChild(object);
        ASSERT_TRUE(m_viewer->CreateInParent(*Wexel::GUI::GetWidgetOfWindow(m_window.Handle())));
        Paint();
    }
    void Paint() {
        // Invalidating first forces a paint even when nothing changed, so this says nothing about
        // whether a change asked for one.
        RedrawWindow(m_viewer->GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        GUITest::PumpMessages();
    }
    // Whether a change asked the view to draw again; draws it.
    bool TakeInvalidated() {
        // The pending region has to be read before the redraw, which clears it. The redraw passes
        // no RDW_INVALIDATE, so a view without pending changes is not painted and keeps its old
        // frame.
        const bool invalidated = GetUpdateRect(m_viewer->GetHandle(), nullptr, FALSE) != 0;
        RedrawWindow(m_viewer->GetHandle(), nullptr, nullptr, RDW_UPDATENOW);
        GUITest::PumpMessages();
        return invalidated;
    }
    // The pixel that shows the point (x, y) of the positions' square.
    static int Column(double x) { return static_cast<int>((x - 0.5) / HalfSight * ViewSide / 2 + ViewSide / 2); }
    // Rows count downwards while y grows upwards, hence the subtraction. For y = 0.8 this is 60 -
    // 0.3 / 0.828 * 60 = 38.3, cut to row 38.
    static int Row(double y) { return static_cast<int>(ViewSide / 2 - (y - 0.5) / HalfSight * ViewSide / 2); }
    CRGBColor At(double x, double y) const { return m_viewer->frame.At(Column(x), Row(y)); }
    // The brightest green of the pixels around the point: a thin line shows there.
    int BrightestAround(double x, double y) const {
        int brightest = 0;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                brightest = std::max<int>(brightest, m_viewer->frame.At(Column(x) + dx, Row(y) + dy).g);
        return brightest;
    }

    CTestWindow m_window{200, 200};
    // The data the objects show outlives the view that owns them.
    CCaptureSurface m_surface;
    CCaptureParam m_x, m_y, m_z;
    CCaptureCurve m_first, m_second;
    std::unique_ptr<CFlatViewer> m_viewer = std::make_unique<CFlatViewer>();
};

TEST_F(DataObjects3D, AColourSurfaceIsColouredByItsHeight) {
    CCaptureSurface &surface = m_surface;
    surface.GetInfoRecord().SetXInfo(RealAxis(0, 1));
    surface.GetInfoRecord().SetYInfo(RealAxis(0, 1));
    surface.GetInfoRecord().SetZInfo(RealAxis(0, 1));
    surface.SetValue(Wexel::Math::GetSharedXFunction());
    // The view owns the object once Show has added it as a child; the plain pointer only serves to
    // change it later.
    auto *object = new C3DColorSurface(surface);
    object->SetLowColor(CRGBColor(0, 0, 255));
    object->SetHighColor(CRGBColor(255, 0, 0));
    Show(object);
    m_viewer->frame.Save("ColorSurface");
    Wexel::DataModel::Controls::CHSVColorGradient gradient;
    gradient.SetLowColor(0, 0, 255);
    gradient.SetHighColor(255, 0, 0);
    // Column cuts to a whole pixel, so the pixel's centre is not quite at x. For x = 0.5 the
    // column is 60 and its centre lies at about 0.507, and the expected colour is taken at that
    // height.
    for (double x : {0.1, 0.3, 0.5, 0.7, 0.9}) {
        SCOPED_TRACE(x);
        // The colour of the height at the pixel's centre.
        const double centre = ((Column(x) + 0.5) - ViewSide / 2) * 2 * HalfSight / ViewSide + 0.5;
        std::uint8_t expected[3];
        gradient.GetColorAt(centre, expected);
        EXPECT_TRUE(NearGLColor(CRGBColor(expected[0], expected[1], expected[2]), At(x, 0.5), 8));
    }
    // Points just outside the unit square show the black background, so the surface must not reach
    // past its axes.
    EXPECT_TRUE(NearGLColor(CRGBColor(0, 0, 0), At(-0.1, 0.5)));
    EXPECT_TRUE(NearGLColor(CRGBColor(0, 0, 0), At(0.5, 1.1)));

    // Heights beyond the axis are drawn in the colour of its end.
    surface.SetValue(Wexel::Math::CConstantBinaryFunction(1.7));
    EXPECT_TRUE(TakeInvalidated());
    EXPECT_TRUE(NearGLColor(CRGBColor(255, 0, 0), At(0.5, 0.5)));
    surface.SetValue(Wexel::Math::CConstantBinaryFunction(-0.2));
    Paint();
    EXPECT_TRUE(NearGLColor(CRGBColor(0, 0, 255), At(0.5, 0.5)));
}

TEST_F(DataObjects3D, ASurfaceDrawsItsGridOfPositionsByItsStyle) {
    CCaptureSurface &surface = m_surface;
    // Five positions on x and y: the quads' corners at 0, 0.25, ... 1.
    surface.GetInfoRecord().SetXInfo(CParamInfo(ParamType::Integer, 0, 4, 0, "x", nullptr, nullptr));
    surface.GetInfoRecord().SetYInfo(CParamInfo(ParamType::Integer, 0, 4, 0, "y", nullptr, nullptr));
    surface.GetInfoRecord().SetZInfo(RealAxis(0, 1));
    surface.SetValue(Wexel::Math::CConstantBinaryFunction(0.5));
    auto *object = new C3DColorSurface(surface);
    object->SetLowColor(CRGBColor(0, 0, 0));
    object->SetHighColor(CRGBColor(0, 255, 0));
    object->SetDrawStyle(1);
    Show(object);
    m_viewer->frame.Save("ColorSurfaceWireframe");
    // Half way from black (hue 0) to green (hue 2): hue 1, half saturation, half value, on the lines
    // only.
    EXPECT_GE(BrightestAround(0.5, 0.375), 40);
    EXPECT_GE(BrightestAround(0.25, 0.625), 40);
    // This point and the next lie in the middle of a quad. They must stay dark, so a diagonal that
    // cut the quad into triangles would be noticed here.
    EXPECT_LE(BrightestAround(0.375, 0.375), 10);
    EXPECT_LE(BrightestAround(0.625, 0.875), 10);

    object->SetDrawStyle(0);
    EXPECT_TRUE(TakeInvalidated());
    EXPECT_GE(BrightestAround(0.5, 0.5), 40) << "a corner";
    EXPECT_LE(BrightestAround(0.5, 0.375), 10) << "between two corners";

    object->SetDrawStyle(5);
    EXPECT_TRUE(TakeInvalidated());
    // The quad's inside is now filled. Hue 1 is yellow, so red and green carry the half value of
    // 127, and half saturation leaves blue at half of that, 63.
    EXPECT_TRUE(NearGLColor(CRGBColor(127, 127, 63), At(0.375, 0.375), 4));
}

TEST_F(DataObjects3D, AGridDrawsLinesThroughTheCurrentValues) {
    CCaptureParam &x = m_x, &y = m_y, &z = m_z;
    for (CCaptureParam *param : {&x, &y, &z}) {
        param->GetInfoRecord().SetMin(0);
        param->GetInfoRecord().SetMax(1);
    }
    // The value 0.35 is no multiple of the 0.1 step, which shows that the lines start from the
    // value and not from the end of the range.
    x.SetValue(0.35);
    y.SetValue(0.5);
    z.SetValue(0.5);
    auto *grid = new C3DGrid(x, y, z);
    grid->SetColor(CRGBColor(0, 255, 0));
    Show(grid);
    m_viewer->frame.Save("Grid");
    // Eleven positions: lines at 0.35, 0.45, ... 0.95 and 0.25, ... 0.05 across x.
    for (double at : {0.05, 0.25, 0.35, 0.45, 0.95})
        EXPECT_GE(BrightestAround(at, 0.75), 60) << "no line at " << at;
    // Both coordinates lie between lines: 0.40 between 0.35 and 0.45 on x, 0.75 between 0.7 and
    // 0.8 on y. The nearest line is over three pixels away, out of reach of the one-pixel search.
    EXPECT_LE(BrightestAround(0.40, 0.75), 10);
    EXPECT_LE(BrightestAround(0.40, 0.55), 10);
    // The lines move with the value.
    x.SetValue(0.4);
    EXPECT_TRUE(TakeInvalidated());
    EXPECT_GE(BrightestAround(0.40, 0.75), 60);
    // The old line's place is now half-way between the lines at 0.3 and 0.4.
    EXPECT_LE(BrightestAround(0.35, 0.75), 10);

    // A single position on an axis: nothing at all.
    x.GetInfoRecord().SetType(ParamType::Integer);
    x.GetInfoRecord().SetMax(0);
    EXPECT_TRUE(TakeInvalidated());
    EXPECT_LE(BrightestAround(0.45, 0.75), 10);
    EXPECT_LE(BrightestAround(0.75, 0.45), 10);
}

TEST_F(DataObjects3D, CurvesDrawALineAndATranslucentRibbon) {
    CCaptureCurve &first = m_first, &second = m_second;
    for (CCaptureCurve *curve : {&first, &second}) {
        curve->GetInfoRecord().SetXInfo(RealAxis(0, 1));
        curve->GetInfoRecord().SetYInfo(RealAxis(0, 1));
    }
    // The first curve gives x and the second y, so the points run from (0, 0.8) to (1, 0.8).
    first.SetValue(*Wexel::Math::GetSharedIdentityFunction());
    second.SetValue(Wexel::Math::CConstantFunction(0.8));
    auto *curves = new C3DXYZCurves(first, second);
    curves->SetColor(CRGBColor(255, 0, 0));
    curves->SetPointsCount(8);
    Show(curves);
    m_viewer->frame.Save("Curves");
    // The curve runs along y = 0.8; the ribbon joins it to the origin line through (0, 0) at half
    // the opacity: the triangle (0, 0), (0, 0.8), (1, 0.8).
    EXPECT_GE(m_viewer->frame.At(Column(0.5), Row(0.8)).r, 200);
    // This point and the next are inside the triangle, above its slanted edge y = 0.8x: at x = 0.8
    // that edge is at 0.64, below 0.75. Half of 255 over black gives 128.
    EXPECT_TRUE(NearGLColor(CRGBColor(128, 0, 0), At(0.3, 0.6), 6));
    EXPECT_TRUE(NearGLColor(CRGBColor(128, 0, 0), At(0.8, 0.75), 6));
    EXPECT_TRUE(NearGLColor(CRGBColor(0, 0, 0), At(0.8, 0.3)));
    EXPECT_TRUE(NearGLColor(CRGBColor(0, 0, 0), At(0.5, 0.9)));

    curves->SetOpacity(0.5f);
    EXPECT_TRUE(TakeInvalidated());
    // The opacity multiplies the ribbon's own half: 255 x 0.5 x 0.5 is about 64.
    EXPECT_TRUE(NearGLColor(CRGBColor(64, 0, 0), At(0.3, 0.6), 6));
    // A single point has no neighbour to join, so neither line nor ribbon is drawn.
    curves->SetPointsCount(1);
    EXPECT_TRUE(TakeInvalidated());
    EXPECT_TRUE(NearGLColor(CRGBColor(0, 0, 0), At(0.3, 0.6)));
}

TEST_F(DataObjects3D, OnlyRealChangesOfVisibleObjectsRedraw) {
    CCaptureCurve &first = m_first, &second = m_second;
    auto *curves = new C3DXYZCurves(first, second);
    Show(curves);
    // Clears whatever Show left pending, so that the first step is judged by its own change.
    TakeInvalidated();
    // The steps run in order on one object and build on each other. The first and third set what
    // the object already has, and those between hiding and showing must not ask for a redraw.
    // Moving a step changes what the later ones test.
    struct CStep {
        const char *name;
        std::function<void()> change;
        bool redraws;
    } const steps[] = {
        {"the same colour", [&] { curves->SetColor(CRGBColor(0, 0, 0)); }, false},
        {"another colour", [&] { curves->SetColor(CRGBColor(1, 2, 3)); }, true},
        {"the same count", [&] { curves->SetPointsCount(1024); }, false},
        {"a curve's function", [&] { first.SetValue(Wexel::Math::CConstantFunction(0.5)); }, true},
        {"hiding", [&] { curves->SetVisible(false); }, true},
        {"a colour while hidden", [&] { curves->SetColor(CRGBColor(9, 9, 9)); }, false},
        {"a count while hidden", [&] { curves->SetPointsCount(7); }, false},
        {"a curve while hidden", [&] { second.SetValue(Wexel::Math::CConstantFunction(0.5)); }, false},
        {"showing", [&] { curves->SetVisible(true); }, true},
    };
    for (const CStep &step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(step.redraws, TakeInvalidated());
    }
    // The count set while hidden was stored, although it caused no redraw.
    EXPECT_EQ(7, curves->GetPointsCount());
}

} // namespace _3DDataObjectsTest
