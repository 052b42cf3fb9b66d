/*
 * Publishes the properties of controls, viewers and scales in the skin's model, binds them to
 * parameters, loads element pictures and adds finished widgets. Tables of rows describe the
 * properties, and TAxisRows copies a table with a prefix so that several axes can share one
 * element id. ExposeScale is the common step under the curve, surface, axis and meter functions,
 * and ExposeControl adds the pushed state to an axis. Where a function has several steps, the new
 * call stands left of && so that an earlier failure does not skip it.
 */
#include "Wexel/SkinEngine/UI/Elements/SkinElementSupport.h"

#include "Wexel/DataModel/CaptureValueWrappers.h"
#include "Wexel/DataModel/Controls/CurveViewer.h"
#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/Controls/ParamViewer.h"
#include "Wexel/DataModel/Controls/SurfaceViewer.h"
#include "Wexel/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Wexel/DataModel/Objects/EnumToText.h"
#include "Wexel/Graphics/Bitmaps/SharedBitmap.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIPropertyTable.h"

#include <memory>
#include <string>
#include <vector>

namespace Wexel::AppEngine {

using namespace DataModel::GUIWidgets;
namespace Controls = DataModel::Controls;
namespace Objects = DataModel::Objects;

namespace {

using Attributes = Containers::IConstNamedAttributes;
namespace ParamType = Objects::ParamType;

using Config = Controls::IParamViewerConfig;
using Viewer = Controls::IParamViewer;
using Control = Controls::IParamControl;

// The scale's number of positions (its record 0 to 1 whatever the count), zoom (1 to "max_zoom")
// and offset, each writable.
const std::vector<TPropertyRow<Config>> &ScaleProperties() {
    // Built on the first call and shared by all scales afterwards. The rows store no
    // configuration, since each lambda gets its own as an argument. The zoom record holds 10 as
    // its maximum and names "max_zoom" as the attribute for that bound.
    static const std::vector<TPropertyRow<Config>> rows = {
        WritableProperty<Config, int>(
            "positions_count", {nullptr, ParamType::Integer, 0, 1},
            [](Config &config) { return config.GetPositionsCount(); },
            [](Config &config, int count) { config.SetPositionsCount(count); }),
        WritableProperty<Config, double>(
            "zoom", {nullptr, ParamType::Real, 1, 10, nullptr, false, false, nullptr, "max_zoom"},
            [](Config &config) { return config.GetZoom(); }, [](Config &config, double zoom) { config.SetZoom(zoom); },
            [](Config &config) { return &config.GetZoomChangedEvent(); }),
        WritableProperty<Config, double>(
            "offset", {nullptr, ParamType::Real, 0, 1}, [](Config &config) { return config.GetOffset(); },
            [](Config &config, double offset) { config.SetOffset(offset); },
            [](Config &config) { return &config.GetOffsetChangedEvent(); }),
    };
    return rows;
}

// "<prefix>orientation" of a curve binding: whether the curve's axes are turned, writable.
const std::vector<TPropertyRow<Controls::ICurveViewer>> &CurveViewerProperties() {
    using CurveViewer = Controls::ICurveViewer;
    // The texts follow the values 0 and 1, so false reads "horizontal" and true "vertical"; their
    // order must match what IsVertical returns.
    static const std::vector<TPropertyRow<CurveViewer>> rows = {WritableProperty<CurveViewer, bool>(
        "orientation", {nullptr, ParamType::Boolean, 0, 1, "horizontal;vertical"},
        [](CurveViewer &viewer) { return viewer.IsVertical(); },
        [](CurveViewer &viewer, bool vertical) { viewer.SetVertical(vertical); })};
    return rows;
}

// A meter's "value": the position it shows, read only.
const std::vector<TPropertyRow<Viewer>> &MeterProperties() {
    static const std::vector<TPropertyRow<Viewer>> rows = {ReadOnlyProperty<Viewer, double>(
        "value", {nullptr, ParamType::Real, 0, 1}, [](Viewer &viewer) { return viewer.GetNormalizedPosition(); },
        [](Viewer &viewer) { return &viewer.GetPositionChangedEvent(); })};
    return rows;
}

// A control's "value": its position, written and captured through the control itself, so that a
// formula or a link that moves it is one gesture on the parameter, as a user's is. The record is
// real: a whole-number record would make what shows it snap to 0 or 1.
TPropertyRow<Control> ControlValueProperty() {
    using Object = DataModel::TCaptureParamWrapper<Control, double>;
    // Written out by hand because the wrapper needs capture and release as well as a getter and a
    // setter. The fourth entry reads the position, and the fifth creates the wrapper.
    return {"value",
            {nullptr, ParamType::Real, 0, 1},
            true,
            [](Control &control) { return control.GetNormalizedPosition(); },
            [](Control &control, const Objects::CParamInfo &info) {
                // The wrapper works on the control through the pointer given here, so the control
                // must outlive it. Its three events let the wrapper follow moves and gestures that
                // start elsewhere, such as on the widget itself.
                return static_cast<ModelForms::ConstParamWrapper *>(DataModel::CreateCaptureValueWrapper<Object>(
                    info, &control, [](Control &owner) { return owner.GetNormalizedPosition(); },
                    [](Control &owner, double position) { owner.SetNormalizedPosition(position); },
                    [](Control &owner) { owner.Capture(); }, [](Control &owner) { owner.Release(); },
                    &control.GetPositionChangedEvent(), &control.GetCaptureEvent(), &control.GetReleaseEvent()));
            }};
}

// "pushed": whether a mouse gesture holds the widget down, read only.
const std::vector<TPropertyRow<CPushableWidgetState>> &PushedProperties() {
    // The texts follow the values 0 and 1, so a released widget reads "up" and a held one "down".
    static const std::vector<TPropertyRow<CPushableWidgetState>> rows = {ReadOnlyProperty<CPushableWidgetState, bool>(
        "pushed", {"Pushed", ParamType::Boolean, 0, 1, "up;down"},
        [](CPushableWidgetState &state) { return state.IsPushed(); },
        [](CPushableWidgetState &state) { return &state.GetPushedChangedEvent(); })};
    return rows;
}

// Rows with an axis' prefix before each suffix and each attribute their records read: the axes of
// a pad publish "<id>.x_value" and "<id>.x_zoom" (up to "x_max_zoom"). The texts live with the rows.
template <class Owner> class TAxisRows {
public:
    // Changes a copy, because the tables passed in are mostly shared statics. Prefixing those in
    // place would add up from axis to axis: "zoom" would become "x_zoom" and then "y_x_zoom".
    TAxisRows(const std::vector<TPropertyRow<Owner>> &rows, const std::string &prefix) : m_rows(rows) {
        for (TPropertyRow<Owner> &row : m_rows) {
            row.suffix = Keep(prefix + row.suffix);
            // Null means that the record reads no attribute for this bound, and it must stay null;
            // adding a null pointer to a string is undefined.
            if (row.record.minimumAttribute)
                row.record.minimumAttribute = Keep(prefix + row.record.minimumAttribute);
            if (row.record.maximumAttribute)
                row.record.maximumAttribute = Keep(prefix + row.record.maximumAttribute);
        }
    }
    // The rows and their texts end with this object. Callers pass Get() of a temporary straight
    // into ExposeProperties, so the reference lasts until that call returns; storing it would
    // leave it dangling.
    const std::vector<TPropertyRow<Owner>> &Get() const { return m_rows; }

private:
    // Gives each text its own heap object, so its characters stay in place when the vector grows.
    // In a plain vector of strings, short texts kept inside the string objects would move and the
    // pointers already handed to the rows would dangle.
    const char *Keep(std::string text) {
        m_texts.push_back(std::make_unique<std::string>(std::move(text)));
        return m_texts.back()->c_str();
    }

    // Owns the characters that the prefixed suffixes and attribute names in m_rows point to.
    std::vector<std::unique_ptr<std::string>> m_texts;
    std::vector<TPropertyRow<Owner>> m_rows;
};

} // namespace

bool ExposeScale(CSkinUIElementsHandler &handler, Controls::IParamViewerConfig &config, const Attributes &attributes,
                 const std::string &prefix) {
    CSkinModelFactory &factory = handler.GetModelFactory();
    bool result =
        ExposeProperties(factory, config, attributes, TAxisRows<Config>(ScaleProperties(), prefix).Get(), false);
    // A configuration that does not implement IReverse skips this step, and the result stays that
    // of the properties alone.
    if (auto *reverse = dynamic_cast<DataModel::IReverse *>(&config))
        result = factory.ApplyReverseAttribute(*reverse, attributes, prefix.c_str()) && result;
    return result;
}

bool ExposeCurveViewer(CSkinUIElementsHandler &handler, Controls::ICurveViewer &viewer, const Attributes &attributes,
                       const char *prefix) {
    // A null prefix counts as empty; building a string from a null pointer is undefined.
    const std::string start = prefix ? prefix : "";
    bool result = ExposeScale(handler, viewer.GetXConfig(), attributes, start + "x_");
    // With start "x_curve." the Y scale gets the prefix "x_curve.y_", while the orientation below
    // belongs to the whole curve and takes start alone.
    result = ExposeScale(handler, viewer.GetYConfig(), attributes, start + "y_") && result;
    return ExposeProperties(handler.GetModelFactory(), viewer, attributes,
                            TAxisRows<Controls::ICurveViewer>(CurveViewerProperties(), start).Get(), false) &&
           result;
}

bool ExposeSurfaceViewer(CSkinUIElementsHandler &handler, Controls::ISurfaceViewer &viewer,
                         const Attributes &attributes) {
    bool result = ExposeScale(handler, viewer.GetXConfig(), attributes, "x_");
    result = ExposeScale(handler, viewer.GetYConfig(), attributes, "y_") && result;
    return ExposeScale(handler, viewer.GetZConfig(), attributes, "z_") && result;
}

// Keeps references only, so the handler and the attributes must outlive this object.
CSkinElementImages::CSkinElementImages(CSkinUIElementsHandler &handler, const Attributes &attributes)
    : m_handler(handler), m_attributes(attributes) {}

IElementImageSource::CImage CSkinElementImages::Load(const char *name, const char *stateSuffix) {
    // Without a state suffix the name is the only part, so the picture of the plain state is
    // looked up by the name alone.
    std::vector<const char *> parts{name};
    if (stateSuffix)
        parts.push_back(stateSuffix);
    CImage image;
    image.alpha = m_handler.LoadElementImage(m_attributes, parts, image.bitmap, image.mask);
    return image;
}

bool ExposePushedState(CSkinUIElementsHandler &handler, CPushableWidgetState &state, const Attributes &attributes) {
    return ExposeProperties(handler.GetModelFactory(), state, attributes, PushedProperties(), false);
}

bool ExposeAxis(CSkinUIElementsHandler &handler, Controls::CParamControl &control, const Attributes &attributes,
                const char *prefix) {
    // The prefix turns into a std::string here, so it must not be null, unlike in
    // ExposeCurveViewer; a widget with one parameter passes "".
    bool result = ExposeScale(handler, control, attributes, prefix);
    result = ExposeProperties<Control>(handler.GetModelFactory(), control, attributes,
                                       TAxisRows<Control>({ControlValueProperty()}, prefix).Get(), false) &&
             result;
    // Done whatever the result so far, so gestures on the control count as edits even when one of
    // its properties could not be published.
    handler.GetSkinUI().AddCaptureSource(&control);
    return result;
}

bool ExposeControl(CSkinUIElementsHandler &handler, Controls::CParamControl &control, CPushableWidgetState &state,
                   const Attributes &attributes) {
    const bool result = ExposeAxis(handler, control, attributes, "");
    return ExposePushedState(handler, state, attributes) && result;
}

bool ExposeMeter(CSkinUIElementsHandler &handler, Controls::CParamViewer &viewer, const Attributes &attributes) {
    const bool result = ExposeScale(handler, viewer, attributes, "");
    // The rows are typed for the viewer's interface, so the template argument is named and the
    // concrete viewer converts to it.
    return ExposeProperties<Viewer>(handler.GetModelFactory(), viewer, attributes, MeterProperties(), false) && result;
}

void BindControl(CSkinUIElementsHandler &handler, Controls::CParamControl &control, const Attributes &attributes) {
    // Hands over the connect method, the lookup method and the parameter's name instead of a
    // parameter, because the lookup has to wait for the model. The last argument is the same
    // placeholder the widget was built over.
    handler.Bind(control, &Controls::CParamControl::Connect, &IConstAppObjectsDictionary::GetParam,
                 attributes.GetValue("param_id"), handler.GetModelFactory().GetOwnModel().GetParamNotFound());
}

void BindViewer(CSkinUIElementsHandler &handler, Controls::CParamViewer &viewer, const Attributes &attributes) {
    // Typed as the const interface to go with GetConstParam, so the viewer's binding gets read
    // access only.
    Objects::IConstCaptureParam &placeholder = handler.GetModelFactory().GetOwnModel().GetParamNotFound();
    handler.Bind(viewer, &Controls::CParamViewer::Connect, &IConstAppObjectsDictionary::GetConstParam,
                 attributes.GetValue("param_id"), placeholder);
}

bool AddWidget(CSkinUIElementsHandler &handler, GUI::CLightWidget &widget, const Attributes &attributes) {
    Core::C2DSize size;
    // The size is read once, here, so the widget's pictures must be set before this call.
    widget.GetSize(size);
    return handler.AddLightWidget(&widget, attributes, size, false, false, true, true);
}

} // namespace Wexel::AppEngine
