#pragma once

#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Images/ImageCatalog.h"

namespace Wexel::Graphics {

// Draws one frame of a film strip: a picture of equal frames stacked top to bottom (or laid left
// to right), of which one shows at a time. The catalog holds one strip per visual state of the
// owner (knobs, meters), which fills it, sets the frames count and direction, then fits the size.
class CMultiFilmStripDrawer : public C2DGraphicsBase {
public:
    CMultiFilmStripDrawer();

    CDynamicImageCatalog &GetCatalog() { return m_catalog; }
    void SetFramesCount(int count) { m_framesCount = count; }
    int GetFramesCount() const { return m_framesCount; }
    void SetVertical(bool vertical) { m_vertical = vertical; }
    bool IsVertical() const { return m_vertical; }

    // A redraw only when the picture changes: not for a strip that is the same bitmap.
    void SetStripIndex(int index);
    int GetStripIndex() const { return m_stripIndex; }
    void SetFrame(int frame);
    int GetFrame() const { return m_frame; }
    // One frame of the largest strip becomes the size.
    void FitSizeToStrips();

    // I2DDrawer
    void Draw(IDrawSurface &surface) override;
    bool HitTest(const Core::C2DPoint &point) override;
    bool SetOpacity(double opacity) override;
    // I2DGraphics: an alpha-blended, empty or missing strip is transparent.
    bool IsTransparent() override { return m_catalog.IsTransparent(m_stripIndex); }

private:
    Core::C2DVector GetFrameOffset() const;

    CDynamicImageCatalog m_catalog;
    int m_framesCount = 1;
    bool m_vertical = true;
    int m_stripIndex = 0;
    int m_frame = 0;
    double m_opacity = 1.0;
};

} // namespace Wexel::Graphics
