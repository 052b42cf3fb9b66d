#pragma once

#include <memory>

struct HFONT__;
struct HWND__;

namespace Wexel::Graphics {
class IFont;
}

namespace Wexel::GUI::Widgets {

// The font a control owns: a copy of the font set on it, sent to its window, and what the window
// really uses when read back. GUI thread only.
class CControlFont {
public:
    CControlFont();
    explicit CControlFont(const Graphics::IFont &initial);
    CControlFont(const CControlFont &) = delete;
    CControlFont &operator=(const CControlFont &) = delete;
    ~CControlFont();

    // Keeps a copy of the font (the former one deleted) and sends WM_SETFONT with it, without redraw.
    void Set(HWND__ *control, const Graphics::IFont &font);
    // The font the control answers to WM_GETFONT: the owned one while the control still uses it;
    // otherwise the owned font becomes a font made from the description of the control's, so that
    // the control's GDI font, which may belong to somebody else, is never deleted here. A control
    // that answers no font (none, or no window yet) leaves the owned font as it is, null when none
    // was set. Stays owned here.
    Graphics::IFont *Get(HWND__ *control);
    Graphics::IFont *GetOwned() const { return m_font.get(); }
    // The owned font's GDI font; null without one.
    HFONT__ *GetHandle() const;

private:
    std::unique_ptr<Graphics::IFont> m_font;
    // The control's GDI font that the owned font stands for.
    HFONT__ *m_controlHandle = nullptr;
};

} // namespace Wexel::GUI::Widgets
