/*
 * Draws bitmaps on surfaces and on other bitmaps, and builds masks on top of that. The
 * whole-bitmap calls pass a full rectangle to the rectangle calls, which clip it to the bitmap and
 * hand it to the surface painting routines. Drawing on a bitmap opens a temporary surface over the
 * target and goes the same way, with a detour through a 32-bit work bitmap when the target has 1
 * bit per pixel. The mask functions first bring their input to 32-bit words and then work on those
 * directly.
 */
#include "Wexel/Graphics/Bitmaps/BitmapDrawing.h"

#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Drawing/DrawingRoutines.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

#include <memory>

namespace Wexel::Graphics {

namespace {

// Adding 0.5 before the cut to an integer rounds to nearest: 0.5 gives 127.5 + 0.5 = 128. The
// opacity must lie in 0..1, since the narrowing to a byte wraps.
uint8_t OpacityToAlpha(double opacity) {
    return static_cast<uint8_t>(static_cast<int>(opacity * 255.0 + 0.5));
}

// Clipping does not move the target position: a 10 x 10 part starting at (-5, 0) becomes 5 x 10 at
// (0, 0), and that remainder is drawn at the position itself, not 5 pixels further right.
Core::C2DRectangle InsideBitmap(const IBitmap &bitmap, const Core::C2DRectangle &part) {
    Core::C2DSize size;
    bitmap.GetSize(size);
    return Core::C2DRectangle::Intersection(part, Core::C2DRectangle(Core::C2DPoint(), size));
}

// The bitmap's pixels as 32-bit words of the given size: its own when it has them at that size,
// otherwise those of a transparent copy drawn into the holder.
const uint32_t *PixelsOfSize(const IBitmap &bitmap, const Core::C2DSize &size, std::unique_ptr<CDIBBitmap> &holder) {
    // The pointer belongs to the bitmap or to the holder, so both must outlive its use. The copy
    // is drawn at (0, 0) without scaling, so a larger bitmap is cut off at the given size.
    Core::C2DSize own;
    bitmap.GetSize(own);
    if (own == size && bitmap.GetBitsPerPixel() == 32 && bitmap.GetBits())
        return static_cast<const uint32_t *>(bitmap.GetBits());
    holder = std::make_unique<CDIBBitmap>(size, 32);
    if (std::unique_ptr<IDrawSurface> surface{holder->CreateDrawSurface(nullptr)})
        DrawBitmap(bitmap, *surface, Core::C2DPoint(), 1.0);
    return static_cast<const uint32_t *>(holder->GetBits());
}

// A negative alpha means plain drawing, 0 to 255 a constant alpha. The surface is gone on return,
// so callers can go back to the raw pixels.
void DrawOnBitmap(const IBitmap &source, IBitmap &target, const Core::C2DPoint &position, int alpha) {
    std::unique_ptr<IDrawSurface> surface{target.CreateDrawSurface(nullptr)};
    if (!surface)
        return;
    if (alpha < 0)
        DrawBitmap(source, *surface, position, 1.0);
    else
        DrawBitmapWithAlpha(source, *surface, position, static_cast<uint8_t>(alpha));
}

// A 1-bit section: the composition is made in 32 bits from the mask's own black and white, then
// each pixel's grey decides its bit (the most significant bit of a byte is its leftmost pixel).
void DrawOnMonochromeBitmap(const IBitmap &source, IBitmap &target, const Core::C2DPoint &position, int alpha) {
    Core::C2DSize size;
    target.GetSize(size);
    auto *bits = static_cast<uint8_t *>(target.GetBits());
    if (!bits || size.width <= 0 || size.height <= 0)
        return;
    CDIBBitmap work(size, 32);
    auto *pixels = static_cast<uint32_t *>(work.GetBits());
    if (!pixels)
        return;
    // Rows of a 1-bit section are padded to 32 bits: a width of 32 takes 4 bytes, a width of 33
    // takes 8.
    const size_t stride = (size_t(size.width) + 31) / 32 * 4;
    const auto row = [&](int y) { return bits + stride * size_t(y); };
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            // For x = 10 this tests byte 1 with the mask 0x80 >> 2 = 0x20.
            const bool white = (row(y)[x >> 3] & (0x80 >> (x & 7))) != 0;
            // Both values are opaque, and they come back as grey 255 and 0, so pixels the source
            // leaves alone keep their bit.
            pixels[size_t(y) * size.width + x] = white ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
    DrawOnBitmap(source, work, position, alpha);
    for (int y = 0; y < size.height; ++y) {
        uint8_t *out = row(y);
        for (int x = 0; x < size.width; ++x) {
            const uint32_t p = pixels[size_t(y) * size.width + x];
            // The weights 1, 2, 1 add up to 4, hence the shift by 2. Pure green gives 510 >> 2 =
            // 127 and turns black; yellow gives 765 >> 2 = 191 and turns white.
            const unsigned grey = ((p & 0xFF) + 2 * ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) >> 2;
            const uint8_t bit = uint8_t(0x80 >> (x & 7));
            // Only this pixel's bit changes, so the padding bits at the end of the row stay as
            // they were.
            out[x >> 3] = grey >= 128 ? (out[x >> 3] | bit) : (out[x >> 3] & ~bit);
        }
    }
}

void DrawOnAnyBitmap(const IBitmap &source, IBitmap &target, const Core::C2DPoint &position, int alpha) {
    if (target.GetBitsPerPixel() == 1)
        DrawOnMonochromeBitmap(source, target, position, alpha);
    else
        DrawOnBitmap(source, target, position, alpha);
}

} // namespace

void DrawBitmap(const IBitmap &bitmap, IDrawSurface &surface, const Core::C2DPoint &position, double opacity) {
    Core::C2DSize size;
    bitmap.GetSize(size);
    DrawBitmapRect(bitmap, surface, Core::C2DRectangle(Core::C2DPoint(), size), position, opacity);
}

void DrawBitmapRect(const IBitmap &bitmap, IDrawSurface &surface, const Core::C2DRectangle &part,
                    const Core::C2DPoint &position, double opacity) {
    const Core::C2DRectangle inside = InsideBitmap(bitmap, part);
    // This also keeps values above 1 out of the conversion, where 1.01 would become 258 and wrap
    // to 2.
    if (opacity >= 1.0)
        PaintBitmap(surface, bitmap, inside.GetPosition(), position, inside.GetSize());
    else
        PaintBitmapWithAlpha(surface, bitmap, inside.GetPosition(), position, inside.GetSize(), OpacityToAlpha(opacity));
}

void DrawBitmapWithAlpha(const IBitmap &bitmap, IDrawSurface &surface, const Core::C2DPoint &position,
                         uint8_t alpha) {
    Core::C2DSize size;
    bitmap.GetSize(size);
    DrawBitmapRectWithAlpha(bitmap, surface, Core::C2DRectangle(Core::C2DPoint(), size), position, alpha);
}

void DrawBitmapRectWithAlpha(const IBitmap &bitmap, IDrawSurface &surface, const Core::C2DRectangle &part,
                             const Core::C2DPoint &position, uint8_t alpha) {
    const Core::C2DRectangle inside = InsideBitmap(bitmap, part);
    PaintBitmapWithAlpha(surface, bitmap, inside.GetPosition(), position, inside.GetSize(), alpha);
}

void DrawBitmapOnBitmap(const IBitmap &source, IBitmap &target, const Core::C2DPoint &position) {
    DrawOnAnyBitmap(source, target, position, -1);
}

void DrawBitmapOnBitmapWithAlpha(const IBitmap &source, IBitmap &target, const Core::C2DPoint &position,
                                 uint8_t alpha) {
    // A byte widened to int is never negative, so it cannot be taken for the -1 that asks for
    // plain drawing.
    DrawOnAnyBitmap(source, target, position, alpha);
}

ISharedBitmap *ApplyMask(const IBitmap &picture, const IBitmap &mask) {
    Core::C2DSize size;
    picture.GetSize(size);
    std::unique_ptr<CDIBBitmap> pictureCopy, maskCopy;
    // Both arrays have the picture's size, so one index serves both and the result.
    const uint32_t *colours = PixelsOfSize(picture, size, pictureCopy);
    const uint32_t *greys = PixelsOfSize(mask, size, maskCopy);
    auto *result = new CDIBBitmap(size, 32);
    auto *out = static_cast<uint32_t *>(result->GetBits());
    // Without pixels the caller still gets a bitmap to own, with no mask applied.
    if (!out || !colours || !greys)
        return result;
    for (int64_t i = 0, count = int64_t(size.width) * size.height; i < count; ++i) {
        const uint32_t m = greys[i], p = colours[i];
        const uint32_t d = ((m & 0xFF) + 2 * ((m >> 8) & 0xFF) + ((m >> 16) & 0xFF)) >> 2;
        // A channel of 200 under a grey of 128 gives 200 * 128 / 255 = 100. No channel can exceed
        // d, as premultiplied pixels require.
        const uint32_t r = ((p >> 16) & 0xFF) * d / 255, g = ((p >> 8) & 0xFF) * d / 255, b = (p & 0xFF) * d / 255;
        out[i] = d << 24 | r << 16 | g << 8 | b;
    }
    return result;
}

ISharedBitmap *CreateAlphaMask(const IBitmap &bitmap) {
    Core::C2DSize size;
    bitmap.GetSize(size);
    CDIBBitmap alphas(size, 32);
    alphas.Clear();
    // Over cleared, fully transparent pixels the result's alpha is the bitmap's own.
    DrawBitmapOnBitmapWithAlpha(bitmap, alphas, Core::C2DPoint(), 255);
    if (auto *pixels = static_cast<uint32_t *>(alphas.GetBits())) {
        for (int64_t i = 0, count = int64_t(size.width) * size.height; i < count; ++i) {
            const uint32_t a = pixels[i] >> 24;
            // Alpha becomes an opaque grey, so the 1-bit drawing below replaces whatever the mask
            // held and its grey threshold acts on the alpha: 128 turns white, 127 black.
            pixels[i] = 0xFF000000u | a << 16 | a << 8 | a;
        }
    }
    auto *mask = new CDIBBitmap(size, 1);
    DrawBitmapOnBitmap(alphas, *mask, Core::C2DPoint());
    return mask;
}

CRGBColor GetPixelColor(const IBitmap &bitmap, const Core::C2DPoint &point) {
    Core::C2DSize size;
    bitmap.GetSize(size);
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height)
        return CRGBColor();
    // An access is made and dropped on each call, so a loop over many pixels does better with one
    // access of its own.
    std::unique_ptr<IRGBPixelAccess> access{bitmap.CreatePixelAccess()};
    CRGBColor color;
    if (access)
        access->GetPixel(point, color);
    return color;
}

float GetPixelAlpha(const IBitmap &bitmap, const Core::C2DPoint &point) {
    Core::C2DSize size;
    bitmap.GetSize(size);
    const auto *bits = static_cast<const uint8_t *>(bitmap.GetBits());
    if (bitmap.GetBitsPerPixel() != 32 || !bits || point.x < 0 || point.y < 0 || point.x >= size.width ||
        point.y >= size.height)
        return 1.0f;
    // Alpha is the fourth byte of a pixel: at width 10, point (2, 1) is pixel 12 and its alpha is
    // byte 12 * 4 + 3 = 51.
    return bits[(size_t(point.y) * size.width + point.x) * 4 + 3] * (1.0f / 255.0f);
}

} // namespace Wexel::Graphics
