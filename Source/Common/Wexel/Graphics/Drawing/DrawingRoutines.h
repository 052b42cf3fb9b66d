#pragma once

#include "Wexel/Graphics/Geometry/2DGeometry.h"

namespace Wexel::Graphics {

class IBitmap;
class IDrawSurface;
class IFont;
struct CRGBColor;
struct CTextOptions;

// Small compositions of drawing-surface operations in whole pixels, shared by every drawable and
// widget. The path routines leave their path in place; the bitmap and text routines restore the
// state they change.

// Opacity 1 or more selects an opaque colour, below 1 the opacity as alpha.
void SetSourceColor(IDrawSurface &surface, const CRGBColor &color, double opacity);
// A one-pixel line through the pixels' centres: a horizontal one from (x1, y1 + 0.5), any other from
// (x1 + 0.5, y1 + 0.5), to (x2 + 0.5, y2 + 0.5).
void StrokeLine(IDrawSurface &surface, const Core::C2DPoint &from, const Core::C2DPoint &to);
void StrokeLine(IDrawSurface &surface, const Core::C2DDoublePoint &from, const Core::C2DDoublePoint &to);
// The outline through the centres of the rectangle's outer pixels; nothing below one pixel.
void StrokeRectangle(IDrawSurface &surface, const Core::C2DRectangle &rectangle);
void FillRectangle(IDrawSurface &surface, const Core::C2DRectangle &rectangle);
void ClipRectangle(IDrawSurface &surface, const Core::C2DRectangle &rectangle);
bool IsClipEmpty(IDrawSurface &surface);
// The clip extents widened to whole pixels.
Core::C2DRectangle GetClipRectangle(IDrawSurface &surface);

// The bitmap's part at source, of the given size, drawn at destination.
void PaintBitmap(IDrawSurface &surface, const IBitmap &bitmap, const Core::C2DPoint &source,
                 const Core::C2DPoint &destination, const Core::C2DSize &size);
// The same with a constant alpha 0..255.
void PaintBitmapWithAlpha(IDrawSurface &surface, const IBitmap &bitmap, const Core::C2DPoint &source,
                          const Core::C2DPoint &destination, const Core::C2DSize &size, int alpha);
// The source part stretched over the destination with a pattern filter (PatternFilter) and extend
// (PatternExtend: pad keeps the bitmap's edges from fading into transparency); nothing for an empty
// source.
void PaintBitmapScaled(IDrawSurface &surface, const IBitmap &bitmap, const Core::C2DRectangle &source,
                       const Core::C2DRectangle &destination, int filter, double opacity, int extend = 0);

// One line of text placed in the rectangle by the options' alignments and angle, measured by the
// font's line box; not clipped to the rectangle.
void DrawTextInRectangle(IDrawSurface &surface, const char *text, const Core::C2DRectangle &rectangle,
                         const CTextOptions &options);
// The text's line box in whole pixels, with the font when one is given, measured on the surface or,
// without one, on a scratch surface.
Core::C2DSize GetTextPixelSize(const char *text, IFont *font, IDrawSurface *surface);
// The bounding box of the text turned by the options' angle.
Core::C2DSize GetTextBoxSize(const char *text, const CTextOptions &options, IFont *font, IDrawSurface *surface);

} // namespace Wexel::Graphics
