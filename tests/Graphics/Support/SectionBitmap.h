/*
 * Gives drawing tests something to draw on and ways to look at the result. CSectionBitmap wraps a
 * GDI bitmap as an IBitmap and opens cairo drawing surfaces on it; CImageCanvas does the same over
 * a cairo image in memory, without GDI. The free helpers split a pixel into channels, read one
 * from a cairo image and write pictures to PNG files. Pixel access through Pixel, Fill and
 * ImagePixel assumes 32 bits a pixel.
 */
#pragma once
// A bitmap over a top-down section that the test makes, for the drawing tests of the cairo layer;
// with the pixel helpers and the pictures that drawing tests leave in the build folder.

#include "Wexel/Graphics/Bitmaps/Bitmap.h"
#include "Wexel/Graphics/Cairo/CairoContexts.h"
#include "Wexel/Graphics/Cairo/CairoDrawSurface.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"

#include <windows.h>

#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace GraphicsTest {

// Returns a bitmap that the caller must delete, or null when GDI cannot make it. If bits is given,
// it receives the address of the pixels.
inline HBITMAP CreateSection(int width, int height, int bitsPerPixel, void **bits = nullptr) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD palette[2];
    } info = {};
    info.header.biSize = sizeof(info.header);
    info.header.biWidth = width;
    // A negative height makes the section top-down, so row 0 comes first in memory and y can index
    // it directly.
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.header.biCompression = BI_RGB;
    // For 1-bit sections: entry 0 stays black from the zero initialisation, and entry 1 becomes
    // white.
    info.palette[1] = RGBQUAD{255, 255, 255, 0};
    void *ignored = nullptr;
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO *>(&info), DIB_RGB_COLORS, bits ? bits : &ignored,
                            nullptr, 0);
}

// Owns its GDI bitmap (a section, or any bitmap handed to it).
class CSectionBitmap : public Wexel::Graphics::IBitmap {
public:
    CSectionBitmap(int width, int height, int bitsPerPixel = 32) : m_bitmap(CreateSection(width, height, bitsPerPixel)) {}
    // Takes ownership of the handle, so the caller must not delete it as well.
    explicit CSectionBitmap(HBITMAP bitmap) : m_bitmap(bitmap) {}
    CSectionBitmap(const CSectionBitmap &) = delete;
    CSectionBitmap &operator=(const CSectionBitmap &) = delete;
    // GDI will not delete a bitmap that is still selected into a device context, so drawing
    // surfaces on it have to go first.
    ~CSectionBitmap() override { DeleteObject(m_bitmap); }

    HBITMAP__ *GetHandle() const override { return m_bitmap; }
    Wexel::Core::C2DSize &GetSize(Wexel::Core::C2DSize &size) const override {
        // Zeroed first, so a failed GetObjectA gives a size of 0 x 0 instead of stray values.
        BITMAP b = {};
        GetObjectA(m_bitmap, sizeof(b), &b);
        size = Wexel::Core::C2DSize(b.bmWidth, std::abs(b.bmHeight));
        return size;
    }
    int GetBitsPerPixel() const override {
        BITMAP b = {};
        return GetObjectA(m_bitmap, sizeof(b), &b) ? b.bmBitsPixel : 0;
    }
    void *GetBits() override { return const_cast<void *>(static_cast<const CSectionBitmap *>(this)->GetBits()); }
    const void *GetBits() const override {
        BITMAP b = {};
        // bmBits is set only for a section; another bitmap handed to the constructor gives null
        // here, and Pixel and Fill cannot be used on it.
        return GetObjectA(m_bitmap, sizeof(b), &b) ? b.bmBits : nullptr;
    }
    Wexel::Graphics::IDrawSurface *CreateDrawSurface(Wexel::Runtime::IDynamicObject *reference) const override {
        return const_cast<CSectionBitmap *>(this)->CreateDrawSurface(reference);
    }
    Wexel::Graphics::IDrawSurface *CreateDrawSurface(Wexel::Runtime::IDynamicObject *) override {
        cairo_surface_t *target = Wexel::Graphics::CreateCairoSurfaceForBitmapDrawing(*this);
        if (!target)
            return nullptr;
        cairo_t *context = cairo_create(target);
        Wexel::Graphics::IDrawSurface *surface = new Wexel::Graphics::CairoDrawSurface(context);
        // cairo objects are reference counted. The context holds its own reference to the target,
        // and the drawing surface must hold one to the context, so the two local references are
        // dropped here. The caller deletes the returned surface.
        cairo_destroy(context);
        cairo_surface_destroy(target);
        return surface;
    }
    // Does nothing; a test that needs a known background calls Fill.
    void Clear() override {}
    Wexel::Graphics::ISharedImage *CreateImage() const override { return nullptr; }
    Wexel::Graphics::IRGBPixelAccess *CreatePixelAccess() const override { return nullptr; }
    Wexel::Graphics::IRGBPixelAccess *CreatePixelAccess() override { return nullptr; }

    // The premultiplied 0xAARRGGBB value of a 32-bit pixel.
    uint32_t Pixel(int x, int y) const {
        Wexel::Core::C2DSize size;
        GetSize(size);
        // Indexing by width alone works because 32-bit rows need no padding. The coordinates are
        // not checked.
        return static_cast<const uint32_t *>(GetBits())[y * size.width + x];
    }
    void Fill(uint32_t value) {
        Wexel::Core::C2DSize size;
        GetSize(size);
        uint32_t *pixels = static_cast<uint32_t *>(GetBits());
        for (int i = 0; i < size.width * size.height; ++i)
            pixels[i] = value;
    }

private:
    HBITMAP m_bitmap;
};

// These casts keep the low 8 bits after the shift: 0x80FF4020 gives alpha 0x80, red 0xFF, green
// 0x40 and blue 0x20.
inline uint8_t Alpha(uint32_t pixel) { return static_cast<uint8_t>(pixel >> 24); }
inline uint8_t Red(uint32_t pixel) { return static_cast<uint8_t>(pixel >> 16); }
inline uint8_t Green(uint32_t pixel) { return static_cast<uint8_t>(pixel >> 8); }
inline uint8_t Blue(uint32_t pixel) { return static_cast<uint8_t>(pixel); }

inline uint32_t ImagePixel(cairo_surface_t *surface, int x, int y) {
    // cairo may hold back drawing, so the surface must be flushed before its memory is read. The
    // stride is in bytes and can exceed 4 * width, hence the byte pointer.
    cairo_surface_flush(surface);
    const unsigned char *row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    uint32_t value;
    std::memcpy(&value, row + 4 * x, 4);
    return value;
}

// Leaves the picture of a drawing test as "Graphics/<name>.png" in the tests' folder.
inline void SavePicture(cairo_surface_t *surface, const std::string &name) {
    // The result is ignored because the folder usually exists already from an earlier picture.
    CreateDirectoryA("Graphics", nullptr);
    cairo_surface_flush(surface);
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_write_to_png(surface, ("Graphics/" + name + ".png").c_str()));
}

inline void SavePicture(const Wexel::Graphics::IBitmap &bitmap, const std::string &name) {
    cairo_surface_t *surface = Wexel::Graphics::CreateCairoSurfaceForBitmap(bitmap);
    // A failed ASSERT leaves only this helper; the calling test is marked failed but goes on.
    ASSERT_NE(nullptr, surface);
    SavePicture(surface, name);
    cairo_surface_destroy(surface);
}

// A drawing surface over a new ARGB32 image surface of the given size, cleared to transparent.
class CImageCanvas {
public:
    CImageCanvas(int width, int height)
        : m_target(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)) {
        cairo_t *context = cairo_create(m_target);
        // The local context reference is released next, so the drawing surface has to keep its
        // own.
        surface = new Wexel::Graphics::CairoDrawSurface(context);
        cairo_destroy(context);
    }
    CImageCanvas(const CImageCanvas &) = delete;
    CImageCanvas &operator=(const CImageCanvas &) = delete;
    ~CImageCanvas() {
        // The drawing surface goes before the image it draws on.
        delete surface;
        cairo_surface_destroy(m_target);
    }

    uint32_t Pixel(int x, int y) { return ImagePixel(m_target, x, y); }
    void Save(const std::string &name) { SavePicture(m_target, name); }
    cairo_t *Context() { return static_cast<cairo_t *>(surface->GetInterface(Wexel::Graphics::kCairoContextId)); }

    // Owned by the canvas, which deletes it; tests draw through it but must not delete it or keep
    // it longer than the canvas.
    Wexel::Graphics::CairoDrawSurface *surface;

private:
    cairo_surface_t *m_target;
};

} // namespace GraphicsTest
