#pragma once

struct HBITMAP__;

namespace Wexel::Core {
struct C2DSize;
}
namespace Wexel::Runtime {
class IDynamicObject;
}

namespace Wexel::Graphics {

struct CSharedGDIHandle;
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

// A GDI bitmap held through its shared record: several bitmaps and images may hold one GDI bitmap,
// which the last of them deletes.
class CBitmap : public virtual IBitmap {
public:
    // Wraps a fresh handle (null allowed) in a record of its own.
    explicit CBitmap(HBITMAP__ *bitmap);
    // One more holder of the record's bitmap.
    explicit CBitmap(CSharedGDIHandle &record);
    CBitmap(const CBitmap &) = delete;
    CBitmap &operator=(const CBitmap &) = delete;
    ~CBitmap() override;

    HBITMAP__ *GetHandle() const override;
    Core::C2DSize &GetSize(Core::C2DSize &size) const override;
    int GetBitsPerPixel() const override;
    void *GetBits() override;
    const void *GetBits() const override;
    IDrawSurface *CreateDrawSurface(Runtime::IDynamicObject *reference) const override;
    IDrawSurface *CreateDrawSurface(Runtime::IDynamicObject *reference) override;
    void Clear() override;
    ISharedImage *CreateImage() const override;
    IRGBPixelAccess *CreatePixelAccess() const override;
    // Sections of 8, 16, 24 and 32 bits straight on their bits, in their own row order; other
    // sections (1 and 4 bits) through a memory device context and the palette.
    IRGBPixelAccess *CreatePixelAccess() override;

    // Lets go of the current bitmap (other holders keep it) and holds this one alone.
    virtual void SetHandle(HBITMAP__ *bitmap);

protected:
    CSharedGDIHandle &GetRecord() const { return *m_record; }

private:
    CSharedGDIHandle *m_record;
};

} // namespace Wexel::Graphics
