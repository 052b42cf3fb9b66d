#pragma once

#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"

#include <cstdint>

namespace Wexel::Graphics {

class IDrawSurface;
class ISharedBitmap;

// A picture with an optional 1-bit mouse mask (where it reacts to the mouse), which draws itself
// with an opacity. It holds shares of both.
class CImageElement {
public:
    CImageElement(const ISharedBitmap &image, const ISharedBitmap *mouseMask);
    CImageElement(const CImageElement &) = delete;
    CImageElement &operator=(const CImageElement &) = delete;
    virtual ~CImageElement();

    virtual void DrawPart(IDrawSurface &surface, const Core::C2DRectangle &part, const Core::C2DPoint &position,
                          double opacity) = 0;
    virtual void Draw(IDrawSurface &surface, const Core::C2DPoint &position, double opacity) = 0;
    // Whether drawing it may leave parts of its rectangle uncovered.
    virtual bool IsTransparent() const = 0;

    ISharedBitmap &GetImage() const { return *m_image; }
    ISharedBitmap *GetMouseMask() const { return m_mouseMask; }

private:
    ISharedBitmap *m_image;
    ISharedBitmap *m_mouseMask;
};

class CNormalImageElement : public CImageElement {
public:
    using CImageElement::CImageElement;
    void DrawPart(IDrawSurface &surface, const Core::C2DRectangle &part, const Core::C2DPoint &position,
                  double opacity) override;
    void Draw(IDrawSurface &surface, const Core::C2DPoint &position, double opacity) override;
    bool IsTransparent() const override { return false; }
};

// Drawn with its constant alpha times the opacity.
class CAlphaImageElement : public CImageElement {
public:
    CAlphaImageElement(const ISharedBitmap &image, const ISharedBitmap *mouseMask, uint8_t alpha)
        : CImageElement(image, mouseMask), m_alpha(alpha) {}
    void DrawPart(IDrawSurface &surface, const Core::C2DRectangle &part, const Core::C2DPoint &position,
                  double opacity) override;
    void Draw(IDrawSurface &surface, const Core::C2DPoint &position, double opacity) override;
    bool IsTransparent() const override { return true; }

private:
    uint8_t AlphaFor(double opacity) const;

    uint8_t m_alpha;
};

// A row of image slots (the frames of a knob, the states of a button), each empty or holding an
// element it owns. Indexes at or beyond the count are ignored.
class CImageCatalog {
public:
    explicit CImageCatalog(int count);
    CImageCatalog(const CImageCatalog &) = delete;
    CImageCatalog &operator=(const CImageCatalog &) = delete;
    virtual ~CImageCatalog();

    int GetCount() const { return m_slots.GetCount(); }
    void SetNormalImage(int index, const ISharedBitmap &image, const ISharedBitmap *mouseMask);
    void SetAlphaImage(int index, const ISharedBitmap &image, const ISharedBitmap *mouseMask, uint8_t alpha);
    void Draw(int index, IDrawSurface &surface, const Core::C2DPoint &position, double opacity);
    void DrawPart(int index, IDrawSurface &surface, const Core::C2DRectangle &part, const Core::C2DPoint &position,
                  double opacity);
    // Whether the point, less the origin, hits the slot: by the mouse mask's grey against the
    // threshold when there is a mask, else anywhere on the picture. The picture's alpha plays no part.
    bool HitTest(int index, const Core::C2DPoint &point, float threshold, const Core::C2DPoint &origin) const;
    // True for an empty slot.
    bool IsTransparent(int index) const;
    Core::C2DSize GetImageSize(int index) const;
    // The largest width and the largest height over the slots, each on its own.
    Core::C2DSize GetMaxImageSize() const;
    // The slot must hold an element.
    ISharedBitmap &GetImage(int index) const;
    // Both slots hold the same GDI bitmap.
    bool IsSameImage(int a, int b) const;

protected:
    void Replace(int index, CImageElement *element);
    CImageElement *At(int index) const;

    Core::TDynamicVector<CImageElement *, Core::CStepGrowthStrategy> m_slots;
};

class CDynamicImageCatalog : public CImageCatalog {
public:
    using CImageCatalog::CImageCatalog;
    // Slots past the new count are deleted; new slots are empty.
    void SetCount(int count);
};

} // namespace Wexel::Graphics
