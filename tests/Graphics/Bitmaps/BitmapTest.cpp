/*
 * Checks how bitmap objects share, replace and free their GDI bitmap, and how pixels written
 * through the framework read back through it and through GDI. Share and CreateImage add holders to
 * one reference-counted handle, and the tests drop the holders in turn to see when Windows loses
 * the bitmap. The pixel tests write through a pixel access object that the caller owns, then read
 * colour and alpha, also outside the bitmap and at depths without alpha.
 */
#include "Wexel/Graphics/Bitmaps/BitmapDrawing.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Images/Image.h"
#include "Wexel/Graphics/Pixels/PixelAccess.h"

#include "Graphics/Support/GDIObjectsLevel.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

namespace BitmapTest {

using namespace Wexel::Graphics;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;
using GraphicsTest::CGDIObjectsLevel;

class Bitmap : public CGDIObjectsLevel {};

TEST_F(Bitmap, SharesHoldOneGDIBitmapUntilTheLastGoes) {
    auto first = std::make_unique<CDIBBitmap>(C2DSize(4, 4), 32);
    HBITMAP handle = first->GetHandle();
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(1, first->GetShareCount());
    // The share is a separate object on the same handle, and both report the common count.
    std::unique_ptr<ISharedBitmap> second(first->Share());
    EXPECT_EQ(2, first->GetShareCount());
    EXPECT_EQ(2, second->GetShareCount());
    EXPECT_EQ(handle, second->GetHandle());
    first.reset();
    EXPECT_FALSE(IsDeleted(handle));
    EXPECT_EQ(1, second->GetShareCount());
    second.reset();
    EXPECT_TRUE(IsDeleted(handle));
}

TEST_F(Bitmap, SettingAHandleLeavesTheOtherSharersTheOldBitmap) {
    CDIBBitmap first(C2DSize(4, 4), 32);
    HBITMAP old = first.GetHandle();
    std::unique_ptr<ISharedBitmap> second(first.Share());
    // Only first moves to the new bitmap. It leaves the old share group, so each object then
    // counts one holder.
    first.SetHandle(CreateTopDownDIB(C2DSize(2, 2), 32));
    EXPECT_EQ(old, second->GetHandle());
    EXPECT_EQ(1, second->GetShareCount());
    EXPECT_EQ(1, first.GetShareCount());
    C2DSize size;
    EXPECT_EQ(C2DSize(2, 2), first.GetSize(size));
}

TEST_F(Bitmap, ASectionWithoutSizeKeepsItsDepthAndGrowsOnResize) {
    // One zero side is enough for no section to be made, and the size then reads 0 x 0 and not 0 x
    // 5.
    CDIBBitmap bitmap(C2DSize(0, 5), 32);
    EXPECT_EQ(nullptr, bitmap.GetHandle());
    EXPECT_EQ(32, bitmap.GetBitsPerPixel());
    C2DSize size;
    EXPECT_EQ(C2DSize(0, 0), bitmap.GetSize(size));
    EXPECT_EQ(nullptr, bitmap.CreatePixelAccess());
    // Must do no harm while there is no section to clear.
    bitmap.Clear();
    bitmap.SetSize(C2DSize(10, 5));
    EXPECT_EQ(C2DSize(10, 5), bitmap.GetSize(size));
    EXPECT_EQ(32, GetBitmapBitsPerPixel(bitmap.GetHandle()));

    // the same size keeps the section and its pixels
    std::unique_ptr<IRGBPixelAccess>(bitmap.CreatePixelAccess())->SetPixel(C2DPoint(9, 4), CRGBColor(1, 2, 3));
    HBITMAP section = bitmap.GetHandle();
    bitmap.SetSize(C2DSize(10, 5));
    EXPECT_EQ(section, bitmap.GetHandle());
    EXPECT_EQ(CRGBColor(1, 2, 3), GetPixelColor(bitmap, C2DPoint(9, 4)));
    // Shrinking to nothing frees the section at once instead of waiting for the object's end.
    bitmap.SetSize(C2DSize(0, 0));
    EXPECT_EQ(nullptr, bitmap.GetHandle());
    EXPECT_TRUE(IsDeleted(section));
}

struct DepthCase {
    int bitsPerPixel;
    CRGBColor written;
    CRGBColor read;
};

// What the pixel access writes is where GDI finds it: the same row, whatever the depth (the 16-bit
// layout once took the framework's top-down sections for bottom-up ones).
TEST_F(Bitmap, PixelAccessAndGDISeeThePixelInTheSamePlaceAtEveryDepth) {
    // The 8-bit bitmap gives a grey back, 20 for (10, 20, 30). At 16 bits the low bits are lost:
    // 255 becomes 248 and 7 becomes 0, while 128 survives.
    const DepthCase cases[] = {
        {1, {255, 255, 255}, {255, 255, 255}},
        {8, {10, 20, 30}, {20, 20, 20}},
        {16, {255, 128, 7}, {248, 128, 0}},
        {24, {255, 128, 7}, {255, 128, 7}},
        {32, {255, 128, 7}, {255, 128, 7}},
    };
    for (const DepthCase &c : cases) {
        CDIBBitmap bitmap(C2DSize(5, 3), c.bitsPerPixel);
        std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
        ASSERT_NE(nullptr, access) << c.bitsPerPixel;
        access->SetPixel(C2DPoint(3, 0), c.written);
        CRGBColor color;
        EXPECT_EQ(c.read, access->GetPixel(C2DPoint(3, 0), color)) << c.bitsPerPixel << " bits";
        // Same column, opposite row: a layout taken upside down would put the written pixel here.
        EXPECT_EQ(CRGBColor(), access->GetPixel(C2DPoint(3, 2), color)) << c.bitsPerPixel << " bits";
        access.reset();

        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ previous = SelectObject(dc, bitmap.GetHandle());
        const COLORREF top = GetPixel(dc, 3, 0), bottom = GetPixel(dc, 3, 2);
        // GDI should get the previous bitmap back before the context is deleted, and the section
        // must not stay selected when its owner frees it.
        SelectObject(dc, previous);
        DeleteDC(dc);
        // GDI widens 5-bit channels by repeating their high bits (0xF8 reads 0xFF), the access by shifting
        const int channels[][2] = {{c.read.r, GetRValue(top)}, {c.read.g, GetGValue(top)}, {c.read.b, GetBValue(top)}};
        // At 16 bits the widest gap is 255 against 248, which is 7; the other depths have to agree
        // exactly.
        for (const auto &channel : channels)
            EXPECT_NEAR(channel[0], channel[1], c.bitsPerPixel == 16 ? 7 : 0) << c.bitsPerPixel << " bits";
        EXPECT_EQ(RGB(0, 0, 0), bottom) << c.bitsPerPixel << " bits";
    }
}

TEST_F(Bitmap, A32BitPixelWrittenIsOpaqueAndClearMakesItTransparent) {
    CDIBBitmap bitmap(C2DSize(3, 2), 32);
    std::unique_ptr<IRGBPixelAccess>(bitmap.CreatePixelAccess())->SetPixel(C2DPoint(1, 1), CRGBColor(9, 9, 9));
    EXPECT_EQ(1.0f, GetPixelAlpha(bitmap, C2DPoint(1, 1)));
    EXPECT_EQ(0.0f, GetPixelAlpha(bitmap, C2DPoint(0, 0)));
    // Column 3 lies outside a bitmap 3 wide, and outside counts as opaque, unlike the untouched
    // pixel at (0, 0).
    EXPECT_EQ(1.0f, GetPixelAlpha(bitmap, C2DPoint(3, 0)));
    bitmap.Clear();
    EXPECT_EQ(0.0f, GetPixelAlpha(bitmap, C2DPoint(1, 1)));
    EXPECT_EQ(CRGBColor(), GetPixelColor(bitmap, C2DPoint(1, 1)));
    CDIBBitmap grey(C2DSize(3, 2), 8);
    // Eight bits hold no alpha, so even an untouched pixel is opaque.
    EXPECT_EQ(1.0f, GetPixelAlpha(grey, C2DPoint(0, 0)));
}

TEST_F(Bitmap, PixelColourOutsideIsBlack) {
    CDIBBitmap bitmap(C2DSize(3, 2), 24);
    std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    // Fills the whole bitmap with a light colour, so that a black result below cannot have come
    // from one of its pixels.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            access->SetPixel(C2DPoint(x, y), CRGBColor(200, 200, 200));
    EXPECT_EQ(CRGBColor(200, 200, 200), GetPixelColor(bitmap, C2DPoint(2, 1)));
    // One step beyond each edge. A 24-bit row of 3 pixels is 9 bytes padded to 12, so a read at
    // (3, 0) without a check would land in the padding.
    for (const C2DPoint &outside : {C2DPoint(-1, 0), C2DPoint(3, 0), C2DPoint(0, 2), C2DPoint(0, -1)})
        EXPECT_EQ(CRGBColor(), GetPixelColor(bitmap, outside)) << outside.x << ", " << outside.y;
}

TEST_F(Bitmap, AnImageKeepsTheBitmapAliveAfterTheBitmapGoes) {
    auto bitmap = std::make_unique<CDIBBitmap>(C2DSize(6, 7), 32);
    HBITMAP handle = bitmap->GetHandle();
    std::unique_ptr<ISharedImage> image(bitmap->CreateImage());
    // The image counts as a second holder of the same GDI bitmap.
    EXPECT_EQ(2, image->GetShareCount());
    bitmap.reset();
    C2DSize size;
    EXPECT_EQ(C2DSize(6, 7), image->GetSize(size));
    EXPECT_EQ(32, image->GetBitsPerPixel());
    std::unique_ptr<ISharedImage> share(image->Share());
    // The bitmap object is gone by now, so the two holders are the image and its share; the handle
    // is deleted only when both have been dropped.
    EXPECT_EQ(2, share->GetShareCount());
    image.reset();
    share.reset();
    EXPECT_TRUE(IsDeleted(handle));
}

} // namespace BitmapTest
