#pragma once

#include "Wexel/Graphics/Geometry/2DGeometry.h"
#include "Wexel/Graphics/Surface/RGBColor.h"

#include <cstdint>

namespace Wexel::Graphics {

class IBitmap;
class IDrawSurface;
class ISharedBitmap;

// Drawing bitmaps on surfaces and on other bitmaps, combining pictures with masks and reading single
// pixels. Nothing here keeps what it is given.

// The whole bitmap with its top-left corner at the position; an opacity below 1 draws with the alpha
// byte opacity x 255 rounded.
void DrawBitmap(const IBitmap &bitmap, IDrawSurface &surface, const Core::C2DPoint &position, double opacity);
// The part of the bitmap inside its own rectangle, that part's corner at the position.
void DrawBitmapRect(const IBitmap &bitmap, IDrawSurface &surface, const Core::C2DRectangle &part,
                    const Core::C2DPoint &position, double opacity);
void DrawBitmapWithAlpha(const IBitmap &bitmap, IDrawSurface &surface, const Core::C2DPoint &position,
                         uint8_t alpha);
void DrawBitmapRectWithAlpha(const IBitmap &bitmap, IDrawSurface &surface, const Core::C2DRectangle &part,
                             const Core::C2DPoint &position, uint8_t alpha);

// Draws the source over the target at the position. A 1-bit target (a mouse mask) is composed in
// 32 bits and written back pixel by pixel, white where the result's grey is 128 or more: cairo's
// 1-bit format is an alpha mask with its own bit order, which a black-and-white section is not.
void DrawBitmapOnBitmap(const IBitmap &source, IBitmap &target, const Core::C2DPoint &position);
void DrawBitmapOnBitmapWithAlpha(const IBitmap &source, IBitmap &target, const Core::C2DPoint &position,
                                 uint8_t alpha);

// A new 32-bit bitmap of the picture's size whose alpha is the mask's grey ((B + 2G + R) / 4) and
// whose colours are the picture's premultiplied by it; the picture's own alpha is ignored. A mask of
// another size or depth is first drawn into a transparent 32-bit bitmap of the picture's size.
ISharedBitmap *ApplyMask(const IBitmap &picture, const IBitmap &mask);
// A new 1-bit bitmap, white where the bitmap's alpha is 128 or more.
ISharedBitmap *CreateAlphaMask(const IBitmap &bitmap);

// Black outside the bitmap or without pixel access.
CRGBColor GetPixelColor(const IBitmap &bitmap, const Core::C2DPoint &point);
// The alpha (0..1) of a 32-bit bitmap's pixel; 1 for other bitmaps and outside.
float GetPixelAlpha(const IBitmap &bitmap, const Core::C2DPoint &point);

} // namespace Wexel::Graphics
