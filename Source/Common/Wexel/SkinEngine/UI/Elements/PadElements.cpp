/*
 * Builds the pads and the joystick of a skin, widgets that control two, three or six parameters at
 * once. A handler constructs the widget over placeholder parameters, binds the axes for which the
 * element gives a parameter identifier, applies the control attributes to every axis and adds the
 * widget to the current container. An axis is addressed by its attribute prefix, which is paired
 * with its control by position or in a table. AddPadElements registers the handlers, and
 * MakePadsSkinExtension does so on a new extension.
 */
#include "Wexel/SkinEngine/UI/Elements/PadElements.h"

#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/Controls/ParamViewerAttributes.h"
#include "Wexel/DataModel/GUIWidgets/GUIImageParamJoystick.h"
#include "Wexel/DataModel/GUIWidgets/GUIXYPads.h"
#include "Wexel/DataModel/GUIWidgets/ParamScratchPad.h"
#include "Wexel/Graphics/Bitmaps/SharedBitmap.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"
#include "Wexel/SkinEngine/UI/Elements/SkinElementSupport.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"
#include "Wexel/SkinEngine/UI/SkinUIPropertyTable.h"

#include <climits>
#include <string>
#include <vector>

namespace Wexel::AppEngine {

using namespace DataModel::GUIWidgets;
namespace Controls = DataModel::Controls;
namespace Objects = DataModel::Objects;

namespace {

using Attributes = Containers::IConstNamedAttributes;
namespace ParamType = Objects::ParamType;

// Indexed in parallel with the handlers' controls and setRange arrays, so the order x, y, z must
// not change on its own. The two-axis pad uses the first two entries.
constexpr const char *PadAxisPrefixes[] = {"x_", "y_", "z_"};

// True when the attribute is present, whatever it names. The prefix x_zoom_ tests for
// x_zoom_param_id.
bool PadHasParamId(const Attributes &attributes, const char *prefix) {
    return attributes.GetValue((std::string(prefix) + "param_id").c_str()) != nullptr;
}

Objects::ICaptureParam &PadPlaceholder(CSkinUIElementsHandler &handler) {
    return handler.GetModelFactory().GetOwnModel().GetParamNotFound();
}

// Control is chosen for the value ctrl alone; a missing or different value gives Alt.
int PadResetModifier(const Attributes &attributes) {
    return attributes.IsValueEqual("reset_modifier_key", "ctrl") ? GUI::ModifierControl : GUI::ModifierAlt;
}

// Leaves the handler's result as it is, so a pad without parameters is still built. An element
// named XY_PARAM_PAD logs "XY_PARAM_PAD, not connected to any parameter (x or y)".
void WarnPadNotConnected(CSkinUIElementsHandler &handler, const char *axes) {
    handler.GetLog().AddMessage(
        Core::IMessageLog::kWarning,
        (std::string(handler.GetParser().GetCurrentElementName()) + ", not connected to any parameter (" + axes + ")")
            .c_str(),
        0);
}

// The axis' parameter-control attributes and its exposures.
bool ApplyPadAxis(CSkinUIElementsHandler &handler, Controls::CParamControl &control, const Attributes &attributes,
                  const char *prefix) {
    Controls::ApplyParamControlAttributes(control, attributes, prefix);
    return ExposeAxis(handler, control, attributes, prefix);
}

// "width" and "height", -1 meaning 0 and sized by the layout; the widget joins the current
// container as an interactive widget at that size.
bool AddPad(CSkinUIElementsHandler &handler, GUI::CLightWidget &widget, const Attributes &attributes) {
    // With width="120" and no height, the widget is given 120 by 0 and the flags are false and
    // true, leaving the height alone to the layout.
    const int width = attributes.GetIntValue("width", -1);
    const int height = attributes.GetIntValue("height", -1);
    const Core::C2DSize size(width == -1 ? 0 : width, height == -1 ? 0 : height);
    widget.SetSize(size);
    return handler.AddLightWidget(&widget, attributes, size, width == -1, height == -1, true, true);
}

// "<id>.x_pixel_range", ".y_pixel_range" and ".z_pixel_range": the travel of each axis, writable,
// from 0 to the largest integer.
const std::vector<TPropertyRow<CParamScratchPad>> &ScratchPadProperties() {
    using Pad = CParamScratchPad;
    // Built on the first call and shared by all scratch pads from then on. That works because the
    // accessors capture nothing and receive the pad as an argument.
    static const std::vector<TPropertyRow<Pad>> rows = {
        WritableProperty<Pad, int>(
            "x_pixel_range", {nullptr, ParamType::Integer, 0, INT_MAX}, [](Pad &pad) { return pad.GetXPixelRange(); },
            [](Pad &pad, int pixels) { pad.SetXPixelRange(pixels); }),
        WritableProperty<Pad, int>(
            "y_pixel_range", {nullptr, ParamType::Integer, 0, INT_MAX}, [](Pad &pad) { return pad.GetYPixelRange(); },
            [](Pad &pad, int pixels) { pad.SetYPixelRange(pixels); }),
        WritableProperty<Pad, int>(
            "z_pixel_range", {nullptr, ParamType::Integer, 0, INT_MAX}, [](Pad &pad) { return pad.GetZPixelRange(); },
            [](Pad &pad, int pixels) { pad.SetZPixelRange(pixels); }),
    };
    return rows;
}

} // namespace

// Binds the named axes before the control attributes are applied. An axis without a parameter
// stays on its placeholder but still gets its control attributes and exposures.
bool BeginXYZParamScratchPad(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *pad = new CParamScratchPad(PadPlaceholder(handler), PadPlaceholder(handler), PadPlaceholder(handler));
    Controls::CParamControl *controls[] = {&pad->GetXControl(), &pad->GetYControl(), &pad->GetZControl()};
    bool connected = false;
    for (int axis = 0; axis < 3; ++axis) {
        if (PadHasParamId(attributes, PadAxisPrefixes[axis])) {
            handler.BindParam(*controls[axis], attributes, PadAxisPrefixes[axis]);
            connected = true;
        }
    }
    // Without a z parameter there is nothing for the fine-edit dialog to edit.
    if (!PadHasParamId(attributes, "z_"))
        pad->EnableFineEditDialog(false);
    pad->GetMouseControl().SetResetModifierKey(PadResetModifier(attributes));
    if (!connected)
        WarnPadNotConnected(handler, "x, y or z");
    bool result = true;
    for (int axis = 0; axis < 3; ++axis)
        result = ApplyPadAxis(handler, *controls[axis], attributes, PadAxisPrefixes[axis]) && result;
    // Pointers to the three setters, in the order of PadAxisPrefixes, let one loop handle the
    // three pixel_range attributes.
    void (CParamScratchPad::*setRange[])(int) = {&CParamScratchPad::SetXPixelRange, &CParamScratchPad::SetYPixelRange,
                                                 &CParamScratchPad::SetZPixelRange};
    for (int axis = 0; axis < 3; ++axis) {
        // Here -1 marks an attribute not given and leaves the pad's own travel in place; 0 is a
        // real value and is passed on.
        const int pixels = attributes.GetIntValue((std::string(PadAxisPrefixes[axis]) + "pixel_range").c_str(), -1);
        if (pixels != -1)
            (pad->*setRange[axis])(pixels);
    }
    result = ExposeProperties(handler.GetModelFactory(), *pad, attributes, ScratchPadProperties(), false) && result;
    return AddPad(handler, *pad, attributes) && result;
}

// Like the scratch pad with x and y alone, and with no pixel ranges, reset key or fine-edit
// setting to apply.
bool BeginXYParamPad(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *pad = new CGUIParamMouseCoordinates(PadPlaceholder(handler), PadPlaceholder(handler));
    Controls::CParamControl *controls[] = {&pad->GetXControl(), &pad->GetYControl()};
    bool connected = false;
    for (int axis = 0; axis < 2; ++axis) {
        if (PadHasParamId(attributes, PadAxisPrefixes[axis])) {
            handler.BindParam(*controls[axis], attributes, PadAxisPrefixes[axis]);
            connected = true;
        }
    }
    if (!connected)
        WarnPadNotConnected(handler, "x or y");
    bool result = true;
    for (int axis = 0; axis < 2; ++axis)
        result = ApplyPadAxis(handler, *controls[axis], attributes, PadAxisPrefixes[axis]) && result;
    return AddPad(handler, *pad, attributes) && result;
}

// Six parameters take part: position, zoom and offset for x and y. Unlike the other pads, it logs
// no warning when none of them is named.
bool BeginXYZoomSelectPad(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    Objects::ICaptureParam &placeholder = PadPlaceholder(handler);
    auto *pad = new CGUIXYZoomSelector(placeholder, placeholder, placeholder, placeholder, placeholder, placeholder);
    // Pairs each prefix with its control, so the binding loop and the attribute loop cannot get
    // out of step. The prefix also forms the longer attribute names, as in x_offset_param_id.
    const std::pair<const char *, Controls::CParamControl *> axes[] = {{"x_", &pad->GetXControl()},
                                                                       {"y_", &pad->GetYControl()},
                                                                       {"x_zoom_", &pad->GetXZoomControl()},
                                                                       {"y_zoom_", &pad->GetYZoomControl()},
                                                                       {"x_offset_", &pad->GetXOffsetControl()},
                                                                       {"y_offset_", &pad->GetYOffsetControl()}};
    for (const auto &[prefix, control] : axes)
        if (PadHasParamId(attributes, prefix))
            handler.BindParam(*control, attributes, prefix);
    // The selector's rectangle is white unless the element gives a colour.
    const Containers::CAttributeColor color = attributes.GetColorValue("color", {255, 255, 255});
    pad->GetSelectorGraphics().GetRectangle().SetColor(Graphics::CRGBColor(color.r, color.g, color.b));
    pad->GetMouseControl().SetResetModifierKey(PadResetModifier(attributes));
    bool result = true;
    for (const auto &[prefix, control] : axes)
        result = ApplyPadAxis(handler, *control, attributes, prefix) && result;
    return AddPad(handler, *pad, attributes) && result;
}

// Treats unnamed axes more strictly than the scratch pad: they are disabled rather than just left
// on the placeholder.
bool BeginXYZImageParamJoystick(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *joystick =
        new CGUIImageParamJoystick(PadPlaceholder(handler), PadPlaceholder(handler), PadPlaceholder(handler));
    Controls::CParamControl *controls[] = {&joystick->GetXControl(), &joystick->GetYControl(),
                                           &joystick->GetZControl()};
    bool result = true;
    bool connected = false;
    for (int axis = 0; axis < 3; ++axis) {
        if (PadHasParamId(attributes, PadAxisPrefixes[axis])) {
            handler.BindParam(*controls[axis], attributes, PadAxisPrefixes[axis]);
            // The enabled attribute is applied to named axes alone, so in this loop it cannot turn
            // on an axis that has no parameter.
            result =
                handler.GetModelFactory().ApplyEnabledAttribute(*controls[axis], attributes, PadAxisPrefixes[axis]) &&
                result;
            connected = true;
        } else {
            controls[axis]->Enable(false);
        }
    }
    // The mouse and keyboard controls hold their z ranges separately, so both are set to 0 to
    // leave no z travel by either input.
    if (!PadHasParamId(attributes, "z_")) {
        joystick->EnableFineEditDialog(false);
        joystick->GetMouseControl().SetZPixelRange(0);
        joystick->GetKeyboardControl().SetZPixelRange(0);
    }
    joystick->GetMouseControl().SetResetModifierKey(PadResetModifier(attributes));
    if (!connected)
        WarnPadNotConnected(handler, "x, y or z");
    for (int axis = 0; axis < 3; ++axis)
        result = ApplyPadAxis(handler, *controls[axis], attributes, PadAxisPrefixes[axis]) && result;
    CImageJoystickGraphics &graphics = joystick->GetJoystickGraphics();
    CSkinElementImages images(handler, attributes);
    // The thumb takes its images for the pushable states, in keeping with the pushed state exposed
    // further down.
    SetWidgetStateImages(graphics, images, "thumb_image", PushableStates);
    // The current margins serve as defaults, so an absent attribute writes back the value already
    // there.
    graphics.SetHMargin(attributes.GetIntValue("h_margin", graphics.GetHMargin()));
    graphics.SetVMargin(attributes.GetIntValue("v_margin", graphics.GetVMargin()));
    // Follows the sizing rule of AddPad, written out here with the pushed state exposed before the
    // joystick joins the container.
    const int width = attributes.GetIntValue("width", -1);
    const int height = attributes.GetIntValue("height", -1);
    const Core::C2DSize size(width == -1 ? 0 : width, height == -1 ? 0 : height);
    joystick->SetSize(size);
    result = ExposePushedState(handler, joystick->GetPushableState(), attributes) && result;
    return handler.AddLightWidget(joystick, attributes, size, width == -1, height == -1, true, true) && result;
}

// The lists repeat the names that the handlers test through PadHasParamId, a prefix followed by
// param_id, and have to change together with them.
void AddPadElements(CSkinUIExtension &extension) {
    extension.AddElement("XYZ_PARAM_SCRATCH_PAD", &BeginXYZParamScratchPad, {"x_param_id", "y_param_id", "z_param_id"});
    extension.AddElement("XY_PARAM_PAD", &BeginXYParamPad, {"x_param_id", "y_param_id"});
    extension.AddElement(
        "XY_ZOOM_SELECT_PAD", &BeginXYZoomSelectPad,
        {"x_param_id", "y_param_id", "x_zoom_param_id", "y_zoom_param_id", "x_offset_param_id", "y_offset_param_id"});
    extension.AddElement("XYZ_IMAGE_PARAM_JOYSTICK", &BeginXYZImageParamJoystick,
                         {"x_param_id", "y_param_id", "z_param_id"});
}

// Creates a fresh extension on each call and registers the pad elements on it; the caller receives
// shared ownership.
std::shared_ptr<CSkinUIExtension> MakePadsSkinExtension() {
    auto extension = std::make_shared<CSkinUIExtension>();
    AddPadElements(*extension);
    return extension;
}

} // namespace Wexel::AppEngine
