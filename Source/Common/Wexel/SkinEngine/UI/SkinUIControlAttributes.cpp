// The attributes of the native text controls of skins: edit boxes and tooltips.
#include "Wexel/GUI/Controls/TextEditBox.h"
#include "Wexel/GUI/Controls/Tooltip.h"
#include "Wexel/Graphics/Fonts/Font.h"
#include "Wexel/Graphics/Fonts/SharedFont.h"
#include "Wexel/Graphics/Resources/ResourcesManager.h"
#include "Wexel/SkinEngine/Attributes/SkinAttributeReader.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <memory>

namespace Wexel::AppEngine {

namespace {

// A COLORREF keeps red in its lowest byte, so the channels come out from the low end up:
// 0x00E1FFFF gives red 255, green 255, blue 225.
Graphics::CRGBColor ColorOf(COLORREF color) {
    return Graphics::CRGBColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

Graphics::CRGBColor ReadColor(const Containers::IConstNamedAttributes &attributes, const char *name,
                              const Graphics::CRGBColor &fallback) {
    const Containers::CAttributeColor color = attributes.GetColorValue(name, {fallback.r, fallback.g, fallback.b});
    return Graphics::CRGBColor(color.r, color.g, color.b);
}

} // namespace

// The text colour and font come from the element's pushed state, so PushTextAttributes has to run
// before this for the element's own text attributes to count. AddWidget leaves an entry on the
// container stack, which the element's end must pop.
bool CSkinUIElementsHandler::ApplyTextEditBoxAttributes(GUI::Widgets::CTextEditBoxBase &box,
                                                        const Attributes &attributes) {
    const CSkinAttributeReader reader(attributes);
    const uint32_t text = GetCurrentTextColor();
    box.SetTextColor(Graphics::CRGBColor(text & 0xFF, (text >> 8) & 0xFF, (text >> 16) & 0xFF));
    const Graphics::CRGBColor background = ReadColor(attributes, "background_color", box.GetBackgroundColor());
    box.SetBackgroundColor(background);
    // The text area takes its own colour if it has one, else a background written in the document.
    // With neither attribute it keeps what the box already has, although the box's background was
    // set again above.
    if (reader.Text("background_edit_color"))
        box.SetTextBackgroundColor(ReadColor(attributes, "background_edit_color", background));
    else if (reader.Text("background_color"))
        box.SetTextBackgroundColor(background);
    box.SetBorder(reader.IsNotFalse("show_edges"));
    box.SetFont(*GetCurrentFont());
    if (reader.IsTrue("change_on_type"))
        box.SetChangeOnType(true);
    const bool applied = ApplyNativeWidgetAttributes(box, attributes);
    // A missing size gives 100 by 20, and a negative one is raised to 0, so a width of -5 becomes
    // 0.
    const Core::C2DSize size(std::max(reader.Int("width", 100), 0), std::max(reader.Int("height", 20), 0));
    box.SetSize(size);
    // Kept apart from the result above, so the box gets its cell and container entry even when an
    // attribute failed to apply.
    const bool added = AddWidget(&box, attributes, size, false, false, true);
    return applied && added;
}

// The delays reach the control as their low 16 bits: -1 gives the system's.
void CSkinUIElementsHandler::ApplyTooltipAttributes(GUI::Widgets::CTooltipBase &tooltip, const Attributes &attributes) {
    const CSkinAttributeReader reader(attributes);
    tooltip.SetBackgroundColor(ReadColor(attributes, "background_color", ColorOf(GetSysColor(COLOR_INFOBK))));
    tooltip.SetTextColor(ReadColor(attributes, "text_color", ColorOf(GetSysColor(COLOR_INFOTEXT))));
    // Values from 0 to 65535 pass unchanged; -1 becomes 65535, and 70000 would arrive as 4464.
    tooltip.SetInitialDelay(reader.Int("delay_ms", -1) & 0xFFFF);
    tooltip.SetShowTime(reader.Int("show_time_ms", -1) & 0xFFFF);
    tooltip.SetShowOnClick(reader.IsTrue("show_on_click"));
    // Starts from the system's tooltip font, not from the enclosing element's, while the size mode
    // is inherited. Both are local, so nothing here changes the text state of later elements.
    Graphics::CSharedFont font(GUI::GetFontManager(), GetTooltipFontDescription());
    int sizeMode = GetCurrentFontSizeMode();
    ApplyFontAttributes(font, sizeMode, attributes);
    tooltip.SetFont(font);
}

// Read from a native tooltip made for the purpose, hidden, and destroyed again.
const Graphics::IFontDescription &CSkinUIElementsHandler::GetTooltipFontDescription() {
    // The probe runs once per handler. The default font is stored before it, so if the window
    // can't be made or reports no font, that default stays and later calls return it without
    // another try.
    if (m_tooltipFont)
        return m_tooltipFont->GetDescription();
    m_tooltipFont = std::make_unique<Graphics::CSharedFont>(GUI::GetFontManager(), GUI::GetDefaultFontDescription());
    INITCOMMONCONTROLSEX controls = {sizeof(controls), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    if (HWND probe = CreateWindowExA(0, TOOLTIPS_CLASSA, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr)) {
        // The description is filled in while the probe window still exists, because the font
        // handle comes from it.
        if (auto *native = reinterpret_cast<HFONT>(SendMessageA(probe, WM_GETFONT, 0, 0)))
            Graphics::FillDescriptionFromFont(native, m_tooltipFont->GetDescription());
        DestroyWindow(probe);
    }
    return m_tooltipFont->GetDescription();
}

} // namespace Wexel::AppEngine
