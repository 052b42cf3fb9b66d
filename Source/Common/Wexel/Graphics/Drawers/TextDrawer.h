#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Surface/RGBColor.h"
#include "Wexel/Graphics/Surface/TextOptions.h"

#include <memory>

namespace Wexel::Graphics {

class IFont;

// Draws one text value with its font, colour, optional background, alignment and angle, and fits
// it to its width when asked: the content of text widgets and of the skin's text elements. It
// follows the text: every change redraws it and, with automatic sizing, resizes it to the text.
class CTextDrawer : public C2DGraphicsBase {
public:
    enum FitMode { kFitNone = 0, kFitTruncate = 1, kFitEllipsis = 2, kFitAbbreviate = 3 };

    // The text must outlive the drawer. The font is a copy of the default font.
    explicit CTextDrawer(Core::TIConstValue<const char *> &text);
    ~CTextDrawer() override;

    void Draw(IDrawSurface &surface) override;
    bool HitTest(const Core::C2DPoint &) override { return true; }
    // Only a transparent drawer applies an opacity itself; an opaque one draws fully opaque.
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override { return m_transparent; }

    // Keeps a copy of the font.
    void SetFont(const IFont &font);
    void SetTextOptions(const CTextOptions &options);
    CTextOptions GetTextOptions() const { return m_options; }
    void SetTextColor(const CRGBColor &color);
    CRGBColor GetTextColor() const { return m_textColor; }
    void SetBackgroundColor(const CRGBColor &color);
    void SetTransparent(bool transparent);
    void SetFitMode(int fitMode);
    void SetAutoSize(bool autoSize);
    void SetAutoWidthAndHeight(bool autoWidth, bool autoHeight);
    // The text's box in whole pixels (widened for the angle) on the surface, or on a scratch one.
    Core::C2DSize MeasureText(IDrawSurface *surface);

private:
    void OnTextChanged();
    void Invalidate();
    void RecomputeSize();
    // The text as the fit mode shortens it to the drawer's width on this surface.
    Core::CString FitText(IDrawSurface &surface, const Core::CString &text) const;

    Core::TIConstValue<const char *> &m_text;
    std::unique_ptr<IFont> m_font;
    CTextOptions m_options;
    CRGBColor m_textColor;
    CRGBColor m_backgroundColor;
    bool m_transparent = false;
    bool m_autoWidth = true;
    bool m_autoHeight = true;
    int m_fitMode = kFitNone;
    Core::TCommand<CTextDrawer> m_textChanged{this, &CTextDrawer::OnTextChanged};
    double m_opacity = 1.0;
};

} // namespace Wexel::Graphics
