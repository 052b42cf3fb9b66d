/*
 * Checks the free drawing routines for colours, lines, rectangles, clips, bitmaps and text on
 * small image canvases. Geometry is judged by the alpha of each pixel, by the bounding box of the
 * ink, or by the path a routine leaves on the surface. The bitmap tests share a 4 x 4 picture
 * whose pixels tell their position. The text tests first measure a word in the fixture, then work
 * out where its ink must land for an alignment and angle and compare that with what was drawn.
 */
#include "Wexel/Graphics/Drawing/DrawingRoutines.h"

#include "Wexel/Graphics/Surface/RGBColor.h"
#include "Wexel/Graphics/Surface/TextOptions.h"

#include "Graphics/Support/GuiResources.h"
#include "Graphics/Support/SectionBitmap.h"

#include <cairo.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace DrawingRoutinesTest {

using namespace Wexel::Graphics;
using Wexel::Core::C2DDoublePoint;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;
using GraphicsTest::Alpha;
using GraphicsTest::CImageCanvas;
using GraphicsTest::CSectionBitmap;

TEST(DrawingRoutines, ColoursFromBytesInSinglePrecisionAndOpacityAsAlpha) {
    // An opacity of 2.0 must come out as an alpha of 1.0, so values above the range are clamped.
    const struct {
        CRGBColor color;
        double opacity;
        double alpha;
    } cases[] = {{{255, 128, 0}, 1.0, 1.0}, {{255, 128, 0}, 2.0, 1.0}, {{255, 128, 0}, 0.5, 0.5}, {{1, 2, 3}, 0, 0}};
    for (const auto &c : cases) {
        CImageCanvas canvas(1, 1);
        SetSourceColor(*canvas.surface, c.color, c.opacity);
        double r, g, b, a;
        // cairo returns an error status when the source is not a solid colour and then leaves the
        // four values unset, so the test must stop here.
        ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_pattern_get_rgba(cairo_get_source(canvas.Context()), &r, &g, &b, &a));
        // The product is formed in float and only then widened. Dividing by 255 in double gives
        // slightly different values, and this comparison is exact.
        EXPECT_EQ(static_cast<double>(c.color.r * 0.003921569f), r);
        EXPECT_EQ(static_cast<double>(c.color.g * 0.003921569f), g);
        EXPECT_EQ(static_cast<double>(c.color.b * 0.003921569f), b);
        EXPECT_EQ(c.alpha, a) << c.opacity;
    }
}

// The pixels that a drawing covered at all, as a bounding box (width 0 when none).
C2DRectangle InkBox(CImageCanvas &canvas, int width, int height) {
    // The limits start inside out, so the first inked pixel sets all four and a right edge still
    // at -1 means no ink. Both ends are inclusive, hence the + 1: ink in columns 2 to 4 has width
    // 3.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (Alpha(canvas.Pixel(x, y))) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    return right < 0 ? C2DRectangle() : C2DRectangle(left, top, right - left + 1, bottom - top + 1);
}

// Every pixel of the box fully covered, none outside it touched but the one given: a crisp
// one-pixel drawing.
void ExpectCrisp(CImageCanvas &canvas, int size, const C2DRectangle &box, const std::string &what,
                 const C2DPoint &exception = C2DPoint(-1, -1)) {
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (C2DPoint(x, y) != exception) {
                EXPECT_EQ(C2DPoint(x, y).IsInside(box) ? 0xFFu : 0u, Alpha(canvas.Pixel(x, y)))
                    << what << " at " << x << ", " << y;
            }
}

TEST(DrawingRoutines, LinesAndOutlinesRunThroughPixelCentres) {
    const int size = 16;
    {
        CImageCanvas canvas(size, size);
        canvas.surface->SetLineWidth(1);
        // Whole-number points are moved to pixel centres across the line: at y = 5.5 a width of 1
        // covers exactly row 5, from 5 to 6. At y = 5 it would spread half coverage over rows 4
        // and 5.
        StrokeLine(*canvas.surface, C2DPoint(0, 5), C2DPoint(10, 5));
        // The routine leaves its path on the surface after stroking, so the coordinates it used
        // can be read here.
        const CDrawBox path = canvas.surface->GetPath().GetExtents();
        EXPECT_EQ(0, path.x1);
        EXPECT_EQ(5.5, path.y1);
        EXPECT_EQ(10.5, path.x2);
        canvas.Save("HorizontalLine");
        // The path runs from 0 to 10.5, so pixels 0 to 9 are full and pixel 10 is covered by half,
        // 127.5 of 255.
        ExpectCrisp(canvas, size, C2DRectangle(0, 5, 10, 1), "horizontal", C2DPoint(10, 5));
        EXPECT_NEAR(128, Alpha(canvas.Pixel(10, 5)), 1) << "the line ends half way into its last pixel";
    }
    {
        CImageCanvas canvas(size, size);
        canvas.surface->SetLineWidth(1);
        // A square cap adds half the line width at the end: 10.5 + 0.5 = 11, so row 10 is full and
        // the line covers 11 rows.
        canvas.surface->SetLineCap(CAIRO_LINE_CAP_SQUARE);
        StrokeLine(*canvas.surface, C2DPoint(3, 0), C2DPoint(3, 10));
        canvas.Save("VerticalLine");
        ExpectCrisp(canvas, size, C2DRectangle(3, 0, 1, 11), "vertical");
    }
    {
        CImageCanvas canvas(size, size);
        canvas.surface->SetLineWidth(1);
        // The path runs half a pixel inside the rectangle, from 2.5 to 7.5 across and 2.5 to 5.5
        // down. The stroke therefore stays within the 6 x 4 box and leaves the inner 4 x 2 empty.
        StrokeRectangle(*canvas.surface, C2DRectangle(2, 2, 6, 4));
        canvas.Save("StrokedRectangle");
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const bool outer = C2DPoint(x, y).IsInside(C2DRectangle(2, 2, 6, 4));
                const bool inner = C2DPoint(x, y).IsInside(C2DRectangle(3, 3, 4, 2));
                EXPECT_EQ(outer && !inner ? 0xFFu : 0u, Alpha(canvas.Pixel(x, y))) << x << ", " << y;
            }
    }
    {
        CImageCanvas canvas(size, size);
        canvas.surface->SetLineWidth(1);
        // Double points get no half-pixel shift, so the caller supplies the centre, 0.5, and the
        // line ends exactly at x = 4.
        StrokeLine(*canvas.surface, C2DDoublePoint(0, 0.5), C2DDoublePoint(4, 0.5));
        ExpectCrisp(canvas, size, C2DRectangle(0, 0, 4, 1), "double points as given");
    }
}

TEST(DrawingRoutines, RectanglesBelowOnePixelAreNotOutlined) {
    // A rectangle without width or height must leave the old path as it was, while a drawn one
    // replaces it. The path ends at position + size - 0.5: {1, 2, 3, 4} ends at x = 3.5 and y =
    // 5.5, and a 1 x 1 rectangle shrinks to a single point.
    const struct {
        C2DRectangle rectangle;
        CDrawBox path; // after the routine, over an old path from (20, 20) to (21, 21)
    } cases[] = {
        {{0, 0, 1, 1}, {0.5, 0.5, 0.5, 0.5}},
        {{0, 0, 0, 5}, {20, 20, 21, 21}},
        {{0, 0, 5, 0}, {20, 20, 21, 21}},
        {{1, 2, 3, 4}, {1.5, 2.5, 3.5, 5.5}},
    };
    for (const auto &c : cases) {
        CImageCanvas canvas(4, 4);
        // This path lies away from all the rectangles below, so finding it again shows that the
        // routine did not touch the path.
        canvas.surface->GetPath().Rectangle(20, 20, 1, 1);
        StrokeRectangle(*canvas.surface, c.rectangle);
        const CDrawBox box = canvas.surface->GetPath().GetExtents();
        EXPECT_EQ(c.path.x1, box.x1) << c.rectangle.width << " x " << c.rectangle.height;
        EXPECT_EQ(c.path.y1, box.y1) << c.rectangle.width << " x " << c.rectangle.height;
        EXPECT_EQ(c.path.x2, box.x2) << c.rectangle.width << " x " << c.rectangle.height;
        EXPECT_EQ(c.path.y2, box.y2) << c.rectangle.width << " x " << c.rectangle.height;
    }
}

TEST(DrawingRoutines, FillClipAndTheClipInWholePixels) {
    CImageCanvas canvas(20, 20);
    ClipRectangle(*canvas.surface, C2DRectangle(2, 3, 10, 10));
    EXPECT_EQ(C2DRectangle(2, 3, 10, 10), GetClipRectangle(*canvas.surface));
    EXPECT_FALSE(IsClipEmpty(*canvas.surface));
    // The fill covers 0 to 5 both ways and the clip starts at (2, 3), which leaves columns 2 to 4
    // and rows 3 to 4.
    FillRectangle(*canvas.surface, C2DRectangle(0, 0, 5, 5));
    EXPECT_EQ(C2DRectangle(2, 3, 3, 2), InkBox(canvas, 20, 20)) << "the fill within the clip";
    // Clips add up instead of replacing each other: the first ends at (12, 13), so nothing is
    // common with one starting at (15, 15).
    ClipRectangle(*canvas.surface, C2DRectangle(15, 15, 2, 2));
    EXPECT_TRUE(IsClipEmpty(*canvas.surface));

    const struct {
        double scale, tx, ty;
        C2DRectangle expected;
    } cases[] = {
        {1, -0.5, -1.5, {0, 1, 20, 20}},  // (0.5, 1.5, 20, 20): positions truncated
        {3, 0, 0, {0, 0, 7, 7}},          // (0, 0, 6.67, 6.67): sizes rounded up
        {1, 0.5, 0.5, {0, 0, 20, 20}},    // (-0.5, -0.5): truncated toward zero
    };
    for (const auto &c : cases) {
        CImageCanvas scaled(20, 20);
        scaled.surface->Scale(c.scale, c.scale);
        scaled.surface->Translate(c.tx, c.ty);
        // The clip is reported in the coordinates of the current transform: after a translation by
        // -0.5 the canvas starts at x = 0.5, and after scaling by 3 its 20 pixels measure 6.67
        // units.
        EXPECT_EQ(c.expected, GetClipRectangle(*scaled.surface)) << c.scale << " " << c.tx << " " << c.ty;
    }
}

class DrawingRoutinesBitmaps : public ::testing::Test {
protected:
    void SetUp() override {
        // Each pixel tells its position: red = 10 x + 1, green = 10 y + 1.
        uint32_t *pixels = static_cast<uint32_t *>(bitmap.GetBits());
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                pixels[y * 4 + x] = At(x, y);
    }
    // The + 1 keeps red and green above zero even in the first column and row. At(2, 3) has red 21
    // and green 31, which is 0xFF151F00.
    static uint32_t At(int x, int y) { return 0xFF000000u | (10u * x + 1) << 16 | (10u * y + 1) << 8; }

    // Declared before the bitmap, so it is constructed before it and destroyed after it.
    GraphicsTest::CGuiResourcesLevel level;
    CSectionBitmap bitmap{4, 4};
};

TEST_F(DrawingRoutinesBitmaps, APartIsPaintedAtItsDestinationOnly) {
    CImageCanvas canvas(10, 10);
    // The arguments are the source position, the destination and the size: pixels (1, 2) to (2, 3)
    // land on (5, 6) to (6, 7).
    PaintBitmap(*canvas.surface, bitmap, C2DPoint(1, 2), C2DPoint(5, 6), C2DSize(2, 2));
    canvas.Save("PaintBitmap");
    EXPECT_EQ(At(1, 2), canvas.Pixel(5, 6));
    EXPECT_EQ(At(2, 3), canvas.Pixel(6, 7));
    EXPECT_EQ(C2DRectangle(5, 6, 2, 2), InkBox(canvas, 10, 10));
    // A clip equal to the whole canvas shows that the routine leaves no narrower one behind for
    // later drawing.
    EXPECT_EQ(C2DRectangle(0, 0, 10, 10), GetClipRectangle(*canvas.surface)) << "the state is restored";

    CImageCanvas faded(10, 10);
    // This alpha counts from 0 to 255, unlike the opacity from 0 to 1 that the scaled routine
    // takes.
    PaintBitmapWithAlpha(*faded.surface, bitmap, C2DPoint(0, 0), C2DPoint(0, 0), C2DSize(4, 4), 128);
    EXPECT_NEAR(128, Alpha(faded.Pixel(3, 3)), 1);
}

TEST_F(DrawingRoutinesBitmaps, APartIsStretchedOverItsDestination) {
    CImageCanvas canvas(10, 10);
    // Two source pixels over eight give four each: columns 2 to 5 show source column 1 and columns
    // 6 to 9 show column 2. The nearest filter mixes no neighbours, so the colours can be compared
    // exactly.
    PaintBitmapScaled(*canvas.surface, bitmap, C2DRectangle(1, 1, 2, 2), C2DRectangle(2, 2, 8, 8), kFilterNearest, 1.0);
    canvas.Save("PaintBitmapScaled");
    EXPECT_EQ(At(1, 1), canvas.Pixel(2, 2));
    EXPECT_EQ(At(1, 1), canvas.Pixel(5, 5));
    EXPECT_EQ(At(2, 2), canvas.Pixel(6, 6));
    EXPECT_EQ(At(2, 2), canvas.Pixel(9, 9));
    EXPECT_EQ(0u, canvas.Pixel(1, 1));

    CImageCanvas faded(10, 10);
    PaintBitmapScaled(*faded.surface, bitmap, C2DRectangle(0, 0, 4, 4), C2DRectangle(0, 0, 8, 8), kFilterNearest, 0.5);
    EXPECT_NEAR(128, Alpha(faded.Pixel(7, 7)), 1);

    CImageCanvas none(10, 10);
    // A source part of zero width has no usable scale, so nothing may be drawn, even though the
    // destination has a size.
    PaintBitmapScaled(*none.surface, bitmap, C2DRectangle(0, 0, 0, 4), C2DRectangle(0, 0, 8, 8), kFilterNearest, 1);
    EXPECT_EQ(0, InkBox(none, 10, 10).width);
}

// Text tests take their expectations from the same measurements the routines make: fonts differ
// between systems.
class DrawingRoutinesText : public ::testing::Test {
protected:
    static constexpr int kSize = 120;
    static constexpr const char *kText = "Wexel";

    // Measures two boxes of the same word: the line box, which alignment works with, and the ink,
    // which is what can be seen on the canvas. This canvas serves only for measuring; the tests
    // draw on canvases of their own.
    void SetUp() override {
        SelectFont(*canvas.surface);
        canvas.surface->GetSource().SetRGB(0, 0, 0);
        cairo_text_extents(canvas.Context(), kText, &ink);
        const CDrawRectangle line = canvas.surface->GetFont().GetTextExtents(kText, kTextExtentsLineBox);
        lineX = line.x, lineY = line.y, lineWidth = line.width, lineHeight = line.height;
    }
    // Font settings belong to a surface, so each canvas that is drawn on needs the same selection
    // for the measurements to apply.
    static void SelectFont(IDrawSurface &surface) {
        surface.GetFont().SelectFontFace("Arial", kFontSlantNormal, kFontWeightBold);
        surface.GetFont().SetFontSize(18);
    }

    // The ink box in screen pixels of the text drawn in a rectangle of the given (unturned) box
    // size, whose text-space origin and axes on the screen are given: u along the text, v down it.
    C2DRectangle ExpectedInk(double boxWidth, double boxHeight, const CTextOptions &options, double ox, double oy,
                             double ux, double uy, double vx, double vy) const {
        // Alignment 0 keeps the line box at the near edge, 1 centres it and 2 moves it to the far
        // edge.
        double dx = 0, dy = 0;
        if (options.hAlign == 1)
            dx = (boxWidth - lineWidth) * 0.5;
        else if (options.hAlign == 2)
            dx = boxWidth - lineWidth;
        if (options.vAlign == 1)
            dy = (boxHeight - lineHeight) * 0.5;
        else if (options.vAlign == 2)
            dy = boxHeight - lineHeight;
        // The line box starts at lineX from the text origin, so subtracting lineX gives the
        // origin, and the bearing leads from there to the ink.
        const double u0 = dx - lineX + ink.x_bearing, u1 = u0 + ink.width;
        const double v0 = dy - lineY + ink.y_bearing, v1 = v0 + ink.height;
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        // All four corners are mapped, because a turn can make any of them the leftmost or
        // topmost. With the axes for 90 degrees and the origin (10, 110), a point (u, v) lands on
        // (10 + v, 110 - u).
        for (double u : {u0, u1})
            for (double v : {v0, v1}) {
                const double x = ox + u * ux + v * vx, y = oy + u * uy + v * vy;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        // Near edges are rounded down and far edges up, so partly covered pixels count, as they do
        // in InkBox.
        return C2DRectangle(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)),
                            static_cast<int>(std::ceil(right) - std::floor(left)),
                            static_cast<int>(std::ceil(bottom) - std::floor(top)));
    }

    static void ExpectNear(const C2DRectangle &expected, const C2DRectangle &actual, const std::string &what) {
        // cairo's ink extents of GDI fonts run up to two pixels beyond what they draw, and turned a
        // quarter turn the glyphs advance a few pixels differently; misplaced text is off by its
        // ascent or more.
        const int tolerance = 4;
        // All four edges are compared, so a box of the wrong size fails even when its corner is
        // right.
        EXPECT_NEAR(expected.x, actual.x, tolerance) << what;
        EXPECT_NEAR(expected.y, actual.y, tolerance) << what;
        EXPECT_NEAR(expected.x + expected.width, actual.x + actual.width, tolerance) << what;
        EXPECT_NEAR(expected.y + expected.height, actual.y + actual.height, tolerance) << what;
    }

    CImageCanvas canvas{kSize, kSize};
    cairo_text_extents_t ink;
    double lineX = 0, lineY = 0, lineWidth = 0, lineHeight = 0;
};

TEST_F(DrawingRoutinesText, AlignmentsPlaceTheLineBoxInTheRectangle) {
    const C2DRectangle r(10, 20, 100, 40);
    for (int h = 0; h < 3; ++h)
        for (int v = 0; v < 3; ++v) {
            CImageCanvas aligned(kSize, kSize);
            SelectFont(*aligned.surface);
            CTextOptions options;
            options.hAlign = h, options.vAlign = v;
            DrawTextInRectangle(*aligned.surface, kText, r, options);
            const std::string what = "h " + std::to_string(h) + " v " + std::to_string(v);
            aligned.Save("TextAligned" + std::to_string(h) + std::to_string(v));
            // For unturned text the origin is the rectangle's corner and the axes are those of the
            // screen.
            ExpectNear(ExpectedInk(r.width, r.height, options, r.x, r.y, 1, 0, 0, 1), InkBox(aligned, kSize, kSize),
                       what);
        }
}

TEST_F(DrawingRoutinesText, QuarterTurnedTextIsPlacedByTheInkItDraws) {
    // Rectangles of 30 x 100 (upright) and 100 x 30 (flat); the text's own axes on the screen.
    const struct {
        double angle;
        C2DRectangle rectangle;
        double boxWidth, boxHeight, ox, oy, ux, uy, vx, vy;
    } cases[] = {
        {0, {10, 10, 100, 30}, 100, 30, 10, 10, 1, 0, 0, 1},
        {90, {10, 10, 30, 100}, 100, 30, 10, 110, 0, -1, 1, 0},   // reads upward, from the bottom-left
        {180, {10, 10, 100, 30}, 100, 30, 110, 40, -1, 0, 0, -1}, // upside down
        {270, {10, 10, 30, 100}, 100, 30, 40, 10, 0, 1, -1, 0},   // reads downward, from the top-right
        {-90, {10, 10, 30, 100}, 100, 30, 40, 10, 0, 1, -1, 0},
    };
    for (const auto &c : cases) {
        // Along the text, a centred word would cover nearly the same stretch for a turn and its
        // opposite; the two ends tell them apart.
        for (int h : {0, 2}) {
            CImageCanvas turned(kSize, kSize);
            SelectFont(*turned.surface);
            CTextOptions options;
            options.angle = c.angle;
            options.hAlign = h;
            options.vAlign = 0;
            DrawTextInRectangle(*turned.surface, kText, c.rectangle, options);
            const std::string what = "angle " + std::to_string(static_cast<int>(c.angle)) + " h " + std::to_string(h);
            // Adding 360 keeps a minus sign out of the saved name: -90 becomes 270 while 270
            // becomes 630, so the two stay distinct.
            turned.Save("TextTurned" + std::to_string(static_cast<int>(c.angle + 360)) + "h" + std::to_string(h));
            ExpectNear(ExpectedInk(c.boxWidth, c.boxHeight, options, c.ox, c.oy, c.ux, c.uy, c.vx, c.vy),
                       InkBox(turned, kSize, kSize), what);
        }
    }
}

TEST_F(DrawingRoutinesText, TextTurnedByOtherAnglesStaysInItsRectangle) {
    for (double angle : {30.0, 45.0, 135.0, 300.0}) {
        CImageCanvas turned(kSize, kSize);
        SelectFont(*turned.surface);
        // Only the angle is set, so the centring checked below is that of the default options.
        CTextOptions options;
        options.angle = angle;
        const C2DRectangle r(10, 10, 100, 100);
        DrawTextInRectangle(*turned.surface, kText, r, options);
        turned.Save("TextTurned" + std::to_string(static_cast<int>(angle)));
        const C2DRectangle box = InkBox(turned, kSize, kSize);
        // Stops on an empty canvas, where there is no ink whose position could be judged.
        ASSERT_GT(box.width, 0) << angle;
        // The intersection equals the box only if the box lies wholly within the rectangle.
        EXPECT_EQ(box, C2DRectangle::Intersection(box, r)) << angle;
        // Centred both ways: the ink's centre near the rectangle's.
        EXPECT_NEAR(60, box.x + box.width / 2.0, 4) << angle;
        EXPECT_NEAR(60, box.y + box.height / 2.0, 4) << angle;
    }
}

TEST_F(DrawingRoutinesText, PixelSizesAreTheLineBoxRoundedUpAndTurnedBoxesSwap) {
    const C2DSize size = GetTextPixelSize(kText, nullptr, canvas.surface);
    // Rounding up keeps a fraction of a pixel from being cut off: a line box 43.2 wide needs 44.
    EXPECT_EQ(C2DSize(static_cast<int>(std::ceil(lineWidth)), static_cast<int>(std::ceil(lineHeight))), size);

    CImageCanvas plain(4, 4);
    // No font is selected on this fresh surface, so it measures with the default that the call
    // without a surface must match.
    const CDrawSize defaultFont = plain.surface->GetFont().GetTextSize(kText, kTextExtentsLineBox);
    EXPECT_EQ(C2DSize(static_cast<int>(std::ceil(defaultFont.width)), static_cast<int>(std::ceil(defaultFont.height))),
              GetTextPixelSize(kText, nullptr, nullptr))
        << "measured on a scratch surface with the default font";

    CTextOptions options;
    EXPECT_EQ(size, GetTextBoxSize(kText, options, nullptr, canvas.surface));
    options.angle = 90;
    EXPECT_EQ(C2DSize(size.height, size.width), GetTextBoxSize(kText, options, nullptr, canvas.surface));
    options.angle = 30;
    const C2DSize turned = GetTextBoxSize(kText, options, nullptr, canvas.surface);
    // The box around a turned rectangle is w cos + h sin wide and h cos + w sin high; the constant
    // is 30 degrees in radians and 0.5 is its sine. A 50 x 20 text would need about 53.3 x 42.3,
    // and the tolerance of 1 allows for rounding to whole pixels.
    EXPECT_NEAR(std::cos(0.5235987755982988) * size.width + 0.5 * size.height, turned.width, 1);
    EXPECT_NEAR(std::cos(0.5235987755982988) * size.height + 0.5 * size.width, turned.height, 1);
}

} // namespace DrawingRoutinesTest
