/*
 * Draws a text value in a box, shortening it when a fit mode is set and it is too wide. A change
 * of the text, font or options first asks for a redraw and then measures again, which changes the
 * size only along the automatic directions. Fitting happens at each drawing, on a copy, so the
 * text value itself stays whole.
 */
#include "Wexel/Graphics/Drawers/TextDrawer.h"

#include "Wexel/Graphics/Drawing/DrawingRoutines.h"
#include "Wexel/Graphics/Fonts/Font.h"
#include "Wexel/Graphics/Fonts/FontManager.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"
#include "Wexel/Graphics/Text/TextAbbreviation.h"

#include <cmath>

namespace Wexel::Graphics {

namespace {

// The width in pixels that the fit compares with the drawer's, halves rounded up.
int RoundedWidth(IDrawSurface &surface, const Core::CString &text) {
    return static_cast<int>(surface.GetFont().GetTextSize(text.GetCString(), kTextExtentsLineBox).width + 0.5);
}

const char *TextOf(const Core::TIConstValue<const char *> &value) {
    const char *text = value.GetValue();
    return text ? text : "";
}

} // namespace

CTextDrawer::CTextDrawer(Core::TIConstValue<const char *> &text) : m_text(text), m_font(GetDefaultFont().Clone()) {
    // The listener hears later changes only, so the constructor measures the initial text itself.
    m_text.GetValueChangedEventProvider().AddListener(m_textChanged);
    RecomputeSize();
}

CTextDrawer::~CTextDrawer() {
    // The text value must outlive the drawer, since the listener is removed from it here.
    m_text.GetValueChangedEventProvider().RemoveListener(m_textChanged);
}

bool CTextDrawer::SetOpacity(double opacity) {
    if (m_transparent) {
        m_opacity = opacity;
        return true;
    }
    // Over an opaque background the drawer paints at full strength and leaves the opacity to the
    // caller.
    m_opacity = 1.0;
    return false;
}

void CTextDrawer::SetFont(const IFont &font) {
    m_font.reset(font.Clone());
    Invalidate();
    RecomputeSize();
}

void CTextDrawer::SetTextOptions(const CTextOptions &options) {
    m_options = options;
    Invalidate();
    RecomputeSize();
}

void CTextDrawer::SetTextColor(const CRGBColor &color) {
    if (color == m_textColor)
        return;
    m_textColor = color;
    Invalidate();
}

void CTextDrawer::SetBackgroundColor(const CRGBColor &color) {
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    Invalidate();
}

void CTextDrawer::SetTransparent(bool transparent) {
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    Invalidate();
}

void CTextDrawer::SetFitMode(int fitMode) {
    if (fitMode == m_fitMode)
        return;
    m_fitMode = fitMode;
    Invalidate();
}

void CTextDrawer::SetAutoSize(bool autoSize) {
    SetAutoWidthAndHeight(autoSize, autoSize);
}

void CTextDrawer::SetAutoWidthAndHeight(bool autoWidth, bool autoHeight) {
    if (autoWidth == m_autoWidth && autoHeight == m_autoHeight)
        return;
    m_autoWidth = autoWidth;
    m_autoHeight = autoHeight;
    RecomputeSize();
}

Core::C2DSize CTextDrawer::MeasureText(IDrawSurface *surface) {
    return GetTextBoxSize(TextOf(m_text), m_options, m_font.get(), surface);
}

void CTextDrawer::OnTextChanged() {
    // Requested before the measuring, so the rectangle is the old size, where the previous text
    // was drawn.
    Invalidate();
    RecomputeSize();
}

void CTextDrawer::Invalidate() {
    RequestRedraw(Core::C2DRectangle(Core::C2DPoint(), Size()));
}

void CTextDrawer::RecomputeSize() {
    if (!m_autoWidth && !m_autoHeight)
        return;
    const Core::C2DSize box = GetTextBoxSize(TextOf(m_text), m_options, m_font.get(), nullptr);
    // With only the width automatic, a text box of 120 by 18 turns a 50 by 40 drawer into 120 by
    // 40.
    const Core::C2DSize size(m_autoWidth ? box.width : Size().width, m_autoHeight ? box.height : Size().height);
    static_cast<I2DSize &>(*this).SetSize(size);
}

Core::CString CTextDrawer::FitText(IDrawSurface &surface, const Core::CString &text) const {
    const int available = Size().width;
    // Rounded up here but to the nearest in the loop: in a drawer 100 wide, a text of 100.2 needs
    // 101 and is shortened, while a shortened one of 100.2 counts as 100 and fits.
    int needed = static_cast<int>(std::ceil(surface.GetFont().GetTextSize(text.GetCString(), kTextExtentsLineBox).width));
    Core::CString fitted(text);
    while (available < needed && !fitted.IsEmpty()) {
        switch (m_fitMode) {
        case kFitTruncate:
            fitted.Truncate(fitted.GetLength() - 1);
            needed = RoundedWidth(surface, fitted);
            break;
        case kFitEllipsis: {
            fitted.Truncate(fitted.GetLength() - 1);
            // The dots go on a copy for measuring only, so the next pass cuts a character of the
            // text and not a dot.
            Core::CString withDots(fitted);
            withDots.Append("...");
            needed = RoundedWidth(surface, withDots);
            break;
        }
        default:
            // Each try abbreviates the whole text again, to one less than the length of the last
            // result.
            fitted = AbbreviateText(text, fitted.GetLength() - 1, true);
            needed = RoundedWidth(surface, fitted);
            break;
        }
    }
    if (fitted == text)
        return text;
    // The loop measured the dots without keeping them; a text cut to nothing becomes the dots
    // alone.
    if (m_fitMode == kFitEllipsis)
        fitted.Append("...");
    return fitted;
}

void CTextDrawer::Draw(IDrawSurface &surface) {
    surface.SaveState();
    const Core::C2DRectangle whole(Core::C2DPoint(), Size());
    if (!m_transparent) {
        SetSourceColor(surface, m_backgroundColor, m_opacity);
        FillRectangle(surface, whole);
    }
    SetSourceColor(surface, m_textColor, m_opacity);
    // Must come before the fitting, which measures with the surface's current font.
    surface.GetFont().SetFont(m_font.get());
    Core::CString text(TextOf(m_text));
    // Without this test kFitNone would reach the default case of FitText and be abbreviated.
    if (m_fitMode != kFitNone)
        text = FitText(surface, text);
    DrawTextInRectangle(surface, text.GetCString(), whole, m_options);
    surface.RestoreState();
}

} // namespace Wexel::Graphics
