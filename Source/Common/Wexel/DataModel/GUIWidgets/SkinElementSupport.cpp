/*
 * Turns the attributes of a skin element into a working widget: pictures with masks, named
 * exposures in the skin's model, a binding to a parameter and a place in the container. The
 * exposure functions share one path: ExposureName decides whether a property is wanted,
 * ExposureInfo describes it, a wrapper links it to its owner, and RegisterWritable or
 * RegisterReadOnly adds it to the handler's own model. An unwanted property counts as success, so
 * false means that a registration or the reverse attribute failed.
 */
#include "Wexel/DataModel/GUIWidgets/SkinElementSupport.h"

#include "Wexel/DataModel/CaptureValueWrappers.h"
#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/Controls/ParamViewer.h"
#include "Wexel/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Wexel/DataModel/Objects/EnumToText.h"
#include "Wexel/Graphics/Bitmaps/SharedBitmap.h"
#include "Wexel/Graphics/Resources/GraphicResourcesManager.h"
#include "Wexel/Graphics/Resources/ResourcesManager.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"

#include <memory>
#include <vector>

namespace Wexel::DataModel::GUIWidgets {

namespace {

using Attributes = Containers::IConstNamedAttributes;
using AppEngine::CSkinUIElementsHandler;
namespace ParamType = Objects::ParamType;

// The scale's number of positions, zoom and offset, each writable; "reverse" through the model
// factory, which also sets it. Every one is tried.
bool ExposeScale(CSkinUIElementsHandler &handler, Controls::IParamViewer &config, const Attributes &attributes) {
    using Config = Controls::IParamViewerConfig;
    // Each registration below stands left of "&& result", so it still runs after an earlier one
    // has failed, and one failure keeps the final result false.
    bool result = true;
    if (const std::string name = ExposureName(handler, attributes, "positions_count"); !name.empty()) {
        using Wrapper = TCaptureParamWrapper<Config, int>;
        result = RegisterWritable(
                     handler, name,
                     CreateCaptureValueWrapper<Wrapper>(
                         ExposureInfo(name, nullptr, ParamType::Integer, 0, 1, config.GetPositionsCount(), nullptr),
                         &config, [](Config &owner) { return owner.GetPositionsCount(); },
                         [](Config &owner, int count) { owner.SetPositionsCount(count); }, Wrapper::Gesture(),
                         Wrapper::Gesture(), nullptr, nullptr, nullptr)) &&
                 result;
    }
    if (const std::string name = ExposureName(handler, attributes, "zoom"); !name.empty()) {
        using Wrapper = TCaptureParamWrapper<Config, double>;
        // The exposed range runs from 1 to "max_zoom", or to 10 when the attribute is absent. The
        // bound goes into the exposure's info and is not passed to the config.
        const double maximum = attributes.GetDoubleValue("max_zoom", 10.0);
        result =
            RegisterWritable(handler, name,
                             CreateCaptureValueWrapper<Wrapper>(
                                 ExposureInfo(name, nullptr, ParamType::Real, 1, maximum, config.GetZoom(), nullptr),
                                 &config, [](Config &owner) { return owner.GetZoom(); },
                                 [](Config &owner, double zoom) { owner.SetZoom(zoom); }, Wrapper::Gesture(),
                                 Wrapper::Gesture(), &config.GetZoomChangedEvent(), nullptr, nullptr)) &&
            result;
    }
    if (const std::string name = ExposureName(handler, attributes, "offset"); !name.empty()) {
        using Wrapper = TCaptureParamWrapper<Config, double>;
        result = RegisterWritable(handler, name,
                                  CreateCaptureValueWrapper<Wrapper>(
                                      ExposureInfo(name, nullptr, ParamType::Real, 0, 1, config.GetOffset(), nullptr),
                                      &config, [](Config &owner) { return owner.GetOffset(); },
                                      [](Config &owner, double offset) { owner.SetOffset(offset); }, Wrapper::Gesture(),
                                      Wrapper::Gesture(), &config.GetOffsetChangedEvent(), nullptr, nullptr)) &&
                 result;
    }
    // The call comes first in the expression so that a failed exposure above does not keep the
    // reverse attribute from being applied.
    return handler.GetModelFactory().ApplyReverseAttribute(config, attributes, nullptr) && result;
}

// "<id>.value": the control's position, written and captured through the control itself, so that
// a formula or a link that moves it is one gesture on the parameter as a user's would be.
bool ExposeControlValue(CSkinUIElementsHandler &handler, Controls::IParamControl &control,
                        const Attributes &attributes) {
    const std::string name = ExposureName(handler, attributes, "value");
    if (name.empty())
        return true;
    using Control = Controls::IParamControl;
    using Wrapper = TCaptureParamWrapper<Control, double>;
    // Writers open and close a gesture through Capture and Release, while the control's events
    // report gestures made elsewhere. Whatever the parameter's own units, the exposure runs from 0
    // to 1, with the position at this moment as its default.
    return RegisterWritable(
        handler, name,
        CreateCaptureValueWrapper<Wrapper>(
            ExposureInfo(name, nullptr, ParamType::Real, 0, 1, control.GetNormalizedPosition(), nullptr), &control,
            [](Control &owner) { return owner.GetNormalizedPosition(); },
            [](Control &owner, double position) { owner.SetNormalizedPosition(position); },
            [](Control &owner) { owner.Capture(); }, [](Control &owner) { owner.Release(); },
            &control.GetPositionChangedEvent(), &control.GetCaptureEvent(), &control.GetReleaseEvent()));
}

// "<id>.value" of a meter: the position it shows, read only.
bool ExposeMeterValue(CSkinUIElementsHandler &handler, Controls::IParamViewer &viewer, const Attributes &attributes) {
    const std::string name = ExposureName(handler, attributes, "value");
    if (name.empty())
        return true;
    using Viewer = Controls::IParamViewer;
    using Wrapper = TConstCaptureParamWrapper<Viewer, double>;
    return RegisterReadOnly(
        handler, name,
        CreateCaptureValueWrapper<Wrapper>(
            ExposureInfo(name, nullptr, ParamType::Real, 0, 1, viewer.GetNormalizedPosition(), nullptr), &viewer,
            [](Viewer &owner) { return owner.GetNormalizedPosition(); }, &viewer.GetPositionChangedEvent(), nullptr,
            nullptr));
}

} // namespace

// "ignore_mask_files" turns off both kinds of mask, "ignore_mask_file" the picture's mask alone
// and "ignore_mouse_mask_file" the mouse mask alone. The attributes and the parser are kept by
// reference, so this object must not outlive them. When the handler has no resources, the global
// manager's cache is used.
CSkinElementImages::CSkinElementImages(CSkinUIElementsHandler &handler, const Attributes &attributes)
    : m_parser(handler.GetParser()),
      m_cache((handler.GetResources() ? *handler.GetResources() : GUI::GetResourcesManager()).GetGraphicResources()),
      m_attributes(attributes), m_skipMask(attributes.IsValueEqual("ignore_mask_files", "true") ||
                                           attributes.IsValueEqual("ignore_mask_file", "true")),
      m_skipMouseMask(attributes.IsValueEqual("ignore_mask_files", "true") ||
                      attributes.IsValueEqual("ignore_mouse_mask_file", "true")) {}

// Without a path the image comes back empty, and without a bitmap no mouse mask is looked for.
IElementImageSource::CImage CSkinElementImages::Load(const char *name, const char *stateSuffix) {
    std::vector<const char *> parts{name};
    if (stateSuffix)
        parts.push_back(stateSuffix);
    CImage image;
    const std::unique_ptr<char[]> path(m_parser.FindFirstAttribute(m_attributes, parts));
    if (!path)
        return image;
    std::unique_ptr<char[]> maskPath;
    if (!m_skipMask)
        maskPath.reset(m_parser.GetPartsFilePath(m_attributes, parts, {"_mask"}));
    image.bitmap.reset(m_cache.GetMaskedBitmap(path.get(), maskPath ? maskPath.get() : "", &image.alpha));
    if (!image.bitmap || m_skipMouseMask)
        return image;
    // The mouse mask file is preferred, then, for a picture with alpha, its mask file, then the
    // picture's own alpha. With "ignore_mask_file" set and no mouse mask file, for example,
    // maskPath is null and GetAlphaMouseMask works from the picture itself. Without alpha and
    // without a mouse mask file, no mask is set.
    const std::unique_ptr<char[]> mousePath(m_parser.GetPartsFilePath(m_attributes, parts, {"_mouse", "_mask"}));
    if (mousePath)
        image.mask.reset(m_cache.GetMouseMask(mousePath.get()));
    else if (image.alpha)
        image.mask.reset(maskPath ? m_cache.GetMouseMask(maskPath.get()) : m_cache.GetAlphaMouseMask(path.get()));
    return image;
}

// Id "gain" and suffix "zoom" give "gain.zoom". An empty result tells the caller to expose
// nothing: the element has no id, or there is a list of used names and this one is not in it. A
// null list filters nothing.
std::string ExposureName(CSkinUIElementsHandler &handler, const Attributes &attributes, const char *suffix) {
    const char *id = attributes.GetValue("id");
    if (!id || !*id)
        return {};
    const std::string name = std::string(id) + "." + suffix;
    AppEngine::ISkinModelExposure *used = handler.GetModelFactory().GetUsedNames();
    return !used || used->IsExposed(name.c_str()) ? name : std::string();
}

Objects::CParamInfo ExposureInfo(const std::string &name, const char *displayName, int type, double minimum,
                                 double maximum, double defaultValue, const char *texts) {
    // The full name doubles as the display name when none is given, and a text table is created
    // just for properties that have texts.
    return Objects::CParamInfo(type, minimum, maximum, defaultValue, displayName ? displayName : name.c_str(), "", "",
                               texts ? new Objects::CEnumToText(texts, 0) : nullptr);
}

bool RegisterWritable(CSkinUIElementsHandler &handler, const std::string &name,
                      AppEngine::ModelForms::ParamWrapper *wrapper) {
    AppEngine::ISkinModel &model = handler.GetModelFactory().GetOwnModel();
    if (model.AddParamWrapper(name.c_str(), wrapper, handler.GetModelFactory().GetUsedNames(), 1))
        return true;
    // The callers here keep no pointer to the wrapper, so a refused one is handed to the model
    // through AddDisconnect before false is returned.
    model.AddDisconnect(*wrapper, false);
    return false;
}

bool RegisterReadOnly(CSkinUIElementsHandler &handler, const std::string &name,
                      AppEngine::ModelForms::ConstParamWrapper *wrapper) {
    AppEngine::ISkinModel &model = handler.GetModelFactory().GetOwnModel();
    if (model.AddConstParamWrapper(name.c_str(), wrapper, handler.GetModelFactory().GetUsedNames(), 1))
        return true;
    model.AddDisconnect(*wrapper, false);
    return false;
}

bool ExposePushedState(CSkinUIElementsHandler &handler, CPushableWidgetState &state, const Attributes &attributes) {
    const std::string name = ExposureName(handler, attributes, "pushed");
    if (name.empty())
        return true;
    using Wrapper = TConstCaptureParamWrapper<CPushableWidgetState, bool>;
    // The flag is exposed as 0 or 1, in the order of the texts "up" and "down".
    return RegisterReadOnly(
        handler, name,
        CreateCaptureValueWrapper<Wrapper>(
            ExposureInfo(name, "Pushed", ParamType::Boolean, 0, 1, state.IsPushed() ? 1 : 0, "up;down"), &state,
            [](CPushableWidgetState &owner) { return owner.IsPushed(); }, &state.GetPushedChangedEvent(), nullptr,
            nullptr));
}

bool ExposeControl(CSkinUIElementsHandler &handler, Controls::CParamControl &control, CPushableWidgetState &state,
                   const Attributes &attributes) {
    bool result = ExposeScale(handler, control, attributes);
    result = ExposeControlValue(handler, control, attributes) && result;
    // The control is added as a capture source even when none of its properties is exposed,
    // because its gestures can come from the user as well as from an exposure.
    handler.GetSkinUI().AddCaptureSource(&control);
    return ExposePushedState(handler, state, attributes) && result;
}

// Just the value of a meter is read only: its positions count, zoom and offset go through
// ExposeScale and stay writable, as for a control. No capture source is added here.
bool ExposeMeter(CSkinUIElementsHandler &handler, Controls::CParamViewer &viewer, const Attributes &attributes) {
    const bool result = ExposeScale(handler, viewer, attributes);
    return ExposeMeterValue(handler, viewer, attributes) && result;
}

// Bind gets both halves of the connection: the dictionary method that looks up "param_id" and the
// control method that receives the parameter. The model's not-found parameter goes along as the
// placeholder.
void BindControl(CSkinUIElementsHandler &handler, Controls::CParamControl &control, const Attributes &attributes) {
    handler.Bind(control, &Controls::CParamControl::Connect, &AppEngine::IConstAppObjectsDictionary::GetParam,
                 attributes.GetValue("param_id"), handler.GetModelFactory().GetOwnModel().GetParamNotFound());
}

void BindViewer(CSkinUIElementsHandler &handler, Controls::CParamViewer &viewer, const Attributes &attributes) {
    // The reference gives the placeholder its read-only interface type, in line with GetConstParam
    // below.
    Objects::IConstCaptureParam &placeholder = handler.GetModelFactory().GetOwnModel().GetParamNotFound();
    handler.Bind(viewer, &Controls::CParamViewer::Connect, &AppEngine::IConstAppObjectsDictionary::GetConstParam,
                 attributes.GetValue("param_id"), placeholder);
}

// The size is read at the time of the call, so the widget must already have its pictures.
bool AddWidget(CSkinUIElementsHandler &handler, GUI::CLightWidget &widget, const Attributes &attributes) {
    Core::C2DSize size;
    widget.GetSize(size);
    return handler.AddLightWidget(&widget, attributes, size, false, false, true, true);
}

} // namespace Wexel::DataModel::GUIWidgets
