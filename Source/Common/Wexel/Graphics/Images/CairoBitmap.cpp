/*
 * Presents a cairo image surface as a bitmap with size, raw bits, drawing and pixel access. The
 * object holds its own reference to the surface from construction to destruction, so the creator
 * still has to drop its own. The pointers from GetBits lead straight into the surface's memory and
 * are valid no longer than the surface.
 */
#include "Wexel/Graphics/Images/CairoBitmap.h"

#include "Wexel/Graphics/Cairo/CairoDrawSurface.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"
#include "Wexel/Graphics/Pixels/PixelAccess.h"

#include <cairo.h>

#include <cstring>

namespace Wexel::Graphics {

CCairoBitmap::CCairoBitmap(cairo_surface_t *surface) : m_surface(cairo_surface_reference(surface)) {}

CCairoBitmap::~CCairoBitmap() {
    cairo_surface_destroy(m_surface);
}

Core::C2DSize &CCairoBitmap::GetSize(Core::C2DSize &size) const {
    size = Core::C2DSize(cairo_image_surface_get_width(m_surface), cairo_image_surface_get_height(m_surface));
    return size;
}

int CCairoBitmap::GetBitsPerPixel() const {
    switch (cairo_image_surface_get_format(m_surface)) {
    case CAIRO_FORMAT_ARGB32:
        return 32;
    // RGB24 reports its colour bits, although cairo stores each pixel in 32 bits; row sizes must
    // therefore come from the stride, not from this value.
    case CAIRO_FORMAT_RGB24:
    case CAIRO_FORMAT_RGB30:
        return 24;
    case CAIRO_FORMAT_A8:
        return 8;
    case CAIRO_FORMAT_A1:
        return 1;
    case CAIRO_FORMAT_RGB16_565:
        return 16;
    default:
        return 0;
    }
}

void *CCairoBitmap::GetBits() {
    return cairo_image_surface_get_data(m_surface);
}

const void *CCairoBitmap::GetBits() const {
    return cairo_image_surface_get_data(m_surface);
}

IDrawSurface *CCairoBitmap::CreateDrawSurface(Runtime::IDynamicObject *reference) const {
    return const_cast<CCairoBitmap *>(this)->CreateDrawSurface(reference);
}

IDrawSurface *CCairoBitmap::CreateDrawSurface(Runtime::IDynamicObject *) {
    if (!m_surface)
        return nullptr;
    IDrawSurface *result = nullptr;
    cairo_t *context = cairo_create(m_surface);
    // cairo_create reports failure through the context's status and not by returning null, so the
    // status decides whether a draw surface is made.
    if (cairo_status(context) == CAIRO_STATUS_SUCCESS)
        result = new CairoDrawSurface(context);
    // Drops the reference cairo_create returned, after a failure too.
    cairo_destroy(context);
    return result;
}

void CCairoBitmap::Clear() {
    void *bits = GetBits();
    if (!bits)
        return;
    // Flushing completes cairo's pending drawing before the memory is written directly; marking
    // the surface dirty afterwards tells cairo to drop anything it cached of the old pixels.
    cairo_surface_flush(m_surface);
    // The stride includes row padding: an A8 surface 3 pixels wide with a stride of 4 and 2 rows
    // clears 8 bytes. The 64-bit product keeps large surfaces from overflowing int.
    const int64_t bytes = int64_t(cairo_image_surface_get_stride(m_surface)) * cairo_image_surface_get_height(m_surface);
    std::memset(bits, 0, static_cast<size_t>(bytes));
    cairo_surface_mark_dirty(m_surface);
}

IRGBPixelAccess *CCairoBitmap::CreatePixelAccess() const {
    return const_cast<CCairoBitmap *>(this)->CreatePixelAccess();
}

IRGBPixelAccess *CCairoBitmap::CreatePixelAccess() {
    void *bits = GetBits();
    Core::C2DSize size;
    GetSize(size);
    // Both colour formats take 32 bits per pixel in memory. Other formats give null, which callers
    // must expect.
    switch (cairo_image_surface_get_format(m_surface)) {
    case CAIRO_FORMAT_ARGB32:
    case CAIRO_FORMAT_RGB24:
        return CreateDIBPixelAccess(bits, 32, size.width);
    case CAIRO_FORMAT_A8:
        return CreateDIBPixelAccess(bits, 8, size.width);
    default:
        return nullptr;
    }
}

} // namespace Wexel::Graphics
