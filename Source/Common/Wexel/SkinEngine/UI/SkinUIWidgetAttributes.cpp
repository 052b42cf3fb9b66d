// The attributes that every widget element shares, read through the one attribute reader: cursor,
// visibility, focus on mouse-over, enabling, opacity, buffering and the widget's exposed
// properties; the font and text attributes of the text elements.
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/Graphics/Drawers/TextDrawer.h"
#include "Wexel/Graphics/Fonts/SharedFont.h"
#include "Wexel/Graphics/Resources/Cursor.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/GUI/Native/SystemCursors.h"
#include "Wexel/GUI/Widgets/WidgetInterfaces.h"
#include "Wexel/SkinEngine/Attributes/SkinAttributeKeywords.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIWidgetProperties.h"

#include <cstring>
#include <memory>
#include <string>

namespace Wexel::AppEngine {

namespace {

// The lowest byte becomes the first colour component and the top byte is dropped: 0x00332211 gives
// (0x11, 0x22, 0x33).
Graphics::CRGBColor UnpackTextColor(uint32_t packed) {
    return Graphics::CRGBColor(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF);
}

} // namespace

void CSkinUIElementsHandler::ApplyOpacityAttribute(GUI::IObject &object, const Attributes &attributes) {
    // The initial 1 is never applied by itself. When Fraction reports no value, SetOpacity is not
    // called and the object keeps the opacity it had.
    double opacity = 1;
    if (CSkinAttributeReader(attributes).Fraction("opacity", opacity))
        object.SetOpacity(static_cast<float>(opacity));
}

// Cursor, visibility and focus on mouse-over, which native and light widgets read alike.
void CSkinUIElementsHandler::ApplyWidgetBaseAttributes(GUI::IWidgetBase &widget, const Attributes &attributes) {
    const CSkinAttributeReader reader(attributes);
    // The cursor is destroyed when this method returns, so the pointer given to SetCursor is good
    // only for the length of that call.
    const std::unique_ptr<GUI::CCursor> cursor(CreateCursor(attributes));
    if (cursor)
        widget.SetCursor(cursor.get());
    // Visibility is set on every call, whereas auto_focus is touched only when the attribute is
    // present, so that a widget without it keeps its own setting.
    widget.Show(reader.IsNotFalse("visible"));
    if (reader.Text("auto_focus"))
        widget.SetAutoFocus(reader.IsNotFalse("auto_focus"));
}

bool CSkinUIElementsHandler::ApplyLightWidgetAttributes(GUI::ILightWidget &widget, const Attributes &attributes) {
    const CSkinAttributeReader reader(attributes);
    ApplyWidgetBaseAttributes(widget, attributes);
    // The outcome is kept rather than returned at once, so a failure here does not stop the
    // opacity, the buffering or the properties from being applied. The last line calls
    // ExposeWidgetProperties first and only then looks at the result; swapping the operands would
    // skip the properties after a failure.
    bool result = m_modelFactory.ApplyEnabledAttribute(widget, attributes, nullptr);
    ApplyOpacityAttribute(widget, attributes);
    // When both switches are present "buffered" decides alone: buffered="false" with
    // anti_flicker="true" leaves the widget as it is. Buffering is only ever turned on here.
    if (reader.IsTrue(reader.Text("buffered") ? "buffered" : "anti_flicker"))
        widget.SetBuffered(true);
    return ExposeWidgetProperties(m_modelFactory, widget, attributes) && result;
}

bool CSkinUIElementsHandler::ApplyNativeWidgetAttributes(GUI::IWidget &widget, const Attributes &attributes) {
    const CSkinAttributeReader reader(attributes);
    ApplyWidgetBaseAttributes(widget, attributes);
    // This has to come before the two switches below, which override the chosen mode with 0. With
    // a valid offscreen_type and anti_flicker="false" the widget ends up in mode 0. Unlike for
    // light widgets, "buffered" does not hide "anti_flicker" here: each is checked.
    widget.SetBufferMode(reader.Keyword("offscreen_type", kOffscreenKeywords, 2));
    // Either switch set to anything but "true" turns the offscreen off.
    if (reader.Text("anti_flicker") && !reader.IsTrue("anti_flicker"))
        widget.SetBufferMode(0);
    if (reader.Text("buffered") && !reader.IsTrue("buffered"))
        widget.SetBufferMode(0);
    // A refresh priority of 1 or less leaves the widget's update mode untouched.
    if (m_skinUI.GetRefreshPriority() > 1)
        widget.SetDeferredUpdate(true);
    bool result = m_modelFactory.ApplyEnabledAttribute(widget, attributes, nullptr);
    ApplyOpacityAttribute(widget, attributes);
    return ExposeWidgetProperties(m_modelFactory, widget, attributes) && result;
}

// A "cursor" names a cursor file, relative to the skin's folder, or a system cursor after
// "system::" (whatever folder the path resolution put in front of it).
GUI::CCursor *CSkinUIElementsHandler::CreateCursor(const Attributes &attributes) {
    // The array is owned here, and the pointers taken into it below stay valid until the method
    // returns. A missing or empty path means no cursor was asked for, so nothing is logged. The
    // caller owns the cursor that is returned.
    const std::unique_ptr<char[]> path(m_parser.GetStateImagePath(attributes, "cursor", nullptr, nullptr));
    if (!path || !*path.get())
        return nullptr;
    // The marker is searched for anywhere in the path, not just at its start:
    // "skins/blue/system::hand" yields the keyword "hand".
    if (const char *system = std::strstr(path.get(), "system::")) {
        const char *keyword = system + std::strlen("system::");
        // The bare keyword is wrapped in a one-entry attribute set because the reader looks
        // keywords up by attribute name. This way the cursor table is searched by the same code as
        // the other keyword tables.
        Containers::CNamedAttributes word;
        word.SetValue("cursor", keyword);
        int kind = 0;
        if (CSkinAttributeReader(word).FindKeyword("cursor", kCursorKeywords, kind))
            return new GUI::CCursor(GUI::GetSystemCursorHandle(kind), false);
        Log(Core::IMessageLog::kWarning,
            (std::string("'") + keyword + "': unknown system cursor. Using default cursor instead.").c_str());
        return nullptr;
    }
    // A failed load is logged, and the null is passed on, so ApplyWidgetBaseAttributes leaves the
    // widget's cursor alone.
    GUI::CCursor *cursor = GUI::CreateCursorFromFile(path.get());
    if (!cursor)
        Log(Core::IMessageLog::kWarning,
            (std::string("'") + path.get() + "': could not load cursor. Using default cursor instead.").c_str());
    return cursor;
}

// The font attributes on a font and its size mode (0 the cell height, 1 the character height). A
// size relative to the current height in another mode than the current one is warned about: the
// two heights are not the same measure.
void CSkinUIElementsHandler::ApplyFontAttributes(Graphics::CSharedFont &font, int &sizeMode,
                                                 const Attributes &attributes) {
    const CSkinAttributeReader reader(attributes);
    Graphics::IFontDescription &description = font.GetDescription();
    if (const char *face = reader.Text("font_face"))
        description.SetFaceName(face);
    // Only "character" changes the mode. A missing or different value keeps the mode the caller
    // passed in.
    const int mode = reader.IsValueEqual("font_size_mode", "character") ? 1 : sizeMode;
    // "font_size" is used only when its text starts with an integer; otherwise "font_height" is
    // read, which may be absent too.
    const char *sizeText =
        StartsWithInteger(reader.Text("font_size")) ? reader.Text("font_size") : reader.Text("font_height");
    // The current height is the base for a relative size, so it must be read before SetHeight
    // replaces it.
    const CFontSize size = ReadFontSize(sizeText, description.GetHeight());
    if (size.given) {
        // The comparison needs the caller's old mode, which is why sizeMode is updated only after
        // this block. The warning does not prevent the size from being applied.
        if (size.relative && mode != sizeMode)
            Log(Core::IMessageLog::kWarning, (std::string(m_parser.GetCurrentElementName()) + " font_size=" + sizeText +
                                              ": mixing font size modes may result in unexpected font size")
                                                 .c_str());
        description.SetHeight(size.height, mode);
    }
    // The mode goes back to the caller even when no size was given: 0 with
    // font_size_mode="character" and no size returns 1 and leaves the height as it was.
    sizeMode = mode;
    int value = 0;
    if (reader.FindKeyword("font_weight", kFontWeightKeywords, value))
        description.SetWeight(value);
    // Any other value, or none, keeps the underline the font already has, so an inherited one
    // lasts until "none" is given. The italic style below works the same way.
    if (reader.IsValueEqual("text_decoration", "underline"))
        description.SetUnderline(true);
    else if (reader.IsValueEqual("text_decoration", "none"))
        description.SetUnderline(false);
    if (reader.IsValueEqual("font_style", "italic"))
        description.SetItalic(true);
    else if (reader.IsValueEqual("font_style", "normal"))
        description.SetItalic(false);
    if (reader.FindKeyword("font_quality", kFontQualityKeywords, value))
        description.SetQuality(value);
}

// Font, colour and angle come from the handler's current text state, so the element's own text
// attributes must have been pushed before, as BeginText does.
bool CSkinUIElementsHandler::ApplyTextAttributes(Graphics::CTextDrawer &drawer, const Attributes &attributes) {
    const CSkinAttributeReader reader(attributes);
    drawer.SetAutoSize(false);
    drawer.SetFont(*GetCurrentFont());
    drawer.SetTextColor(UnpackTextColor(GetCurrentTextColor()));
    drawer.SetTransparent(true);
    int fitMode = 0;
    if (reader.FindKeyword("fit_text", kFitTextKeywords, fitMode))
        drawer.SetFitMode(fitMode);
    Graphics::CTextOptions options;
    // The two flags are independent: multiline="true" with word_break="true" gives only
    // kWordBreak, and with neither attribute the result is only kSingleLine. BeginText may clear
    // kWordBreak afterwards, so it has to change the options after this call.
    options.flags = (reader.IsTrue("multiline") ? 0 : Graphics::CTextOptions::kSingleLine) |
                    (reader.IsTrue("word_break") ? Graphics::CTextOptions::kWordBreak : 0);
    options.hAlign = reader.Keyword("text_h_align", kHAlignKeywords, Core::Align::kHCenter);
    options.vAlign = reader.Keyword("text_v_align", kVAlignKeywords, Core::Align::kVCenter);
    options.angle = GetCurrentFontEscapement();
    drawer.SetTextOptions(options);
    return true;
}

} // namespace Wexel::AppEngine
