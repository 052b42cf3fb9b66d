#pragma once

#include "Wexel/Graphics/Bitmaps/Bitmap.h"

typedef struct _cairo_surface cairo_surface_t;

namespace Wexel::Graphics {

// A cairo image surface seen as a bitmap: its own pixels, no GDI bitmap and so no image. Holds one
// reference to the surface. Any other kind of surface reports no size, depth or bits.
class CCairoBitmap : public virtual IBitmap {
public:
    explicit CCairoBitmap(cairo_surface_t *surface);
    CCairoBitmap(const CCairoBitmap &) = delete;
    CCairoBitmap &operator=(const CCairoBitmap &) = delete;
    ~CCairoBitmap() override;

    HBITMAP__ *GetHandle() const override { return nullptr; }
    Core::C2DSize &GetSize(Core::C2DSize &size) const override;
    // ARGB32 32, RGB24 and RGB30 24, A8 8, A1 1, RGB16_565 16; 0 for anything else.
    int GetBitsPerPixel() const override;
    void *GetBits() override;
    const void *GetBits() const override;
    IDrawSurface *CreateDrawSurface(Runtime::IDynamicObject *reference) const override;
    IDrawSurface *CreateDrawSurface(Runtime::IDynamicObject *reference) override;
    void Clear() override;
    ISharedImage *CreateImage() const override { return nullptr; }
    IRGBPixelAccess *CreatePixelAccess() const override;
    // ARGB32 and RGB24 through the 32-bit layout (cairo keeps 24-bit colour in 32-bit words), A8
    // through the grey one; null for the other formats, whose layouts no iterator knows.
    IRGBPixelAccess *CreatePixelAccess() override;

private:
    cairo_surface_t *m_surface;
};

} // namespace Wexel::Graphics
