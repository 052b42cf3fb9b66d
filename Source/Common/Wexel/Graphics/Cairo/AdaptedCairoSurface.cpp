/*
 * Ties a cairo drawing surface to the device context of one paint.
 */
#include "Wexel/Graphics/Cairo/AdaptedCairoSurface.h"

#include "Wexel/Graphics/Cairo/CairoContexts.h"

#include <cairo.h>

#include <new>

namespace Wexel::Graphics {

CAdaptedCairoSurface::~CAdaptedCairoSurface() { Detach(); }

HDC__ *CAdaptedCairoSurface::Detach() {
    // The context is null after the first call, so the destructor's own call skips the flush.
    if (GetContext()) {
        Flush();
        ReleaseContext();
    }
    HDC__ *dc = m_dc;
    m_dc = nullptr;
    return dc;
}

IAdaptedDrawSurface *CreateAdaptedSurface(HDC__ *dc) {
    if (!dc)
        return nullptr;
    cairo_t *context = CreateCairoForDC(dc);
    if (!context)
        return nullptr;
    IAdaptedDrawSurface *surface = new (std::nothrow) CAdaptedCairoSurface(context, dc);
    // The surface took its own references; this drops the creator's.
    cairo_destroy(context);
    return surface;
}

} // namespace Wexel::Graphics
