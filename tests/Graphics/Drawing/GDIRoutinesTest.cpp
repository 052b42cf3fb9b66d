/*
 * Checks GDI helpers that make, inspect, convert, load and delete bitmaps, device contexts and
 * regions. The tests create a real object, compare what the helpers report with the expected size,
 * depth, bits or pixel value, then let it go. The fixture compares the process's object counts
 * after each test body, so every bitmap, region and context created here has to be deleted before
 * its test ends. A bitmap must also be selected out of its device context before it can be
 * deleted, which fixes the order of the cleanup steps.
 */
#include "Wexel/Graphics/Drawing/GDIRoutines.h"

#include "Graphics/Pixels/BMPFiles.h"
#include "Graphics/Support/GDIObjectsLevel.h"
#include "Graphics/Support/TempFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

namespace GDIRoutinesTest {

using namespace Wexel::Graphics;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;
using GraphicsTest::CGDIObjectsLevel;
using GraphicsTest::CTempFile;

class GDIRoutines : public CGDIObjectsLevel {};

// GetDIBColorTable reads the palette of the section selected into a device context, so the section
// is selected only for the read. Putting the previous object back lets the caller delete the
// section later. If nothing is read, the entry stays all zero.
RGBQUAD PaletteEntry(HBITMAP section, UINT index) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, section);
    RGBQUAD entry = {};
    GetDIBColorTable(dc, index, 1, &entry);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return entry;
}

TEST_F(GDIRoutines, TopDownSectionsHaveTheirSizeDepthAndPalette) {
    // A zero width or a negative height yields no bitmap at all.
    EXPECT_EQ(nullptr, CreateTopDownDIB(C2DSize(0, 10), 32));
    EXPECT_EQ(nullptr, CreateTopDownDIB(C2DSize(10, -1), 32));
    const struct {
        int bitsPerPixel;
        UINT entry;
        // The palette runs evenly from black to white: entry 200 of an 8-bit section is grey 200,
        // and entry 1 of a 1-bit section is already 255.
        BYTE grey;
    } cases[] = {{8, 200, 200}, {8, 0, 0}, {1, 1, 255}, {1, 0, 0}, {24, 0, 0}, {32, 0, 0}};
    for (const auto &c : cases) {
        HBITMAP section = CreateTopDownDIB(C2DSize(3, 2), c.bitsPerPixel);
        ASSERT_NE(nullptr, section) << c.bitsPerPixel;
        EXPECT_EQ(C2DSize(3, 2), GetBitmapSize(section));
        EXPECT_EQ(c.bitsPerPixel, GetBitmapBitsPerPixel(section));
        EXPECT_NE(nullptr, GetBitmapBits(section));
        if (c.bitsPerPixel <= 8) {
            const RGBQUAD entry = PaletteEntry(section, c.entry);
            EXPECT_EQ(c.grey, entry.rgbRed) << c.bitsPerPixel << " bits, entry " << c.entry;
            EXPECT_EQ(c.grey, entry.rgbGreen);
            EXPECT_EQ(c.grey, entry.rgbBlue);
        }
        DeleteGDIObject(section);
        EXPECT_TRUE(IsDeleted(section));
    }
    // A null bitmap has zero size, zero depth and no bits, and deleting it is allowed.
    EXPECT_EQ(C2DSize(0, 0), GetBitmapSize(nullptr));
    EXPECT_EQ(0, GetBitmapBitsPerPixel(nullptr));
    EXPECT_EQ(nullptr, GetBitmapBits(nullptr));
    DeleteGDIObject(nullptr);
}

TEST_F(GDIRoutines, ADeviceDependentBitmapHasNoBits) {
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
    ReleaseDeviceContext(screen);
    EXPECT_EQ(C2DSize(4, 4), GetBitmapSize(bitmap));
    EXPECT_EQ(nullptr, GetBitmapBits(bitmap));
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    // The bitmap is selected here, but it is no DIB section, so the context has none to report.
    EXPECT_EQ(nullptr, GetDCSectionBitmap(memory));
    SelectObject(memory, previous);
    HBITMAP section = CreateTopDownDIB(C2DSize(2, 2), 32);
    previous = SelectObject(memory, section);
    EXPECT_EQ(section, GetDCSectionBitmap(memory));
    SelectObject(memory, previous);
    ReleaseDeviceContext(memory);
    // A memory context has to be destroyed by the same routine that gave back the screen's context
    // above.
    EXPECT_TRUE(IsDeleted(memory));
    DeleteObject(section);
    DeleteObject(bitmap);
}

TEST_F(GDIRoutines, ARegionIsEmptyWithoutArea) {
    const struct {
        C2DRectangle rectangle;
        bool empty;
    } cases[] = {{{5, 5, 0, 4}, true}, {{5, 5, 4, 0}, true}, {{5, 5, 1, 1}, false}, {{0, 0, 100, 50}, false}};
    for (const auto &c : cases) {
        const C2DRectangle &r = c.rectangle;
        // CreateRectRgn excludes the right and bottom edges: 5, 5, 1, 1 becomes the corners 5, 5
        // and 6, 6, which hold one pixel.
        HRGN region = CreateRectRgn(r.x, r.y, r.x + r.width, r.y + r.height);
        EXPECT_EQ(c.empty, IsRegionEmpty(region)) << r.width << " x " << r.height;
        DeleteObject(region);
    }
}

TEST_F(GDIRoutines, BitmapFilesThroughTheSystemBecome32BitAndPremultipliedByTruncation) {
    // Blue 1, green 2, red 129, alpha 128. With alpha, green becomes 2 x 128 / 255 = 1 and blue 0,
    // giving 0x80400100. Without alpha the colours stay and the top byte is 0xFF. All pixels are
    // alike, so row order does not matter.
    const auto pixel = [](int, int) { return BMPFiles::CBGRA{1, 2, 129, 128}; };
    const struct {
        const char *name;
        int bitsPerPixel;
        int loadedBits;
        uint32_t first;
        bool hasAlpha;
    } cases[] = {
        // 129 x 128 / 255 = 64.75: truncated
        {"32-bit", 32, 32, 0x80400100u, true},
        {"24-bit", 24, 32, 0xFF810201u, false},
        // an 8-bit file stays as it is
        {"8-bit", 8, 8, 0u, false},
    };
    for (const auto &c : cases) {
        CTempFile file("system.bmp", BMPFiles::MakeBMP(2, 2, c.bitsPerPixel, pixel));
        // Starts as the opposite of the expected answer, so a flag that is never written fails the
        // test.
        bool hasAlpha = !c.hasAlpha;
        HBITMAP bitmap = LoadBitmapWithLoadImage(file.Path(), &hasAlpha);
        ASSERT_NE(nullptr, bitmap) << c.name;
        EXPECT_EQ(c.loadedBits, GetBitmapBitsPerPixel(bitmap)) << c.name;
        EXPECT_EQ(c.hasAlpha, hasAlpha) << c.name;
        if (c.loadedBits == 32) {
            EXPECT_EQ(c.first, *static_cast<const uint32_t *>(GetBitmapBits(bitmap))) << c.name;
        }
        DeleteObject(bitmap);
    }
    // An empty path returns before the flag is written, while a missing file sets it to false.
    bool untouched = true;
    EXPECT_EQ(nullptr, LoadBitmapWithLoadImage("", &untouched));
    EXPECT_TRUE(untouched);
    EXPECT_EQ(nullptr, LoadBitmapWithLoadImage("C:\\missing.bmp", &untouched));
    EXPECT_FALSE(untouched);
}

TEST_F(GDIRoutines, OnlyA24BitBitmapIsConverted) {
    HBITMAP section = CreateTopDownDIB(C2DSize(2, 2), 8);
    // The same handle comes back, so there is still only one bitmap to delete.
    EXPECT_EQ(section, ConvertTo32BitDIB(section));
    HBITMAP colour = CreateTopDownDIB(C2DSize(2, 2), 24);
    // The first byte is the blue of the first pixel, which reappears as the lowest byte of
    // 0xFF000007 under an opaque alpha.
    static_cast<uint8_t *>(GetBitmapBits(colour))[0] = 7;
    HBITMAP converted = ConvertTo32BitDIB(colour);
    EXPECT_NE(colour, converted);
    // The conversion consumes its 24-bit argument: the caller must go on with the returned handle
    // only.
    EXPECT_TRUE(IsDeleted(colour));
    EXPECT_EQ(32, GetBitmapBitsPerPixel(converted));
    EXPECT_EQ(0xFF000007u, *static_cast<const uint32_t *>(GetBitmapBits(converted)));
    DeleteObject(converted);
    DeleteObject(section);
}

} // namespace GDIRoutinesTest
