/*
 * Builds the skin's buttons, switches, texts, edit boxes, group boxes, tooltips and native
 * controls from element attributes. AddControlElements registers a begin function under each
 * element name, together with the attributes that hold object ids. A typical begin function pushes
 * the text attributes, creates its widget on one of the model's "not found" placeholders, binds it
 * to the object named by the id, applies the attributes and hands the widget to the handler with a
 * size. Failures are gathered in a result flag while the remaining steps still run, so an element
 * with one bad attribute is still built.
 */
#include "Wexel/SkinEngine/UI/Elements/ControlElements.h"

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/DataModel/CaptureValueWrappers.h"
#include "Wexel/DataModel/Controls/ParamViewerAttributes.h"
#include "Wexel/DataModel/GUIWidgets/GUIImageGroupBox.h"
#include "Wexel/DataModel/GUIWidgets/GUIParamTextWidgets.h"
#include "Wexel/DataModel/GUIWidgets/GUIPushableWidgets.h"
#include "Wexel/DataModel/GUIWidgets/GUIStringViewers.h"
#include "Wexel/DataModel/GUIWidgets/GUISysParamControls.h"
#include "Wexel/DataModel/GUIWidgets/GUISysParamTextEditBox.h"
#include "Wexel/DataModel/GUIWidgets/GUISysTextWidgets.h"
#include "Wexel/DataModel/GUIWidgets/ParamWidgetElementSettings.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Graphics/Bitmaps/SharedBitmap.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/Widgets/DefaultButtonManager.h"
#include "Wexel/GUI/Windows/WindowInterfaces.h"
#include "Wexel/SkinEngine/UI/Elements/SkinElementSupport.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"
#include "Wexel/SkinEngine/UI/SkinUIPropertyTable.h"

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

namespace Wexel::AppEngine {

using namespace DataModel::GUIWidgets;
namespace Controls = DataModel::Controls;
namespace Objects = DataModel::Objects;

namespace {

using Attributes = Containers::IConstNamedAttributes;

ISkinModel &ModelOf(CSkinUIElementsHandler &handler) {
    return handler.GetModelFactory().GetOwnModel();
}

// Any value other than "ctrl", or none at all, selects Alt.
int ResetModifierOf(const Attributes &attributes) {
    return attributes.IsValueEqual("reset_modifier_key", "ctrl") ? GUI::ModifierControl : GUI::ModifierAlt;
}

// The model's placeholder action: the bindings follow it, and running it does nothing.
Objects::IConstAction &ActionPlaceholder(CSkinUIElementsHandler &handler) {
    // The cast only removes const, because the controls take the action by non-const reference.
    return const_cast<Objects::IConstAction &>(ModelOf(handler).GetActionNotFound());
}

// The action a button runs: "action", or "action_id" when "action" is absent.
void BindAction(CSkinUIElementsHandler &handler, Controls::CActionControl &control, const Attributes &attributes) {
    // Presence decides, not content: an empty "action" still wins over a filled "action_id".
    const char *id = attributes.GetValue("action") ? attributes.GetValue("action") : attributes.GetValue("action_id");
    handler.Bind(control, &Controls::CActionControl::Connect, &IConstAppObjectsDictionary::GetAction, id,
                 ActionPlaceholder(handler));
}

// The writable binding, for widgets that edit the string; those that only show it use
// BindConstString.
void BindString(CSkinUIElementsHandler &handler, Controls::CStringControl &control, const Attributes &attributes) {
    handler.Bind(control, &Controls::CStringControl::Connect, &IConstAppObjectsDictionary::GetString,
                 attributes.GetValue("string_id"), ModelOf(handler).GetStringNotFound());
}

void BindConstString(CSkinUIElementsHandler &handler, Controls::CStringViewer &viewer, const Attributes &attributes) {
    // The reference narrows the placeholder to the read-only interface, the one through which the
    // viewer is bound.
    Objects::IConstCaptureString &placeholder = ModelOf(handler).GetStringNotFound();
    handler.Bind(viewer, &Controls::CStringViewer::Connect, &IConstAppObjectsDictionary::GetConstString,
                 attributes.GetValue("string_id"), placeholder);
}

void BindParamText(CSkinUIElementsHandler &handler, Controls::CParamTextViewer &viewer, const Attributes &attributes) {
    // As with the const string, the placeholder is narrowed to its read-only interface. A widget
    // that also changes the parameter binds its control separately.
    Objects::IConstCaptureParam &placeholder = ModelOf(handler).GetParamNotFound();
    handler.Bind(viewer, &Controls::CParamTextViewer::Connect, &IConstAppObjectsDictionary::GetConstParam,
                 attributes.GetValue("param_id"), placeholder);
}

// An invisible widget is as large as "width" and "height" say; -1 leaves a dimension to the layout.
bool AddMouseArea(CSkinUIElementsHandler &handler, GUI::CLightWidget &widget, const Attributes &attributes) {
    const int width = attributes.GetIntValue("width", -1);
    const int height = attributes.GetIntValue("height", -1);
    // The clamp keeps the free marker -1 out of the size: width 40 without a height gives 40 by 0
    // with only the height left free. Another negative number becomes a fixed 0, since just -1
    // means free.
    const Core::C2DSize size(std::max(width, 0), std::max(height, 0));
    widget.SetSize(size);
    return handler.AddLightWidget(&widget, attributes, size, width == -1, height == -1, true, true);
}

// "<id>.loop": the button's loop flag, writable, "false;true".
bool ExposeLoop(CSkinUIElementsHandler &handler, CButtonUserControl &control, const Attributes &attributes) {
    using Control = CButtonUserControl;
    // Getter and setter work on the live control, so a skin that writes the property changes the
    // same flag the "loop" attribute set at creation.
    return ExposeProperties<Control>(
        handler.GetModelFactory(), control, attributes,
        {WritableProperty<Control, bool>(
            "loop", {"Loop", Objects::ParamType::Boolean, 0, 1, "false;true"},
            [](Control &owner) { return owner.GetLoop(); }, [](Control &owner, bool loop) { owner.SetLoop(loop); })},
        false);
}

// The steps of the parameter buttons and switches, image or invisible: the binding, the element's
// own attributes, the control's settings, the pictures, the exposures and the place in the layout.
template <class Widget> bool BeginParamPushWidget(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    // The widget's own types choose the steps: the user control tells a button from a switch, and
    // empty graphics tell an invisible widget from one with images. The branches are if constexpr
    // because a widget need not have the members used in a branch that is dropped for it.
    constexpr bool isButton =
        std::is_same_v<std::decay_t<decltype(std::declval<Widget>().GetUserControl())>, CButtonUserControl>;
    using Drawable = std::decay_t<decltype(std::declval<Widget>().GetWidgetGraphics())>;
    handler.PushTextAttributes(attributes, false);
    auto *widget = new Widget(ModelOf(handler).GetParamNotFound());
    BindControl(handler, widget->GetParamControl(), attributes);
    if constexpr (std::is_same_v<Drawable, CParamKnobGraphics>) {
        // Only knob graphics hold a strip of images. Without attributes it has two images and
        // orientation 1; "horizontal" gives orientation 0.
        widget->GetWidgetGraphics().SetImagesCount(attributes.GetIntValue("images_count", 2));
        widget->GetWidgetGraphics().SetImageOrientation(attributes.IsValueEqual("image_orientation", "horizontal") ? 0
                                                                                                                   : 1);
    }
    if constexpr (isButton) {
        // Looping is on unless the attribute is exactly "false", so a missing or misspelt value
        // keeps it on.
        widget->GetUserControl().SetLoop(!attributes.IsValueEqual("loop", "false"));
        // An invisible button does not read "reset_modifier_key" and keeps the control's own
        // setting.
        if constexpr (!std::is_same_v<Drawable, Graphics::C2DEmptyGraphics>)
            widget->GetUserControl().SetResetModifierKey(ResetModifierOf(attributes));
    }
    Controls::ApplyParamControlAttributes(widget->GetParamControl(), attributes, "");
    if constexpr (!std::is_same_v<Drawable, Graphics::C2DEmptyGraphics>) {
        CSkinElementImages images(handler, attributes);
        LoadButtonStateImages(widget->GetWidgetGraphics(), images);
    }
    bool result = ExposeControl(handler, widget->GetParamControl(), widget->GetPushableState(), attributes);
    // The call stands left of && so that it runs even when the exposure before it failed. Swapping
    // the operands would skip the loop property after an earlier error. The returns below follow
    // the same order, so the widget is always handed over.
    if constexpr (isButton)
        result = ExposeLoop(handler, widget->GetUserControl(), attributes) && result;
    if constexpr (std::is_same_v<Drawable, Graphics::C2DEmptyGraphics>)
        return AddMouseArea(handler, *widget, attributes) && result;
    else
        return AddWidget(handler, *widget, attributes) && result;
}

// The action buttons, image or invisible, and the menu buttons built on them.
template <class Widget> bool BeginActionButton(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    using Drawable = std::decay_t<decltype(std::declval<Widget>().GetWidgetGraphics())>;
    // A menu button is recognised by the drop-down action it holds as a base. It works on a
    // parameter, whereas the other buttons run an action, so the two kinds share only the first
    // and the last steps.
    constexpr bool isMenu = std::is_base_of_v<Core::TRefHolder<CDropDownListButtonAction>, Widget>;
    handler.PushTextAttributes(attributes, false);
    Widget *widget;
    bool result = true;
    if constexpr (isMenu) {
        widget = new Widget(ModelOf(handler).GetParamNotFound());
        BindControl(handler, widget->GetParamControl(), attributes);
        Controls::ApplyParamControlAttributes(widget->GetParamControl(), attributes, "");
        // The format goes to the viewer that writes the menu's item texts, since the button itself
        // shows no value.
        result = handler.GetModelFactory().ApplyValueFormat(widget->GetMenuAction().GetItemTextViewer().GetConverter(),
                                                            attributes);
        result = ExposeControl(handler, widget->GetParamControl(), widget->GetPushableState(), attributes) && result;
    } else {
        widget = new Widget(ActionPlaceholder(handler));
        BindAction(handler, widget->GetActionControl(), attributes);
        // Off unless the attribute is exactly "true".
        widget->GetUserControl().SetExecuteOnMouseDown(attributes.IsValueEqual("execute_on_mouse_down", "true"));
        result = ExposePushedState(handler, widget->GetPushableState(), attributes);
        // The action control itself is registered as a capture source with the skin's UI.
        handler.GetSkinUI().AddCaptureSource(&widget->GetActionControl());
    }
    // As with the parameter buttons, empty graphics have no pictures to load, and the size comes
    // from the attributes alone.
    if constexpr (std::is_same_v<Drawable, Graphics::C2DEmptyGraphics>) {
        return AddMouseArea(handler, *widget, attributes) && result;
    } else {
        CSkinElementImages images(handler, attributes);
        LoadButtonStateImages(widget->GetWidgetGraphics(), images);
        return AddWidget(handler, *widget, attributes) && result;
    }
}

// Red is in the lowest byte and the top byte is ignored: 0x00FF8040 gives red 64, green 128 and
// blue 255.
Graphics::CRGBColor RGBOf(uint32_t packed) {
    return Graphics::CRGBColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}

Graphics::CRGBColor ColorAttribute(const Attributes &attributes, const char *name,
                                   const Graphics::CRGBColor &fallback) {
    // The fallback travels as the attribute's default, so a missing attribute gives back the
    // caller's colour. The state colours of PARAM_TEXT_CONTROL are chained this way.
    const Containers::CAttributeColor color = attributes.GetColorValue(name, {fallback.r, fallback.g, fallback.b});
    return Graphics::CRGBColor(color.r, color.g, color.b);
}

// The size of a text widget: "width" and "height", the text's measure where either is -1 (without
// word breaking when the width is free). The drawer takes that size and keeps it.
Core::C2DSize SizeTextElement(Graphics::CTextDrawer &drawer, const Attributes &attributes) {
    const int width = attributes.GetIntValue("width", -1);
    const int height = attributes.GetIntValue("height", -1);
    // With a free width there is no edge to wrap at, so word breaking is switched off and the text
    // is measured at its natural width. Callers must have applied the text attributes by now,
    // because the font decides the measure.
    if (width == -1) {
        Graphics::CTextOptions options = drawer.GetTextOptions();
        options.flags &= ~Graphics::CTextOptions::kWordBreak;
        drawer.SetTextOptions(options);
    }
    drawer.SetAutoSize(false);
    // A fixed width has to be set before measuring, so that the height found is that of the text
    // wrapped to this width. The height of 0 is provisional and is replaced at the end.
    if (width != -1)
        drawer.SetSize(Core::C2DSize(width, 0));
    Core::C2DSize size = drawer.MeasureText(nullptr);
    // The wrapped text may measure narrower than asked, and the attribute wins. With width 100 and
    // a measure of 80 by 32, the result is 100 by 32.
    if (width != -1)
        size.width = width;
    if (height != -1)
        size.height = height;
    drawer.SetSize(size);
    return size;
}

// TEXT with "string_id" shows the string; without it (or with an empty one) the fixed "value".
bool BeginText(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    const char *id = attributes.GetValue("string_id");
    GUI::CLightWidget *widget;
    Graphics::CTextDrawer *drawer;
    // Both branches leave the widget and its text drawer in the same two pointers, so styling,
    // measuring and adding are shared below.
    if (id && *id) {
        auto *viewer = new CGUIStringViewer(ModelOf(handler).GetStringNotFound(), true);
        BindConstString(handler, viewer->GetStringViewer(), attributes);
        widget = viewer;
        drawer = &viewer->GetTextDrawer();
    } else {
        auto *text = new GUI::LightWidgets::CTextLightWidget(true);
        text->GetTextValue().SetValue(attributes.GetValue("value"));
        widget = text;
        drawer = &text->GetTextDrawer();
    }
    const bool result = handler.ApplyTextAttributes(*drawer, attributes);
    const Core::C2DSize size = SizeTextElement(*drawer, attributes);
    // SizeTextElement has settled both dimensions, so neither is left free for the layout.
    return handler.AddLightWidget(widget, attributes, size, false, false, true, true) && result;
}

bool BeginTextField(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    // The string control is bound for writing because the user can edit this text. The size is
    // measured once here, so later edits do not resize the field.
    auto *field = new CGUIStringEditableViewer(ModelOf(handler).GetStringNotFound(), true);
    BindString(handler, field->GetStringControl(), attributes);
    const bool result = handler.ApplyTextAttributes(field->GetTextDrawer(), attributes);
    const Core::C2DSize size = SizeTextElement(field->GetTextDrawer(), attributes);
    const bool added = handler.AddLightWidget(field, attributes, size, false, false, true, true);
    // The editing control is registered as a capture source, as is done for the edit boxes and the
    // action buttons.
    handler.GetSkinUI().AddCaptureSource(&field->GetStringControl());
    return added && result;
}

bool BeginTextEditBox(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *box = new CGUISysStringEditBox(ModelOf(handler).GetStringNotFound());
    BindString(handler, box->GetStringControl(), attributes);
    // The box is not added or sized in this function: it goes to the handler's edit box routine,
    // whose result is the element's result.
    const bool result = handler.ApplyTextEditBoxAttributes(*box, attributes);
    handler.GetSkinUI().AddCaptureSource(&box->GetStringControl());
    return result;
}

bool BeginParamTextEditBox(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *box = new CGUISysParamTextEditBox(ModelOf(handler).GetParamNotFound());
    // The box itself is bound here, not a control inside it as in TEXT_EDIT_BOX. The inner text
    // control supplies the converter and is the capture source.
    handler.Bind(*box, &CGUISysParamTextEditBox::Connect, &IConstAppObjectsDictionary::GetParam,
                 attributes.GetValue("param_id"), ModelOf(handler).GetParamNotFound());
    bool result = handler.GetModelFactory().ApplyValueFormat(box->GetTextControl().GetConverter(), attributes);
    // The box's attributes are applied even if the value format was rejected, because the call
    // comes before the flag in the expression.
    result = handler.ApplyTextEditBoxAttributes(*box, attributes) && result;
    handler.GetSkinUI().AddCaptureSource(&box->GetTextControl());
    return result;
}

bool BeginImageGroupBox(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    // The pieces run row by row from the top left, and the position in this table is the picture
    // number given to the graphics: "_center" is number 4. Reordering the names would put pictures
    // in the wrong places.
    static const char *const pieces[CImageGroupBoxGraphics::PiecesCount] = {
        "_top_left", "_top", "_top_right", "_left", "_center", "_right", "_bottom_left", "_bottom", "_bottom_right"};
    handler.PushTextAttributes(attributes, false);
    auto *box = new CGUIImageGroupBox();
    CImageGroupBoxGraphics &graphics = box->GetGroupBoxGraphics();
    CSkinElementImages images(handler, attributes);
    for (int piece = 0; piece < CImageGroupBoxGraphics::PiecesCount; ++piece)
        SetWidgetStateImage(graphics, images, "image", pieces[piece], piece);
    if (attributes.IsValueEqual("stretch", "true"))
        graphics.SetFillMode(Graphics::CImageGraphics::kFillStretch);
    const int width = attributes.GetIntValue("width", -1);
    const int height = attributes.GetIntValue("height", -1);
    // Both dimensions follow the rule of the invisible widgets: -1 is free, other negative values
    // become 0.
    const Core::C2DSize size(std::max(width, 0), std::max(height, 0));
    const bool result = handler.AddLightWidget(box, attributes, size, width == -1, height == -1, true, true);
    // The size is forced only when both dimensions are given. With just a width of 200 the size is
    // 200 by 0, and setting it would flatten a box whose height the layout is to decide.
    if (width != -1 && height != -1)
        box->SetSize(size);
    return result;
}

// A tooltip is one of the skin's widgets and opens over the enclosing widget when that one opens.
void AddTooltip(CSkinUIElementsHandler &handler, GUI::Widgets::CTooltipBase &tooltip, const Attributes &attributes) {
    // The tooltip joins the skin UI's widgets instead of taking a place in the layout, so no size
    // is passed along.
    handler.GetSkinUI().AddWidget(&tooltip);
    handler.ApplyTooltipAttributes(tooltip, attributes);
    handler.QueueOpenWidget(&tooltip);
}

bool IsBalloon(const Attributes &attributes) {
    return attributes.IsValueEqual("tip_style", "balloon");
}

bool BeginTooltip(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    // Presence is enough here, unlike in TEXT: an empty "string_id" still makes a string tooltip,
    // and "text" is then not read.
    if (attributes.GetValue("string_id")) {
        auto *tooltip = new CGUISysStringTooltip(ModelOf(handler).GetStringNotFound(), IsBalloon(attributes));
        BindConstString(handler, tooltip->GetStringViewer(), attributes);
        AddTooltip(handler, *tooltip, attributes);
    } else {
        auto *tooltip = new GUI::Widgets::CTooltip(IsBalloon(attributes) ? 1 : 0);
        // A missing "text" becomes an empty string, so SetText does not receive null.
        tooltip->SetText(attributes.GetValue("text") ? attributes.GetValue("text") : "");
        AddTooltip(handler, *tooltip, attributes);
    }
    return true;
}

bool BeginParamTooltip(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    auto *tooltip = new CGUISysParamTooltip(ModelOf(handler).GetParamNotFound(), IsBalloon(attributes));
    BindParamText(handler, tooltip->GetTextViewer(), attributes);
    AddTooltip(handler, *tooltip, attributes);
    // The tooltip's opening has only been queued, and the value format is still applied before
    // this function returns. Its result is the only failure the element reports.
    return handler.GetModelFactory().ApplyValueFormat(tooltip->GetTextViewer().GetConverter(), attributes);
}

bool BeginParamText(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *text = new CGUIParamTextWidget(ModelOf(handler).GetParamNotFound());
    BindParamText(handler, text->GetTextViewer(), attributes);
    bool result = handler.ApplyTextAttributes(text->GetTextDrawer(), attributes);
    // Font and number format both affect how much room the text needs, so they are applied before
    // it is measured below.
    result = handler.GetModelFactory().ApplyValueFormat(text->GetTextViewer().GetConverter(), attributes) && result;
    const Core::C2DSize size = SizeTextElement(text->GetTextDrawer(), attributes);
    // Unlike TEXT, this passes whether "width" is present as a flag. A width written as -1 counts
    // as present, although the text's measure then sets the width.
    return handler.AddLightWidget(text, attributes, size, false, false, attributes.GetValue("width") != nullptr,
                                  true) &&
           result;
}

bool BeginParamTextControl(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *control = new CGUIParamTextControl(ModelOf(handler).GetParamNotFound(), true);
    // Two bindings to the parameter are needed: the control changes it and the viewer turns it
    // into text.
    BindControl(handler, control->GetParamControl(), attributes);
    BindParamText(handler, control->GetTextViewer(), attributes);
    Graphics::CTextDrawer &drawer = control->GetTextGraphics().GetTextDrawer();
    bool result = handler.ApplyTextAttributes(drawer, attributes);
    result = handler.GetModelFactory().ApplyValueFormat(control->GetTextViewer().GetConverter(), attributes) && result;
    control->GetMouseControl().SetResetModifierKey(ResetModifierOf(attributes));
    const Core::C2DSize size = SizeTextElement(drawer, attributes);
    // The graphics and their text drawer are separate objects, so the measured size is given to
    // both.
    control->GetTextGraphics().SetSize(size);
    // Each state's colour falls back to the one before: pushed to focus, focus to hover, hover to
    // the text colour.
    const Graphics::CRGBColor normal = RGBOf(handler.GetCurrentTextColor());
    // With only "text_color_hover" set to red, the hovered, focused and pushed states are red,
    // while normal and disabled keep the text colour.
    const Graphics::CRGBColor hover = ColorAttribute(attributes, "text_color_hover", normal);
    const Graphics::CRGBColor focus = ColorAttribute(attributes, "text_color_focus", hover);
    CTextControlGraphics &graphics = control->GetTextGraphics();
    graphics.SetTextColor(PushableWidget::Normal, normal);
    // Disabled stands outside the chain and falls back straight to the normal colour.
    graphics.SetTextColor(PushableWidget::Disabled, ColorAttribute(attributes, "text_color_disabled", normal));
    graphics.SetTextColor(PushableWidget::Hovered, hover);
    graphics.SetTextColor(PushableWidget::Focused, focus);
    graphics.SetTextColor(PushableWidget::Pushed, ColorAttribute(attributes, "text_color_pushed", focus));
    const int pixels = attributes.GetIntValue("pixel_range", -1);
    // -1 stands for an absent attribute and leaves the control's own pixel range in place.
    if (pixels != -1)
        control->SetPixelRange(pixels);
    // Here horizontal is true and everything else, absence included, is false. The knob images
    // above use the opposite sense, with 0 for horizontal.
    control->SetOrientation(attributes.IsValueEqual("orientation", "horizontal"));
    Controls::ApplyParamControlAttributes(control->GetParamControl(), attributes, "");
    // The exposure comes after the binding and the control attributes, and it runs even if a text
    // or format step failed.
    result = ExposeControl(handler, control->GetParamControl(), control->GetPushableState(), attributes) && result;
    return handler.AddLightWidget(control, attributes, size, false, false, attributes.GetValue("width") != nullptr,
                                  true) &&
           result;
}

// A native control's size: "width" and "height", its own where absent, 0 where negative.
Core::C2DSize NativeSize(GUI::IWidget &widget, const Attributes &attributes) {
    Core::C2DSize size;
    widget.GetSize(size);
    // The control's own size serves as the default, so one attribute can be given alone. Here -1
    // is not a free size as it is for the light widgets: it is clamped to 0.
    size = Core::C2DSize(std::max(attributes.GetIntValue("width", size.width), 0),
                         std::max(attributes.GetIntValue("height", size.height), 0));
    widget.SetSize(size);
    return size;
}

bool BeginSystemParamCheckBox(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *box = new CGUISysParamCheckBox(ModelOf(handler).GetParamNotFound());
    BindControl(handler, box->GetParamControl(), attributes);
    Controls::ApplyParamControlAttributes(box->GetParamControl(), attributes, "");
    // Only the exact value "true" gives the check box the look of a push button.
    if (attributes.IsValueEqual("button_style", "true"))
        box->SetPushLike(true);
    // NativeSize also resizes the control while the arguments are evaluated, so it has its final
    // size when the handler receives it.
    return handler.AddWidget(box, attributes, NativeSize(*box, attributes), false, false, true);
}

bool BeginSystemParamDropDownList(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *list = new CGUISysParamDropDownList(ModelOf(handler).GetParamNotFound(), true);
    // The control and the text viewer are bound separately: the first sets the parameter on a
    // choice, the second supplies the texts.
    BindControl(handler, list->GetParamControl(), attributes);
    BindParamText(handler, list->GetTextViewer(), attributes);
    Controls::ApplyParamControlAttributes(list->GetParamControl(), attributes, "");
    // Kept in a flag so that the list is still placed when its value format is rejected.
    bool result = handler.GetModelFactory().ApplyValueFormat(list->GetTextViewer().GetConverter(), attributes);
    return handler.AddWidget(list, attributes, NativeSize(*list, attributes), false, false, true) && result;
}

bool BeginSystemActionButton(CSkinUIElementsHandler &handler, const Attributes &attributes) {
    handler.PushTextAttributes(attributes, false);
    auto *button = new CGUISysActionButton(ActionPlaceholder(handler));
    BindAction(handler, button->GetActionControl(), attributes);
    // There may be no top window yet, so each use below tests the pointer.
    GUI::IWindow *window = handler.GetTopWindow();
    // Every system button is registered with the window's manager, not just the default one, and
    // this is done before one of them is made the default.
    if (window)
        window->GetDefaultButtonManager().AddButton(button);
    if (attributes.IsValueEqual("default_button", "true")) {
        if (window)
            window->GetDefaultButtonManager().SetDefaultButton(button);
        else
            button->SetDefault(true);
    }
    return handler.AddWidget(button, attributes, NativeSize(*button, attributes), false, false, true);
}

} // namespace

void AddControlElements(CSkinUIExtension &extension) {
    // These lists name the attributes through which an element refers to a parameter, an action or
    // a string. They have to match what the begin functions read; BindAction, for one, reads both
    // action names.
    const std::vector<std::string> param = {"param_id"};
    const std::vector<std::string> action = {"action", "action_id"};
    const std::vector<std::string> string = {"string_id"};
    extension.AddElement("IMAGE_PARAM_BUTTON", &BeginParamPushWidget<CGUIImageParamButton>, param);
    extension.AddElement("INVISIBLE_PARAM_BUTTON", &BeginParamPushWidget<CGUIInvisibleParamButton>, param);
    extension.AddElement("IMAGE_PARAM_TOGGLE_SWITCH", &BeginParamPushWidget<CGUIImageParamToggleSwitch>, param);
    extension.AddElement("INVISIBLE_PARAM_TOGGLE_SWITCH", &BeginParamPushWidget<CGUIInvisibleParamToggleSwitch>, param);
    // The menu buttons share the action buttons' function but are registered with the parameter
    // id, since their branch binds a parameter and reads no action.
    extension.AddElement("IMAGE_PARAM_MENU_BUTTON", &BeginActionButton<CGUIImageParamDropDownList>, param);
    extension.AddElement("INVISIBLE_PARAM_MENU_BUTTON", &BeginActionButton<CGUIInvisibleParamDropDownList>, param);
    extension.AddElement("IMAGE_ACTION_BUTTON", &BeginActionButton<CGUIImageActionButton>, action);
    extension.AddElement("INVISIBLE_ACTION_BUTTON", &BeginActionButton<CGUIInvisibleActionButton>, action);
    extension.AddElement("TEXT", &BeginText, string);
    extension.AddElement("TEXT_FIELD", &BeginTextField, string);
    extension.AddElement("TEXT_EDIT_BOX", &BeginTextEditBox, string);
    // The group box refers to no model object, so it has no id attributes to list.
    extension.AddElement("IMAGE_GROUP_BOX", &BeginImageGroupBox);
    // The two tooltip elements pass null as a fourth argument. Their begin functions are also the
    // two that push no text attributes.
    extension.AddElement("TOOLTIP", &BeginTooltip, string, nullptr);
    extension.AddElement("PARAM_TEXT", &BeginParamText, param);
    extension.AddElement("PARAM_TEXT_EDIT_BOX", &BeginParamTextEditBox, param);
    extension.AddElement("PARAM_TEXT_CONTROL", &BeginParamTextControl, param);
    extension.AddElement("PARAM_TOOLTIP", &BeginParamTooltip, param, nullptr);
    extension.AddElement("SYSTEM_PARAM_CHECKBOX", &BeginSystemParamCheckBox, param);
    extension.AddElement("SYSTEM_PARAM_DROPDOWN_LIST", &BeginSystemParamDropDownList, param);
    extension.AddElement("SYSTEM_ACTION_BUTTON", &BeginSystemActionButton, action);
}

} // namespace Wexel::AppEngine
