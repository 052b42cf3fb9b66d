/*
 * Applies lists of named text attributes to graph widgets and reads the resulting settings back
 * through the widgets' getters. A test builds the list with Element, passes it to the function for
 * that kind of widget, and checks both the attributes given and what the absent ones turn into.
 * The functions that take a text colour use it where the list names no colour. Grid lines are also
 * checked by a drawing, as their subdivision colour is read from a pixel.
 */
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/DataModel/GUIWidgets/ColorScale.h"
#include "Wexel/DataModel/GUIWidgets/CurveOverTimeColorMap.h"
#include "Wexel/DataModel/GUIWidgets/CurveScales.h"
#include "Wexel/DataModel/GUIWidgets/GUICurveViewer.h"
#include "Wexel/DataModel/GUIWidgets/GUIGridAndRuler.h"
#include "Wexel/DataModel/GUIWidgets/GraphElementSettings.h"
#include "Wexel/DataModel/GUIWidgets/SurfaceColorMap.h"
#include "Wexel/DataModel/GUIWidgets/XYCurvesViewer.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Graphics/Geometry/Align.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace GraphElementSettingsTest {

using namespace Wexel::DataModel::GUIWidgets;
using Wexel::Containers::CNamedAttributes;
using Wexel::DataModel::Objects::CCaptureCurve;
using Wexel::DataModel::Objects::CCaptureSurface;
using Wexel::DataModel::Objects::CParamInfo;
using Wexel::Graphics::CRGBColor;

using Pairs = std::initializer_list<std::pair<const char *, const char *>>;

// Builds the attributes from literal pairs, so a test shows its whole input in one place. An empty
// list stands for an element without attributes.
CNamedAttributes Element(Pairs pairs) {
    CNamedAttributes attributes;
    for (const auto &pair : pairs)
        attributes.SetValue(pair.first, pair.second);
    return attributes;
}

// Three different small channels, so that a colour taken from here can be told from a default and
// from a mix-up of the channels.
const CRGBColor TextColor(1, 2, 3);

TEST(GraphElementSettings, PenStylesAndExtents) {
    struct {
        const char *value;
        int style;
    } const cases[] = {{"dash", 1}, {"dot", 2}, {"dash_dot", 3}, {"dash_dot_dot", 4}, {"Dash", 0}, {"", 0}};
    // The names are matched with their case, so "Dash" is as unknown as an empty value. Unknown
    // names fall back to 0 and raise no error.
    for (const auto &test : cases)
        EXPECT_EQ(test.style, ReadPenStyle(Element({{"pen_style", test.value}}), "pen_style")) << test.value;
    EXPECT_EQ(0, ReadPenStyle(Element({}), "pen_style"));
    // An absent extent reads as 0, so a caller cannot tell it from a width written as 0.
    EXPECT_EQ(0, ReadElementExtent(Element({}), "width"));
    EXPECT_EQ(120, ReadElementExtent(Element({{"width", "120"}}), "width"));
}

TEST(GraphElementSettings, CurveGraphReadsItsStylesAndSwitches) {
    CCaptureCurve curve;
    CGUICurveViewer graph(curve);
    CCurveGraphics &graphics = graph.GetCurveGraphics();
    // Both values are ones the function does not know: the style falls back to the line, and
    // anti-aliasing stays on because "no" is not "false".
    ApplyCurveGraphElement(graph, Element({{"graph_style", "curve"}, {"anti_alias", "no"}}), TextColor);
    EXPECT_EQ(CCurveGraphics::kLine, graphics.GetGraphStyle()) << "\"curve\" is no style of a curve graph";
    EXPECT_TRUE(graphics.IsAntiAlias()) << "only \"false\" switches it off";
    EXPECT_EQ(TextColor, graphics.GetColor());
    EXPECT_FALSE(graph.GetViewer().IsVertical());
    // Applied to the same graph as before, so each setting has to replace what the first call
    // left, the text colour included.
    ApplyCurveGraphElement(graph,
                           Element({{"graph_style", "filled"},
                                    {"anti_alias", "false"},
                                    {"color", "#102030"},
                                    {"orientation", "vertical"},
                                    {"sample_rate", "0.5"},
                                    {"line_width", "2.5"},
                                    {"x_zoom", "2"},
                                    {"y_reverse", "true"}}),
                           TextColor);
    EXPECT_EQ(CCurveGraphics::kFilled, graphics.GetGraphStyle());
    EXPECT_FALSE(graphics.IsAntiAlias());
    EXPECT_EQ(CRGBColor(0x10, 0x20, 0x30), graphics.GetColor());
    EXPECT_TRUE(graph.GetViewer().IsVertical());
    // 0.5 and 2.5 are exact in binary, so they can be compared for equality after being read from
    // text.
    EXPECT_EQ(0.5f, graphics.GetSampleRate());
    EXPECT_EQ(2.5f, graphics.GetLineWidth());
    EXPECT_EQ(2.0, graph.GetViewer().GetXConfig().GetZoom());
    graphics.SetSize(Wexel::Core::C2DSize(100, 50));
    // At zoom 2 the axis is 2 * 100 = 200 pixels long, 100 more than the graph shows. The value
    // axis was given no zoom and has none to spare.
    EXPECT_EQ(100.0, graphics.GetXExtraPixels()) << "the width again at zoom 2";
    EXPECT_EQ(0.0, graphics.GetYExtraPixels());
}

TEST(GraphElementSettings, XYCurvesTakeEachCurvesAxesBehindItsPrefix) {
    CCaptureCurve x, y;
    CXYCurvesViewer graph(x, y);
    // The part before the dot picks the curve, the part after it the curve's axis. The two zooms
    // differ, so that settings reaching the wrong viewer would show.
    ApplyXYCurvesGraphElement(
        graph, Element({{"graph_style", "filled"}, {"x_curve.y_zoom", "3"}, {"y_curve.y_zoom", "2"}}), TextColor);
    CXYCurvesGraphics &graphics = graph.GetCurvesGraphics();
    EXPECT_EQ(CXYCurvesGraphics::kDots, graphics.GetGraphStyle()) << "only \"curve\" joins the points";
    // No positions_count was given, so this is the count used in its absence.
    EXPECT_EQ(1024, graphics.GetPositionsCount());
    EXPECT_EQ(3.0, graph.GetXViewer().GetYConfig().GetZoom());
    EXPECT_EQ(2.0, graph.GetYViewer().GetYConfig().GetZoom());
    ApplyXYCurvesGraphElement(graph, Element({{"graph_style", "curve"}, {"positions_count", "16"}}), TextColor);
    EXPECT_EQ(CXYCurvesGraphics::kCurve, graphics.GetGraphStyle());
    EXPECT_EQ(16, graphics.GetPositionsCount());
}

TEST(GraphElementSettings, ColourMapsReadTheirColoursDurationAndPause) {
    CCaptureSurface surface;
    CGUISurfaceColorMap map(surface);
    // The sample rate is read here as for a curve graph, and anti-aliasing, which the list leaves
    // out, is on.
    ApplySurfaceColorMapElement(map,
                                Element({{"orientation", "vertical"}, {"sample_rate", "0.5"}, {"z_reverse", "true"}}));
    EXPECT_EQ(1, map.GetMapDrawer().GetOrientation());
    EXPECT_EQ(0.5f, map.GetMapDrawer().GetSampleRate());
    EXPECT_TRUE(map.GetMapDrawer().IsAntiAlias());

    CCaptureCurve curve;
    CGUICurveOverTimeColorMap history(nullptr, curve);
    // An empty list still sets up a working map: the duration becomes 5000 and the map runs.
    ApplyCurveOverTimeColorMapElement(history, Element({}));
    EXPECT_EQ(5000, history.GetMapDrawer().GetDuration());
    EXPECT_FALSE(history.GetMapDrawer().IsPaused());
    ApplyCurveOverTimeColorMapElement(
        history, Element({{"paused", "true"}, {"duration_ms", "2000"}, {"y_zoom", "2"}, {"orientation", "vertical"}}));
    EXPECT_TRUE(history.GetMapDrawer().IsPaused());
    EXPECT_EQ(2000, history.GetMapDrawer().GetDuration());
    EXPECT_EQ(1, history.GetMapDrawer().GetOrientation());
    EXPECT_EQ(2.0, history.GetViewer().GetXConfig().GetZoom()) << "\"y_\" is the curve's argument";
}

TEST(GraphElementSettings, GridsTakeTheMainColourForSubdivisions) {
    const CParamInfo axis(Wexel::DataModel::Objects::ParamType::Real, 0, 1, 0, "axis", nullptr, nullptr);
    CGUIGrid grid(axis, axis);
    CGridGraphics &graphics = grid.GetGridGraphics();
    // No colour for the subdivisions is given, which is the case the drawing below checks. The y
    // count is absent and stays 0.
    ApplyGridAttributes(graphics, Element({{"color", "#C00000"}, {"x_subdiv_count", "2"}}), TextColor);
    EXPECT_EQ(2, graphics.GetXSubdivCount());
    EXPECT_EQ(0, graphics.GetYSubdivCount());
    // Drawn with one subdivision line per interval: it takes the main colour.
    grid.GetXConfig().SetPositionsCount(2);
    // Two positions on 21 columns stand at 0 and 20, so a single subdivision line falls on column
    // 10.
    graphics.SetXSubdivCount(1);
    // A horizontal line through the pixel read below could give it the colour for the wrong
    // reason.
    graphics.SetShowYLines(false);
    graphics.SetSize(Wexel::Core::C2DSize(21, 3));
    Wexel::Graphics::CDIBBitmap target(Wexel::Core::C2DSize(21, 3), 32);
    std::unique_ptr<Wexel::Graphics::IDrawSurface> surface(target.CreateDrawSurface(nullptr));
    graphics.Draw(*surface);
    // The pixels are read straight from the bitmap's memory afterwards, so pending drawing has to
    // be finished first.
    surface->Flush();
    // Row 1, column 10: 32-bit pixels need no padding, so a row is 21 entries long. Row 1 of 3 is
    // the middle one whichever end the rows start from. The colour is #C00000 with opaque alpha.
    EXPECT_EQ(0xFFC00000u, static_cast<const uint32_t *>(target.GetBits())[21 + 10]);

    CCaptureCurve curve;
    CGUICurveGridViewer curveGrid(curve);
    // The orientation goes to the viewer, while the subdivision count goes to the grid's graphics.
    ApplyCurveGridElement(curveGrid, Element({{"orientation", "vertical"}, {"y_subdiv_count", "3"}}), TextColor);
    EXPECT_EQ(3, curveGrid.GetGridGraphics().GetYSubdivCount());
    EXPECT_TRUE(curveGrid.GetViewer().IsVertical());
}

TEST(GraphElementSettings, RulersAlignAndKeepTheirMargins) {
    const CParamInfo axis(Wexel::DataModel::Objects::ParamType::Real, 0, 1, 0, "axis", nullptr, nullptr);
    struct {
        const char *name;
        // The list only refers to its pairs. They live as long as the table because they are
        // written in its initialiser; assigned later, they would be gone by the time the loop
        // reads them.
        Pairs pairs;
        // Where both margins are given, the one named after the axis wins: "margin" 4 with
        // "h_margin" 2 gives 2 on a horizontal ruler. "margin" counts only when the other is
        // absent.
        int vertical, margin, hAlign, vAlign;
        // Tells a requested centring from the default one. A vertical ruler has kVCenter in either
        // case, and only an explicit "center" along the axis sets this flag.
        bool centred;
    } const cases[] = {
        {"horizontal: labels at the top", {}, 0, 0, Wexel::Core::Align::kHCenter, Wexel::Core::Align::kTop, false},
        {"vertical: labels to the right",
         {{"orientation", "vertical"}},
         1,
         0,
         Wexel::Core::Align::kRight,
         Wexel::Core::Align::kVCenter,
         false},
        {"vertical, left as asked",
         {{"orientation", "vertical"}, {"text_h_align", "left"}},
         1,
         0,
         Wexel::Core::Align::kLeft,
         Wexel::Core::Align::kVCenter,
         false},
        {"the axis' own margin first",
         {{"margin", "4"}, {"h_margin", "2"}},
         0,
         2,
         Wexel::Core::Align::kHCenter,
         Wexel::Core::Align::kTop,
         false},
        {"the margin alone", {{"margin", "4"}}, 0, 4, Wexel::Core::Align::kHCenter, Wexel::Core::Align::kTop, false},
        {"centred along a vertical axis",
         {{"orientation", "vertical"}, {"text_v_align", "center"}},
         1,
         0,
         Wexel::Core::Align::kRight,
         Wexel::Core::Align::kVCenter,
         true},
    };
    // Each case gets a ruler of its own, so no attribute of an earlier case can linger.
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        CGUIRuler ruler(axis);
        ApplyRulerElement(ruler, Element(test.pairs), TextColor);
        CGUIRulerGraphics &graphics = ruler.GetRulerGraphics();
        EXPECT_EQ(test.vertical, graphics.IsVertical());
        EXPECT_EQ(test.margin, graphics.GetMargin());
        EXPECT_EQ(test.centred, graphics.IsCenterLabels());
        EXPECT_EQ(test.hAlign, graphics.GetLabelDrawer().GetTextOptions().hAlign);
        EXPECT_EQ(test.vAlign, graphics.GetLabelDrawer().GetTextOptions().vAlign);
        EXPECT_EQ(TextColor, graphics.GetLabelDrawer().GetTextColor());
    }

    CCaptureCurve curve;
    CGUIYCurveRuler values(curve);
    // This ruler is vertical by its type and needs no orientation attribute: "v_margin" and
    // "text_v_align" are the ones along its axis.
    ApplyCurveRulerElement(values, Element({{"v_margin", "3"}, {"margin", "9"}, {"text_v_align", "center"}}),
                           TextColor);
    EXPECT_EQ(3, values.GetRulerGraphics().GetMargin());
    EXPECT_TRUE(values.GetRulerGraphics().IsCenterLabels());
    CGUIXCurveRuler arguments(curve);
    // Unlike the plain ruler above, which turns a lone "margin" of 4 into 4, this one ignores the
    // 9.
    ApplyCurveRulerElement(arguments, Element({{"margin", "9"}}), TextColor);
    EXPECT_EQ(0, arguments.GetRulerGraphics().GetMargin()) << "a curve ruler reads its own axis' margin only";
    EXPECT_FALSE(arguments.GetRulerGraphics().IsCenterLabels());
}

TEST(GraphElementSettings, ColourScaleOrientation) {
    const CParamInfo axis(Wexel::DataModel::Objects::ParamType::Real, 0, 1, 0, "axis", nullptr, nullptr);
    CGUIColorScaleViewer scale(axis);
    // A scale has a single axis, so "reverse" carries no axis prefix, unlike "y_reverse" of a
    // curve graph.
    ApplyColorScaleElement(scale, Element({{"orientation", "vertical"}, {"reverse", "true"}}));
    EXPECT_EQ(1, scale.GetScaleGraphics().IsVertical());
    EXPECT_TRUE(scale.GetConfig().IsReverse());
}

} // namespace GraphElementSettingsTest
