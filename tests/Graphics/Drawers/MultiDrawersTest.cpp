/*
 * Checks the two drawers that pick one picture out of a catalog: by strip and frame, or by image
 * index. The test pictures encode their own coordinates in each pixel, so a drawn pixel shows
 * which part of the source was used. A listener counts redraw requests between steps, which
 * separates changes that alter the picture from those that do not. In each test the catalog is
 * filled before the drawer is fitted to its contents.
 */
#include "Wexel/Core/Events/ArgEventProvider.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Drawers/MultiFilmStripDrawer.h"
#include "Wexel/Graphics/Drawers/MultiImageDrawer.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

#include "Graphics/Support/DrawnPicture.h"
#include "Graphics/Support/GDIObjectsLevel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>

namespace MultiDrawersTest {

using GraphicsTest::CDrawn;
using namespace Wexel::Graphics;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;

// Each pixel tells where in its picture it comes from: x in bits 16 to 23, y in bits 0 to 15.
uint32_t Where(int x, int y) {
    return 0xFF000000u | uint32_t(x) << 16 | uint32_t(y);
}

// The tag is combined by OR, so its bits must be ones that the coordinates leave clear if x and y
// are to stay readable.
std::unique_ptr<CDIBBitmap> Picture(int width, int height, uint32_t tag = 0) {
    auto bitmap = std::make_unique<CDIBBitmap>(C2DSize(width, height), 32);
    auto *bits = static_cast<uint32_t *>(bitmap->GetBits());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bits[y * width + x] = Where(x, y) | tag;
    return bitmap;
}

// Counts the redraw requests of a drawable while it lives.
class CRedraws : public Wexel::Core::TIArgCommand<const C2DRectangle &> {
public:
    explicit CRedraws(I2DGraphics &graphics) : m_graphics(graphics) {
        m_graphics.GetRedrawEventProvider().AddListener(this);
    }
    ~CRedraws() override { m_graphics.GetRedrawEventProvider().RemoveListener(*this); }
    void Execute(const C2DRectangle &) override { ++m_count; }
    // Returns the count and resets it, so each check sees only the requests since the one before.
    int Take() { return std::exchange(m_count, 0); }

private:
    I2DGraphics &m_graphics;
    int m_count = 0;
};

class MultiFilmStripDrawer : public GraphicsTest::CGDIObjectsLevel {};

TEST_F(MultiFilmStripDrawer, DrawsTheFrameOfAVerticalStrip) {
    auto strip = Picture(64, 6400);
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetCount(2);
    drawer.GetCatalog().SetNormalImage(1, *strip, nullptr);
    // 6400 rows in 100 frames give 64 rows each, so frame 37 starts at row 37 * 64 = 2368.
    drawer.SetFramesCount(100);
    drawer.FitSizeToStrips();
    C2DSize size;
    drawer.GetSize(size);
    EXPECT_EQ(C2DSize(64, 64), size);
    drawer.SetStripIndex(1);
    drawer.SetFrame(37);
    // The canvas is six rows taller than a frame, which would show a drawing that runs on into the
    // next one.
    CDrawn drawn(drawer, C2DSize(64, 70));
    EXPECT_EQ(Where(0, 2368), drawn.At(0, 0));
    EXPECT_EQ(Where(63, 2368 + 63), drawn.At(63, 63));
    EXPECT_EQ(0u, drawn.At(0, 64)) << "one frame only";
    EXPECT_FALSE(drawer.IsTransparent());
    EXPECT_TRUE(drawer.HitTest(C2DPoint(10, 10)));
}

TEST_F(MultiFilmStripDrawer, LaysHorizontalFramesSideBySide) {
    auto strip = Picture(1000, 4);
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetCount(1);
    drawer.GetCatalog().SetNormalImage(0, *strip, nullptr);
    drawer.SetVertical(false);
    // 1000 / 3 is cut to 333, so the frames start at columns 0, 333 and 666 and the last column
    // belongs to none.
    drawer.SetFramesCount(3);
    drawer.FitSizeToStrips();
    C2DSize size;
    drawer.GetSize(size);
    EXPECT_EQ(C2DSize(333, 4), size);
    for (int frame : {0, 1, 2}) {
        drawer.SetFrame(frame);
        CDrawn drawn(drawer, C2DSize(333, 4));
        // Columns above 255 spill into alpha bits that are already set, so 333 and 666 show up as
        // 77 and 154, still distinct.
        EXPECT_EQ(Where(frame * 333, 0), drawn.At(0, 0)) << frame;
    }
}

TEST_F(MultiFilmStripDrawer, RedrawsOnlyWhenThePictureChanges) {
    auto strip = Picture(10, 40), other = Picture(10, 40);
    CMultiFilmStripDrawer drawer;
    drawer.GetCatalog().SetCount(5);
    // Slots 1 and 3 hold the same bitmap and slot 4 a different one with alpha, while 0 and 2 stay
    // empty.
    drawer.GetCatalog().SetNormalImage(1, *strip, nullptr);
    drawer.GetCatalog().SetNormalImage(3, *strip, nullptr);
    drawer.GetCatalog().SetAlphaImage(4, *other, nullptr, 255);
    drawer.SetFramesCount(4);
    drawer.FitSizeToStrips();
    drawer.SetStripIndex(1);
    CRedraws redraws(drawer);
    drawer.SetFrame(0);
    EXPECT_EQ(0, redraws.Take()) << "the same frame";
    drawer.SetFrame(2);
    EXPECT_EQ(1, redraws.Take());
    drawer.SetStripIndex(3);
    EXPECT_EQ(0, redraws.Take()) << "the same bitmap";
    drawer.SetStripIndex(4);
    EXPECT_EQ(1, redraws.Take());
    EXPECT_TRUE(drawer.IsTransparent()) << "alpha-blended";
    // The catalog has five slots, so index 7 selects nothing: the drawer turns transparent, takes
    // no hits and draws nothing.
    drawer.SetStripIndex(7);
    EXPECT_TRUE(drawer.IsTransparent()) << "out of range";
    EXPECT_FALSE(drawer.HitTest(C2DPoint(1, 1)));
    CDrawn drawn(drawer, C2DSize(10, 10));
    EXPECT_EQ(0u, drawn.At(1, 1));
}

class MultiImageDrawer : public GraphicsTest::CGDIObjectsLevel {};

TEST_F(MultiImageDrawer, ShowsTheSelectedPictureAtItsOwnSize) {
    // The tag sets bit 20, which stands for 16 in x and is never used by the tall picture's
    // columns 0 to 9.
    auto tall = Picture(10, 40, 0x100000), wide = Picture(30, 20);
    CMultiImageDrawer drawer;
    drawer.GetCatalog().SetCount(3);
    drawer.GetCatalog().SetNormalImage(0, *tall, nullptr);
    drawer.GetCatalog().SetNormalImage(1, *wide, nullptr);
    // Each dimension is taken on its own: the width comes from one picture and the height from the
    // other.
    EXPECT_EQ(C2DSize(30, 40), drawer.GetMaxImageSize());
    drawer.FitSizeToImages();
    CRedraws redraws(drawer);
    // Index 0 is already selected at the start, so setting it asks for nothing.
    drawer.SetImageIndex(0);
    EXPECT_EQ(0, redraws.Take());
    drawer.SetImageIndex(1);
    EXPECT_EQ(1, redraws.Take());
    {
        CDrawn drawn(drawer, C2DSize(30, 40));
        EXPECT_EQ(Where(29, 19), drawn.At(29, 19));
        EXPECT_EQ(0u, drawn.At(29, 20)) << "nothing below the picture";
    }
    EXPECT_FALSE(drawer.IsTransparent());
    EXPECT_TRUE(drawer.SetOpacity(0.5));
    EXPECT_EQ(0, redraws.Take()) << "the opacity waits for the next drawing";
    drawer.SetImageIndex(2);
    EXPECT_TRUE(drawer.IsTransparent()) << "an empty slot";
    EXPECT_FALSE(drawer.HitTest(C2DPoint(1, 1)));
}

} // namespace MultiDrawersTest
