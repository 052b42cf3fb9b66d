#pragma once

struct HBITMAP__;
struct HDC__;
struct HGLRC__;
struct HRGN__;
typedef struct _cairo cairo_t;
typedef struct _cairo_device cairo_device_t;
typedef struct _cairo_surface cairo_surface_t;

namespace Wexel::Graphics {

class IBitmap;

// The seam between Win32 drawing objects and cairo: cairo contexts over device contexts and
// OpenGL, cairo surfaces over the framework's bitmaps, and bitmaps over cairo surfaces. Every
// context, surface and device made here belongs to the caller. Drawing into 32-bit sections goes
// straight to their bits through an image surface; other bitmaps through GDI.

// cairo's global locks, set up once per process; every routine here calls it first.
void InitializeCairo();
// cairo and the OpenGL entry points, once per process. False when cairo was built without its GL
// back end: then no GL device or context can be made.
bool InitializeGLDrawing();

// A cairo device over a WGL rendering context; null without cairo's GL back end.
cairo_device_t *CreateWGLDevice(HGLRC__ *renderingContext);
// A context over an OpenGL window's device context, clipped like it; null on failure and without
// cairo's GL back end.
cairo_t *CreateCairoForGLDC(cairo_device_t *device, HDC__ *dc, int width, int height);

// A context over a device context: straight onto the bits of the 32-bit section selected in it, else
// through GDI. The context takes the device context's clip region, and its
// viewport origin as its translation; the device context's viewport origin is left at (0, 0).
cairo_t *CreateCairoForDC(HDC__ *dc);
// Clips the context to the device context's clip region, when it has one.
void CopyDCClipToCairo(HDC__ *dc, cairo_t *context);
// Clips the context to the region's rectangles; an empty region applies no clip.
void ClipCairoToRegion(HRGN__ *region, cairo_t *context);

// -1 when cairo has no format for the depth laid out as a section's: only 32 bits per pixel has one.
int BitsPerPixelToCairoFormat(int bitsPerPixel);
// A surface to read the bitmap from: its bits when cairo has their format, else its GDI bitmap
// selected in a memory device context that lives as long as the surface.
cairo_surface_t *CreateCairoSurfaceForBitmap(const IBitmap &bitmap);
// A surface to draw into the bitmap: its bits, with a memory device context holding its GDI bitmap
// as the surface's device context (for font metrics); else through GDI.
cairo_surface_t *CreateCairoSurfaceForBitmapDrawing(const IBitmap &bitmap);
// A surface over a bitmap handle: the bits of a 32-bit section (null for other sections),
// or a device-dependent bitmap through a memory device context.
cairo_surface_t *CreateCairoSurfaceForHandle(HBITMAP__ *bitmap);

// The device context a surface draws into, kept with the surface (not owned by it).
void SetSurfaceDC(cairo_surface_t *surface, HDC__ *dc);
HDC__ *GetSurfaceDC(cairo_surface_t *surface);
// A win32 surface's own device context, else the one kept with the surface.
HDC__ *GetSurfaceDeviceContext(cairo_surface_t *surface);
HDC__ *GetTargetDC(cairo_t *context);

// A bitmap over the surface, owned by the caller: over the section that its device context
// holds (never deleting it), else over the image surface itself; null for other surfaces.
IBitmap *CreateBitmapForSurface(cairo_surface_t *surface);
IBitmap *GetTargetBitmap(cairo_t *context);

// Writes the bitmap as a PNG file, alpha included, whole or not at all; false on any failure.
bool SaveBitmapAsPNG(const IBitmap &bitmap, const char *path);

} // namespace Wexel::Graphics
