/*
 * Draws and hit-tests small pictures whose pixels encode their own coordinates, so a wrong result
 * points at the source pixel that was taken. Pictures from Bitmap32 go either into a
 * CImageGraphics or into a catalogue slot. The drawable is then checked by reading pixels of a
 * drawn copy, by hit tests in each fill mode and by counting redraw requests. The catalogue is
 * checked by its hits, by the share counts of its bitmaps and by one blended pixel.
 */
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Images/ImageCatalog.h"
#include "Wexel/Graphics/Images/ImageGraphics.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

#include "Graphics/Support/DrawnPicture.h"
#include "Graphics/Support/GDIObjectsLevel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace ImageGraphicsTest {

using GraphicsTest::CDrawn;
using namespace Wexel::Graphics;
using GraphicsTest::CGDIObjectsLevel;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;

// At 32 bits a row needs no padding, so pixel (x, y) is simply element y * width + x. The tests
// rely on row 0 being the top row.
std::unique_ptr<CDIBBitmap> Bitmap32(int width, int height, const std::function<uint32_t(int x, int y)> &pixel) {
    auto bitmap = std::make_unique<CDIBBitmap>(C2DSize(width, height), 32);
    auto *bits = static_cast<uint32_t *>(bitmap->GetBits());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bits[y * width + x] = pixel(x, y);
    return bitmap;
}

// Each pixel of the picture tells where it comes from.
uint32_t Coded(int x, int y) {
    // x goes into the green byte and y into the blue one, so (9, 4) gives 0xFF000904. Alpha 255
    // keeps each code distinct from 0, the value of an untouched pixel. y must stay below 256, or
    // it would spill into the byte of x.
    return 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
}

class ImageGraphics : public CGDIObjectsLevel {};

TEST_F(ImageGraphics, ANewDrawableShowsNothingAndIsNeverHit) {
    CImageGraphics graphics(true);
    graphics.SetSize(C2DSize(8, 8));
    EXPECT_TRUE(graphics.IsTransparent());
    EXPECT_EQ(C2DSize(0, 0), graphics.GetImageSize());
    // (1, 1) lies inside the 8 x 8 drawable: the size alone makes nothing to hit.
    EXPECT_FALSE(graphics.HitTest(C2DPoint(1, 1)));
    CDrawn drawn(graphics, C2DSize(8, 8));
    EXPECT_EQ(0u, drawn.At(1, 1));
}

TEST_F(ImageGraphics, NormalModeShowsTheTopLeftPartOnce) {
    auto image = Bitmap32(10, 10, Coded);
    CImageGraphics graphics(true);
    graphics.SetImage(*image, nullptr);
    EXPECT_FALSE(graphics.IsTransparent());
    // Wider but lower than the 10 x 10 picture, so each limit shows: (9, 5) is cut off by the
    // drawable's height, while (10, 0) is inside the drawable but past the picture.
    graphics.SetSize(C2DSize(25, 5));
    CDrawn drawn(graphics, C2DSize(30, 10));
    EXPECT_EQ(Coded(9, 4), drawn.At(9, 4));
    EXPECT_EQ(0u, drawn.At(9, 5));
    EXPECT_EQ(0u, drawn.At(10, 0));
}

TEST_F(ImageGraphics, RepeatModeTilesFromTheTopLeftAndCutsTheLastTiles) {
    auto image = Bitmap32(10, 10, Coded);
    CImageGraphics graphics(true);
    graphics.SetImage(*image, nullptr);
    graphics.SetFillMode(CImageGraphics::kFillRepeat);
    graphics.SetSize(C2DSize(25, 15));
    CDrawn drawn(graphics, C2DSize(30, 20));
    // Source coordinates are the remainders by 10: (23, 12) takes (3, 2). The last two points lie
    // one pixel outside the 25 x 15 drawable and must stay untouched.
    const struct {
        int x, y;
        uint32_t pixel;
    } points[] = {
        {0, 0, Coded(0, 0)},   {10, 0, Coded(0, 0)},  {20, 0, Coded(0, 0)}, {24, 9, Coded(4, 9)}, {0, 10, Coded(0, 0)},
        {23, 12, Coded(3, 2)}, {24, 14, Coded(4, 4)}, {25, 0, 0u},          {0, 15, 0u},
    };
    for (const auto &p : points)
        EXPECT_EQ(p.pixel, drawn.At(p.x, p.y)) << p.x << ", " << p.y;
}

TEST_F(ImageGraphics, StretchModeScalesToTheDrawableAndForgetsThePictureBefore) {
    auto image = Bitmap32(2, 2, Coded);
    CImageGraphics graphics(true);
    graphics.SetImage(*image, nullptr);
    graphics.SetFillMode(CImageGraphics::kFillStretch);
    graphics.SetSize(C2DSize(4, 4));
    {
        // Each source pixel covers a 2 x 2 block, so (1, 1) still shows (0, 0) and (2, 0) shows
        // (1, 0). Exact values mean that neighbours are not blended.
        CDrawn drawn(graphics, C2DSize(4, 4));
        EXPECT_EQ(Coded(0, 0), drawn.At(1, 1));
        EXPECT_EQ(Coded(1, 1), drawn.At(3, 3));
        EXPECT_EQ(Coded(1, 0), drawn.At(2, 0));
    }
    // a transparent picture in place of the opaque one: nothing of the old one shows through
    auto clear = Bitmap32(2, 2, [](int, int) { return 0u; });
    // The opacity of 255 takes nothing away; only the zero alpha in the picture itself makes it
    // vanish. A leftover of the first picture would show as Coded(1, 1) at (3, 3).
    graphics.SetAlphaImage(*clear, nullptr, 255);
    CDrawn drawn(graphics, C2DSize(4, 4));
    EXPECT_EQ(0u, drawn.At(3, 3));
}

TEST_F(ImageGraphics, HitTestsFollowTheFillMode) {
    auto image = Bitmap32(10, 10, Coded);
    // the mouse mask: only the pixel (3, 2) reacts
    auto mask = Bitmap32(10, 10, [](int x, int y) { return x == 3 && y == 2 ? 0xFFFFFFFFu : 0xFF000000u; });
    CImageGraphics graphics(true);
    graphics.SetImage(*image, mask.get());
    graphics.SetSize(C2DSize(25, 15));
    EXPECT_TRUE(graphics.HitTest(C2DPoint(3, 2)));
    // Inside the drawable, but the picture is shown once and ends at x = 9.
    EXPECT_FALSE(graphics.HitTest(C2DPoint(23, 12)));
    graphics.SetFillMode(CImageGraphics::kFillRepeat);
    // With tiles the same point falls on the mask pixel that reacts: 23 - 20 = 3 and 12 - 10 = 2.
    EXPECT_TRUE(graphics.HitTest(C2DPoint(23, 12)));
    EXPECT_FALSE(graphics.HitTest(C2DPoint(-3, 0)));
    // Points left of the drawable must be refused before they are wrapped: -7 wrapped by 10 is 3,
    // which with row 2 would land on the reacting pixel.
    EXPECT_FALSE(graphics.HitTest(C2DPoint(-7, 2)));
    graphics.SetFillMode(CImageGraphics::kFillStretch);
    // Stretching leaves the mask out of the test: its pixel (0, 0) is black, yet the point hits,
    // and so does (24, 14), the last pixel of the drawable.
    EXPECT_TRUE(graphics.HitTest(C2DPoint(0, 0)));
    EXPECT_TRUE(graphics.HitTest(C2DPoint(24, 14)));
    // The constructor's flag overrides the rest: (1, 1) is on an opaque picture without a mask and
    // still does not hit.
    CImageGraphics never(false);
    never.SetImage(*image, nullptr);
    never.SetSize(C2DSize(10, 10));
    EXPECT_FALSE(never.HitTest(C2DPoint(1, 1)));
}

TEST_F(ImageGraphics, ChangingTheFillModeAsksForOneRedraw) {
    CImageGraphics graphics(true);
    graphics.SetSize(C2DSize(6, 4));
    int redraws = 0;
    C2DRectangle area;
    struct CListener : Wexel::Core::TIArgCommand<const C2DRectangle &> {
        std::function<void(const C2DRectangle &)> run;
        void Execute(const C2DRectangle &rectangle) override { run(rectangle); }
    } listener;
    listener.run = [&](const C2DRectangle &rectangle) { ++redraws, area = rectangle; };
    graphics.GetRedrawEventProvider().AddListener(&listener);
    graphics.SetFillMode(CImageGraphics::kFillRepeat);
    // Setting the mode it already has must not ask again, so the count stays at 1.
    graphics.SetFillMode(CImageGraphics::kFillRepeat);
    EXPECT_EQ(1, redraws);
    EXPECT_EQ(C2DRectangle(0, 0, 6, 4), area);
    // The listener is declared after the drawable and is destroyed first, so it is taken off while
    // both are alive.
    graphics.GetRedrawEventProvider().RemoveListener(listener);
}

class ImageCatalog : public CGDIObjectsLevel {};

TEST_F(ImageCatalog, AMaskHitsAboveItsThresholdGrey) {
    // greys (R + 2G + B) / 4 of 50 and 51 against the threshold 0.2 (51 / 255 exactly)
    auto image = Bitmap32(2, 1, Coded);
    // The channels are equal, so the formula gives the channel back: 0x32 is (50 + 100 + 50) / 4 =
    // 50, and 0x33 is 51.
    auto mask = Bitmap32(2, 1, [](int x, int) { return x == 0 ? 0xFF323232u : 0xFF333333u; });
    CImageCatalog catalog(1);
    catalog.SetNormalImage(0, *image, mask.get());
    EXPECT_FALSE(catalog.HitTest(0, C2DPoint(0, 0), 0.2f, C2DPoint()));
    // Grey 51 is equal to the threshold and hits: the limit itself counts.
    EXPECT_TRUE(catalog.HitTest(0, C2DPoint(1, 0), 0.2f, C2DPoint()));
    // The last argument is where the picture stands: (11, 5) less (10, 5) is the mask pixel (1,
    // 0).
    EXPECT_TRUE(catalog.HitTest(0, C2DPoint(11, 5), 0.2f, C2DPoint(10, 5)));
    EXPECT_FALSE(catalog.HitTest(0, C2DPoint(2, 0), 0.2f, C2DPoint()));
}

TEST_F(ImageCatalog, WithoutAMaskThePicturesRectangleHits) {
    auto image = Bitmap32(4, 3, Coded);
    CImageCatalog catalog(2);
    catalog.SetAlphaImage(0, *image, nullptr, 128);
    EXPECT_TRUE(catalog.HitTest(0, C2DPoint(3, 2), 0.2f, C2DPoint()));
    EXPECT_FALSE(catalog.HitTest(0, C2DPoint(3, 3), 0.2f, C2DPoint()));
    EXPECT_FALSE(catalog.HitTest(0, C2DPoint(-1, 0), 0.2f, C2DPoint()));
    // Slot 1 was never filled and index 5 is past the two slots. Both are answered as a miss,
    // without an error.
    EXPECT_FALSE(catalog.HitTest(1, C2DPoint(0, 0), 0.2f, C2DPoint()));
    EXPECT_FALSE(catalog.HitTest(5, C2DPoint(0, 0), 0.2f, C2DPoint()));
    // The slot counts as transparent although each pixel of its picture has alpha 255, because it
    // was set as an alpha image with 128.
    EXPECT_TRUE(catalog.IsTransparent(0));
    EXPECT_TRUE(catalog.IsTransparent(1));
    EXPECT_TRUE(catalog.IsTransparent(7));
    EXPECT_EQ(C2DSize(4, 3), catalog.GetImageSize(0));
    EXPECT_EQ(C2DSize(0, 0), catalog.GetImageSize(1));
}

TEST_F(ImageCatalog, SlotsHoldSharesOfTheirPictures) {
    auto image = Bitmap32(2, 2, Coded);
    auto other = Bitmap32(2, 2, Coded);
    CDynamicImageCatalog catalog(3);
    catalog.SetNormalImage(0, *image, nullptr);
    catalog.SetNormalImage(1, *image, nullptr);
    catalog.SetNormalImage(2, *other, image.get());
    // Index 3 is one past the three slots; no share of the bitmap may be left from this call once
    // the catalogue is cut down below.
    catalog.SetNormalImage(3, *other, nullptr);
    // The test's own share, slots 0 and 1, and slot 2, which holds the bitmap as its mask.
    EXPECT_EQ(4, image->GetShareCount());
    EXPECT_TRUE(catalog.IsSameImage(0, 1));
    EXPECT_FALSE(catalog.IsSameImage(0, 2));
    catalog.SetCount(1);
    // Dropping slots 1 and 2 gives back their shares, the mask's included: the test's own and slot
    // 0 remain.
    EXPECT_EQ(2, image->GetShareCount());
    EXPECT_EQ(1, other->GetShareCount());
    catalog.SetCount(3);
    // Growing again brings empty slots, not the pictures that were there before.
    EXPECT_FALSE(catalog.IsSameImage(0, 1));
    EXPECT_EQ(C2DSize(0, 0), catalog.GetImageSize(2));
    EXPECT_TRUE(catalog.IsSameImage(0, 0));
}

TEST_F(ImageCatalog, AnAlphaElementDrawsWithItsAlphaTimesTheOpacity) {
    auto image = Bitmap32(1, 1, [](int, int) { return 0xFFFFFFFFu; });
    CImageCatalog catalog(1);
    catalog.SetAlphaImage(0, *image, nullptr, 128);
    CDIBBitmap target(C2DSize(1, 1), 32);
    std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface(nullptr));
    catalog.Draw(0, *surface, C2DPoint(), 0.5);
    // Drawing may be held back by the surface, so it is flushed before the bits are read. White is
    // premultiplied, so colour and alpha shrink together and all four bytes become 0x40.
    surface->Flush();
    // 128 x 0.5 = 64
    EXPECT_EQ(0x40404040u, *static_cast<const uint32_t *>(target.GetBits()));
}

} // namespace ImageGraphicsTest
