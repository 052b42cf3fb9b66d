#pragma once

#include "Wexel/Graphics/Geometry/2DGeometry.h"

struct HBITMAP__;
struct HDC__;
struct HRGN__;

namespace Wexel::Graphics {

// The Win32 GDI routines of the bitmap, offscreen and paint code.

// A top-down section (negative height, one plane, BI_RGB; 1 bit: black and white palette, 8 bits:
// grey ramp), owned by the caller; null for an empty size.
HBITMAP__ *CreateTopDownDIB(const Core::C2DSize &size, int bitsPerPixel);
// Width and absolute height; (0, 0) for no bitmap.
Core::C2DSize GetBitmapSize(HBITMAP__ *bitmap);
int GetBitmapBitsPerPixel(HBITMAP__ *bitmap);
// A section's bits; null for a device-dependent bitmap or none.
void *GetBitmapBits(HBITMAP__ *bitmap);
// The section selected in the device context; null when it holds no section.
HBITMAP__ *GetDCSectionBitmap(HDC__ *dc);
void DeleteGDIObject(void *object);
void SaveDCState(HDC__ *dc);
void RestoreDCState(HDC__ *dc);
void BlitBitmap(HDC__ *destination, HBITMAP__ *bitmap, const Core::C2DPoint &source,
                const Core::C2DPoint &target, const Core::C2DSize &size);
void IntersectDCClip(HDC__ *dc, const Core::C2DRectangle &rectangle);
// A window's device context goes back to its window, any other is deleted.
void ReleaseDeviceContext(HDC__ *dc);
bool IsRegionEmpty(HRGN__ *region);
// LoadImageA of a bitmap file as a section: a 32-bit one premultiplied in place (hasAlpha true), a
// 24-bit one converted to 32 bits (hasAlpha false), any other as loaded. Null for an empty path or
// a file that fails (hasAlpha then false, untouched for an empty path).
HBITMAP__ *LoadBitmapWithLoadImage(const char *path, bool *hasAlpha);
// A 24-bit bitmap becomes a new opaque top-down 32-bit section and is deleted; anything else, or
// a failed conversion, is returned unchanged.
HBITMAP__ *ConvertTo32BitDIB(HBITMAP__ *bitmap);

} // namespace Wexel::Graphics
