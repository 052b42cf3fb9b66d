/*
 * Checks curve graphs, XY graphs, grids and rulers by painting them into small bitmaps and reading
 * single pixels, by logging the arguments a curve is evaluated at, and by counting the events
 * raised. A test binds a viewer to a logged curve, gives the viewer's graphics a size and style,
 * then paints them into a picture. Where evaluations are checked, the log is emptied between the
 * setup and the paint, so that only the paint's own remain. Many sizes are one pixel more than a
 * round number, which puts positions on whole pixels: on 101 columns the axis 0 to 1 ends at
 * column 100.
 */
#include "Wexel/DataModel/GUIWidgets/CurveOverTimeColorMap.h"
#include "Wexel/DataModel/GUIWidgets/CurveScales.h"
#include "Wexel/DataModel/GUIWidgets/GUIGridAndRuler.h"
#include "Wexel/DataModel/GUIWidgets/GUICurveViewer.h"
#include "Wexel/DataModel/GUIWidgets/XYCurvesViewer.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Graphics/Drawing/DrawingRoutines.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include "DataModel/GUIWidgets/Support/GraphPictures.h"
#include "Support/EventCounter.h"
#include "Support/LambdaCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace CurveGraphTest {

using namespace Wexel::DataModel::GUIWidgets;
using GraphPictures::CGraphPicture;
using GraphPictures::CLambdaFunction;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;
using Wexel::DataModel::Objects::CCaptureCurve;
using Wexel::DataModel::Objects::CParamInfo;
using Wexel::DataModel::Objects::ParamType::Integer;
using Wexel::DataModel::Objects::ParamType::Real;
using Wexel::Graphics::CRGBColor;

// The pixel that InkColor leaves in a picture: opaque alpha followed by the same three channels.
// The two have to be changed together, or the pixel comparisons fail.
constexpr uint32_t Ink = 0xFF1060C0u;
const CRGBColor InkColor(0x10, 0x60, 0xC0);
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// The default value counts as much as the range, as the graphs and grids below take it for their
// origin: 0.5 on an axis from 0 to 1 puts the origin in the middle.
CParamInfo Axis(int type, double min, double max, double defaultValue) {
    return CParamInfo(type, min, max, defaultValue, "axis", nullptr, nullptr);
}

// A curve over the axes given whose evaluations are logged.
class CLoggedCurve {
public:
    // Without a function the curve is the identity, so an argument and its value are the same
    // number. The logging function holds this, so an object has to stay where it was built.
    CLoggedCurve(const CParamInfo &x, const CParamInfo &y, std::function<double(double)> function = nullptr)
        : m_function([this, function](double v) {
              // Appended in the order of evaluation, which the tests rely on when they take the
              // front and back of the log for the first and last sample.
              m_arguments.push_back(v);
              return function ? function(v) : v;
          }) {
        m_curve.GetInfoRecord().SetXInfo(x);
        m_curve.GetInfoRecord().SetYInfo(y);
        m_curve.SetValue(m_function);
        // Drops whatever was evaluated while the curve was being set up, so that the log starts
        // empty.
        m_arguments.clear();
    }
    CCaptureCurve &Curve() { return m_curve; }
    // The swap hands the log over and leaves an empty one behind, so a second call returns only
    // what was evaluated since the first.
    std::vector<double> Take() {
        std::vector<double> arguments;
        arguments.swap(m_arguments);
        return arguments;
    }

private:
    // The order of the members matters: the log exists before the function that writes to it, and
    // the function before the curve that is given it. Destruction runs the other way, the curve
    // first.
    std::vector<double> m_arguments;
    CLambdaFunction m_function;
    CCaptureCurve m_curve;
};

// The arguments a curve graph of the size given evaluates its curve at in one paint.
std::vector<double> Samples(CLoggedCurve &curve, C2DSize size, float sampleRate, int positions = 0) {
    CGUICurveViewer graph(curve.Curve());
    // 0 leaves the axis' position count as the viewer made it. 1 is a real setting and is passed
    // on.
    if (positions)
        graph.GetViewer().GetXConfig().SetPositionsCount(positions);
    graph.GetCurveGraphics().SetSampleRate(sampleRate);
    graph.GetCurveGraphics().SetSize(size);
    // Forgets the evaluations made while binding and sizing the graph, which are not part of the
    // paint.
    curve.Take();
    // The constructor does the painting, so the picture itself is not read. It is at least one
    // column wide even when the graph's own width is 0.
    CGraphPicture picture(C2DSize(std::max(size.width, 1), size.height), {&graph.GetCurveGraphics()});
    return curve.Take();
}

TEST(CurveGraph, SamplesPerPixelOrAtTheAxisPositions) {
    CLoggedCurve continuous(Axis(Real, 0, 99, 0), Axis(Real, 0, 1, 0));
    // 100 columns over 0 to 99 make one unit per pixel, so two samples per pixel lie 0.5 apart.
    // The last of the 200 is 199 * 0.5 = 99.5, past the axis' end at 99, because the last pixel is
    // sampled across its width too.
    const std::vector<double> halves = Samples(continuous, C2DSize(100, 50), 2);
    ASSERT_EQ(200u, halves.size());
    EXPECT_DOUBLE_EQ(0, halves.front());
    EXPECT_NEAR(0.5, halves[1], 1e-9);
    EXPECT_NEAR(99.5, halves.back(), 1e-9);

    CLoggedCurve stepped(Axis(Real, 0, 100, 0), Axis(Real, 0, 1, 0));
    // Five positions cut 0 to 100 into four intervals of 25. They replace the sampling by pixels,
    // which would give about a hundred evaluations at this width.
    const std::vector<double> five = Samples(stepped, C2DSize(101, 50), 1, 5);
    ASSERT_EQ(5u, five.size());
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(25.0 * i, five[i], 1e-9);
    EXPECT_TRUE(Samples(stepped, C2DSize(101, 50), 1, 1).empty()) << "one position";
    EXPECT_TRUE(Samples(continuous, C2DSize(100, 50), 0).empty()) << "a sample rate of 0";
    EXPECT_TRUE(Samples(continuous, C2DSize(0, 50), 1).empty()) << "no width";
    // Taken at its word, this rate would ask for 100 * 1e9 evaluations in one paint. The bound
    // holds the graphics to a limit of their own.
    EXPECT_LE(Samples(continuous, C2DSize(100, 50), 1e9f).size(), 1601u) << "a skin's absurd sample rate";
}

// 400 columns over 0 to 399 make one unit per pixel, so an argument is also the column it belongs
// to. The clip covers columns 100 to 109, and the bounds below allow a few samples beyond either
// edge but far fewer than the 400 of a full paint.
TEST(CurveGraph, EvaluatesOnlyWhereTheRepaintReaches) {
    CLoggedCurve curve(Axis(Real, 0, 399, 0), Axis(Real, 0, 1, 0));
    CGUICurveViewer graph(curve.Curve());
    CCurveGraphics &graphics = graph.GetCurveGraphics();
    graphics.SetSize(C2DSize(400, 100));
    Wexel::Graphics::CDIBBitmap target(C2DSize(400, 100), 32);
    // Drawn by hand rather than through a picture, so that the clip can be set on the surface
    // before the graphics draw.
    std::unique_ptr<Wexel::Graphics::IDrawSurface> surface(target.CreateDrawSurface(nullptr));
    ASSERT_NE(nullptr, surface);
    Wexel::Graphics::ClipRectangle(*surface, C2DRectangle(100, 0, 10, 100));
    curve.Take();
    graphics.Draw(*surface);
    const std::vector<double> arguments = curve.Take();
    ASSERT_FALSE(arguments.empty());
    EXPECT_LE(arguments.size(), 14u);
    EXPECT_GE(arguments.front(), 97.0);
    EXPECT_LE(arguments.back(), 112.0);
}

// A filled graph of a constant curve over an axis whose default sits in the middle of 0..1.
uint32_t FilledAt(double value, int x, int y) {
    // A value lies at row (1 - value) * 20, the origin 0.5 therefore at row 10. Each call builds
    // and paints a graph of its own, so no setting carries over between two pixels read.
    const CParamInfo xAxis = Axis(Real, 0, 1, 0), yAxis = Axis(Real, 0, 1, 0.5);
    CLoggedCurve curve(xAxis, yAxis, [value](double) { return value; });
    CGUICurveViewer graph(curve.Curve());
    graph.GetCurveGraphics().SetGraphStyle(CCurveGraphics::kFilled);
    graph.GetCurveGraphics().SetColor(InkColor);
    graph.GetCurveGraphics().SetSize(C2DSize(21, 21));
    CGraphPicture picture(C2DSize(21, 21), {&graph.GetCurveGraphics()});
    return picture.At(x, y);
}

TEST(CurveGraph, NonFiniteValuesFillBeyondTheEdgesFromTheOrigin) {
    struct {
        const char *name;
        double value;
        // The pixels expected at rows 1 and 19, just inside the edges. Position 2 would be row -20
        // and position -1 row 40, both outside the 21 rows, yet the fill has to run from the
        // origin all the way to the edge.
        uint32_t top, bottom;
    } const cases[] = {
        {"+inf at position 2: filled from the origin up", Infinity, Ink, 0},
        {"-inf at position -1: filled from the origin down", -Infinity, 0, Ink},
        {"NaN as -inf", NotANumber, 0, Ink},
        {"0.75: from the middle up to row 5", 0.75, 0, 0},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.top, FilledAt(test.value, 10, 1));
        EXPECT_EQ(test.bottom, FilledAt(test.value, 10, 19));
    }
    // 0.75 lies at row (1 - 0.75) * 20 = 5, so the fill ends well short of rows 1 and 19 read in
    // the loop. Row 6 shows that it is drawn at all, row 11 that it does not cross the origin.
    EXPECT_EQ(Ink, FilledAt(0.75, 10, 6));
    EXPECT_EQ(0u, FilledAt(0.75, 10, 11)) << "the origin row is where the fill ends";
}

TEST(CurveGraph, BarsStandOnTheDefaultValueAndSkipTheOriginHeight) {
    // Eleven pixels over 0 to 10 make one per unit: column x shows the value x at row 10 - x, and
    // the default 5 puts the foot of the bars at row 5.
    const CParamInfo xAxis = Axis(Real, 0, 10, 0), yAxis = Axis(Real, 0, 10, 5);
    CLoggedCurve curve(xAxis, yAxis, [](double x) { return x; });
    CGUICurveViewer graph(curve.Curve());
    CCurveGraphics &graphics = graph.GetCurveGraphics();
    graphics.SetGraphStyle(CCurveGraphics::kBarGraph);
    graphics.SetColor(InkColor);
    graphics.SetSize(C2DSize(11, 11));
    CGraphPicture picture(C2DSize(11, 11), {&graphics});
    picture.Save("CurveGraphBars");
    // The bar of x = 8 rises from row 5 (value 5) to row 2; that of x = 2 hangs down to row 8.
    EXPECT_EQ(Ink, picture.At(8, 3));
    EXPECT_EQ(0u, picture.At(8, 1));
    EXPECT_EQ(0u, picture.At(8, 7));
    EXPECT_EQ(Ink, picture.At(2, 7));
    EXPECT_EQ(0u, picture.At(2, 3));
    for (int y = 0; y < 11; ++y)
        EXPECT_EQ(0u, picture.At(5, y)) << "x = 5 sits at the origin: no bar, row " << y;
}

TEST(CurveGraph, VerticalCurvesRunDownwardsWithValuesToTheRight) {
    const CParamInfo axis = Axis(Real, 0, 20, 0);
    // The step makes a swapped or mirrored axis show. With one unit per pixel, row 2 is the
    // argument 2 and has the value 5 at column 5, while row 18 has 15 at column 15.
    CLoggedCurve curve(axis, axis, [](double x) { return x < 10 ? 5 : 15; });
    CGUICurveViewer graph(curve.Curve());
    graph.GetViewer().SetVertical(true);
    CCurveGraphics &graphics = graph.GetCurveGraphics();
    graphics.SetColor(InkColor);
    graphics.SetSize(C2DSize(21, 21));
    CGraphPicture picture(C2DSize(21, 21), {&graphics});
    picture.Save("CurveGraphVertical");
    EXPECT_EQ(Ink, picture.At(5, 2)) << "the first half near the top, 5 from the left";
    EXPECT_EQ(Ink, picture.At(15, 18));
    EXPECT_EQ(0u, picture.At(15, 2));
    EXPECT_EQ(0u, picture.At(5, 18));
}

TEST(CurveGraph, HitTestsTheLineBandAndTheAreaToTheOrigin) {
    const CParamInfo xAxis = Axis(Real, 0, 1, 0), yAxis = Axis(Real, 0, 1, 0);
    // A constant 0.5 lies at row 50 of 101 in every column, so the column tested makes no
    // difference.
    CLoggedCurve curve(xAxis, yAxis, [](double) { return 0.5; });
    CGUICurveViewer graph(curve.Curve());
    CCurveGraphics &graphics = graph.GetCurveGraphics();
    graphics.SetSize(C2DSize(101, 101));
    // The curve's row is 50: the band is 48 to 51.
    for (auto [y, hit] : {std::pair{47, false}, {48, true}, {51, true}, {52, false}})
        EXPECT_EQ(hit, graphics.HitTest(C2DPoint(30, y))) << y;
    // The filled graph is hit from the curve's row down to the row before the origin. The default
    // 0 lies at row 100, which no longer counts.
    graphics.SetGraphStyle(CCurveGraphics::kFilled);
    for (auto [y, hit] : {std::pair{49, false}, {50, true}, {99, true}, {100, false}})
        EXPECT_EQ(hit, graphics.HitTest(C2DPoint(30, y))) << y;
}

TEST(CurveGraph, AnOriginThatIsNotANumberIsPlacedBelowTheBottom) {
    const CParamInfo xAxis = Axis(Real, 0, 1, 0), yAxis = Axis(Real, 0, 1, 0);
    CLoggedCurve curve(xAxis, yAxis, [](double) { return 0.5; });
    CGUICurveViewer graph(curve.Curve());
    // Returns NaN whatever it is given, so the curve's 0.5 and the default 0 lose their places
    // alike.
    CLambdaFunction nowhere([](double) { return NotANumber; });
    graph.GetViewer().GetYConfig().SetResponseFunctions(nullptr, &nowhere);
    CCurveGraphics &graphics = graph.GetCurveGraphics();
    graphics.SetGraphStyle(CCurveGraphics::kBarGraph);
    graphics.SetSize(C2DSize(101, 101));
    // Values and origin both below the bottom: nothing lies between them inside the graph.
    for (int y : {0, 50, 100})
        EXPECT_FALSE(graphics.HitTest(C2DPoint(30, y))) << y;
    CGraphPicture picture(C2DSize(101, 101), {&graphics});
    EXPECT_EQ(0u, picture.At(30, 100));
}

TEST(CurveGraph, RedrawsOnChangesAndFollowsZoomAndSize) {
    const CParamInfo axis = Axis(Real, 0, 1, 0);
    CLoggedCurve curve(axis, axis);
    CGUICurveViewer graph(curve.Curve());
    CCurveGraphics &graphics = graph.GetCurveGraphics();
    graphics.SetSize(C2DSize(300, 100));
    // Attached after the size is set, so the count starts with the changes made below.
    GraphPictures::CRedrawCounter redraws(graphics);
    WexelTest::CEventCounter extra(graphics.GetExtraPixelsChangedEvent());
    // Neither call asks for a redraw on a graph that has not been given a colour yet.
    graphics.SetColor(CRGBColor());
    graphics.SetOpacity(0.5);
    EXPECT_EQ(0, redraws.Count());
    graphics.SetColor(InkColor);
    graphics.SetLineWidth(2);
    // Reading the count does not reset it: this 2 and the 3 below are running totals.
    EXPECT_EQ(2, redraws.Count());
    curve.Curve().SetValue(*Wexel::Math::GetSharedSquareFunction());
    EXPECT_EQ(3, redraws.Count()) << "the curve's change";
    graph.GetViewer().GetXConfig().SetZoom(3);
    EXPECT_EQ(1, extra.Take());
    // At zoom 3 the whole axis is 3 * 300 = 900 pixels long, of which 600 lie beyond the graph's
    // width.
    EXPECT_DOUBLE_EQ(600, graphics.GetXExtraPixels());
}

TEST(XYCurves, PlotsOneCurveAgainstTheOther) {
    const CParamInfo axis = Axis(Real, 0, 1, 0);
    CLoggedCurve x(axis, axis), y(axis, axis);
    CXYCurvesViewer graph(x.Curve(), y.Curve());
    CXYCurvesGraphics &graphics = graph.GetCurvesGraphics();
    graphics.SetColor(InkColor);
    graphics.SetSize(C2DSize(11, 11));
    // Three positions give t = 0, 0.5 and 1. Both curves are the identity, so the middle point is
    // (0.5, 0.5), at column 5 and row 5.
    graphics.SetPositionsCount(3);
    CGraphPicture dots(C2DSize(11, 11), {&graphics});
    // Counting over the whole picture shows that there is no further dot and no line joining the
    // three.
    int inked = 0;
    for (int i = 0; i < 11; ++i)
        for (int j = 0; j < 11; ++j)
            inked += dots.At(i, j) == Ink;
    EXPECT_EQ(3, inked);
    EXPECT_EQ(Ink, dots.At(0, 10)) << "t = 0 at the bottom-left corner";
    EXPECT_EQ(Ink, dots.At(5, 5));
    EXPECT_EQ(Ink, dots.At(10, 0)) << "t = 1 at the top-right corner";

    graphics.SetGraphStyle(CXYCurvesGraphics::kCurve);
    graphics.SetPositionsCount(64);
    graphics.SetAntiAlias(true);
    graphics.SetSize(C2DSize(101, 101));
    // Painted over opaque white, since an anti-aliased pixel is blended and need not equal Ink.
    // The checks ask only whether a pixel differs from the background.
    CGraphPicture curve(C2DSize(101, 101), {&graphics}, 0xFFFFFFFFu);
    curve.Save("XYCurvesDiagonal");
    EXPECT_NE(0xFFFFFFFFu, curve.At(50, 50));
    EXPECT_EQ(0xFFFFFFFFu, curve.At(20, 50));

    for (int count : {0, 1}) {
        graphics.SetPositionsCount(count);
        // The pictures above have filled the log of x, so it is emptied before each count is
        // tried.
        x.Take();
        CGraphPicture none(C2DSize(101, 101), {&graphics});
        EXPECT_TRUE(x.Take().empty()) << count;
    }
}

TEST(XYCurves, RedrawsWhenACurvesRangeChanges) {
    const CParamInfo axis = Axis(Real, 0, 1, 0);
    CLoggedCurve x(axis, axis), y(axis, axis);
    CXYCurvesViewer graph(x.Curve(), y.Curve());
    GraphPictures::CRedrawCounter redraws(graph.GetCurvesGraphics());
    // Changes only the axis of the x curve's values, not its function. The number of redraws is
    // left open as long as there is one.
    x.Curve().GetInfoRecord().SetYInfo(Axis(Real, 0, 2, 0));
    EXPECT_GE(redraws.Count(), 1);
}

TEST(CurveScales, FollowTheCurvesAxes) {
    // An integer axis from 0 to 10 has 11 positions, so on 101 columns its lines stand at 0, 10
    // and so on up to 100.
    const CParamInfo eleven = Axis(Integer, 0, 10, 0), values = Axis(Real, 0, 1, 0);
    CLoggedCurve curve(eleven, values);
    // Bound last, and so made first: the grid leaves it at its end.
    const CParamInfo five = Axis(Integer, 0, 4, 2);
    CLoggedCurve other(five, values);
    CGUICurveGridViewer grid(curve.Curve());
    CGridGraphics &graphics = grid.GetGridGraphics();
    graphics.SetColor(CRGBColor(0xC0, 0, 0));
    graphics.SetOriginColor(CRGBColor(0, 0xA0, 0));
    // The columns are read along a single row, where a horizontal line would be found at every
    // column.
    graphics.SetShowYLines(false);
    graphics.SetSize(C2DSize(101, 10));
    // Paints anew on each call, so the columns found reflect the grid's state at that moment.
    auto columns = [&](uint32_t colour) {
        CGraphPicture picture(C2DSize(101, 10), {&graphics});
        std::vector<int> found;
        for (int x = 0; x < 101; ++x)
            if (picture.At(x, 5) == colour)
                found.push_back(x);
        return found;
    };
    // Eleven lines less the one at 0, which is the axis' default and takes the origin colour.
    EXPECT_EQ(10u, columns(0xFFC00000u).size());
    EXPECT_EQ(std::vector<int>({0}), columns(0xFF00A000u));

    // Another curve with 5 positions on its x axis: the lines move without any other call.
    grid.GetViewer().Connect(other.Curve());
    // Five positions stand 100 / 4 = 25 columns apart. The default 2 is the third of them, so
    // column 50 has the origin colour and is absent here.
    EXPECT_EQ(std::vector<int>({0, 25, 75, 100}), columns(0xFFC00000u));
    EXPECT_EQ(std::vector<int>({50}), columns(0xFF00A000u));
    grid.GetViewer().SetVertical(true);
    EXPECT_EQ(std::vector<int>({50}), columns(0xFF00A000u)) << "the orientation changes nothing";

    CGUIXCurveRuler xRuler(curve.Curve());
    CGUIYCurveRuler yRuler(curve.Curve());
    EXPECT_EQ(0, xRuler.GetRulerGraphics().IsVertical());
    EXPECT_EQ(1, yRuler.GetRulerGraphics().IsVertical());
    std::vector<std::string> labels;
    CGUIRulerGraphics &ruler = xRuler.GetRulerGraphics();
    // The ruler writes its labels one after the other into a single text object while it paints,
    // so listening to that object collects them.
    WexelTest::CLambdaCommand record([&] { labels.push_back(ruler.GetLabelText().GetValue()); });
    ruler.GetLabelText().GetValueChangedEventProvider().AddListener(record);
    ruler.SetSize(C2DSize(400, 20));
    CGraphPicture picture(C2DSize(400, 20), {&ruler});
    // The listener is declared after xRuler and so destroyed before it; it is removed while both
    // still exist.
    ruler.GetLabelText().GetValueChangedEventProvider().RemoveListener(record);
    // One label for each position of the first curve. The ruler is bound to that curve itself, so
    // connecting the grid to another one does not touch it.
    EXPECT_EQ(11u, labels.size());
}

// The settings a skin exposes as writable objects tell their listeners of every change, whoever
// makes it, and nothing when set to what they are.
TEST(CurveGraph, ExposedSettingsTellTheirChanges) {
    CLoggedCurve logged(Axis(Real, 0, 1, 0), Axis(Real, 0, 1, 0));
    CGUICurveViewer graph(logged.Curve());
    CXYCurvesViewer xy(logged.Curve(), logged.Curve());
    const CParamInfo axis = Axis(Real, 0, 1, 0);
    CGUIGrid grid(axis, axis);
    Wexel::DataModel::GUIWidgets::CGUICurveOverTimeColorMap history(nullptr, logged.Curve());
    struct SCase {
        const char *name;
        // Refers into one of the widgets above, which therefore have to outlive the table.
        Wexel::Core::IEventProvider &event;
        std::function<void()> change;
    };
    // Each change has to be a real one, or no event would come: switches are flipped from whatever
    // they are, and the style and counts have to differ from the starting ones.
    const SCase cases[] = {
        {"curve anti-alias", graph.GetCurveGraphics().GetSettingsChangedEvent(),
         [&] { graph.GetCurveGraphics().SetAntiAlias(!graph.GetCurveGraphics().IsAntiAlias()); }},
        {"XY anti-alias", xy.GetCurvesGraphics().GetSettingsChangedEvent(),
         [&] { xy.GetCurvesGraphics().SetAntiAlias(!xy.GetCurvesGraphics().IsAntiAlias()); }},
        {"XY style", xy.GetCurvesGraphics().GetSettingsChangedEvent(),
         [&] { xy.GetCurvesGraphics().SetGraphStyle(CXYCurvesGraphics::kCurve); }},
        {"XY positions", xy.GetCurvesGraphics().GetSettingsChangedEvent(),
         [&] { xy.GetCurvesGraphics().SetPositionsCount(17); }},
        {"grid x subdivisions", grid.GetGridGraphics().GetSettingsChangedEvent(),
         [&] { grid.GetGridGraphics().SetXSubdivCount(3); }},
        {"grid y subdivisions", grid.GetGridGraphics().GetSettingsChangedEvent(),
         [&] { grid.GetGridGraphics().SetYSubdivCount(2); }},
        {"map paused", history.GetMapDrawer().GetSettingsChangedEvent(),
         [&] { history.GetMapDrawer().SetPaused(!history.GetMapDrawer().IsPaused()); }},
    };
    for (const SCase &c : cases) {
        // Made afresh for each case, as several cases share one event and would otherwise add up.
        WexelTest::CEventCounter counter(c.event);
        c.change();
        EXPECT_EQ(1, counter.Take()) << c.name;
    }
    // Relies on the loop above having left the x count at 3.
    WexelTest::CEventCounter counter(grid.GetGridGraphics().GetSettingsChangedEvent());
    grid.GetGridGraphics().SetXSubdivCount(3);
    EXPECT_EQ(0, counter.Take()) << "unchanged";
}

} // namespace CurveGraphTest
