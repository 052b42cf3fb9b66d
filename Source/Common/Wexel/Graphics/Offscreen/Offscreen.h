#pragma once

#include "Wexel/Graphics/Geometry/2DGeometry.h"

struct HBITMAP__;

namespace Wexel::Runtime {
class IDynamicObject;
}

namespace Wexel::Graphics {

class IDrawSurface;
struct CSharedGDIHandle;

// A memory bitmap into which a widget draws before its pixels are copied to the window.
class IOffscreen {
public:
    virtual HBITMAP__ *GetHandle() = 0;
    virtual HBITMAP__ *GetHandle() const = 0;
    // Width and absolute height; (0, 0) without a bitmap.
    virtual Core::C2DSize &GetSize(Core::C2DSize &size) const = 0;
    // A surface drawing into the bitmap, owned by the caller and deleted before the offscreen (it
    // keeps a device-dependent bitmap selected in a memory device context); null without a
    // bitmap. The reference object is not used for drawing.
    virtual IDrawSurface *CreateDrawSurface(Runtime::IDynamicObject *reference) const = 0;
    virtual IDrawSurface *CreateDrawSurface(Runtime::IDynamicObject *reference) = 0;
    virtual ~IOffscreen() = default;
};

// An offscreen over a shared GDI bitmap, deleted with its last holder.
class COffscreen : public virtual IOffscreen {
public:
    COffscreen();
    COffscreen(const COffscreen &) = delete;
    COffscreen &operator=(const COffscreen &) = delete;
    ~COffscreen() override;

    HBITMAP__ *GetHandle() override;
    HBITMAP__ *GetHandle() const override;
    Core::C2DSize &GetSize(Core::C2DSize &size) const override;
    IDrawSurface *CreateDrawSurface(Runtime::IDynamicObject *reference) const override;
    IDrawSurface *CreateDrawSurface(Runtime::IDynamicObject *reference) override;

protected:
    // Takes the bitmap (null allowed), releasing the current one.
    void SetBitmap(HBITMAP__ *bitmap);

private:
    CSharedGDIHandle *m_record;
};

// A device-dependent offscreen: the colour format of the window that the reference object draws
// for (it answers the device-context identifier), or of the screen.
class CDDBOffscreen : public COffscreen {
public:
    CDDBOffscreen(const Core::C2DSize &size, Runtime::IDynamicObject *reference);
};

} // namespace Wexel::Graphics
