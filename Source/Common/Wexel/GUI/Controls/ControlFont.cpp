/*
 * Pairs an owned copy of a control's font with the GDI handle the control is expected to report.
 * Set replaces both and tells the control; Get compares the reported handle with the stored one
 * and rebuilds the copy when they differ.
 */
#include "Wexel/GUI/Controls/ControlFont.h"

#include <windows.h>

#include "Wexel/Graphics/Fonts/Font.h"
#include "Wexel/Graphics/Fonts/FontDescription.h"

namespace Wexel::GUI::Widgets {

CControlFont::CControlFont() = default;

CControlFont::CControlFont(const Graphics::IFont &initial) : m_font(initial.Clone()) {
    m_controlHandle = m_font->GetHandle();
}

CControlFont::~CControlFont() = default;

void CControlFont::Set(HWND control, const Graphics::IFont &font) {
    m_font.reset(font.Clone());
    m_controlHandle = m_font->GetHandle();
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_controlHandle), 0);
}

// Replacing the owned font deletes the former one, so a pointer from an earlier call may dangle
// after this.
Graphics::IFont *CControlFont::Get(HWND control) {
    HFONT used = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    if (!used || (m_font && used == m_controlHandle))
        return m_font.get();
    Graphics::CFontDescription description;
    Graphics::FillDescriptionFromFont(used, description);
    m_font = std::make_unique<Graphics::CFont>(description);
    // This is the control's handle, not the new font's own: the next call then finds a match and
    // returns the same object instead of building another.
    m_controlHandle = used;
    return m_font.get();
}

HFONT CControlFont::GetHandle() const {
    return m_font ? m_font->GetHandle() : nullptr;
}

} // namespace Wexel::GUI::Widgets
