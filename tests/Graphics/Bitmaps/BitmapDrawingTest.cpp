#include "Wexel/Graphics/Bitmaps/BitmapDrawing.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

#include "Graphics/Support/GDIObjectsLevel.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace BitmapDrawingTest {

using namespace Wexel::Graphics;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;
using GraphicsTest::CGDIObjectsLevel;

// A 32-bit bitmap whose premultiplied pixels (0xAARRGGBB) the function gives.
std::unique_ptr<CDIBBitmap> Bitmap32(int width, int height, const std::function<uint32_t(int x, int y)> &pixel) {
    auto bitmap = std::make_unique<CDIBBitmap>(C2DSize(width, height), 32);
    auto *bits = static_cast<uint32_t *>(bitmap->GetBits());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bits[y * width + x] = pixel(x, y);
    return bitmap;
}

uint32_t PixelOf(const IBitmap &bitmap, int x, int y) {
    C2DSize size;
    bitmap.GetSize(size);
    return static_cast<const uint32_t *>(bitmap.GetBits())[y * size.width + x];
}

// Whether GDI, reading through the section's palette, sees the 1-bit pixel white.
bool IsWhite(const IBitmap &mask, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, mask.GetHandle());
    const COLORREF color = GetPixel(dc, x, y);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return color == RGB(255, 255, 255);
}

class BitmapDrawing : public CGDIObjectsLevel {};

struct MaskCase {
    const char *name;
    uint32_t colour;
    uint32_t mask;
    uint32_t result;
};

TEST_F(BitmapDrawing, AMaskGivesItsGreyAsAlphaAndPremultipliesTheColour) {
    const MaskCase cases[] = {
        {"white mask", 0xFF804020, 0xFFFFFFFF, 0xFF804020},
        {"black mask", 0xFF804020, 0xFF000000, 0x00000000},
        // grey (0 + 2 x 128 + 0) / 4 = 64; 0x80 x 64 / 255 = 32, 0x40 x 64 / 255 = 16, 0x20 x 64 / 255 = 8
        {"green mask", 0xFF804020, 0xFF008000, 0x40201008},
        // the colour's own alpha is ignored
        {"transparent colour", 0x00804020, 0xFFFFFFFF, 0xFF804020},
    };
    for (const MaskCase &c : cases) {
        auto colour = Bitmap32(2, 2, [&](int, int) { return c.colour; });
        auto mask = Bitmap32(2, 2, [&](int, int) { return c.mask; });
        std::unique_ptr<ISharedBitmap> result(ApplyMask(*colour, *mask));
        ASSERT_NE(nullptr, result) << c.name;
        EXPECT_EQ(32, result->GetBitsPerPixel());
        EXPECT_EQ(c.result, PixelOf(*result, 1, 1)) << c.name << std::hex << " got " << PixelOf(*result, 1, 1);
    }
}

// A mask smaller than the picture was read for the picture's size, past its own pixels; it is now
// drawn into a transparent mask of the picture's size first.
TEST_F(BitmapDrawing, ASmallerMaskCoversItsOwnCornerAndLeavesTheRestTransparent) {
    auto colour = Bitmap32(8, 6, [](int, int) { return 0xFFFFFFFFu; });
    auto mask = Bitmap32(3, 2, [](int, int) { return 0xFFFFFFFFu; });
    std::unique_ptr<ISharedBitmap> result(ApplyMask(*colour, *mask));
    C2DSize size;
    EXPECT_EQ(C2DSize(8, 6), result->GetSize(size));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(x < 3 && y < 2 ? 0xFFFFFFFFu : 0u, PixelOf(*result, x, y)) << x << ", " << y;
}

TEST_F(BitmapDrawing, AMaskOfAnotherDepthIsConvertedFirst) {
    auto colour = Bitmap32(4, 2, [](int, int) { return 0xFF204080u; });
    CDIBBitmap mask(C2DSize(4, 2), 24);
    auto *rows = static_cast<uint8_t *>(mask.GetBits());
    // the right half of each row white (24-bit rows are 12 bytes here)
    for (int y = 0; y < 2; ++y)
        for (int i = 6; i < 12; ++i)
            rows[y * 12 + i] = 255;
    std::unique_ptr<ISharedBitmap> result(ApplyMask(*colour, mask));
    EXPECT_EQ(0u, PixelOf(*result, 1, 1));
    EXPECT_EQ(0xFF204080u, PixelOf(*result, 2, 1));
}

// cairo's 1-bit format is an alpha mask with the least significant bit first; a black-and-white
// section has palette indexes with the most significant bit first. Drawn through cairo, a mask came
// out all set (every opaque pixel has alpha) or mirrored within each byte.
TEST_F(BitmapDrawing, DrawingOnAOneBitMaskKeepsBlackAndWhiteInPlace) {
    // white in columns 0, 3 and 9, black elsewhere, on rows 0 and 2; row 1 all white
    auto picture = Bitmap32(11, 3, [](int x, int y) {
        return (y == 1 || x == 0 || x == 3 || x == 9) ? 0xFFFFFFFFu : 0xFF000000u;
    });
    CDIBBitmap mask(C2DSize(11, 3), 1);
    DrawBitmapOnBitmap(*picture, mask, C2DPoint());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 11; ++x)
            EXPECT_EQ(y == 1 || x == 0 || x == 3 || x == 9, IsWhite(mask, x, y)) << x << ", " << y;
}

TEST_F(BitmapDrawing, DrawingOnAOneBitMaskComposesOverWhatItHolds) {
    CDIBBitmap mask(C2DSize(4, 1), 1);
    auto white = Bitmap32(4, 1, [](int, int) { return 0xFFFFFFFFu; });
    DrawBitmapOnBitmap(*white, mask, C2DPoint());
    // a transparent left half leaves the white below it; an opaque black right half covers it
    auto half = Bitmap32(4, 1, [](int x, int) { return x < 2 ? 0x00000000u : 0xFF000000u; });
    DrawBitmapOnBitmap(*half, mask, C2DPoint());
    EXPECT_TRUE(IsWhite(mask, 0, 0));
    EXPECT_TRUE(IsWhite(mask, 1, 0));
    EXPECT_FALSE(IsWhite(mask, 2, 0));
    EXPECT_FALSE(IsWhite(mask, 3, 0));
}

TEST_F(BitmapDrawing, AnAlphaMaskIsWhiteWhereThePictureIsMostlyOpaque) {
    const uint8_t alphas[] = {0, 100, 127, 128, 200, 255};
    auto picture = Bitmap32(6, 1, [&](int x, int) { return uint32_t(alphas[x]) << 24; });
    std::unique_ptr<ISharedBitmap> mask(CreateAlphaMask(*picture));
    EXPECT_EQ(1, mask->GetBitsPerPixel());
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(alphas[x] >= 128, IsWhite(*mask, x, 0)) << "alpha " << int(alphas[x]);
}

struct OpacityCase {
    double opacity;
    uint32_t expected;
};

TEST_F(BitmapDrawing, OpacityBecomesARoundedAlphaByte) {
    const OpacityCase cases[] = {{1.0, 0xFFFFFFFFu}, {2.0, 0xFFFFFFFFu}, {0.5, 0x80808080u}, {0.0, 0u}};
    for (const OpacityCase &c : cases) {
        auto picture = Bitmap32(2, 2, [](int, int) { return 0xFFFFFFFFu; });
        CDIBBitmap target(C2DSize(2, 2), 32);
        std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface(nullptr));
        ASSERT_NE(nullptr, surface);
        DrawBitmap(*picture, *surface, C2DPoint(), c.opacity);
        surface->Flush();
        EXPECT_EQ(c.expected, PixelOf(target, 1, 1)) << c.opacity << std::hex << " got " << PixelOf(target, 1, 1);
    }
}

TEST_F(BitmapDrawing, APartIsCutToTheBitmapAndPlacedByItsCorner) {
    auto picture = Bitmap32(4, 4, [](int x, int y) { return 0xFF000000u | uint32_t(x * 16 + y); });
    CDIBBitmap target(C2DSize(6, 6), 32);
    std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface(nullptr));
    DrawBitmapRect(*picture, *surface, C2DRectangle(2, 1, 10, 10), C2DPoint(1, 1), 1.0);
    surface->Flush();
    EXPECT_EQ(0u, PixelOf(target, 0, 0));
    EXPECT_EQ(0xFF000000u | (2 * 16 + 1), PixelOf(target, 1, 1));
    EXPECT_EQ(0xFF000000u | (3 * 16 + 3), PixelOf(target, 2, 3));
    // the part ends with the picture
    EXPECT_EQ(0u, PixelOf(target, 3, 1));
    EXPECT_EQ(0u, PixelOf(target, 1, 4));
}

} // namespace BitmapDrawingTest
