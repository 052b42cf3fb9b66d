/*
 * Composes lines, rectangles, bitmap parts and text from the surface's path, source, transform and
 * clip objects. The shape routines replace the current path and then stroke, fill or clip with it,
 * so the colour and line width have to be set on the surface beforehand. The bitmap routines move
 * the origin to the destination, set the bitmap as source, clip to the part and paint, all between
 * SaveState and RestoreState. Text placement and text measuring both rest on the font's line box.
 */
#include "Wexel/Graphics/Drawing/DrawingRoutines.h"

#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"
#include "Wexel/Graphics/Surface/RGBColor.h"
#include "Wexel/Graphics/Surface/TextOptions.h"

#include <cmath>
#include <memory>

namespace Wexel::Graphics {
namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

// Clears first, because a subpath left by an earlier call would otherwise be filled or clipped
// together with the rectangle.
void NewRectanglePath(IDrawSurface &surface, const Core::C2DRectangle &r) {
    IDrawPath &path = surface.GetPath();
    path.Clear();
    path.Rectangle(r.x, r.y, r.width, r.height);
}

// Selects the bitmap's point at the origin and paints the given size of it at destination, with
// the paint operation given.
template <class PaintOperation>
void PaintBitmapPart(IDrawSurface &surface, const IBitmap &bitmap, const Core::C2DPoint &source,
                     const Core::C2DPoint &destination, const Core::C2DSize &size, PaintOperation paint) {
    surface.SaveState();
    // From here on the part's corner is the origin. With source (10, 0), destination (50, 20) and
    // size 16x16, the bitmap's column 10 lands at x = 50 and the clip spans x from 50 to 66.
    surface.GetTransform().Translate(destination.x, destination.y);
    surface.GetSource().SetBitmap(bitmap, source.x, source.y, kExtendNone, kFilterBilinear);
    NewRectanglePath(surface, Core::C2DRectangle(0, 0, size.width, size.height));
    // Painting covers the whole current clip, so without this step the bitmap's neighbouring parts
    // would appear around the wanted one.
    surface.ClipWithPath();
    paint();
    surface.RestoreState();
}

} // namespace

void SetSourceColor(IDrawSurface &surface, const CRGBColor &color, double opacity) {
    // Brings components of 0..255 to the surface's 0..1 range: 255 gives about 1 and 51 about 0.2.
    const float scale = 0.003921569f;
    const double r = color.r * scale, g = color.g * scale, b = color.b * scale;
    if (opacity >= 1)
        surface.GetSource().SetRGB(r, g, b);
    else
        surface.GetSource().SetRGBA(r, g, b, opacity);
}

void StrokeLine(IDrawSurface &surface, const Core::C2DPoint &from, const Core::C2DPoint &to) {
    IDrawPath &path = surface.GetPath();
    path.Clear();
    // A horizontal line starts at the left edge of its first pixel, so that pixel is covered
    // whole: (2, 5) to (10, 5) runs from (2, 5.5) to (10.5, 5.5). The half pixel in y centres a
    // one-pixel stroke on the row instead of spreading it over two.
    if (from.y == to.y)
        path.MoveTo(from.x, from.y + 0.5);
    else
        path.MoveTo(from.x + 0.5, from.y + 0.5);
    path.LineTo(to.x + 0.5, to.y + 0.5);
    surface.StrokePath();
}

// Takes the coordinates as they are: a caller that wants a crisp one-pixel line adds the half
// pixels itself.
void StrokeLine(IDrawSurface &surface, const Core::C2DDoublePoint &from, const Core::C2DDoublePoint &to) {
    IDrawPath &path = surface.GetPath();
    path.Clear();
    path.MoveTo(from.x, from.y);
    path.LineTo(to.x, to.y);
    surface.StrokePath();
}

void StrokeRectangle(IDrawSurface &surface, const Core::C2DRectangle &r) {
    if (r.width < 1 || r.height < 1)
        return;
    IDrawPath &path = surface.GetPath();
    path.Clear();
    // The stroke lies half on each side of the path, so the path is inset by half a pixel. A 10x4
    // rectangle at (0, 0) gives a 9x3 path from (0.5, 0.5), and a one-pixel stroke then covers
    // exactly columns 0 to 9 and rows 0 to 3.
    path.Rectangle(r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
    surface.StrokePath();
}

void FillRectangle(IDrawSurface &surface, const Core::C2DRectangle &rectangle) {
    NewRectanglePath(surface, rectangle);
    surface.FillPath();
}

void ClipRectangle(IDrawSurface &surface, const Core::C2DRectangle &rectangle) {
    NewRectanglePath(surface, rectangle);
    surface.ClipWithPath();
}

bool IsClipEmpty(IDrawSurface &surface) {
    const CDrawRectangle clip = surface.GetClipping().GetClipExtents();
    return clip.width == 0 || clip.height == 0;
}

Core::C2DRectangle GetClipRectangle(IDrawSurface &surface) {
    const CDrawRectangle clip = surface.GetClipping().GetClipExtents();
    return Core::C2DRectangle(static_cast<int32_t>(clip.x), static_cast<int32_t>(clip.y),
                              static_cast<int32_t>(std::ceil(clip.width)),
                              static_cast<int32_t>(std::ceil(clip.height)));
}

void PaintBitmap(IDrawSurface &surface, const IBitmap &bitmap, const Core::C2DPoint &source,
                 const Core::C2DPoint &destination, const Core::C2DSize &size) {
    PaintBitmapPart(surface, bitmap, source, destination, size, [&surface] { surface.Paint(); });
}

void PaintBitmapWithAlpha(IDrawSurface &surface, const IBitmap &bitmap, const Core::C2DPoint &source,
                          const Core::C2DPoint &destination, const Core::C2DSize &size, int alpha) {
    // The factor is 1/255: alpha 255 gives 1 and 128 about 0.502.
    PaintBitmapPart(surface, bitmap, source, destination, size,
                    [&surface, alpha] { surface.PaintWithAlpha(alpha * 0.00392156862745098); });
}

void PaintBitmapScaled(IDrawSurface &surface, const IBitmap &bitmap, const Core::C2DRectangle &source,
                       const Core::C2DRectangle &destination, int filter, double opacity, int extend) {
    // The scale below divides by the source size, so an empty source has to leave before that, and
    // before any state is saved.
    if (source.width == 0 || source.height == 0)
        return;
    surface.SaveState();
    IDrawTransform &transform = surface.GetTransform();
    transform.Translate(destination.x, destination.y);
    // Scaling after the translation keeps the destination in unscaled units, while the bitmap
    // offset and clip below are in source pixels. A 10x20 source on a 30x20 destination scales by
    // 3 and 1.
    transform.Scale(static_cast<double>(destination.width) / source.width,
                    static_cast<double>(destination.height) / source.height);
    surface.GetSource().SetBitmap(bitmap, source.x, source.y, extend, filter);
    NewRectanglePath(surface, Core::C2DRectangle(0, 0, source.width, source.height));
    surface.ClipWithPath();
    if (opacity == 1.0)
        surface.Paint();
    else
        surface.PaintWithAlpha(opacity);
    surface.RestoreState();
}

// Turned text is reduced to the level case: the transform is moved and rotated so that an unturned
// box starts at the origin, and the alignment code then works in that box without knowing the
// angle.
void DrawTextInRectangle(IDrawSurface &surface, const char *text, const Core::C2DRectangle &rectangle,
                         const CTextOptions &options) {
    IDrawFont &font = surface.GetFont();
    surface.SaveState();
    surface.GetTransform().Translate(rectangle.x, rectangle.y);
    // Measured before the text is turned: cairo's GDI fonts report a line box of height 0 under a
    // quarter-turned transformation.
    const CDrawRectangle extents = font.GetTextExtents(text, kTextExtentsLineBox);
    double width = rectangle.width, height = rectangle.height;
    if (options.angle != 0) {
        // The unturned box whose turned bounding box is the rectangle, and the offset that keeps it
        // inside the rectangle.
        const double radians = options.angle * kRadiansPerDegree;
        const double c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
        double boxWidth, boxHeight;
        // A box of w by h turned by the angle has the bounds c*w + s*h and s*w + c*h. The branch
        // solves these two equations for w and h; their determinant c*c - s*s goes to zero as c
        // approaches s, hence the threshold.
        if (std::fabs(c - s) >= 1e-6) {
            const double g = 1 / (c * c - s * s);
            // At 90 degrees c is 0, s is 1 and g is -1, so a rectangle 20 wide and 100 high gives
            // a box 100 wide and 20 high.
            boxWidth = (c * width - s * height) * g;
            boxHeight = (c * height - s * width) * g;
        } else {
            // Near 45 degrees the box is not determined: the text's height fixes it.
            boxHeight = extents.height;
            // With s equal to c the bounding height is c * (boxWidth + boxHeight). For a height of
            // 100 and a line box of 20 this gives 141.4 - 20, about 121.4.
            boxWidth = height / c - boxHeight;
        }
        // Brings negative angles down to -360 into the range of the quadrant tests: -90 becomes
        // 270.
        const double q = std::fmod(options.angle + 360, 360);
        double tx, ty;
        // Each quadrant places the box's top left corner so that the turned box touches the
        // rectangle's edges. At 90 degrees with a box 100 wide the corner is at (0, 100) and the
        // text runs upwards.
        if (q <= 90)
            tx = 0, ty = s * boxWidth;
        else if (q <= 180)
            tx = c * boxWidth, ty = height;
        else if (q <= 270)
            tx = width, ty = height - s * boxWidth;
        else
            tx = width - c * boxWidth, ty = 0;
        surface.GetTransform().Translate(tx, ty);
        // Rotation comes after the translation because the offset is measured along the
        // rectangle's own axes. The sign is reversed since y grows downwards and positive angles
        // turn the text upwards.
        surface.GetTransform().Rotate(-options.angle);
        width = boxWidth;
        height = boxHeight;
    }
    // Alignments not tested here stay at the top and left. With a box height of 20 and a line of
    // 14, bottom gives 6 and centre 3; a text larger than the box gives a negative offset and
    // sticks out.
    double dy = 0;
    if (options.vAlign == Core::Align::kBottom)
        dy = height - extents.height;
    else if (options.vAlign == Core::Align::kVCenter)
        dy = (height - extents.height) * 0.5;
    double dx = 0;
    if (options.hAlign == Core::Align::kHCenter)
        dx = (width - extents.width) * 0.5;
    else if (options.hAlign == Core::Align::kRight)
        dx = width - extents.width;
    // The extents are relative to the pen position, so subtracting their origin puts the line box,
    // not the pen, at (dx, dy).
    surface.GetPath().MoveTo(dx - extents.x, dy - extents.y);
    surface.WriteText(text);
    surface.RestoreState();
}

Core::C2DSize GetTextPixelSize(const char *text, IFont *font, IDrawSurface *surface) {
    // Declared before the surface made from it, so that it is destroyed after that surface.
    std::unique_ptr<CDIBBitmap> scratchBitmap;
    std::unique_ptr<IDrawSurface> scratch;
    if (!surface) {
        scratchBitmap.reset(new CDIBBitmap(Core::C2DSize(2, 2), 32));
        scratch.reset(scratchBitmap->CreateDrawSurface(nullptr));
        if (!scratch)
            return Core::C2DSize();
        surface = scratch.get();
    }
    // Saved and restored so that a font set for measuring does not stay selected on the caller's
    // surface.
    surface->SaveState();
    if (font)
        surface->GetFont().SetFont(font);
    const CDrawSize size = surface->GetFont().GetTextSize(text, kTextExtentsLineBox);
    surface->RestoreState();
    // Rounded up so that a box of this size holds the whole line: a width of 40.2 gives 41.
    return Core::C2DSize(static_cast<int32_t>(std::ceil(size.width)), static_cast<int32_t>(std::ceil(size.height)));
}

Core::C2DSize GetTextBoxSize(const char *text, const CTextOptions &options, IFont *font, IDrawSurface *surface) {
    const Core::C2DSize size = GetTextPixelSize(text, font, surface);
    if (options.angle == 0)
        return size;
    const float a = static_cast<float>(options.angle) * static_cast<float>(kRadiansPerDegree);
    const float s = std::fabs(std::sin(a)), c = std::fabs(std::cos(a));
    // Adding a half before truncation rounds to the nearest pixel. A 100x20 text at 30 degrees
    // gives 86.6 + 10 and 17.3 + 50, which become 97 by 67.
    return Core::C2DSize(static_cast<int32_t>(c * size.width + s * size.height + 0.5f),
                         static_cast<int32_t>(c * size.height + s * size.width + 0.5f));
}

} // namespace Wexel::Graphics
