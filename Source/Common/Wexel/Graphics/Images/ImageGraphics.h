#pragma once

#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Images/ImageCatalog.h"

namespace Wexel::Graphics {

// Shows one picture as a drawable: unchanged from its top-left corner, repeated as tiles, or
// stretched to the drawable's size (through a cache made again when the size or the picture
// changes), and answers hit tests from its mouse mask.
class CImageGraphics : public C2DGraphicsBase {
public:
    enum FillMode { kFillNormal = 0, kFillRepeat = 1, kFillStretch = 2 };

    // hitTestable false makes every hit test fail.
    explicit CImageGraphics(bool hitTestable);

    void Draw(IDrawSurface &surface) override;
    bool HitTest(const Core::C2DPoint &point) override;
    // Stored and applied by the drawable itself; no redraw is asked for.
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override { return m_catalog.IsTransparent(0); }

    void SetImage(const ISharedBitmap &image, const ISharedBitmap *mouseMask);
    void SetAlphaImage(const ISharedBitmap &image, const ISharedBitmap *mouseMask, uint8_t alpha);
    void SetFillMode(int fillMode);
    int GetFillMode() const { return m_fillMode; }
    Core::C2DSize GetImageSize() const { return m_catalog.GetImageSize(0); }
    // The drawable takes the picture's size.
    void FitToImage();

private:
    void RefreshStretchCache();

    CImageCatalog m_catalog{1};
    int m_fillMode = kFillNormal;
    CDIBBitmap m_stretchCache{Core::C2DSize(), 32};
    bool m_cacheDirty = false;
    double m_opacity = 1.0;
};

} // namespace Wexel::Graphics
