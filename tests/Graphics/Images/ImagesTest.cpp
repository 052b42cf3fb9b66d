/*
 * Checks three ways of holding pixels: a bitmap over a cairo surface, an adapter that borrows a
 * GDI section, and a PNG file written and read back. The main concerns are who owns the pixels and
 * whether they survive the trip. Drawing goes through a draw surface that is flushed and released
 * before pixels are read.
 */
#include "Wexel/Graphics/Bitmaps/BitmapDrawing.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Cairo/CairoContexts.h"
#include "Wexel/Graphics/Drawing/GDIRoutines.h"
#include "Wexel/Graphics/Images/BitmapAdapter.h"
#include "Wexel/Graphics/Images/CairoBitmap.h"
#include "Wexel/Graphics/Images/Image.h"
#include "Wexel/Graphics/Images/PNGFile.h"
#include "Wexel/Graphics/Pixels/PixelAccess.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

#include "Graphics/Support/GDIObjectsLevel.h"
#include "Graphics/Support/TempFiles.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

namespace ImagesTest {

using namespace Wexel::Graphics;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;
using GraphicsTest::CGDIObjectsLevel;
using GraphicsTest::CTempFile;

class CairoBitmap : public CGDIObjectsLevel {};

struct FormatCase {
    cairo_format_t format;
    int bitsPerPixel;
    // Whether CreatePixelAccess has an accessor for the format; it returns null for the others.
    bool pixelAccess;
};

TEST_F(CairoBitmap, ReportsItsSurfacesFormatAndPixels) {
    // The depth is that of the colours, not of the storage: cairo keeps RGB24 in 32-bit words, but
    // 24 is expected.
    const FormatCase cases[] = {
        {CAIRO_FORMAT_ARGB32, 32, true}, {CAIRO_FORMAT_RGB24, 24, true},     {CAIRO_FORMAT_A8, 8, true},
        {CAIRO_FORMAT_A1, 1, false},     {CAIRO_FORMAT_RGB16_565, 16, false},
    };
    for (const FormatCase &c : cases) {
        cairo_surface_t *surface = cairo_image_surface_create(c.format, 5, 3);
        CCairoBitmap bitmap(surface);
        // The test gives up its reference here, so the calls below work only because the bitmap
        // holds one of its own.
        cairo_surface_destroy(surface);
        C2DSize size;
        EXPECT_EQ(C2DSize(5, 3), bitmap.GetSize(size)) << c.bitsPerPixel;
        EXPECT_EQ(c.bitsPerPixel, bitmap.GetBitsPerPixel());
        EXPECT_NE(nullptr, bitmap.GetBits());
        EXPECT_EQ(nullptr, bitmap.GetHandle());
        EXPECT_EQ(nullptr, bitmap.CreateImage());
        std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
        EXPECT_EQ(c.pixelAccess, access != nullptr) << c.bitsPerPixel;
    }
}

TEST_F(CairoBitmap, DrawsIntoItsSurfaceAndReadsBackThroughPixelAccess) {
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    CCairoBitmap bitmap(surface);
    {
        std::unique_ptr<IDrawSurface> drawing(bitmap.CreateDrawSurface(nullptr));
        ASSERT_NE(nullptr, drawing);
        drawing->GetSource().SetRGB(1.0, 0.0, 0.0);
        // Covers columns 2 and 3 over the full height, so (3, 3) turns red and (1, 3) keeps its
        // initial zero.
        drawing->GetPath().Rectangle(2, 0, 2, 4);
        drawing->FillPath();
        drawing->Flush();
    }
    EXPECT_EQ(CRGBColor(255, 0, 0), GetPixelColor(bitmap, C2DPoint(3, 3)));
    EXPECT_EQ(CRGBColor(0, 0, 0), GetPixelColor(bitmap, C2DPoint(1, 3)));
    bitmap.Clear();
    EXPECT_EQ(CRGBColor(0, 0, 0), GetPixelColor(bitmap, C2DPoint(3, 3)));
    cairo_surface_destroy(surface);
}

TEST_F(CairoBitmap, AnAdapterNeverDeletesTheSectionItBorrows) {
    HBITMAP section = CreateTopDownDIB(C2DSize(3, 3), 32);
    {
        CBitmapAdapter adapter(section);
        C2DSize size;
        EXPECT_EQ(C2DSize(3, 3), adapter.GetSize(size));
        std::unique_ptr<IRGBPixelAccess>(adapter.CreatePixelAccess())->SetPixel(C2DPoint(1, 1), CRGBColor(7, 8, 9));
    }
    EXPECT_FALSE(IsDeleted(section));
    // Element 4 is pixel (1, 1) of a row of three: 1 * 3 + 1. Setting a colour also makes the
    // pixel opaque, hence the leading FF.
    EXPECT_EQ(0xFF070809u, static_cast<uint32_t *>(GetBitmapBits(section))[4]);
    {
        CBitmapAdapter adapter(section);
        // Detach hands the section back and leaves the adapter empty.
        EXPECT_EQ(section, adapter.Detach());
        EXPECT_EQ(nullptr, adapter.GetHandle());
    }
    EXPECT_FALSE(IsDeleted(section));
    DeleteObject(section);
}

class PNGFile : public CGDIObjectsLevel {};

// Saved through cairo and read back through the PNG loader: the alpha and the premultiplied
// colours survive.
TEST_F(PNGFile, ASavedBitmapKeepsItsAlpha) {
    CDIBBitmap bitmap(C2DSize(3, 2), 32);
    auto *pixels = static_cast<uint32_t *>(bitmap.GetBits());
    // Premultiplied values: no colour byte is larger than its alpha, as in 0x80402010. They cover
    // opaque, half, faint and fully clear pixels.
    const uint32_t written[] = {0xFF102030u, 0x80402010u, 0x00000000u, 0x40404040u, 0xFFFFFFFFu, 0x10080402u};
    for (int i = 0; i < 6; ++i)
        pixels[i] = written[i];
    CTempFile file("saved.png", {});
    ASSERT_TRUE(SaveBitmapAsPNG(bitmap, file.Path()));
    // Starts as false, so the true expected below has to come from the loader.
    bool hasAlpha = false;
    HBITMAP loaded = LoadPNGFile(file.Path(), &hasAlpha);
    ASSERT_NE(nullptr, loaded);
    EXPECT_TRUE(hasAlpha);
    EXPECT_EQ(C2DSize(3, 2), GetBitmapSize(loaded));
    const auto *read = static_cast<const uint32_t *>(GetBitmapBits(loaded));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(written[i] >> 24, read[i] >> 24) << i;
        for (int shift = 0; shift < 24; shift += 8) {
            const int a = (written[i] >> shift) & 0xFF, b = (read[i] >> shift) & 0xFF;
            // PNG stores colours that are not multiplied by alpha, so saving divides and loading
            // multiplies. Each step rounds, and a colour may come back one off; the alpha must
            // match exactly.
            EXPECT_LE(a > b ? a - b : b - a, 1) << "pixel " << i << std::hex << " wrote " << written[i] << " read "
                                                << read[i];
        }
    }
    DeleteObject(loaded);
    // The loader must not keep the file open after it returns.
    EXPECT_TRUE(file.CanBeDeleted());
}

} // namespace ImagesTest
