/*
 * Draws the picture in slot 0 of a one-slot catalogue in one of three ways, and answers hit tests
 * according to the same mode. Tiling and plain drawing go straight to the catalogue, while
 * stretching paints from a 32-bit bitmap that RefreshStretchCache fills on demand. Setting a
 * picture only marks that bitmap dirty, so the scaling waits for the next stretched draw or hit
 * test.
 */
#include "Wexel/Graphics/Images/ImageGraphics.h"

#include "Wexel/Graphics/Drawing/DrawingRoutines.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

#include <algorithm>
#include <memory>

namespace Wexel::Graphics {

namespace {

// The remainder with the dividend's sign: a negative coordinate stays negative and misses.
int Wrap(int coordinate, int period) {
    // With period 10, 23 becomes 3 and -3 stays -3. The period must not be zero, which HitTest
    // checks first.
    return coordinate % period;
}

} // namespace

CImageGraphics::CImageGraphics(bool hitTestable) : C2DGraphicsBase(hitTestable) {
    // Slot 0 holds an element from the start, because the catalogue's GetImage uses the element
    // without a null check.
    CSharedBitmap empty(nullptr);
    m_catalog.SetAlphaImage(0, empty, nullptr, 255);
}

bool CImageGraphics::SetOpacity(double opacity) {
    m_opacity = opacity;
    return true;
}

void CImageGraphics::SetImage(const ISharedBitmap &image, const ISharedBitmap *mouseMask) {
    m_catalog.SetNormalImage(0, image, mouseMask);
    m_cacheDirty = true;
}

void CImageGraphics::SetAlphaImage(const ISharedBitmap &image, const ISharedBitmap *mouseMask, uint8_t alpha) {
    m_catalog.SetAlphaImage(0, image, mouseMask, alpha);
    m_cacheDirty = true;
}

void CImageGraphics::SetFillMode(int fillMode) {
    if (fillMode == m_fillMode)
        return;
    m_fillMode = fillMode;
    RequestRedraw(Core::C2DRectangle(Core::C2DPoint(), Size()));
}

void CImageGraphics::FitToImage() {
    static_cast<I2DSize &>(*this).SetSize(GetImageSize());
}

void CImageGraphics::RefreshStretchCache() {
    Core::C2DSize cacheSize;
    if (m_stretchCache.GetSize(cacheSize) != Size()) {
        m_stretchCache.SetSize(Size());
        m_cacheDirty = true;
    }
    if (!m_cacheDirty)
        return;
    // Without a surface the dirty flag stays set, so the next call tries again.
    std::unique_ptr<IDrawSurface> surface{m_stretchCache.CreateDrawSurface(nullptr)};
    if (!surface)
        return;
    // a transparent picture must not show the one drawn before it
    m_stretchCache.Clear();
    const Core::C2DSize image = GetImageSize();
    // Painted at full opacity because Draw applies m_opacity when it paints the cache; a change of
    // opacity then needs no new scaling.
    if (image.width != 0 && image.height != 0)
        PaintBitmapScaled(*surface, m_catalog.GetImage(0), Core::C2DRectangle(Core::C2DPoint(), image),
                          Core::C2DRectangle(Core::C2DPoint(), Size()), kFilterNearest, 1.0);
    m_cacheDirty = false;
}

void CImageGraphics::Draw(IDrawSurface &surface) {
    const Core::C2DSize size = Size();
    switch (m_fillMode) {
    case kFillRepeat: {
        const Core::C2DSize image = GetImageSize();
        // A zero step would keep the loops below from ever ending.
        if (image.width == 0 || image.height == 0)
            return;
        for (int y = 0; y < size.height; y += image.height) {
            const int height = std::min(image.height, size.height - y);
            for (int x = 0; x < size.width; x += image.width) {
                // Cuts the last tile at the drawable's edge: width 25 with a picture 10 wide gives
                // tiles at 0, 10 and 20, the last one 5 wide.
                const int width = std::min(image.width, size.width - x);
                m_catalog.DrawPart(0, surface, Core::C2DRectangle(0, 0, width, height), Core::C2DPoint(x, y),
                                   m_opacity);
            }
        }
        break;
    }
    case kFillStretch:
        RefreshStretchCache();
        // The plain copy is kept for an opaque picture at full opacity. Otherwise the opacity
        // becomes a rounded alpha, such as 0.5 giving 128.
        if (m_catalog.IsTransparent(0) || m_opacity < 1.0)
            PaintBitmapWithAlpha(surface, m_stretchCache, Core::C2DPoint(), Core::C2DPoint(), size,
                                 static_cast<uint8_t>(static_cast<int>(m_opacity * 255 + 0.5)));
        else
            PaintBitmap(surface, m_stretchCache, Core::C2DPoint(), Core::C2DPoint(), size);
        break;
    default:
        m_catalog.DrawPart(0, surface, Core::C2DRectangle(Core::C2DPoint(), size), Core::C2DPoint(), m_opacity);
        break;
    }
}

bool CImageGraphics::HitTest(const Core::C2DPoint &point) {
    if (!IsHitTestable())
        return false;
    switch (m_fillMode) {
    case kFillRepeat: {
        const Core::C2DSize image = GetImageSize();
        if (image.width == 0 || image.height == 0)
            return false;
        // Folding the point into the first tile lets one picture and mask answer for the whole
        // tiling.
        return m_catalog.HitTest(0, Core::C2DPoint(Wrap(point.x, image.width), Wrap(point.y, image.height)), 0.2f,
                                 Core::C2DPoint());
    }
    case kFillStretch:
        RefreshStretchCache();
        return true;
    default:
        return m_catalog.HitTest(0, point, 0.2f, Core::C2DPoint());
    }
}

} // namespace Wexel::Graphics
