#pragma once

#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Images/ImageCatalog.h"

namespace Wexel::DataModel::GUIWidgets {

// Draws a bar from two pictures of it: the "selected" picture lit from the minimum end up to a
// value from 0 to 1, the background picture over the rest. It runs from bottom to top, or left to
// right when horizontal; reversed, it is lit from the other end. The margins at both ends belong to
// neither part: each shows whole, lit once the value reaches its end. One picture pair per widget
// state, chosen by the image index. The track of sliders, the bar of linear meters.
class CMultiBitmapLinearDrawer : public Graphics::C2DGraphicsBase {
public:
    CMultiBitmapLinearDrawer();

    Graphics::CDynamicImageCatalog &GetBackgroundCatalog() { return m_background; }
    Graphics::CDynamicImageCatalog &GetSelectedCatalog() { return m_selected; }

    // Each setter redraws the whole bar when the setting changes; a value only when the bar shows
    // it otherwise than the one before (a meter's value moves on every refresh, its bar by whole pixels).
    void SetValue(float value);
    float GetValue() const { return m_value; }
    // Whether the bar at the value shows the same pixels as at its value now.
    bool ShowsAlike(float value) const;
    void SetImageIndex(int index);
    int GetImageIndex() const { return m_imageIndex; }
    void SetReversed(bool reversed);
    bool IsReversed() const { return m_reversed; }
    void SetHorizontal(bool horizontal);
    bool IsHorizontal() const { return m_horizontal; }
    // At the minimum end: the bottom, or the left when horizontal.
    void SetMarginBefore(int margin);
    int GetMarginBefore() const { return m_marginBefore; }
    // At the maximum end: the top, or the right when horizontal.
    void SetMarginAfter(int margin);
    int GetMarginAfter() const { return m_marginAfter; }

    // The largest width and the largest height over both catalogs, each on its own.
    Core::C2DSize GetMaxImageSize() const;
    void FitSizeToImages() { SetSize(GetMaxImageSize()); }

    // I2DDrawer
    void Draw(Graphics::IDrawSurface &surface) override;
    bool HitTest(const Core::C2DPoint &point) override;
    // Applies to the next drawing; no redraw of its own.
    bool SetOpacity(double opacity) override;
    // I2DGraphics: either picture alpha-blended, empty or missing.
    bool IsTransparent() override;

private:
    template <class T> void Change(T &field, T value);
    // The lit length between the margins at the value, in pixels.
    int FilledLength(float value) const;
    void DrawCell(Graphics::CImageCatalog &catalog, Graphics::IDrawSurface &surface, const Core::C2DRectangle &source,
                  const Core::C2DPoint &position);

    Graphics::CDynamicImageCatalog m_background;
    Graphics::CDynamicImageCatalog m_selected;
    float m_value = 0.0f;
    int m_imageIndex = 0;
    bool m_reversed = false;
    bool m_horizontal = false;
    int m_marginBefore = 0;
    int m_marginAfter = 0;
    double m_opacity = 1.0;
};

} // namespace Wexel::DataModel::GUIWidgets
