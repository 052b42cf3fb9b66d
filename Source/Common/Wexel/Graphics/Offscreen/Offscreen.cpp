/*
 * Holds a GDI bitmap through a counted record and creates cairo drawing surfaces on it. The
 * constructor and SetBitmap both supply a record, even for a null bitmap, and GetHandle relies on
 * that.
 */
#include "Wexel/Graphics/Offscreen/Offscreen.h"

#include "Wexel/Graphics/Cairo/CairoContexts.h"
#include "Wexel/Graphics/Cairo/CairoDrawSurface.h"
#include "Wexel/Graphics/GDI/SharedGDIHandle.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

#include <windows.h>

#include <cairo.h>

#include <cstdlib>
#include <new>

namespace Wexel::Graphics {

COffscreen::COffscreen() : m_record(NewSharedGDIHandle(nullptr)) {}

COffscreen::~COffscreen() { ReleaseSharedGDIHandle(m_record); }

void COffscreen::SetBitmap(HBITMAP__ *bitmap) {
    // Drops only this object's reference, so another holder of the old record keeps its bitmap.
    ReleaseSharedGDIHandle(m_record);
    m_record = NewSharedGDIHandle(bitmap);
}

HBITMAP__ *COffscreen::GetHandle() { return static_cast<HBITMAP>(m_record->handle); }
HBITMAP__ *COffscreen::GetHandle() const { return static_cast<HBITMAP>(m_record->handle); }

Core::C2DSize &COffscreen::GetSize(Core::C2DSize &size) const {
    BITMAP description;
    HBITMAP handle = GetHandle();
    if (handle && GetObjectA(handle, sizeof(description), &description))
        size = Core::C2DSize(description.bmWidth, std::abs(description.bmHeight));
    else
        size = Core::C2DSize(0, 0);
    return size;
}

IDrawSurface *COffscreen::CreateDrawSurface(Runtime::IDynamicObject *reference) const {
    return const_cast<COffscreen *>(this)->CreateDrawSurface(reference);
}

IDrawSurface *COffscreen::CreateDrawSurface(Runtime::IDynamicObject *) {
    cairo_surface_t *target = CreateCairoSurfaceForHandle(GetHandle());
    if (!target)
        return nullptr;
    cairo_t *context = cairo_create(target);
    IDrawSurface *surface = nullptr;
    if (context) {
        // A failed allocation gives null instead of throwing, so the context and target below are
        // still released.
        surface = new (std::nothrow) CairoDrawSurface(context);
        cairo_destroy(context);
    }
    // The context holds its own reference to the target, so this drops only the one taken here.
    cairo_surface_destroy(target);
    return surface;
}

CDDBOffscreen::CDDBOffscreen(const Core::C2DSize &size, Runtime::IDynamicObject *reference) {
    // Leaves the offscreen without a bitmap; for a zero size CreateCompatibleBitmap would give a 1
    // by 1 monochrome one.
    if (size.width == 0 || size.height == 0)
        return;
    // A null reference, or one that answers with no device context, falls back to the screen's
    // format.
    HDC dc = reference ? static_cast<HDC>(reference->GetInterface(kDeviceContextId)) : nullptr;
    if (dc) {
        SetBitmap(CreateCompatibleBitmap(dc, size.width, size.height));
        return;
    }
    // The screen's device context is only borrowed for the bitmap's format.
    HDC screen = GetDC(nullptr);
    SetBitmap(CreateCompatibleBitmap(screen, size.width, size.height));
    ReleaseDC(nullptr, screen);
}

} // namespace Wexel::Graphics
