/*
 * Turns the graph, grid, ruler and scale elements of a skin into widgets. A handler pushes the
 * element's text attributes, builds the widget over placeholder model objects, queues the binding
 * to the object the element names, applies the attributes, publishes properties and adds the
 * widget to the current container. The lookup of the named object is deferred, so a widget starts
 * out on its placeholder. Failures are gathered in a result flag that does not stop the remaining
 * steps. AddGraphElements registers the handlers under their element names.
 */
#include "Wexel/SkinEngine/UI/Elements/GraphElements.h"

#include "Wexel/Core/Runtime/DynamicObject.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/CaptureValueWrappers.h"
#include "Wexel/DataModel/Controls/ParamViewerAttributes.h"
#include "Wexel/DataModel/GUIWidgets/ColorScale.h"
#include "Wexel/DataModel/GUIWidgets/CurveOverTimeColorMap.h"
#include "Wexel/DataModel/GUIWidgets/CurveScales.h"
#include "Wexel/DataModel/GUIWidgets/GUICurveViewer.h"
#include "Wexel/DataModel/GUIWidgets/GUIGridAndRuler.h"
#include "Wexel/DataModel/GUIWidgets/GraphElementSettings.h"
#include "Wexel/DataModel/GUIWidgets/SurfaceColorMap.h"
#include "Wexel/DataModel/GUIWidgets/XYCurvesViewer.h"
#include "Wexel/DataModel/Objects/EnumToText.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"
#include "Wexel/SkinEngine/UI/Elements/SkinElementSupport.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"
#include "Wexel/SkinEngine/UI/SkinUIPropertyTable.h"

#include <functional>
#include <string>
#include <vector>

namespace Wexel::AppEngine {

using namespace DataModel::GUIWidgets;
namespace Controls = DataModel::Controls;
namespace Objects = DataModel::Objects;

namespace {

using Attributes = Containers::IConstNamedAttributes;
namespace ParamType = Objects::ParamType;

constexpr double MaxExtraPixels = 2147483647.0;

// The deferred binding of an axis configuration to the parameter information record named by an
// attribute (a parameter's "<id>.info", or an axis record "<id>.x_info"), reported as the
// dictionary reports its other lookups.
class CBindParamInfoCommand : public Core::TIReturnCommand<bool> {
public:
    // The text is copied, so the attributes need not outlive the command. A std::string cannot be
    // built from null, so an absent attribute is stored as empty text and m_hasId remembers that
    // it was absent.
    CBindParamInfoCommand(const IConstAppObjectsDictionary &dictionary, Controls::CParamViewerConfig &config,
                          const char *id)
        : m_dictionary(dictionary), m_config(config), m_id(id ? id : ""), m_hasId(id != nullptr) {}

    // Looks the record up when the command runs, not when the element is read. On failure it
    // returns before touching m_config, which keeps the parameter information it already had.
    bool Execute() override {
        Runtime::IDynamicObject *object = m_dictionary.GetObject(m_hasId ? m_id.c_str() : nullptr, true);
        if (!object)
            return false;
        // The identifier may name an object of another kind, such as a parameter in place of its
        // information record, so the interface is queried before use.
        const Objects::IConstParamInfo *info = Runtime::GetInterface<Objects::IConstParamInfo>(*object);
        if (!info) {
            if (Core::IMessageLog *log = m_dictionary.GetMessageLog())
                log->AddMessage(Core::IMessageLog::kError,
                                (m_id + ": Unknown parameter info identifier (wrong object type).").c_str(), 0);
            return false;
        }
        m_config.SetParamInfo(*info);
        return true;
    }

private:
    // Held by reference: the dictionary and the widget's config must both still exist when the
    // command runs.
    const IConstAppObjectsDictionary &m_dictionary;
    Controls::CParamViewerConfig &m_config;
    std::string m_id;
    bool m_hasId;
};

// Its GetInfo() gives grids, rulers and colour scales a valid record to start from and to return
// to on disconnect.
Objects::ICaptureParam &Placeholder(CSkinUIElementsHandler &handler) {
    return handler.GetModelFactory().GetOwnModel().GetParamNotFound();
}

// Queues two commands. The link command connects config to the record named by the attribute; the
// disconnect command sets the placeholder's record again, so config does not go on using the bound
// one. Both refer to config, which must outlive them.
void BindParamInfo(CSkinUIElementsHandler &handler, Controls::CParamViewerConfig &config, const Attributes &attributes,
                   const char *name) {
    CSkinModelFactory &factory = handler.GetModelFactory();
    factory.AddLinkCommand(
        new CBindParamInfoCommand(factory.GetOwnModel().GetObjectsDictionary(), config, attributes.GetValue(name)));
    handler.GetSkinUI().AddDisconnectCommand(
        new TConnectToCommand<Controls::CParamViewerConfig, const Objects::IConstParamInfo>(
            config, &Controls::CParamViewerConfig::SetParamInfo, Placeholder(handler).GetInfo()));
}

Objects::IConstCaptureCurve &PlaceholderCurve(CSkinUIElementsHandler &handler) {
    return handler.GetModelFactory().GetOwnModel().GetCurveNotFound();
}

// The curve counterpart of BindParamInfo. The handler's Bind takes the connecting member, the
// dictionary's getter, the identifier and the placeholder, so no command class is needed.
void BindCurve(CSkinUIElementsHandler &handler, Controls::CCurveViewer &viewer, const Attributes &attributes,
               const char *name) {
    handler.Bind(viewer, &Controls::CCurveViewer::Connect, &IConstAppObjectsDictionary::GetConstCurve,
                 attributes.GetValue(name), PlaceholderCurve(handler));
}

// Unpacks a colour whose lowest byte is red: 0x00332211 gives red 0x11, green 0x22 and blue 0x33,
// and the top byte is dropped. It reads the handler's current state, so PushTextAttributes has to
// come first for the element's own colour to count.
Graphics::CRGBColor TextColor(CSkinUIElementsHandler &handler) {
    const uint32_t color = handler.GetCurrentTextColor();
    return Graphics::CRGBColor(color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
}

template <class Owner> using Rows = std::vector<TPropertyRow<Owner>>;

// "<id>.x_extra_pixels" and "<id>.y_extra_pixels": how far a zoomed graph reaches beyond the
// widget, read only, following the graph's extra-pixels event.
template <class Owner> Rows<Owner> ExtraPixelsRows() {
    const CPropertyRecord record{nullptr, ParamType::Integer, 0, MaxExtraPixels};
    // Both rows return the same event, so a change in either direction signals both values.
    auto changed = [](Owner &owner) -> Core::IEventProvider * { return &owner.GetExtraPixelsChangedEvent(); };
    return {ReadOnlyProperty<Owner, double>(
                "x_extra_pixels", record, [](Owner &owner) { return owner.GetXExtraPixels(); }, changed),
            ReadOnlyProperty<Owner, double>(
                "y_extra_pixels", record, [](Owner &owner) { return owner.GetYExtraPixels(); }, changed)};
}

// A writable setting of the graph, followed through the graph's settings event.
template <class Owner, class T>
TPropertyRow<Owner> SettingRow(const char *suffix, const CPropertyRecord &record, std::function<T(Owner &)> get,
                               std::function<void(Owner &, T)> set) {
    // One event serves all settings of an owner, so changing one also signals the others. Callers
    // name Owner and T themselves, as T cannot be deduced from a lambda passed as std::function.
    return WritableProperty<Owner, T>(suffix, record, get, set, [](Owner &owner) -> Core::IEventProvider * {
        return &owner.GetSettingsChangedEvent();
    });
}

template <class Owner> TPropertyRow<Owner> AntiAliasRow() {
    return SettingRow<Owner, bool>(
        "anti_alias", {nullptr, ParamType::Boolean, 0, 1, "Off;On"}, [](Owner &graph) { return graph.IsAntiAlias(); },
        [](Owner &graph, bool on) { graph.SetAntiAlias(on); });
}

// The rows the skin refers to, in order, every one tried.
template <class Owner>
bool Expose(CSkinUIElementsHandler &handler, Owner &owner, const Attributes &attributes, Rows<Owner> rows) {
    return ExposeProperties(handler.GetModelFactory(), owner, attributes, rows, false);
}

// The widget joins the current container as a passive widget: "width" and "height" where given,
// else sized by the layout.
bool AddGraph(CSkinUIElementsHandler &handler, GUI::CLightWidget &widget, const Attributes &attributes) {
    // The flags given to AddLightWidget test the raw attribute, with -1 standing for absent:
    // width="200" and no height gives false for the width and true for the height, leaving the
    // height alone to the layout.
    const Core::C2DSize size(ReadElementExtent(attributes, "width"), ReadElementExtent(attributes, "height"));
    widget.SetSize(size);
    return handler.AddLightWidget(&widget, attributes, size, attributes.GetIntValue("width", -1) == -1,
                                  attributes.GetIntValue("height", -1) == -1, true, true);
}

} // namespace

// Shows the basic order of the graph handlers. The graph is used again after AddGraph to expose
// its graphics' properties, so it must still exist once the container has received it.
bool BeginCurveGraph(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *graph = new CGUICurveViewer(PlaceholderCurve(handler));
    BindCurve(handler, graph->GetViewer(), attributes, "curve_id");
    ApplyCurveGraphElement(*graph, attributes, TextColor(handler));
    bool result = ExposeCurveViewer(handler, graph->GetViewer(), attributes, nullptr);
    // The new step stands left of && so that it runs even when result is already false; the other
    // way round, a failed exposure would keep the graph out of the container.
    result = AddGraph(handler, *graph, attributes) && result;
    Rows<CCurveGraphics> rows = ExtraPixelsRows<CCurveGraphics>();
    rows.push_back(AntiAliasRow<CCurveGraphics>());
    return Expose(handler, graph->GetCurveGraphics(), attributes, rows) && result;
}

bool BeginXYCurvesGraph(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *graph = new CXYCurvesViewer(PlaceholderCurve(handler), PlaceholderCurve(handler));
    BindCurve(handler, graph->GetXViewer(), attributes, "x_curve_id");
    BindCurve(handler, graph->GetYViewer(), attributes, "y_curve_id");
    ApplyXYCurvesGraphElement(*graph, attributes, TextColor(handler));
    // The prefixes keep the property names of the two viewers apart, since both are exposed for
    // the same element.
    bool result = ExposeCurveViewer(handler, graph->GetXViewer(), attributes, "x_curve.");
    result = ExposeCurveViewer(handler, graph->GetYViewer(), attributes, "y_curve.") && result;
    result = AddGraph(handler, *graph, attributes) && result;
    using Graphics = CXYCurvesGraphics;
    Rows<Graphics> rows = ExtraPixelsRows<Graphics>();
    rows.push_back(AntiAliasRow<Graphics>());
    // The getter casts the enumeration, while the setter maps 1 to kCurve and any other number to
    // kDots. The labels therefore hold as long as kDots is 0 and kCurve is 1; writing 1 then reads
    // back as 1, shown as Curve.
    rows.push_back(SettingRow<Graphics, int>(
        "graph_style", {nullptr, ParamType::Integer, 0, 1, "Dots;Curve"},
        [](Graphics &owner) { return static_cast<int>(owner.GetGraphStyle()); },
        [](Graphics &owner, int style) { owner.SetGraphStyle(style == 1 ? Graphics::kCurve : Graphics::kDots); }));
    rows.push_back(SettingRow<Graphics, int>(
        "positions_count", {nullptr, ParamType::Integer, 0, MaxExtraPixels},
        [](Graphics &owner) { return owner.GetPositionsCount(); },
        [](Graphics &owner, int count) { owner.SetPositionsCount(count); }));
    return Expose(handler, graph->GetCurvesGraphics(), attributes, rows) && result;
}

// Follows BeginCurveGraph with a surface as the source. No text colour is passed to the map, and
// its drawer offers the two extra-pixels properties without a writable setting.
bool BeginSurfaceColorMap2DPlot(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    ISkinModel &model = handler.GetModelFactory().GetOwnModel();
    auto *map = new CGUISurfaceColorMap(model.GetSurfaceNotFound());
    handler.Bind(map->GetViewer(), &Controls::CSurfaceViewer::Connect, &IConstAppObjectsDictionary::GetConstSurface,
                 attributes.GetValue("surface_id"),
                 static_cast<Objects::IConstCaptureSurface &>(model.GetSurfaceNotFound()));
    ApplySurfaceColorMapElement(*map, attributes);
    bool result = ExposeSurfaceViewer(handler, map->GetViewer(), attributes);
    result = AddGraph(handler, *map, attributes) && result;
    return Expose(handler, map->GetMapDrawer(), attributes, ExtraPixelsRows<CGUISurfaceColorMapDrawer>()) && result;
}

bool BeginCurveOverTimeColorMap(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *map = new CGUICurveOverTimeColorMap(handler.GetModelFactory().GetOwnModel().GetTimerProvider(),
                                              PlaceholderCurve(handler));
    BindCurve(handler, map->GetViewer(), attributes, "curve_id");
    ApplyCurveOverTimeColorMapElement(*map, attributes);
    // The prefixes are shifted by one letter: the viewer's X config is published under y_ and its
    // Y config under z_. Names starting with x_ reach neither of these two scales.
    bool result = ExposeScale(handler, map->GetViewer().GetXConfig(), attributes, "y_");
    result = ExposeScale(handler, map->GetViewer().GetYConfig(), attributes, "z_") && result;
    result = AddGraph(handler, *map, attributes) && result;
    using Drawer = CGUICurveOverTimeColorMapDrawer;
    Rows<Drawer> rows = ExtraPixelsRows<Drawer>();
    rows.push_back(SettingRow<Drawer, bool>(
        "paused", {nullptr, ParamType::Boolean, 0, 1, "running;paused"}, [](Drawer &owner) { return owner.IsPaused(); },
        [](Drawer &owner, bool paused) { owner.SetPaused(paused); }));
    return Expose(handler, map->GetMapDrawer(), attributes, rows) && result;
}

// Handles the axes independently: a named one is bound, configured and exposed, an unnamed one has
// its lines switched off. With x_param_info_id alone, the y lines are switched off and no y_ scale
// is exposed.
bool BeginGrid(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    const Objects::IConstParamInfo &placeholder = Placeholder(handler).GetInfo();
    auto *grid = new CGUIGrid(placeholder, placeholder);
    CGridGraphics &graphics = grid->GetGridGraphics();
    // The test is for a missing attribute, not for a record that exists: an unknown identifier
    // still counts as given, and its failure shows up when the link command runs.
    const bool hasX = attributes.GetValue("x_param_info_id") != nullptr;
    const bool hasY = attributes.GetValue("y_param_info_id") != nullptr;
    bool result = true;
    if (hasX) {
        BindParamInfo(handler, grid->GetXConfig(), attributes, "x_param_info_id");
        Controls::ApplyParamViewerAttributes(grid->GetXConfig(), attributes, "x_");
        result = ExposeScale(handler, grid->GetXConfig(), attributes, "x_");
    } else {
        graphics.SetShowXLines(false);
    }
    if (hasY) {
        BindParamInfo(handler, grid->GetYConfig(), attributes, "y_param_info_id");
        Controls::ApplyParamViewerAttributes(grid->GetYConfig(), attributes, "y_");
        result = ExposeScale(handler, grid->GetYConfig(), attributes, "y_") && result;
    } else {
        graphics.SetShowYLines(false);
    }
    // A warning, not a failure: result is unchanged and the grid is still added.
    if (!hasX && !hasY)
        handler.GetLog().AddMessage(Core::IMessageLog::kWarning,
                                    (std::string(handler.GetParser().GetCurrentElementName()) +
                                     ", not connected to any parameter information (x or y)")
                                        .c_str(),
                                    0);
    ApplyGridAttributes(graphics, attributes, TextColor(handler));
    result = AddGraph(handler, *grid, attributes) && result;
    const CPropertyRecord count{nullptr, ParamType::Integer, 0, MaxExtraPixels};
    Rows<CGridGraphics> rows = ExtraPixelsRows<CGridGraphics>();
    rows.push_back(SettingRow<CGridGraphics, int>(
        "x_subdiv_count", count, [](CGridGraphics &owner) { return owner.GetXSubdivCount(); },
        [](CGridGraphics &owner, int subdivisions) { owner.SetXSubdivCount(subdivisions); }));
    rows.push_back(SettingRow<CGridGraphics, int>(
        "y_subdiv_count", count, [](CGridGraphics &owner) { return owner.GetYSubdivCount(); },
        [](CGridGraphics &owner, int subdivisions) { owner.SetYSubdivCount(subdivisions); }));
    return Expose(handler, graphics, attributes, rows) && result;
}

// Unlike GRID, which takes a record for each axis, this grid is driven by a single curve. It draws
// through the same CGridGraphics type, but the subdivision counts are not exposed here.
bool BeginCurveGrid(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *grid = new CGUICurveGridViewer(PlaceholderCurve(handler));
    BindCurve(handler, grid->GetViewer(), attributes, "curve_id");
    ApplyCurveGridElement(*grid, attributes, TextColor(handler));
    bool result = ExposeCurveViewer(handler, grid->GetViewer(), attributes, nullptr);
    result = AddGraph(handler, *grid, attributes) && result;
    return Expose(handler, grid->GetGridGraphics(), attributes, ExtraPixelsRows<CGridGraphics>()) && result;
}

// Does not go through AddGraph, because the height comes from the text when the element gives
// none. That makes the order matter: value format, text attributes and font are set before
// FitHeightToText, and the size is read after it.
bool BeginRuler(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *ruler = new CGUIRuler(Placeholder(handler).GetInfo());
    BindParamInfo(handler, ruler->GetConfig(), attributes, "param_info_id");
    CGUIRulerGraphics &graphics = ruler->GetRulerGraphics();
    bool result = handler.GetModelFactory().ApplyValueFormat(graphics.GetLabelText().GetConverter(), attributes);
    // The labels' fit, line and alignment options as any text's; the ruler's own alignments and
    // colour then go over them.
    result = handler.ApplyTextAttributes(graphics.GetLabelDrawer(), attributes) && result;
    ApplyRulerElement(*ruler, attributes, TextColor(handler));
    result = ExposeScale(handler, ruler->GetConfig(), attributes, "") && result;
    graphics.SetFont(*handler.GetCurrentFont());
    graphics.FitHeightToText();
    // The ruler's own size where the element gives none; it never stretches in height.
    Core::C2DSize size;
    ruler->GetSize(size);
    // Here -1 stands for an attribute not given. If the ruler measures 100 by 14 and the element
    // gives width="300" alone, the size becomes 300 by 14.
    const int width = attributes.GetIntValue("width", -1), height = attributes.GetIntValue("height", -1);
    size = Core::C2DSize(width == -1 ? size.width : width, height == -1 ? size.height : height);
    ruler->SetSize(size);
    return handler.AddLightWidget(ruler, attributes, size, width == -1, false, true, true) && result;
}

namespace {

// The common part of both curve scales; the ruler the caller constructs decides the axis. The
// caller must have pushed the text attributes, because the colour and font read here are the
// handler's current ones. The size comes from AddGraph, without the fitting to the text that
// BeginRuler does.
bool BeginCurveRuler(CSkinUIElementsHandler &handler, const Attributes &attributes, CGUICurveRuler *ruler) {
    BindCurve(handler, ruler->GetViewer(), attributes, "curve_id");
    CGUIRulerGraphics &graphics = ruler->GetRulerGraphics();
    bool result = handler.GetModelFactory().ApplyValueFormat(graphics.GetLabelText().GetConverter(), attributes);
    ApplyCurveRulerElement(*ruler, attributes, TextColor(handler));
    result = ExposeCurveViewer(handler, ruler->GetViewer(), attributes, nullptr) && result;
    graphics.SetFont(*handler.GetCurrentFont());
    return AddGraph(handler, *ruler, attributes) && result;
}

} // namespace

// Pushes the text attributes before BeginCurveRuler, which relies on them. The ruler class is the
// sole difference from BeginCurveYScale.
bool BeginCurveXScale(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    return BeginCurveRuler(handler, attributes, new CGUIXCurveRuler(PlaceholderCurve(handler)));
}

bool BeginCurveYScale(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    return BeginCurveRuler(handler, attributes, new CGUIYCurveRuler(PlaceholderCurve(handler)));
}

// Bound to a parameter information record like a ruler, but sized through AddGraph like the
// graphs. Its scale is exposed, with no further rows for drawing properties.
bool BeginColorScale(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *scale = new CGUIColorScaleViewer(Placeholder(handler).GetInfo());
    BindParamInfo(handler, scale->GetConfig(), attributes, "param_info_id");
    ApplyColorScaleElement(*scale, attributes);
    const bool result = ExposeScale(handler, scale->GetConfig(), attributes, "");
    return AddGraph(handler, *scale, attributes) && result;
}

// The names in braces are the attributes by which the handlers find their objects, and must stay
// in step with the names read there: BeginGrid, for instance, reads x_param_info_id and
// y_param_info_id.
void AddGraphElements(CSkinUIExtension &extension) {
    extension.AddElement("CURVE_GRAPH", &BeginCurveGraph, {"curve_id"});
    extension.AddElement("XY_CURVES_GRAPH", &BeginXYCurvesGraph, {"x_curve_id", "y_curve_id"});
    extension.AddElement("SURFACE_COLORMAP_2DPLOT", &BeginSurfaceColorMap2DPlot, {"surface_id"});
    extension.AddElement("CURVE_OVER_TIME_COLOR_MAP", &BeginCurveOverTimeColorMap, {"curve_id"});
    extension.AddElement("GRID", &BeginGrid, {"x_param_info_id", "y_param_info_id"});
    extension.AddElement("CURVE_GRID", &BeginCurveGrid, {"curve_id"});
    extension.AddElement("RULER", &BeginRuler, {"param_info_id"});
    extension.AddElement("CURVE_XSCALE", &BeginCurveXScale, {"curve_id"});
    extension.AddElement("CURVE_YSCALE", &BeginCurveYScale, {"curve_id"});
    extension.AddElement("COLOR_SCALE", &BeginColorScale, {"param_info_id"});
}

} // namespace Wexel::AppEngine
