/*
 * Builds the graph, colour map, grid, ruler and colour scale widgets of a skin, with one Begin
 * function for each element name. A Begin function pushes the element's text attributes, creates
 * its widget on placeholder objects, binds it by identifier, applies the element's settings and
 * adds it to the current container. The graphs, colour maps and grids then publish some of their
 * values in the skin's model under names made from the element's id. Parameter information is
 * bound by a deferred link command, so the widget needs a valid placeholder until then. The
 * returned bool collects failures, and a failed step does not stop the later ones.
 */
#include "Wexel/DataModel/GUIWidgets/GraphElements.h"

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
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"

#include <string>

namespace Wexel::DataModel::GUIWidgets {

namespace {

using Attributes = Containers::IConstNamedAttributes;
using AppEngine::CSkinUIElementsHandler;
namespace ParamType = Objects::ParamType;

// The largest 32-bit signed integer, which a double holds exactly. It is also the upper bound of
// the position and subdivision counts exposed below, so it amounts to "no practical limit" for an
// int setting.
constexpr double MaxExtraPixels = 2147483647.0;

// The deferred binding of an axis configuration to the parameter information record named by an
// attribute (a parameter's "<id>.info", or an axis record "<id>.x_info"), reported as the
// dictionary reports its other lookups.
class CBindParamInfoCommand : public Core::TIReturnCommand<bool> {
public:
    // The identifier is copied because the command runs after the element's attributes have been
    // read. A std::string cannot be built from null, so null becomes an empty string and m_hasId
    // remembers the difference.
    CBindParamInfoCommand(const AppEngine::IConstAppObjectsDictionary &dictionary, Controls::CParamViewerConfig &config,
                          const char *id)
        : m_dictionary(dictionary), m_config(config), m_id(id ? id : ""), m_hasId(id != nullptr) {}

    // Returns false when the object is not found or is of another kind. The configuration is then
    // left untouched and keeps the record it already had, which is the placeholder given to the
    // widget's constructor.
    bool Execute() override {
        // An absent attribute is passed on as null, not as an empty identifier, so the dictionary
        // can tell the two cases apart.
        Runtime::IDynamicObject *object = m_dictionary.GetObject(m_hasId ? m_id.c_str() : nullptr, true);
        if (!object)
            return false;
        // The dictionary holds objects of several kinds under one set of names, so a name that
        // exists may still belong to something other than a parameter information record.
        const Objects::IConstParamInfo *info = Runtime::GetInterface<Objects::IConstParamInfo>(*object);
        if (!info) {
            // The log is optional: without one the binding still fails, but silently.
            if (Core::IMessageLog *log = m_dictionary.GetMessageLog())
                log->AddMessage(Core::IMessageLog::kError,
                                (m_id + ": Unknown parameter info identifier (wrong object type).").c_str(), 0);
            return false;
        }
        m_config.SetParamInfo(*info);
        return true;
    }

private:
    // Both references are kept until the command runs, so the dictionary and the widget that owns
    // the configuration must still exist at that time.
    const AppEngine::IConstAppObjectsDictionary &m_dictionary;
    Controls::CParamViewerConfig &m_config;
    std::string m_id;
    bool m_hasId;
};

Objects::ICaptureParam &Placeholder(CSkinUIElementsHandler &handler) {
    return handler.GetModelFactory().GetOwnModel().GetParamNotFound();
}

// Queues two commands: one to link the configuration to the named record, and one to point it back
// at the placeholder when the skin disconnects. The second is added whether or not the first will
// succeed, so the configuration does not keep a reference to a record that may be going away.
void BindParamInfo(CSkinUIElementsHandler &handler, Controls::CParamViewerConfig &config, const Attributes &attributes,
                   const char *name) {
    AppEngine::CSkinModelFactory &factory = handler.GetModelFactory();
    // The attribute is read here, while the element is being parsed; the lookup itself waits for
    // the link step, so an element may name a record that is registered after it.
    factory.AddLinkCommand(
        new CBindParamInfoCommand(factory.GetOwnModel().GetObjectsDictionary(), config, attributes.GetValue(name)));
    handler.GetSkinUI().AddDisconnectCommand(
        new AppEngine::TConnectToCommand<Controls::CParamViewerConfig, const Objects::IConstParamInfo>(
            config, &Controls::CParamViewerConfig::SetParamInfo, Placeholder(handler).GetInfo()));
}

// The curve counterpart of Placeholder. Curve widgets take it in their constructor, and BindCurve
// hands over the same object as the fallback.
Objects::IConstCaptureCurve &PlaceholderCurve(CSkinUIElementsHandler &handler) {
    return handler.GetModelFactory().GetOwnModel().GetCurveNotFound();
}

// Curves go through the handler's general Bind, which takes the connecting method, the dictionary
// lookup and the fallback together. Parameter information needs its own command above because its
// record is found by querying the object's interface.
void BindCurve(CSkinUIElementsHandler &handler, Controls::CCurveViewer &viewer, const Attributes &attributes,
               const char *name) {
    handler.Bind(viewer, &Controls::CCurveViewer::Connect, &AppEngine::IConstAppObjectsDictionary::GetConstCurve,
                 attributes.GetValue(name), PlaceholderCurve(handler));
}

// The packed colour has its first component in the low byte and the top byte is ignored:
// 0x00336699 gives 153, 102, 51. The shifts bind tighter than the masks, so no brackets are
// needed. The value is the current one, so call this after PushTextAttributes.
Graphics::CRGBColor TextColor(CSkinUIElementsHandler &handler) {
    const uint32_t color = handler.GetCurrentTextColor();
    return Graphics::CRGBColor(color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
}

// The name of an exposure of the element ("<id>.<suffix>") when the skin refers to it, else empty.
std::string ExposureName(CSkinUIElementsHandler &handler, const Attributes &attributes, const char *suffix) {
    // An element with no id, or an empty one, has nothing to build a name from and exposes
    // nothing.
    const char *id = attributes.GetValue("id");
    if (!id || !*id)
        return {};
    const std::string name = std::string(id) + "." + suffix;
    AppEngine::ISkinModelExposure *used = handler.GetModelFactory().GetUsedNames();
    // With no list of used names, every name counts as used. For an id "g1" and the suffix
    // "anti_alias", the result is "g1.anti_alias" if the list has it, else an empty string, which
    // callers take as "skip" and not as an error.
    return !used || used->IsExposed(name.c_str()) ? name : std::string();
}

// Describes an exposed value that starts from 0. The texts are separated by semicolons and follow
// the values in order, so "Off;On" with a maximum of 1 names 0 and 1; null means the value has no
// texts.
Objects::CParamInfo ExposureInfo(const std::string &name, int type, double maximum, double value, const char *texts) {
    return Objects::CParamInfo(type, 0, maximum, value, name.c_str(), "", "",
                               texts ? new Objects::CEnumToText(texts, 0) : nullptr);
}

// A refused registration (a name taken) leaves the wrapper owned by the model but off its
// disconnect list: it is put there all the same, so that it lets go of its widget before either
// dies.
template <class Wrapper>
bool RegisterReadOnly(CSkinUIElementsHandler &handler, const std::string &name, Wrapper *wrapper) {
    AppEngine::ISkinModel &model = handler.GetModelFactory().GetOwnModel();
    if (model.AddConstParamWrapper(name.c_str(), wrapper, handler.GetModelFactory().GetUsedNames(), 1))
        return true;
    model.AddDisconnect(*wrapper, false);
    return false;
}

// The writable twin of RegisterReadOnly, with the same handling of a refused name: the wrapper is
// still put on the disconnect list and the caller gets false.
template <class Wrapper>
bool RegisterWritable(CSkinUIElementsHandler &handler, const std::string &name, Wrapper *wrapper) {
    AppEngine::ISkinModel &model = handler.GetModelFactory().GetOwnModel();
    if (model.AddParamWrapper(name.c_str(), wrapper, handler.GetModelFactory().GetUsedNames(), 1))
        return true;
    model.AddDisconnect(*wrapper, false);
    return false;
}

// "<id>.x_extra_pixels" and "<id>.y_extra_pixels": how far a zoomed graph reaches beyond the
// widget, read only, following the graph's extra-pixels event.
template <class Owner>
bool ExposeExtraPixels(CSkinUIElementsHandler &handler, Owner &owner, const Attributes &attributes) {
    using Wrapper = TConstCaptureParamWrapper<Owner, double>;
    bool result = true;
    for (bool x : {true, false}) {
        const std::string name = ExposureName(handler, attributes, x ? "x_extra_pixels" : "y_extra_pixels");
        // A name the skin does not use is no failure, so the result stays as it is and the other
        // axis is still tried.
        if (name.empty())
            continue;
        // The two lambdas have different types, but as neither captures anything both convert to
        // the same plain function pointer, which gives the conditional its type. A capture added
        // to either one would stop this compiling.
        auto getter = x ? [](Owner &graph) { return graph.GetXExtraPixels(); }
                        : [](Owner &graph) { return graph.GetYExtraPixels(); };
        const double value = getter(owner);
        // The registration stands left of && so that it runs even when the earlier axis has
        // failed. With the operands swapped, a failure on x would skip y.
        result = RegisterReadOnly(handler, name,
                                  CreateCaptureValueWrapper<Wrapper>(
                                      ExposureInfo(name, ParamType::Integer, MaxExtraPixels, value, nullptr), &owner,
                                      getter, &owner.GetExtraPixelsChangedEvent(), nullptr, nullptr)) &&
                 result;
    }
    return result;
}

// A writable setting of the widget under "<id>.<suffix>", with value texts or none.
template <class Owner, class T, class Getter, class Setter>
bool ExposeSetting(CSkinUIElementsHandler &handler, Owner &owner, const Attributes &attributes, const char *suffix,
                   int type, double maximum, const char *texts, Getter getter, Setter setter) {
    // The name is checked before a wrapper is created, so an unused setting costs nothing and
    // counts as success.
    const std::string name = ExposureName(handler, attributes, suffix);
    if (name.empty())
        return true;
    using Wrapper = TCaptureParamWrapper<Owner, T>;
    // The setting's present value goes into the description. The widget's settings should
    // therefore be applied before this call, as the Begin functions do, or the description would
    // carry the constructor's value.
    return RegisterWritable(
        handler, name,
        CreateCaptureValueWrapper<Wrapper>(ExposureInfo(name, type, maximum, static_cast<double>(getter(owner)), texts),
                                           &owner, getter, setter, typename Wrapper::Gesture(),
                                           typename Wrapper::Gesture(), nullptr, nullptr, nullptr));
}

// A switch with the texts "Off" and "On", for any owner that has IsAntiAlias and SetAntiAlias.
template <class Owner>
bool ExposeAntiAlias(CSkinUIElementsHandler &handler, Owner &owner, const Attributes &attributes) {
    return ExposeSetting<Owner, bool>(
        handler, owner, attributes, "anti_alias", ParamType::Boolean, 1, "Off;On",
        [](Owner &graph) { return graph.IsAntiAlias(); }, [](Owner &graph, bool on) { graph.SetAntiAlias(on); });
}

// The widget joins the current container as a passive widget: "width" and "height" where given,
// else sized by the layout.
bool AddGraph(CSkinUIElementsHandler &handler, GUI::CLightWidget &widget, const Attributes &attributes) {
    // An extent that is absent becomes 0 in the size, so the size alone cannot tell "absent" from
    // an explicit 0. The two flags passed to AddLightWidget are therefore taken from the raw
    // attributes, where absent is -1: width="200" with no height gives the size 200 by 0, a fixed
    // width and an automatic height.
    const Core::C2DSize size(ReadElementExtent(attributes, "width"), ReadElementExtent(attributes, "height"));
    widget.SetSize(size);
    return handler.AddLightWidget(&widget, attributes, size, attributes.GetIntValue("width", -1) == -1,
                                  attributes.GetIntValue("height", -1) == -1, true, true);
}

} // namespace

bool BeginCurveGraph(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    // Must come first: TextColor below reads the handler's current colour, which would otherwise
    // be that of the surrounding element.
    handler.PushTextAttributes(attributes, false);
    auto *graph = new CGUICurveViewer(PlaceholderCurve(handler));
    BindCurve(handler, graph->GetViewer(), attributes, "curve_id");
    ApplyCurveGraphElement(*graph, attributes, TextColor(handler));
    bool result = AddGraph(handler, *graph, attributes);
    // Each later step is evaluated before the earlier result is combined with it, so a failure to
    // add the widget or expose one value does not keep the others from being exposed.
    result = ExposeExtraPixels(handler, graph->GetCurveGraphics(), attributes) && result;
    return ExposeAntiAlias(handler, graph->GetCurveGraphics(), attributes) && result;
}

bool BeginXYCurvesGraph(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    // Both axes start on the same placeholder curve and are then bound separately, each through
    // its own viewer and attribute.
    auto *graph = new CXYCurvesViewer(PlaceholderCurve(handler), PlaceholderCurve(handler));
    BindCurve(handler, graph->GetXViewer(), attributes, "x_curve_id");
    BindCurve(handler, graph->GetYViewer(), attributes, "y_curve_id");
    ApplyXYCurvesGraphElement(*graph, attributes, TextColor(handler));
    bool result = AddGraph(handler, *graph, attributes);
    CXYCurvesGraphics &graphics = graph->GetCurvesGraphics();
    result = ExposeExtraPixels(handler, graphics, attributes) && result;
    result = ExposeAntiAlias(handler, graphics, attributes) && result;
    result = ExposeSetting<CXYCurvesGraphics, int>(
                 handler, graphics, attributes, "graph_style", ParamType::Integer, 1, "Dots;Curve",
                 [](CXYCurvesGraphics &owner) { return static_cast<int>(owner.GetGraphStyle()); },
                 [](CXYCurvesGraphics &owner, int style) {
                     // Any value other than 1 selects dots, so an unexpected number cannot produce
                     // an invalid style.
                     owner.SetGraphStyle(style == 1 ? CXYCurvesGraphics::kCurve : CXYCurvesGraphics::kDots);
                 }) &&
             result;
    // The count shares the 32-bit limit and has no texts, so it is exposed as a plain number.
    return ExposeSetting<CXYCurvesGraphics, int>(
               handler, graphics, attributes, "positions_count", ParamType::Integer, MaxExtraPixels, nullptr,
               [](CXYCurvesGraphics &owner) { return owner.GetPositionsCount(); },
               [](CXYCurvesGraphics &owner, int count) { owner.SetPositionsCount(count); }) &&
           result;
}

bool BeginSurfaceColorMap2DPlot(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    AppEngine::ISkinModel &model = handler.GetModelFactory().GetOwnModel();
    auto *map = new CGUISurfaceColorMap(model.GetSurfaceNotFound());
    // The fallback is cast to the read-only surface interface so that its type matches what the
    // lookup and Connect work with.
    handler.Bind(map->GetViewer(), &Controls::CSurfaceViewer::Connect,
                 &AppEngine::IConstAppObjectsDictionary::GetConstSurface, attributes.GetValue("surface_id"),
                 static_cast<Objects::IConstCaptureSurface &>(model.GetSurfaceNotFound()));
    ApplySurfaceColorMapElement(*map, attributes);
    const bool result = AddGraph(handler, *map, attributes);
    return ExposeExtraPixels(handler, map->GetMapDrawer(), attributes) && result;
}

bool BeginCurveOverTimeColorMap(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    // Unlike the other graphs, this one also takes the model's timer provider, as it draws the
    // curve's course over time.
    auto *map = new CGUICurveOverTimeColorMap(handler.GetModelFactory().GetOwnModel().GetTimerProvider(),
                                              PlaceholderCurve(handler));
    BindCurve(handler, map->GetViewer(), attributes, "curve_id");
    ApplyCurveOverTimeColorMapElement(*map, attributes);
    bool result = AddGraph(handler, *map, attributes);
    CGUICurveOverTimeColorMapDrawer &drawer = map->GetMapDrawer();
    result = ExposeExtraPixels(handler, drawer, attributes) && result;
    // Pausing is exposed on the drawer, not on the map widget, with 0 as "running" and 1 as
    // "paused".
    return ExposeSetting<CGUICurveOverTimeColorMapDrawer, bool>(
               handler, drawer, attributes, "paused", ParamType::Boolean, 1, "running;paused",
               [](CGUICurveOverTimeColorMapDrawer &owner) { return owner.IsPaused(); },
               [](CGUICurveOverTimeColorMapDrawer &owner, bool paused) { owner.SetPaused(paused); }) &&
           result;
}

bool BeginGrid(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    const Objects::IConstParamInfo &placeholder = Placeholder(handler).GetInfo();
    auto *grid = new CGUIGrid(placeholder, placeholder);
    CGridGraphics &graphics = grid->GetGridGraphics();
    // What counts is whether the attribute is present, not whether its record can be found. An
    // identifier that fails to bind later leaves that axis on the placeholder with its lines not
    // switched off here.
    const bool hasX = attributes.GetValue("x_param_info_id") != nullptr;
    const bool hasY = attributes.GetValue("y_param_info_id") != nullptr;
    if (hasX) {
        BindParamInfo(handler, grid->GetXConfig(), attributes, "x_param_info_id");
        Controls::ApplyParamViewerAttributes(grid->GetXConfig(), attributes, "x_");
    } else {
        graphics.SetShowXLines(false);
    }
    if (hasY) {
        BindParamInfo(handler, grid->GetYConfig(), attributes, "y_param_info_id");
        Controls::ApplyParamViewerAttributes(grid->GetYConfig(), attributes, "y_");
    } else {
        graphics.SetShowYLines(false);
    }
    // A grid without either axis is only worth a warning: the widget is still added and the result
    // is not affected.
    if (!hasX && !hasY)
        handler.GetLog().AddMessage(Core::IMessageLog::kWarning,
                                    (std::string(handler.GetParser().GetCurrentElementName()) +
                                     ", not connected to any parameter information (x or y)")
                                        .c_str(),
                                    0);
    ApplyGridAttributes(graphics, attributes, TextColor(handler));
    bool result = AddGraph(handler, *grid, attributes);
    result = ExposeExtraPixels(handler, graphics, attributes) && result;
    // Visits x and then y. As above, the conditional picks between captureless lambdas of one
    // signature, and the call comes before && so both counts are registered.
    for (bool x : {true, false})
        result = ExposeSetting<CGridGraphics, int>(
                     handler, graphics, attributes, x ? "x_subdiv_count" : "y_subdiv_count", ParamType::Integer,
                     MaxExtraPixels, nullptr,
                     x ? [](CGridGraphics &owner) { return owner.GetXSubdivCount(); }
                       : [](CGridGraphics &owner) { return owner.GetYSubdivCount(); },
                     x ? [](CGridGraphics &owner, int count) { owner.SetXSubdivCount(count); }
                       : [](CGridGraphics &owner, int count) { owner.SetYSubdivCount(count); }) &&
                 result;
    return result;
}

bool BeginCurveGrid(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *grid = new CGUICurveGridViewer(PlaceholderCurve(handler));
    BindCurve(handler, grid->GetViewer(), attributes, "curve_id");
    ApplyCurveGridElement(*grid, attributes, TextColor(handler));
    const bool result = AddGraph(handler, *grid, attributes);
    return ExposeExtraPixels(handler, grid->GetGridGraphics(), attributes) && result;
}

bool BeginRuler(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *ruler = new CGUIRuler(Placeholder(handler).GetInfo());
    BindParamInfo(handler, ruler->GetConfig(), attributes, "param_info_id");
    CGUIRulerGraphics &graphics = ruler->GetRulerGraphics();
    // A value format that cannot be applied is remembered in the result, but the ruler is still
    // built and added.
    bool result = handler.GetModelFactory().ApplyValueFormat(graphics.GetLabelText().GetConverter(), attributes);
    ApplyRulerElement(*ruler, attributes, TextColor(handler));
    // The font has to be set before the height is fitted, since the fit depends on the text's
    // size. The size is then read back from the ruler, so an absent height takes the fitted one.
    graphics.SetFont(*handler.GetCurrentFont());
    graphics.FitHeightToText();
    // The ruler's own size where the element gives none; it never stretches in height.
    Core::C2DSize size;
    ruler->GetSize(size);
    const int width = attributes.GetIntValue("width", -1), height = attributes.GetIntValue("height", -1);
    // Each extent is chosen on its own. If the fitted ruler is 100 by 14 and the element gives
    // only width="250", the size is 250 by 14.
    size = Core::C2DSize(width == -1 ? size.width : width, height == -1 ? size.height : height);
    ruler->SetSize(size);
    return handler.AddLightWidget(ruler, attributes, size, width == -1, false, true, true) && result;
}

namespace {

// The common part of the x and y scales. The caller must have pushed the text attributes already,
// because both the colour and the font are read from the handler here. Unlike BeginRuler it does
// not fit the height to the text, and an absent width or height is left to the layout.
bool BeginCurveRuler(CSkinUIElementsHandler &handler, const Attributes &attributes, CGUICurveRuler *ruler) {
    BindCurve(handler, ruler->GetViewer(), attributes, "curve_id");
    CGUIRulerGraphics &graphics = ruler->GetRulerGraphics();
    const bool result = handler.GetModelFactory().ApplyValueFormat(graphics.GetLabelText().GetConverter(), attributes);
    ApplyCurveRulerElement(*ruler, attributes, TextColor(handler));
    graphics.SetFont(*handler.GetCurrentFont());
    return AddGraph(handler, *ruler, attributes) && result;
}

} // namespace

// The axis is settled by the class of ruler created; everything after that is shared with the y
// scale.
bool BeginCurveXScale(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    return BeginCurveRuler(handler, attributes, new CGUIXCurveRuler(PlaceholderCurve(handler)));
}

bool BeginCurveYScale(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    return BeginCurveRuler(handler, attributes, new CGUIYCurveRuler(PlaceholderCurve(handler)));
}

// No text colour or font is passed on: the scale takes its settings from the attributes alone, and
// none of its values are exposed.
bool BeginColorScale(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *scale = new CGUIColorScaleViewer(Placeholder(handler).GetInfo());
    BindParamInfo(handler, scale->GetConfig(), attributes, "param_info_id");
    ApplyColorScaleElement(*scale, attributes);
    return AddGraph(handler, *scale, attributes);
}

// Ties each element name to its Begin function. The list beside it holds the attributes through
// which that function binds its data, so a binding attribute renamed in a function must be renamed
// here too.
void AddGraphElements(AppEngine::CSkinUIExtension &extension) {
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

} // namespace Wexel::DataModel::GUIWidgets
