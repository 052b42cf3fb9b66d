/*
 * Tests how fonts reach the cairo context under a drawing surface, either from a framework font
 * object or from a plain GDI handle. A font with a GDI handle becomes a win32 face with its pixel
 * height and antialiasing, while one without a handle falls back to a face chosen by name. The
 * tests select a font through the surface and read the face, matrix and options back from the
 * context. Further tests cover drawing after the GDI font is deleted and measuring text without
 * disturbing the surface's own font.
 */
#include "Wexel/Graphics/Cairo/CairoDrawSurface.h"
#include "Wexel/Graphics/Drawing/DrawingRoutines.h"
#include "Wexel/Graphics/Fonts/Font.h"
#include "Wexel/Graphics/Fonts/FontDescription.h"

#include "Graphics/Support/GuiResources.h"
#include "Graphics/Support/SectionBitmap.h"

#include <windows.h>

#include <cairo.h>

#include <gtest/gtest.h>

#include <cmath>

namespace CairoFontSelectionTest {

using namespace Wexel::Graphics;
using GraphicsTest::Alpha;
using GraphicsTest::CImageCanvas;

// The face is fixed, so tests differ only in height, quality and weight. The default weight of 400
// is regular; 700 is bold.
CFontDescription Description(int height, int quality, int weight = 400) {
    CFontDescription description;
    description.SetFaceName("Arial");
    description.SetHeight(height, 1);
    description.SetQuality(quality);
    description.SetWeight(weight);
    return description;
}

// Ink pixels of a text written at (2, 30).
int InkPixels(CImageCanvas &canvas, int width, int height) {
    // Any alpha above 0 counts, including faint antialiased edges, so the canvas has to be
    // transparent before the text is written. The given size must not exceed the canvas.
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            count += Alpha(canvas.Pixel(x, y)) != 0;
    return count;
}

TEST(CairoFontSelection, AFrameworkFontSetsItsFaceItsPixelHeightAndItsAntialiasing) {
    GraphicsTest::CGuiResourcesLevel level;
    // Qualities 0 and 2 lead to the same subpixel mode, so the quality cannot be recovered from
    // the cairo options.
    const struct {
        int quality;
        cairo_antialias_t antialias;
    } cases[] = {{0, CAIRO_ANTIALIAS_SUBPIXEL},
                 {1, CAIRO_ANTIALIAS_GRAY},
                 {2, CAIRO_ANTIALIAS_SUBPIXEL},
                 {3, CAIRO_ANTIALIAS_NONE}};
    for (const auto &c : cases) {
        CFont font(Description(24, c.quality));
        CImageCanvas canvas(4, 4);
        canvas.surface->GetFont().SetFont(&font);
        cairo_matrix_t matrix;
        cairo_get_font_matrix(canvas.Context(), &matrix);
        EXPECT_EQ(24, matrix.yy) << "the character height in pixels";
        // The options object is the caller's: cairo fills it in, and it must be destroyed here.
        // The face from cairo_get_font_face is only borrowed and must not be.
        cairo_font_options_t *options = cairo_font_options_create();
        cairo_get_font_options(canvas.Context(), options);
        EXPECT_EQ(c.antialias, cairo_font_options_get_antialias(options)) << "quality " << c.quality;
        cairo_font_options_destroy(options);
        EXPECT_EQ(CAIRO_FONT_TYPE_WIN32, cairo_font_face_get_type(cairo_get_font_face(canvas.Context())));
    }
}

TEST(CairoFontSelection, NullFontsRestoreTheDefaultFace) {
    CFont font(Description(24, 1));
    CImageCanvas canvas(4, 4);
    cairo_font_face_t *initial = cairo_get_font_face(canvas.Context());
    // The type is noted now because the borrowed face may be freed once another font replaces it.
    const cairo_font_type_t initialType = cairo_font_face_get_type(initial);
    canvas.surface->GetFont().SetFont(&font);
    // Shows that the selection really took effect; otherwise the checks for the initial type could
    // pass without anything having been restored.
    ASSERT_EQ(CAIRO_FONT_TYPE_WIN32, cairo_font_face_get_type(cairo_get_font_face(canvas.Context())));
    canvas.surface->GetFont().SetFont(nullptr);
    EXPECT_EQ(initialType, cairo_font_face_get_type(cairo_get_font_face(canvas.Context())));
    canvas.surface->GetFont().SetNativeFont(font.GetHandle());
    canvas.surface->GetFont().SetNativeFont(nullptr);
    EXPECT_EQ(initialType, cairo_font_face_get_type(cairo_get_font_face(canvas.Context())));
}

TEST(CairoFontSelection, AFontWithoutAGDIFontSelectsItsFaceByName) {
    // A description whose GDI font the font object gave away.
    CFont font(Description(24, 1, 700));
    // Detach passes ownership of the GDI font to the caller, so it has to be deleted here. The
    // font object keeps its description.
    DeleteObject(font.Detach());
    ASSERT_EQ(nullptr, font.GetHandle());
    CImageCanvas canvas(4, 4);
    // The size differs from the description's height of 24 on purpose: finding 17 afterwards shows
    // that selecting by name leaves the size alone.
    canvas.surface->GetFont().SetFontSize(17);
    canvas.surface->GetFont().SetFont(&font);
    cairo_font_face_t *face = cairo_get_font_face(canvas.Context());
    ASSERT_EQ(CAIRO_FONT_TYPE_TOY, cairo_font_face_get_type(face));
    EXPECT_STREQ("Arial", cairo_toy_font_face_get_family(face));
    EXPECT_EQ(CAIRO_FONT_WEIGHT_BOLD, cairo_toy_font_face_get_weight(face));
    cairo_matrix_t matrix;
    cairo_get_font_matrix(canvas.Context(), &matrix);
    EXPECT_EQ(17, matrix.yy) << "no size is set";
}

// A face made for a GDI font's handle kept the handle selected in cairo's own device context: GDI
// then refused to delete it (the test's DeleteObject failed, the font leaked).
TEST(CairoFontSelection, AGDIFontDeletedAfterItsSelectionStillDraws) {
    GraphicsTest::CGuiResourcesLevel level;
    CImageCanvas reference(200, 40);
    CImageCanvas canvas(200, 40);
    // A negative height asks for a character height of 20 pixels, whereas a positive one would
    // mean the taller cell height.
    HFONT font = CreateFontA(-20, 0, 0, 0, 700, 0, 0, 0, ANSI_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, "Arial");
    ASSERT_NE(nullptr, font);
    // Both canvases select the font while it exists. The reference also draws before the deletion,
    // so the two differ only in when the text is written.
    reference.surface->GetFont().SetNativeFont(font);
    canvas.surface->GetFont().SetNativeFont(font);
    reference.surface->GetPath().MoveTo(2, 30);
    reference.surface->WriteText("Wexel");
    DeleteObject(font);
    // The handle must really be gone, or the text below would prove nothing about drawing without
    // it.
    EXPECT_EQ(0u, GetObjectType(font));
    canvas.surface->GetPath().MoveTo(2, 30);
    canvas.surface->WriteText("Wexel");
    canvas.Save("TextAfterItsFontWasDeleted");
    const int drawn = InkPixels(reference, 200, 40);
    // Rules out two blank canvases, whose equal counts of 0 would satisfy the comparison that
    // follows.
    EXPECT_GT(drawn, 50);
    EXPECT_EQ(drawn, InkPixels(canvas, 200, 40));
}

TEST(CairoFontSelection, TextIsMeasuredInPixelsWithTheFontGiven) {
    GraphicsTest::CGuiResourcesLevel level;
    CFont font(Description(30, 1));
    CImageCanvas canvas(4, 4);
    canvas.surface->GetFont().SetFont(&font);
    const CDrawSize measured = canvas.surface->GetFont().GetTextSize("Wexel", kTextExtentsLineBox);
    // Cairo measures in fractions of a pixel. Rounding up keeps the whole text inside the size: a
    // width of 70.2 needs 71 pixels.
    const Wexel::Core::C2DSize expected(static_cast<int>(std::ceil(measured.width)),
                                        static_cast<int>(std::ceil(measured.height)));
    EXPECT_EQ(expected, GetTextPixelSize("Wexel", &font, nullptr)) << "on a scratch surface";
    CImageCanvas other(4, 4);
    EXPECT_EQ(expected, GetTextPixelSize("Wexel", &font, other.surface)) << "on the surface given";
    cairo_matrix_t matrix;
    cairo_get_font_matrix(other.Context(), &matrix);
    // 10 is cairo's default font size, so the 30 pixel font used for measuring has not been left
    // selected on the caller's surface.
    EXPECT_EQ(10, matrix.yy) << "the surface's own font is restored";
}

} // namespace CairoFontSelectionTest
