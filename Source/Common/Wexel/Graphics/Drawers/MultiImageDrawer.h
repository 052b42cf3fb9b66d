#pragma once

#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Images/ImageCatalog.h"

namespace Wexel::Graphics {

// Draws one picture out of a small set, chosen by an index: the thumb of sliders and meters, the
// state pictures of buttons. The owner sizes and fills the catalog.
class CMultiImageDrawer : public C2DGraphicsBase {
public:
    CMultiImageDrawer();

    CDynamicImageCatalog &GetCatalog() { return m_catalog; }
    // A redraw of the whole rectangle when the index changes; no range check.
    void SetImageIndex(int index);
    int GetImageIndex() const { return m_imageIndex; }
    // The largest width and the largest height over the catalog, each on its own.
    Core::C2DSize GetMaxImageSize() const { return m_catalog.GetMaxImageSize(); }
    void FitSizeToImages() { SetSize(GetMaxImageSize()); }

    // I2DDrawer: the picture at its own size from the top-left corner.
    void Draw(IDrawSurface &surface) override;
    bool HitTest(const Core::C2DPoint &point) override;
    // Applies to the next drawing; no redraw of its own.
    bool SetOpacity(double opacity) override;
    // I2DGraphics
    bool IsTransparent() override { return m_catalog.IsTransparent(m_imageIndex); }

private:
    CDynamicImageCatalog m_catalog;
    int m_imageIndex = 0;
    double m_opacity = 1.0;
};

} // namespace Wexel::Graphics
