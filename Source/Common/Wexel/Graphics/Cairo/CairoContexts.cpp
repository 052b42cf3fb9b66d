#include "Wexel/Graphics/Cairo/CairoContexts.h"

#include "Wexel/Core/System/Files/AtomicFile.h"

#include "Wexel/Graphics/Bitmaps/Bitmap.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"
#include "Wexel/Graphics/Images/BitmapAdapter.h"
#include "Wexel/Graphics/Images/CairoBitmap.h"

#include <windows.h>

#include <cairo-features.h>
#include <cairo-win32.h>
#include <cairo.h>

#include <cstdlib>

// cairo's own set-up of its global locks. A DLL build of cairo runs it from its DllMain; statically
// linked, it runs lazily from whichever cairo call comes first, unguarded.
extern "C" void _cairo_mutex_initialize(void);

namespace Wexel::Graphics {
namespace {

// One key per kind of user data kept with a surface: the associated device context, and the
// memory device contexts of the surface makers.
const cairo_user_data_key_t kSurfaceDCKey = {};
const cairo_user_data_key_t kBitmapMemoryDCKey = {};
const cairo_user_data_key_t kDrawingMemoryDCKey = {};
const cairo_user_data_key_t kHandleMemoryDCKey = {};

// A memory device context holding a bitmap for the lifetime of a cairo surface.
struct CMemoryDC {
    HDC dc = nullptr;
    HGDIOBJ previous = nullptr;
};

void ReleaseMemoryDC(void *data) {
    CMemoryDC *record = static_cast<CMemoryDC *>(data);
    SelectObject(record->dc, record->previous);
    DeleteDC(record->dc);
    delete record;
}

CMemoryDC *SelectInMemoryDC(HBITMAP bitmap) {
    CMemoryDC *record = new CMemoryDC;
    record->dc = CreateCompatibleDC(nullptr);
    record->previous = SelectObject(record->dc, bitmap);
    return record;
}

// A win32 surface drawing through a memory device context that holds the bitmap; the record goes
// with the surface.
cairo_surface_t *CreateMemoryDCSurface(HBITMAP bitmap, const cairo_user_data_key_t &key) {
    CMemoryDC *record = SelectInMemoryDC(bitmap);
    cairo_surface_t *surface = cairo_win32_surface_create(record->dc);
    if (cairo_surface_set_user_data(surface, &key, record, ReleaseMemoryDC) != CAIRO_STATUS_SUCCESS)
        ReleaseMemoryDC(record);
    return surface;
}

// An image surface over bits, or null when cairo has no format for the depth or fails.
cairo_surface_t *CreateImageSurface(void *bits, int bitsPerPixel, int width, int height) {
    const int format = BitsPerPixelToCairoFormat(bitsPerPixel);
    if (!bits || format < 0)
        return nullptr;
    const cairo_format_t cairoFormat = static_cast<cairo_format_t>(format);
    cairo_surface_t *surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char *>(bits), cairoFormat, width, height, cairo_format_stride_for_width(cairoFormat, width));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

// The section's description, or false for anything but a section.
bool GetSection(HBITMAP bitmap, BITMAP &description) {
    return bitmap && GetObjectA(bitmap, sizeof(description), &description) == sizeof(description) &&
           description.bmBits;
}

bool GetSelectedSection(HDC dc, BITMAP &description) {
    return GetSection(static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP)), description);
}

// The context's clip from the device context's, then its translation from the viewport origin,
// which the device context gives up.
void AdoptDCState(HDC dc, cairo_t *context, const POINT &origin) {
    CopyDCClipToCairo(dc, context);
    cairo_translate(context, origin.x, origin.y);
}

cairo_t *CreateCairoOverSection(HDC dc, const BITMAP &description) {
    cairo_surface_t *surface = CreateImageSurface(description.bmBits, description.bmBitsPixel, description.bmWidth,
                                                  std::abs(description.bmHeight));
    if (!surface)
        return nullptr;
    SetSurfaceDC(surface, dc);
    cairo_t *context = cairo_create(surface);
    cairo_surface_destroy(surface);
    if (cairo_status(context) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(context);
        return nullptr;
    }
    POINT origin = {};
    SetViewportOrgEx(dc, 0, 0, &origin);
    AdoptDCState(dc, context, origin);
    return context;
}

} // namespace

void InitializeCairo() {
    static const bool initialized = [] {
        _cairo_mutex_initialize();
        return true;
    }();
    (void)initialized;
}

bool InitializeGLDrawing() {
    InitializeCairo();
#if CAIRO_HAS_WGL_FUNCTIONS
#error "cairo's WGL back end: initialise GLEW here and make the WGL devices"
#else
    return false;
#endif
}

cairo_device_t *CreateWGLDevice(HGLRC__ *) {
    InitializeGLDrawing();
    return nullptr;
}

cairo_t *CreateCairoForGLDC(cairo_device_t *, HDC__ *, int, int) {
    InitializeGLDrawing();
    return nullptr;
}

cairo_t *CreateCairoForDC(HDC__ *dc) {
    InitializeCairo();
    if (!dc)
        return nullptr;
    BITMAP description;
    if (GetSelectedSection(dc, description))
        if (cairo_t *context = CreateCairoOverSection(dc, description))
            return context;

    POINT origin = {};
    SetViewportOrgEx(dc, 0, 0, &origin);
    cairo_surface_t *surface = cairo_win32_surface_create(dc);
    cairo_t *context = cairo_create(surface);
    cairo_surface_destroy(surface);
    if (cairo_status(context) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(context);
        return nullptr;
    }
    AdoptDCState(dc, context, origin);
    return context;
}

void CopyDCClipToCairo(HDC__ *dc, cairo_t *context) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    if (GetClipRgn(dc, region) == 1)
        ClipCairoToRegion(region, context);
    DeleteObject(region);
}

void ClipCairoToRegion(HRGN__ *region, cairo_t *context) {
    const DWORD size = GetRegionData(region, 0, nullptr);
    if (size == 0)
        return;
    RGNDATA *data = static_cast<RGNDATA *>(HeapAlloc(GetProcessHeap(), 0, size));
    if (!data)
        return;
    if (GetRegionData(region, size, data) == size && data->rdh.nCount != 0) {
        const RECT *rectangles = reinterpret_cast<const RECT *>(data->Buffer);
        cairo_new_path(context);
        for (DWORD i = 0; i < data->rdh.nCount; ++i) {
            const RECT &r = rectangles[i];
            cairo_rectangle(context, r.left, r.top, r.right - r.left, r.bottom - r.top);
        }
        cairo_clip(context);
    }
    HeapFree(GetProcessHeap(), 0, data);
}

int BitsPerPixelToCairoFormat(int bitsPerPixel) {
    // A 32-bit section is cairo's ARGB32 byte for byte. A 1-bit section is not its A1: a section
    // holds its leftmost pixel in the high bit of a byte, A1 in the low bit of a 32-bit word, and a
    // section's 1 is a palette index where A1's is coverage.
    return bitsPerPixel == 32 ? CAIRO_FORMAT_ARGB32 : -1;
}

cairo_surface_t *CreateCairoSurfaceForBitmap(const IBitmap &bitmap) {
    InitializeCairo();
    Core::C2DSize size;
    bitmap.GetSize(size);
    if (cairo_surface_t *surface = CreateImageSurface(const_cast<void *>(bitmap.GetBits()), bitmap.GetBitsPerPixel(),
                                                      size.width, size.height))
        return surface;
    HBITMAP handle = bitmap.GetHandle();
    if (!handle)
        return nullptr;
    cairo_surface_t *surface = CreateMemoryDCSurface(handle, kBitmapMemoryDCKey);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

cairo_surface_t *CreateCairoSurfaceForBitmapDrawing(const IBitmap &bitmap) {
    InitializeCairo();
    Core::C2DSize size;
    bitmap.GetSize(size);
    HBITMAP handle = bitmap.GetHandle();
    cairo_surface_t *surface =
        CreateImageSurface(const_cast<void *>(bitmap.GetBits()), bitmap.GetBitsPerPixel(), size.width, size.height);
    if (!surface)
        return handle ? CreateMemoryDCSurface(handle, kDrawingMemoryDCKey) : nullptr;
    if (handle) {
        // The memory device context answers for the surface's device: font metrics and compatible
        // bitmaps are made for it.
        CMemoryDC *record = SelectInMemoryDC(handle);
        if (cairo_surface_set_user_data(surface, &kDrawingMemoryDCKey, record, ReleaseMemoryDC) !=
            CAIRO_STATUS_SUCCESS)
            ReleaseMemoryDC(record);
        else
            SetSurfaceDC(surface, record->dc);
        if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(surface);
            return nullptr;
        }
    }
    return surface;
}

cairo_surface_t *CreateCairoSurfaceForHandle(HBITMAP__ *bitmap) {
    InitializeCairo();
    BITMAP description;
    if (GetSection(bitmap, description))
        return CreateImageSurface(description.bmBits, description.bmBitsPixel, description.bmWidth,
                                  std::abs(description.bmHeight));
    if (!bitmap)
        return nullptr;
    cairo_surface_t *surface = CreateMemoryDCSurface(bitmap, kHandleMemoryDCKey);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

void SetSurfaceDC(cairo_surface_t *surface, HDC__ *dc) {
    cairo_surface_set_user_data(surface, &kSurfaceDCKey, dc, nullptr);
}

HDC__ *GetSurfaceDC(cairo_surface_t *surface) {
    return static_cast<HDC>(cairo_surface_get_user_data(surface, &kSurfaceDCKey));
}

HDC__ *GetSurfaceDeviceContext(cairo_surface_t *surface) {
    if (!surface)
        return nullptr;
    if (HDC dc = cairo_win32_surface_get_dc(surface))
        return dc;
    return GetSurfaceDC(surface);
}

HDC__ *GetTargetDC(cairo_t *context) { return context ? GetSurfaceDeviceContext(cairo_get_target(context)) : nullptr; }

IBitmap *CreateBitmapForSurface(cairo_surface_t *surface) {
    if (!surface)
        return nullptr;
    switch (cairo_surface_get_type(surface)) {
    case CAIRO_SURFACE_TYPE_IMAGE:
    case CAIRO_SURFACE_TYPE_QUARTZ:
    case CAIRO_SURFACE_TYPE_WIN32:
    case CAIRO_SURFACE_TYPE_WIN32_PRINTING:
    case CAIRO_SURFACE_TYPE_QUARTZ_IMAGE:
        break;
    default:
        return nullptr;
    }
    BITMAP description;
    if (HDC dc = GetSurfaceDeviceContext(surface))
        if (GetSelectedSection(dc, description))
            return new CBitmapAdapter(static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP)));
    return new CCairoBitmap(surface);
}

IBitmap *GetTargetBitmap(cairo_t *context) {
    return context ? CreateBitmapForSurface(cairo_get_target(context)) : nullptr;
}

bool SaveBitmapAsPNG(const IBitmap &bitmap, const char *path) {
    cairo_surface_t *surface = CreateCairoSurfaceForBitmap(bitmap);
    if (!surface)
        return false;
    const bool saved = System::WriteFileAtomically(path, [surface](std::FILE *file) {
        const auto write = [](void *closure, const unsigned char *data, unsigned int length) {
            return std::fwrite(data, 1, length, static_cast<std::FILE *>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                             : CAIRO_STATUS_WRITE_ERROR;
        };
        return cairo_surface_write_to_png_stream(surface, write, file) == CAIRO_STATUS_SUCCESS;
    });
    cairo_surface_destroy(surface);
    return saved;
}

} // namespace Wexel::Graphics
