/*
 * Builds the widgets that show or edit a single parameter and registers them with a skin
 * extension. Two templates hold the shared sequence of pushing text attributes, building, binding,
 * applying, exposing and adding; one is for controls and one for read-only meters. The four Begin
 * functions only pair a widget class with the function that applies its attributes. The add step
 * measures the widget, so it has to follow the step that applies the pictures.
 */
#include "Wexel/SkinEngine/UI/Elements/ParamControlElements.h"

#include "Wexel/DataModel/GUIWidgets/GUIImageParamKnob.h"
#include "Wexel/DataModel/GUIWidgets/GUIImageParamMeters.h"
#include "Wexel/DataModel/GUIWidgets/ParamWidgetElementSettings.h"
#include "Wexel/DataModel/GUIWidgets/SkinLinearParamSlider.h"
#include "Wexel/SkinEngine/UI/Elements/SkinElementSupport.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"

namespace Wexel::AppEngine {

using namespace DataModel::GUIWidgets;
namespace Controls = DataModel::Controls;
namespace Objects = DataModel::Objects;

namespace {

using Attributes = Containers::IConstNamedAttributes;

// A control element: the widget over the placeholder, bound to "param_id", set from the element's
// attributes and pictures, its properties published, added.
template <class Widget>
bool BeginControlElement(CSkinUIElementsHandler &handler, const Attributes &attributes,
                         void (*apply)(Widget &, const Attributes &, IElementImageSource &)) {
    handler.PushTextAttributes(attributes, false);
    auto *widget = new Widget(handler.GetModelFactory().GetOwnModel().GetParamNotFound());
    BindControl(handler, widget->GetParamControl(), attributes);
    // The image source keeps references to the handler and the attributes and ends with this call,
    // so apply may use it but must not store it.
    CSkinElementImages images(handler, attributes);
    apply(*widget, attributes, images);
    const bool result = ExposeControl(handler, widget->GetParamControl(), widget->GetPushableState(), attributes);
    // AddWidget stands left of && so that it runs even when result is false; with the operands
    // swapped, a failed exposure would leave the new widget outside its container.
    return AddWidget(handler, *widget, attributes) && result;
}

// A meter element: the same over a read-only binding, without a pushed state.
template <class Widget>
bool BeginMeterElement(CSkinUIElementsHandler &handler, const Attributes &attributes,
                       void (*apply)(Widget &, const Attributes &, IElementImageSource &)) {
    handler.PushTextAttributes(attributes, false);
    auto *widget = new Widget(handler.GetModelFactory().GetOwnModel().GetParamNotFound());
    // The binding goes through GetConstParam, and a meter is not added as a capture source, so it
    // takes no part in edit gestures.
    BindViewer(handler, widget->GetViewer(), attributes);
    CSkinElementImages images(handler, attributes);
    apply(*widget, attributes, images);
    const bool result = ExposeMeter(handler, widget->GetViewer(), attributes);
    return AddWidget(handler, *widget, attributes) && result;
}

} // namespace

bool BeginImageParamKnob(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    // The function pointer's type contains the widget class, so a knob paired with another
    // widget's apply function does not compile.
    return BeginControlElement<CGUIImageParamKnob>(handler, attributes, &ApplyKnobElement);
}

bool BeginImageParamSlider(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    return BeginControlElement<CSkinLinearParamSlider>(handler, attributes, &ApplySliderElement);
}

bool BeginImageParamMeter(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    return BeginMeterElement<CGUIImageParamMeter>(handler, attributes, &ApplyMeterElement);
}

bool BeginImageParamLinearMeter(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    return BeginMeterElement<CGUIImageParamLinearMeter>(handler, attributes, &ApplyLinearMeterElement);
}

void AddParamControlElements(CSkinUIExtension &extension) {
    extension.AddElement("IMAGE_PARAM_KNOB", &BeginImageParamKnob, {"param_id"});
    extension.AddElement("IMAGE_PARAM_SLIDER", &BeginImageParamSlider, {"param_id"});
    extension.AddElement("IMAGE_PARAM_METER", &BeginImageParamMeter, {"param_id"});
    extension.AddElement("IMAGE_PARAM_LINEAR_METER", &BeginImageParamLinearMeter, {"param_id"});
}

} // namespace Wexel::AppEngine
