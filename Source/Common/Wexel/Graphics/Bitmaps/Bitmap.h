#pragma once

struct HBITMAP__;

namespace Wexel::Core {
struct C2DSize;
}
namespace Wexel::Runtime {
class IDynamicObject;
}

namespace Wexel::Graphics {

class IDrawSurface;
class IRGBPixelAccess;
class ISharedImage;

// A bitmap of the framework: a GDI bitmap (a section or a device-dependent bitmap) or a cairo image
// surface. 32-bit bitmaps hold premultiplied B, G, R, A bytes, which cairo draws into and from
// without copying.
class IBitmap {
public:
    // Null when there is no GDI bitmap.
    virtual HBITMAP__ *GetHandle() const = 0;
    // Width and absolute height; (0, 0) without a bitmap.
    virtual Core::C2DSize &GetSize(Core::C2DSize &size) const = 0;
    // 0 without a bitmap.
    virtual int GetBitsPerPixel() const = 0;
    // The first pixel row as stored; null without directly addressable bits.
    virtual void *GetBits() = 0;
    virtual const void *GetBits() const = 0;
    // A drawing surface over the bitmap's own pixels, owned by the caller; null when none can be
    // made. The reference object does not change the result.
    virtual IDrawSurface *CreateDrawSurface(Runtime::IDynamicObject *reference) const = 0;
    virtual IDrawSurface *CreateDrawSurface(Runtime::IDynamicObject *reference) = 0;
    // Every pixel byte 0 (32-bit pixels become transparent black).
    virtual void Clear() = 0;
    // An image sharing the GDI bitmap, owned by the caller; null without one.
    virtual ISharedImage *CreateImage() const = 0;
    // Per-pixel access, owned by the caller, which deletes it before the bitmap; null without
    // addressable bits.
    virtual IRGBPixelAccess *CreatePixelAccess() const = 0;
    virtual IRGBPixelAccess *CreatePixelAccess() = 0;
    virtual ~IBitmap() = default;
};

} // namespace Wexel::Graphics
