/*
 * Tests the drawing surface that wraps a cairo context: its transformations, path, source, mask,
 * font, clip, groups and patterns. Most tests draw on a small image canvas and compare exact
 * premultiplied ARGB pixels, or read the state back from the cairo context underneath. The path,
 * source and mask are state of the surface that lasts from one call to the next, so the order of
 * calls matters: the source and mask are set before painting, and a path stays until it is
 * cleared. Patterns and groups come back as objects the caller owns.
 */
#include "Wexel/Graphics/Cairo/CairoDrawSurface.h"

#include "Graphics/Support/GuiResources.h"
#include "Graphics/Support/SectionBitmap.h"

#include <cairo.h>

#include <gtest/gtest.h>

#include <memory>

namespace CairoDrawSurfaceTest {

using namespace Wexel::Graphics;
using GraphicsTest::Alpha;
using GraphicsTest::Blue;
using GraphicsTest::CImageCanvas;
using GraphicsTest::Red;

// Each call rotates a fresh canvas once, so angles do not add up between cases. The matrix is
// returned by value and outlives the canvas.
cairo_matrix_t MatrixAfterRotation(double angle) {
    CImageCanvas canvas(4, 4);
    canvas.surface->Rotate(angle);
    cairo_matrix_t matrix;
    cairo_get_matrix(canvas.Context(), &matrix);
    return matrix;
}

TEST(CairoDrawSurface, QuarterTurnsAreExactMatrices) {
    // The columns follow x' = xx * x + xy * y and y' = yx * x + yy * y, so a rotation has xx = yy
    // = cos, yx = sin and xy = -sin. For 90 degrees that is 0, 1, -1, 0. The angles 450 and -270
    // are the same turn a full circle away and must give the same matrix.
    const struct {
        double angle;
        double xx, yx, xy, yy;
    } cases[] = {
        {90, 0, 1, -1, 0},   {450, 0, 1, -1, 0},  {-270, 0, 1, -1, 0}, {180, -1, 0, 0, -1},
        {-180, -1, 0, 0, -1}, {270, 0, -1, 1, 0}, {-90, 0, -1, 1, 0},  {0, 1, 0, 0, 1},
        {360, 1, 0, 0, 1},   {-720, 1, 0, 0, 1},
    };
    for (const auto &c : cases) {
        // A cosine of 90 degrees computed through radians is about 6e-17 and not 0, which the
        // exact comparisons below would catch.
        const cairo_matrix_t m = MatrixAfterRotation(c.angle);
        // Exact: no rounding of cos and sin may remain.
        EXPECT_EQ(c.xx, m.xx) << c.angle;
        EXPECT_EQ(c.yx, m.yx) << c.angle;
        EXPECT_EQ(c.xy, m.xy) << c.angle;
        EXPECT_EQ(c.yy, m.yy) << c.angle;
    }
    // Angles that are not quarter turns go through cos and sin, so here a tolerance is right. A
    // positive yx sends the x axis towards larger y, which is down.
    const cairo_matrix_t m = MatrixAfterRotation(45);
    EXPECT_NEAR(0.70710678, m.xx, 1e-8);
    EXPECT_NEAR(0.70710678, m.yx, 1e-8) << "positive angles turn clockwise on the screen";
}

TEST(CairoDrawSurface, AQuarterTurnedFillCoversWholePixelsOnly) {
    CImageCanvas canvas(20, 20);
    // The translation comes first, so points are rotated and then moved. The corner (10, 5) turns
    // to (-5, 10) and lands on (10, 12); with the two calls swapped the offset itself would be
    // rotated.
    canvas.surface->Translate(15, 2);
    canvas.surface->Rotate(90);
    canvas.surface->GetSource().SetRGB(1, 0, 0);
    canvas.surface->GetPath().Rectangle(0, 0, 10, 5);
    canvas.surface->FillPath();
    canvas.Save("QuarterTurnedFill");
    // (x, y) -> (15 - y, 2 + x): the rectangle lands on columns 10..14, rows 2..11, with hard edges.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // The bounds are half open, and pixels outside must be exactly 0: a matrix that is
            // slightly off would leave faint antialiased edges around the rectangle.
            const bool inside = x >= 10 && x < 15 && y >= 2 && y < 12;
            EXPECT_EQ(inside ? 0xFFFF0000u : 0u, canvas.Pixel(x, y)) << x << ", " << y;
        }
}

TEST(CairoDrawSurface, ArcAnglesAreDegrees) {
    CImageCanvas canvas(4, 4);
    // A quarter circle from (10, 0) to (0, 10) fits the box 0 to 10. Read as radians, 90 would be
    // more than fourteen turns, and the box would start at -10. The tolerance allows for the
    // curves that approximate the arc.
    canvas.surface->GetPath().Arc(0, 0, 10, 0, 90);
    const CDrawBox box = canvas.surface->GetPath().GetExtents();
    EXPECT_NEAR(0, box.x1, 1e-6);
    EXPECT_NEAR(0, box.y1, 1e-6);
    EXPECT_NEAR(10, box.x2, 1e-6);
    EXPECT_NEAR(10, box.y2, 1e-6);
}

TEST(CairoDrawSurface, StrokeFillAndClipKeepThePathUntilItIsCleared) {
    CImageCanvas canvas(30, 30);
    IDrawPath &path = canvas.surface->GetPath();
    path.Rectangle(10, 10, 5, 5);
    canvas.surface->GetSource().SetRGB(0, 0, 1);
    // Plain cairo_fill and cairo_stroke clear the path when they are done. Here one Rectangle has
    // to serve both calls, so filling must preserve it.
    canvas.surface->FillPath();
    canvas.surface->GetSource().SetRGB(1, 0, 0);
    // At cairo's default line width of 2, the stroke reaches one pixel to either side of the edge:
    // column 10 turns red while (12, 12) keeps the blue fill.
    canvas.surface->StrokePath();
    const CDrawBox box = path.GetExtents();
    EXPECT_EQ(10, box.x1);
    EXPECT_EQ(10, box.y1);
    EXPECT_EQ(15, box.x2);
    EXPECT_EQ(15, box.y2);
    EXPECT_EQ(0xFF0000FFu, canvas.Pixel(12, 12)) << "filled";
    EXPECT_EQ(0xFF, Red(canvas.Pixel(10, 12))) << "and outlined: the stroke is on the path's edge";

    // The old box ended at 15 and the new rectangle ends at 22, so the extents now run from 10 to
    // 22. Callers that want a new shape have to call Clear first.
    path.Rectangle(20, 20, 2, 2);
    const CDrawBox both = path.GetExtents();
    EXPECT_EQ(22, both.x2) << "a shape drawn without Clear joins the old path";
    path.Clear();
    path.Rectangle(20, 20, 2, 2);
    EXPECT_EQ(20, path.GetExtents().x1);
}

TEST(CairoDrawSurface, PaintWithMaskPaintsAtTheMaskCoverage) {
    CImageCanvas canvas(4, 4);
    canvas.surface->GetSource().SetRGB(1, 1, 1);
    canvas.surface->PaintWithMask();
    EXPECT_EQ(0xFFFFFFFFu, canvas.Pixel(1, 1)) << "without a mask, as Paint";

    CImageCanvas halfCanvas(4, 4);
    // Only the alpha of a mask counts, so its black does not darken the white source. Half of 255
    // is 127.5, hence the tolerance of 1.
    halfCanvas.surface->GetMask().SetRGBA(0, 0, 0, 0.5);
    halfCanvas.surface->GetSource().SetRGB(1, 1, 1);
    halfCanvas.surface->PaintWithMask();
    EXPECT_NEAR(128, Alpha(halfCanvas.Pixel(1, 1)), 1);
    // The mask belongs to the surface, not to the cairo state.
    halfCanvas.surface->SaveState();
    halfCanvas.surface->GetMask().SetRGBA(0, 0, 0, 0);
    halfCanvas.surface->RestoreState();
    halfCanvas.surface->GetSource().SetRGB(0, 0, 0);
    // With the transparent mask still in force this paints nothing and alpha stays near 128. Had
    // RestoreState brought the half mask back, black at 0.5 over 0.5 would have raised alpha to
    // 0.75, about 191.
    halfCanvas.surface->PaintWithMask();
    EXPECT_NEAR(128, Alpha(halfCanvas.Pixel(1, 1)), 1) << "the fully transparent mask survived RestoreState";
}

TEST(CairoDrawSurface, TextExtentsOfTheEmptyStringAndTheLineBox) {
    CImageCanvas canvas(4, 4);
    IDrawFont &font = canvas.surface->GetFont();
    font.SelectFontFace("Arial", kFontSlantNormal, kFontWeightNormal);
    font.SetFontSize(20);
    cairo_font_extents_t line;
    // Read after the face and size are set, since the metrics are those of the font currently
    // selected in the context.
    cairo_font_extents(canvas.Context(), &line);

    // Even with no characters the line box keeps its full height, so an empty line takes up room
    // in a layout. Its y is negative because it is measured from the baseline, with y growing
    // downwards.
    const CDrawRectangle emptyLine = font.GetTextExtents("", kTextExtentsLineBox);
    EXPECT_EQ(0, emptyLine.width);
    EXPECT_DOUBLE_EQ(line.ascent + line.descent, emptyLine.height);
    EXPECT_DOUBLE_EQ(-line.ascent, emptyLine.y);
    EXPECT_EQ(0, font.GetTextExtents("", kTextExtentsInk).height);

    // One font, one line box: a low and a tall text share height and baseline offset.
    const CDrawRectangle low = font.GetTextExtents("ace", kTextExtentsLineBox);
    const CDrawRectangle tall = font.GetTextExtents("Tlj", kTextExtentsLineBox);
    EXPECT_EQ(low.height, tall.height);
    EXPECT_EQ(low.y, tall.y);
    const CDrawRectangle ink = font.GetTextExtents("ace", kTextExtentsInk);
    EXPECT_LT(ink.height, low.height);
    cairo_text_extents_t measured;
    cairo_text_extents(canvas.Context(), "ace", &measured);
    // The ink width is the advance, plus any part of the first glyph that sticks out to the left
    // of the start. An advance of 30 with a bearing of -1 gives 31; with a bearing of 2 it stays
    // 30.
    EXPECT_DOUBLE_EQ(measured.x_advance + std::max(-measured.x_bearing, 0.0), ink.width) << "the advance included";
    const CDrawSize size = font.GetTextSize("ace", kTextExtentsLineBox);
    EXPECT_EQ(low.width, size.width);
    EXPECT_EQ(low.height, size.height);
}

TEST(CairoDrawSurface, ClipExtentsAndClipTests) {
    CImageCanvas canvas(100, 50);
    const CDrawRectangle whole = canvas.surface->GetClipExtents();
    EXPECT_EQ(0, whole.x);
    EXPECT_EQ(0, whole.y);
    EXPECT_EQ(100, whole.width);
    EXPECT_EQ(50, whole.height);
    canvas.surface->GetPath().Rectangle(10, 20, 30, 5);
    canvas.surface->ClipWithPath();
    const CDrawRectangle clip = canvas.surface->GetClipExtents();
    EXPECT_EQ(10, clip.x);
    EXPECT_EQ(20, clip.y);
    EXPECT_EQ(30, clip.width);
    EXPECT_EQ(5, clip.height);
    // The top left corner counts as inside. The clip ends at x = 10 + 30 = 40, so 40.5 is outside
    // although its y is within the range.
    EXPECT_TRUE(canvas.surface->IsInClip(10, 20));
    EXPECT_FALSE(canvas.surface->IsInClip(40.5, 22));
}

TEST(CairoDrawSurface, NativeObjectQueries) {
    CImageCanvas canvas(4, 4);
    void *context = canvas.surface->GetInterface(kCairoContextId);
    ASSERT_NE(nullptr, context);
    EXPECT_EQ(context, canvas.surface->GetInterface(kCairoContextId));
    // The cast reaches the const overload, which must give the same context.
    EXPECT_EQ(context, static_cast<const CairoDrawSurface *>(canvas.surface)->GetInterface(kCairoContextId));
    EXPECT_EQ(nullptr, canvas.surface->GetInterface(kDeviceContextId)) << "an image surface has no device context";
    EXPECT_EQ(nullptr, canvas.surface->GetInterface(nullptr));
    EXPECT_EQ(nullptr, canvas.surface->GetInterface("{00000000-0000-0000-0000-000000000000}"));
}

TEST(CairoDrawSurface, TheSurfaceHoldsThreeReferencesOnItsContextAndReleasesThem) {
    cairo_surface_t *target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t *context = cairo_create(target);
    // The constructor adds references of its own and does not take over the caller's: the count
    // goes from 1 to 4 and back to 1, and the caller still has to destroy its context.
    IDrawSurface *surface = new CairoDrawSurface(context);
    EXPECT_EQ(4u, cairo_get_reference_count(context));
    delete surface;
    EXPECT_EQ(1u, cairo_get_reference_count(context));
    cairo_destroy(context);
    cairo_surface_destroy(target);
}

TEST(CairoDrawSurface, PatternsOutliveTheirSelectionAndGradientsRunBetweenTheirStops) {
    CImageCanvas canvas(100, 10);
    std::unique_ptr<IGradientDrawPattern> gradient(canvas.surface->NewLinearGradient(0, 0, 100, 0));
    ASSERT_NE(nullptr, gradient);
    gradient->AddColorStopRGB(0, 1, 0, 0);
    gradient->AddColorStopRGBA(1, 0, 0, 1, 1);
    gradient->SelectAsSource();
    // The pattern object is gone before anything is painted, so the cairo context has to hold its
    // own reference to the gradient.
    gradient.reset();
    canvas.surface->Paint();
    canvas.Save("LinearGradient");
    EXPECT_GT(Red(canvas.Pixel(0, 5)), 250);
    EXPECT_GT(Blue(canvas.Pixel(99, 5)), 250);
    // The centre of pixel 50 lies at 50.5 of 100, where red has fallen to about 0.495 * 255 = 126.
    EXPECT_NEAR(127, Red(canvas.Pixel(50, 5)), 3);

    CImageCanvas masked(4, 4);
    std::unique_ptr<IDrawPattern> half(masked.surface->NewRGBA(0, 0, 0, 0.5));
    ASSERT_NE(nullptr, half);
    half->SelectAsMask();
    // The selected mask has to survive its pattern object too, but cairo has no current mask to
    // keep it, so the surface must.
    half.reset();
    std::unique_ptr<IDrawPattern> white(masked.surface->NewRGB(1, 1, 1));
    white->SelectAsSource();
    masked.surface->PaintWithMask();
    EXPECT_NEAR(128, Alpha(masked.Pixel(1, 1)), 1) << "the mask pattern, kept by the surface";
    std::unique_ptr<IGradientDrawPattern> radial(masked.surface->NewRadialGradient(2, 2, 0, 2, 2, 2));
    ASSERT_NE(nullptr, radial);
    radial->AddColorStopRGB(0, 0, 0, 1);
    radial->AddColorStopRGB(1, 0, 0, 1);
    radial->SelectAsSource();
    // Paint ignores the half mask that is still selected, so the blue comes out opaque. Both stops
    // have the same colour, which makes the expected pixel exact.
    masked.surface->Paint();
    EXPECT_EQ(0xFF0000FFu, masked.Pixel(2, 2));
}

TEST(CairoDrawSurface, GroupsComeBackAsPatternsAndAnUnmatchedPopGivesNull) {
    CImageCanvas canvas(4, 4);
    canvas.surface->PushGroup();
    canvas.surface->GetSource().SetRGB(0, 1, 0);
    canvas.surface->Paint();
    // Popping ends the redirection and returns what was drawn as a pattern the caller owns. The
    // canvas stays untouched until that pattern is selected and painted.
    std::unique_ptr<IDrawPattern> group(canvas.surface->PopGroup());
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(0u, canvas.Pixel(0, 0)) << "the group drew aside";
    group->SelectAsSource();
    canvas.surface->Paint();
    EXPECT_EQ(0xFF00FF00u, canvas.Pixel(0, 0));

    CImageCanvas unmatched(4, 4);
    // No group is open on this canvas, so callers must be ready for null when pushes and pops may
    // not pair up.
    EXPECT_EQ(nullptr, unmatched.surface->PopGroup());
}

TEST(CairoDrawSurface, BitmapSourcesMaskAndPatternsPlaceTheBitmapAsTheirCallersSay) {
    GraphicsTest::CGuiResourcesLevel level;
    GraphicsTest::CSectionBitmap bitmap(4, 4);
    // Each pixel tells its position: red = 10 x + 1, green = 10 y + 1.
    uint32_t *pixels = static_cast<uint32_t *>(bitmap.GetBits());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            pixels[y * 4 + x] = 0xFF000000u | (10u * x + 1) << 16 | (10u * y + 1) << 8;

    CImageCanvas selected(8, 8);
    // The offset here names the bitmap's pixel that goes to the origin, so (2, 1) shows red 21 and
    // green 11 at (0, 0). Only 4 - 2 = 2 columns remain, which leaves column 2 empty.
    selected.surface->GetSource().SetBitmap(bitmap, 2, 1, kExtendNone, kFilterNearest);
    selected.surface->Paint();
    EXPECT_EQ(0xFF000000u | 21u << 16 | 11u << 8, selected.Pixel(0, 0)) << "the bitmap's (2, 1) at the origin";
    EXPECT_EQ(0u, selected.Pixel(2, 0)) << "not extended";

    CImageCanvas repeated(8, 8);
    repeated.surface->GetSource().SetBitmap(bitmap, 0, 0, kExtendRepeat, kFilterNearest);
    repeated.surface->Paint();
    // The two points differ by 4 in x and in y, exactly one period of the 4 by 4 bitmap.
    EXPECT_EQ(repeated.Pixel(1, 2), repeated.Pixel(5, 6)) << "repeated";

    CImageCanvas patterned(8, 8);
    // The offset has the opposite sense to SetBitmap: here (2, 1) is where the bitmap's own origin
    // lands, so pixel (1, 1) lies to its left and stays empty.
    std::unique_ptr<IDrawPattern> pattern(patterned.surface->NewBitmapPattern(bitmap, 2, 1));
    ASSERT_NE(nullptr, pattern);
    pattern->SetFilter(kFilterNearest);
    pattern->SelectAsSource();
    patterned.surface->Paint();
    EXPECT_EQ(0xFF000000u | 1u << 16 | 1u << 8, patterned.Pixel(2, 1)) << "the bitmap's origin at (2, 1)";
    EXPECT_EQ(0u, patterned.Pixel(1, 1));

    // Alpha of the mask's bitmap: its (1, 0) at the origin.
    GraphicsTest::CSectionBitmap mask(2, 1);
    static_cast<uint32_t *>(mask.GetBits())[0] = 0;
    static_cast<uint32_t *>(mask.GetBits())[1] = 0xFF000000u;
    CImageCanvas masked(2, 1);
    // The offset of 1 puts the opaque mask pixel over canvas column 0. Column 1 would need mask
    // column 2, which does not exist, and without extension that counts as transparent.
    masked.surface->GetMask().SetBitmap(mask, 1, 0, kExtendNone, kFilterNearest);
    masked.surface->GetSource().SetRGB(1, 1, 1);
    masked.surface->PaintWithMask();
    EXPECT_EQ(0xFFFFFFFFu, masked.Pixel(0, 0));
    EXPECT_EQ(0u, masked.Pixel(1, 0));
}

} // namespace CairoDrawSurfaceTest
