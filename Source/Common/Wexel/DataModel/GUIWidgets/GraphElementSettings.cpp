/*
 * Carries the attributes of a graph element over to the widgets that draw it. Each Apply function
 * first configures the axes of its viewer through prefixed attribute names, then sets colours, pen
 * styles and other drawing options on the graphics. The small readers at the top turn attribute
 * text into colours, switches and alignments, with a fallback for what is missing. Nothing is kept
 * between calls; all results go straight into the widget passed in.
 */
#include "Wexel/DataModel/GUIWidgets/GraphElementSettings.h"

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/DataModel/Controls/ParamViewerAttributes.h"
#include "Wexel/DataModel/GUIWidgets/ColorScale.h"
#include "Wexel/DataModel/GUIWidgets/CurveOverTimeColorMap.h"
#include "Wexel/DataModel/GUIWidgets/CurveScales.h"
#include "Wexel/DataModel/GUIWidgets/GUICurveViewer.h"
#include "Wexel/DataModel/GUIWidgets/GUIGridAndRuler.h"
#include "Wexel/DataModel/GUIWidgets/SurfaceColorMap.h"
#include "Wexel/DataModel/GUIWidgets/XYCurvesViewer.h"
#include "Wexel/Graphics/Geometry/Align.h"

#include <cstring>
#include <string>

namespace Wexel::DataModel::GUIWidgets {

namespace {

using Attributes = Containers::IConstNamedAttributes;

// The fallback travels through the attribute colour type as the default of the lookup, so the
// caller gets its own colour back when the element names none.
Graphics::CRGBColor ReadColor(const Attributes &attributes, const char *name, const Graphics::CRGBColor &fallback) {
    Containers::CAttributeColor color;
    color.r = fallback.r, color.g = fallback.g, color.b = fallback.b;
    color = attributes.GetColorValue(name, color);
    return Graphics::CRGBColor(color.r, color.g, color.b);
}

// Every switch of the graphs is on unless the element says exactly "false".
bool ReadAntiAlias(const Attributes &attributes) {
    return !attributes.IsValueEqual("anti_alias", "false");
}

bool IsVertical(const Attributes &attributes) {
    return attributes.IsValueEqual("orientation", "vertical");
}

// The label alignment an attribute names across a ruler's axis, or -1 when the element has none
// (or an unknown one).
int ReadAlignment(const Attributes &attributes, const char *name, const char *start, const char *end, int startValue,
                  int centreValue, int endValue) {
    const char *value = attributes.GetValue(name);
    // The null test has to come before the strcmp calls, which may not be given a null pointer.
    if (!value)
        return -1;
    if (std::strcmp(value, start) == 0)
        return startValue;
    if (std::strcmp(value, "center") == 0)
        return centreValue;
    if (std::strcmp(value, end) == 0)
        return endValue;
    return -1;
}

// Orientation comes from the ruler, not from the attributes, so it has to be settled before this
// call. It picks the names: a vertical ruler reads "v_margin" and "text_v_align", a horizontal one
// "h_margin" and "text_h_align".
void ApplyCurveRulerSettings(CGUIRulerGraphics &ruler, const Attributes &attributes,
                             const Graphics::CRGBColor &textColor) {
    const bool vertical = ruler.IsVertical() != 0;
    ruler.SetTextColor(ReadColor(attributes, "color", textColor));
    ruler.SetMargin(attributes.GetIntValue(vertical ? "v_margin" : "h_margin", 0));
    ruler.SetCenterLabels(attributes.IsValueEqual(vertical ? "text_v_align" : "text_h_align", "center"));
}

} // namespace

// The result is the place in the table plus one, so the order of the names is part of the
// contract: "dash" gives 1, "dash_dot_dot" gives 4, and a missing or unknown name gives 0.
int ReadPenStyle(const Attributes &attributes, const char *name) {
    static const char *const styles[] = {"dash", "dot", "dash_dot", "dash_dot_dot"};
    for (int i = 0; i < 4; ++i)
        if (attributes.IsValueEqual(name, styles[i]))
            return i + 1;
    return 0;
}

int ReadElementExtent(const Attributes &attributes, const char *name) {
    const int extent = attributes.GetIntValue(name, -1);
    // A missing extent arrives as -1 and is treated like any negative one: both become 0.
    return extent < 0 ? 0 : extent;
}

// The prefix goes in front of the axis name: "x_curve." reads names starting with "x_curve.x_" and
// "x_curve.y_", while null reads plain "x_" and "y_". Orientation is read without the prefix, so
// the two curves of an XY graph share one "orientation" attribute.
void ApplyCurveViewerAttributes(Controls::CCurveViewer &viewer, const Attributes &attributes, const char *prefix) {
    const std::string start = prefix ? prefix : "";
    // The cast to a reference throws std::bad_cast if the viewer's configuration is of another
    // type, so these viewers must be built with a CParamViewerConfig for each axis.
    Controls::ApplyParamViewerAttributes(dynamic_cast<Controls::CParamViewerConfig &>(viewer.GetXConfig()), attributes,
                                         (start + "x_").c_str());
    Controls::ApplyParamViewerAttributes(dynamic_cast<Controls::CParamViewerConfig &>(viewer.GetYConfig()), attributes,
                                         (start + "y_").c_str());
    viewer.SetVertical(IsVertical(attributes));
}

void ApplyCurveGraphElement(CGUICurveViewer &graph, const Attributes &attributes,
                            const Graphics::CRGBColor &textColor) {
    ApplyCurveViewerAttributes(graph.GetViewer(), attributes, nullptr);
    CCurveGraphics &graphics = graph.GetCurveGraphics();
    graphics.SetColor(ReadColor(attributes, "color", textColor));
    graphics.SetPenStyle(ReadPenStyle(attributes, "pen_style"));
    // Any style other than "bargraph" or "filled", a misspelt one included, draws a line.
    graphics.SetGraphStyle(attributes.IsValueEqual("graph_style", "bargraph") ? CCurveGraphics::kBarGraph
                           : attributes.IsValueEqual("graph_style", "filled") ? CCurveGraphics::kFilled
                                                                              : CCurveGraphics::kLine);
    graphics.SetAntiAlias(ReadAntiAlias(attributes));
    graphics.SetSampleRate(attributes.GetFloatValue("sample_rate", 1.0f));
    graphics.SetLineWidth(attributes.GetFloatValue("line_width", 1.0f));
}

void ApplyXYCurvesGraphElement(CXYCurvesViewer &graph, const Attributes &attributes,
                               const Graphics::CRGBColor &textColor) {
    // Each curve has its own pair of axes under its own prefix, which makes four groups of axis
    // attributes on one element.
    ApplyCurveViewerAttributes(graph.GetXViewer(), attributes, "x_curve.");
    ApplyCurveViewerAttributes(graph.GetYViewer(), attributes, "y_curve.");
    CXYCurvesGraphics &graphics = graph.GetCurvesGraphics();
    graphics.SetColor(ReadColor(attributes, "color", textColor));
    graphics.SetPenStyle(ReadPenStyle(attributes, "pen_style"));
    // Dots are the default here; only the exact word "curve" joins the points.
    graphics.SetGraphStyle(attributes.IsValueEqual("graph_style", "curve") ? CXYCurvesGraphics::kCurve
                                                                           : CXYCurvesGraphics::kDots);
    graphics.SetAntiAlias(ReadAntiAlias(attributes));
    graphics.SetPositionsCount(attributes.GetIntValue("positions_count", 1024));
}

// Builds names as the curve version does, with a third "z_" group, but leaves orientation to the
// caller because a surface viewer is given none here.
void ApplySurfaceViewerAttributes(Controls::CSurfaceViewer &viewer, const Attributes &attributes, const char *prefix) {
    const std::string start = prefix ? prefix : "";
    Controls::ApplyParamViewerAttributes(dynamic_cast<Controls::CParamViewerConfig &>(viewer.GetXConfig()), attributes,
                                         (start + "x_").c_str());
    Controls::ApplyParamViewerAttributes(dynamic_cast<Controls::CParamViewerConfig &>(viewer.GetYConfig()), attributes,
                                         (start + "y_").c_str());
    Controls::ApplyParamViewerAttributes(dynamic_cast<Controls::CParamViewerConfig &>(viewer.GetZConfig()), attributes,
                                         (start + "z_").c_str());
}

void ApplySurfaceColorMapElement(CGUISurfaceColorMap &map, const Attributes &attributes) {
    ApplySurfaceViewerAttributes(map.GetViewer(), attributes, nullptr);
    CGUISurfaceColorMapDrawer &drawer = map.GetMapDrawer();
    drawer.SetAntiAlias(ReadAntiAlias(attributes));
    drawer.SetSampleRate(attributes.GetFloatValue("sample_rate", 1.0f));
    drawer.SetLowColor(ReadColor(attributes, "low_color", Graphics::CRGBColor(0, 0, 0)));
    drawer.SetHighColor(ReadColor(attributes, "high_color", Graphics::CRGBColor(255, 255, 255)));
    // Only "vertical" is acted on; otherwise the drawer keeps the orientation it already has.
    // Applying a horizontal element to a map that was made vertical does not turn it back.
    if (IsVertical(attributes))
        drawer.SetOrientation(1);
}

void ApplyCurveOverTimeColorMapElement(CGUICurveOverTimeColorMap &map, const Attributes &attributes) {
    // The curve's argument runs along the sampled axis ("y_"), its value gives the colour ("z_").
    Controls::CCurveViewer &viewer = map.GetViewer();
    Controls::ApplyParamViewerAttributes(dynamic_cast<Controls::CParamViewerConfig &>(viewer.GetXConfig()), attributes,
                                         "y_");
    Controls::ApplyParamViewerAttributes(dynamic_cast<Controls::CParamViewerConfig &>(viewer.GetYConfig()), attributes,
                                         "z_");
    CGUICurveOverTimeColorMapDrawer &drawer = map.GetMapDrawer();
    drawer.SetAntiAlias(ReadAntiAlias(attributes));
    drawer.SetSampleRate(attributes.GetFloatValue("sample_rate", 1.0f));
    drawer.SetLowColor(ReadColor(attributes, "low_color", Graphics::CRGBColor(0, 0, 0)));
    drawer.SetHighColor(ReadColor(attributes, "high_color", Graphics::CRGBColor(255, 255, 255)));
    // Both cases are written, so a second element applied to the same map can also make it
    // horizontal again.
    drawer.SetOrientation(IsVertical(attributes) ? 1 : 0);
    drawer.SetDuration(attributes.GetIntValue("duration_ms", 5000));
    // This switch works the other way round from "anti_alias": it is off unless the element says
    // exactly "true".
    drawer.SetPaused(attributes.IsValueEqual("paused", "true"));
}

// The colours fall back in a chain: subdivisions take the grid's "color", and that takes the text
// colour. The origin skips the grid colour. An element with only a red "color" therefore gets red
// lines and subdivisions, but an origin in the text colour.
void ApplyGridAttributes(CGridGraphics &grid, const Attributes &attributes, const Graphics::CRGBColor &textColor) {
    grid.SetOriginColor(ReadColor(attributes, "origin_color", textColor));
    grid.SetOriginPenStyle(ReadPenStyle(attributes, "origin_pen_style"));
    const Graphics::CRGBColor color = ReadColor(attributes, "color", textColor);
    grid.SetColor(color);
    grid.SetPenStyle(ReadPenStyle(attributes, "pen_style"));
    grid.SetSubdivColor(ReadColor(attributes, "subdiv_color", color));
    grid.SetSubdivPenStyle(ReadPenStyle(attributes, "subdiv_pen_style"));
    grid.SetXSubdivCount(attributes.GetIntValue("x_subdiv_count", 0));
    grid.SetYSubdivCount(attributes.GetIntValue("y_subdiv_count", 0));
}

void ApplyCurveGridElement(CGUICurveGridViewer &grid, const Attributes &attributes,
                           const Graphics::CRGBColor &textColor) {
    ApplyCurveViewerAttributes(grid.GetViewer(), attributes, nullptr);
    ApplyGridAttributes(grid.GetGridGraphics(), attributes, textColor);
}

void ApplyRulerElement(CGUIRuler &ruler, const Attributes &attributes, const Graphics::CRGBColor &textColor) {
    Controls::ApplyParamViewerAttributes(ruler.GetConfig(), attributes, "");
    CGUIRulerGraphics &graphics = ruler.GetRulerGraphics();
    Graphics::CTextDrawer &labels = graphics.GetLabelDrawer();
    // Works on a copy that is set back at the end, so the options not touched here keep their
    // values.
    Graphics::CTextOptions options = labels.GetTextOptions();
    const int hAlign = ReadAlignment(attributes, "text_h_align", "left", "right", Core::Align::kLeft,
                                     Core::Align::kHCenter, Core::Align::kRight);
    const int vAlign = ReadAlignment(attributes, "text_v_align", "top", "bottom", Core::Align::kTop,
                                     Core::Align::kVCenter, Core::Align::kBottom);
    // With -1 the current alignment stays. An unknown word such as "middle" also ends here, and
    // since the attribute is present, the default below does not replace it either.
    if (hAlign != -1)
        options.hAlign = hAlign;
    if (vAlign != -1)
        options.vAlign = vAlign;
    graphics.SetTextColor(ReadColor(attributes, "color", textColor));
    const bool vertical = IsVertical(attributes);
    graphics.SetVertical(vertical ? 1 : 0);
    // Across the axis, labels hug the graph unless the element says otherwise.
    if (vertical && !attributes.GetValue("text_h_align"))
        options.hAlign = Core::Align::kRight;
    if (!vertical && !attributes.GetValue("text_v_align"))
        options.vAlign = Core::Align::kTop;
    labels.SetTextOptions(options);
    // "margin" serves both orientations and the specific name wins: with margin 4 and h_margin 10,
    // a horizontal ruler gets 10 and a vertical one 4.
    const int margin = attributes.GetIntValue("margin", 0);
    graphics.SetMargin(attributes.GetIntValue(vertical ? "v_margin" : "h_margin", margin));
    // Looks at the alignment along the axis, while the defaults above concern the one across it.
    graphics.SetCenterLabels(attributes.IsValueEqual(vertical ? "text_v_align" : "text_h_align", "center"));
}

void ApplyCurveRulerElement(CGUICurveRuler &ruler, const Attributes &attributes, const Graphics::CRGBColor &textColor) {
    // The viewer comes first because it receives the orientation, and the settings that follow
    // choose their attribute names by the ruler's own orientation.
    ApplyCurveViewerAttributes(ruler.GetViewer(), attributes, nullptr);
    ApplyCurveRulerSettings(ruler.GetRulerGraphics(), attributes, textColor);
}

// A scale has a single parameter, so its viewer attributes carry no prefix. The colours run from
// black to white unless the element names others, the same defaults as in the colour maps, which
// keeps an unstyled scale in step with an unstyled map.
void ApplyColorScaleElement(CGUIColorScaleViewer &scale, const Attributes &attributes) {
    Controls::ApplyParamViewerAttributes(scale.GetConfig(), attributes, "");
    CColorScaleGraphics &graphics = scale.GetScaleGraphics();
    graphics.SetLowColor(ReadColor(attributes, "low_color", Graphics::CRGBColor(0, 0, 0)));
    graphics.SetHighColor(ReadColor(attributes, "high_color", Graphics::CRGBColor(255, 255, 255)));
    graphics.SetVertical(IsVertical(attributes) ? 1 : 0);
}

} // namespace Wexel::DataModel::GUIWidgets
