/*
 * Checks the text and colour drawers by drawing them into memory bitmaps and reading the pixels.
 * For text fitting, a second bitmap gets the text the test itself worked out by measuring, drawn
 * plainly, and the two must match byte for byte. Further tests read sizes, count redraw requests
 * and try opacity without a second picture. Each target starts empty, so a pixel that is not zero
 * counts as ink.
 */
#include "Wexel/Core/Events/Value.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Drawers/ColorDrawer.h"
#include "Wexel/Graphics/Drawers/TextDrawer.h"
#include "Wexel/Graphics/Drawing/DrawingRoutines.h"
#include "Wexel/Graphics/Fonts/Font.h"
#include "Wexel/Graphics/Fonts/FontManager.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"
#include "Wexel/Graphics/Text/TextAbbreviation.h"

#include "Graphics/Support/GDIObjectsLevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace DrawersTest {

using namespace Wexel::Graphics;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;
using GraphicsTest::CGDIObjectsLevel;
using Text = Wexel::Core::TValue<const char *>;

// A transparent 32-bit target, wider than the drawables, that something is drawn on.
class CTarget {
public:
    explicit CTarget(C2DSize size = C2DSize(200, 40)) : m_bitmap(size, 32), m_size(size) {
        m_surface.reset(m_bitmap.CreateDrawSurface(nullptr));
    }
    IDrawSurface &Surface() { return *m_surface; }
    // The flush brings pending drawing into the bitmap before its memory is read, so pixels must
    // be fetched again after further drawing.
    const uint32_t *Pixels() {
        m_surface->Flush();
        return static_cast<const uint32_t *>(m_bitmap.GetBits());
    }
    // Rows follow each other without padding, which holds because a 32-bit pixel fills whole
    // 4-byte units.
    uint32_t At(int x, int y) { return Pixels()[y * m_size.width + x]; }
    // The rightmost column with ink, -1 without any.
    int RightmostInk() {
        const uint32_t *pixels = Pixels();
        int right = -1;
        for (int y = 0; y < m_size.height; ++y)
            for (int x = 0; x < m_size.width; ++x)
                if (pixels[y * m_size.width + x] != 0 && x > right)
                    right = x;
        return right;
    }
    // Both targets must have the same size, since the byte count comes from this one alone.
    bool SamePixels(CTarget &other) {
        return std::memcmp(Pixels(), other.Pixels(), size_t(m_size.width) * m_size.height * 4) == 0;
    }

private:
    // The surface is declared after the bitmap it draws on, so it is destroyed first.
    CDIBBitmap m_bitmap;
    C2DSize m_size;
    std::unique_ptr<IDrawSurface> m_surface;
};

// Zero means left and top, which pins the start of the text: shortening it then changes only its
// right end.
CTextOptions LeftAligned() {
    CTextOptions options;
    options.hAlign = 0;
    options.vAlign = 0;
    return options;
}

// The text drawn as the drawer draws it, without any fitting.
void DrawPlain(CTarget &target, const std::string &text, C2DSize size) {
    IDrawSurface &surface = target.Surface();
    // Saving the state keeps the colour and font set here from leaking into later drawing on the
    // target.
    surface.SaveState();
    SetSourceColor(surface, CRGBColor(0, 0, 0), 1.0);
    surface.GetFont().SetFont(&GetDefaultFont());
    DrawTextInRectangle(surface, text.c_str(), C2DRectangle(C2DPoint(), size), LeftAligned());
    surface.RestoreState();
}

class TextDrawer : public CGDIObjectsLevel {};

struct FitCase {
    int fitMode;
    // the text the fit leaves, found by measuring on the same surface
    std::function<std::string(IDrawSurface &surface, const std::string &text, int width)> expected;
};

int Width(IDrawSurface &surface, const std::string &text) {
    // Adding 0.5 before the cast rounds to the nearest pixel: 60.4 becomes 60 and still fits a
    // width of 60, while 60.5 becomes 61 and does not.
    return static_cast<int>(surface.GetFont().GetTextSize(text.c_str(), kTextExtentsLineBox).width + 0.5);
}

// Drops characters from the end until prefix and suffix, measured together, fit. Once the prefix
// is empty the loop stops, so the suffix comes back even when it is wider than the width itself.
std::string LongestFitting(IDrawSurface &surface, const std::string &text, int width, const std::string &suffix) {
    std::string prefix = text;
    while (!prefix.empty() && Width(surface, prefix + suffix) > width)
        prefix.pop_back();
    return prefix + suffix;
}

TEST_F(TextDrawer, FitModesShortenTheTextToTheWidth) {
    const std::string long_text = "Compressor Release Time";
    const FitCase cases[] = {
        {CTextDrawer::kFitNone, [](IDrawSurface &, const std::string &text, int) { return text; }},
        {CTextDrawer::kFitTruncate,
         [](IDrawSurface &s, const std::string &text, int width) { return LongestFitting(s, text, width, ""); }},
        {CTextDrawer::kFitEllipsis,
         [](IDrawSurface &s, const std::string &text, int width) { return LongestFitting(s, text, width, "..."); }},
        {CTextDrawer::kFitAbbreviate,
         [](IDrawSurface &s, const std::string &text, int width) {
             // Starts one short of the full length, so the text passed in must be too wide as it
             // stands. Lengths go down, so the first one that fits is the longest, and an empty
             // string results when none does.
             for (int length = int(text.size()) - 1; length > 0; --length) {
                 const std::string shorter =
                     AbbreviateText(Wexel::Core::CString(text.c_str()), length, true).GetCString();
                 if (Width(s, shorter) <= width)
                     return shorter;
             }
             return std::string();
         }},
    };
    for (const FitCase &c : cases) {
        Text text(long_text.c_str());
        CTextDrawer drawer(text);
        drawer.SetTransparent(true);
        drawer.SetTextOptions(LeftAligned());
        drawer.SetAutoSize(false);
        drawer.SetSize(C2DSize(60, 20));
        drawer.SetFitMode(c.fitMode);
        CTarget drawn, expected;
        drawer.Draw(drawn.Surface());
        // The expectation is found by measuring on this surface, so the font has to be selected
        // before the call below.
        expected.Surface().GetFont().SetFont(&GetDefaultFont());
        const std::string fitted = c.expected(expected.Surface(), long_text, 60);
        DrawPlain(expected, fitted, C2DSize(60, 20));
        EXPECT_TRUE(drawn.SamePixels(expected)) << "fit mode " << c.fitMode << ", expected \"" << fitted << "\"";
        // The target is 200 pixels wide, so unfitted text has room to run past the drawer's 60 and
        // show that it was not cut.
        if (c.fitMode == CTextDrawer::kFitNone)
            EXPECT_GT(drawn.RightmostInk(), 60);
        else
            EXPECT_LE(drawn.RightmostInk(), 60) << "fit mode " << c.fitMode;
        // Two blank targets would compare equal, so this makes sure that something was drawn.
        EXPECT_GT(drawn.RightmostInk(), 0);
    }
}

TEST_F(TextDrawer, WhenNothingFitsTheEllipsisAloneIsDrawn) {
    Text text("Wide");
    CTextDrawer drawer(text);
    drawer.SetTransparent(true);
    drawer.SetTextOptions(LeftAligned());
    drawer.SetAutoSize(false);
    // One pixel is too narrow even for the dots, so this reaches the case where no character of
    // the text is left.
    drawer.SetSize(C2DSize(1, 20));
    drawer.SetFitMode(CTextDrawer::kFitEllipsis);
    CTarget drawn, expected;
    drawer.Draw(drawn.Surface());
    DrawPlain(expected, "...", C2DSize(1, 20));
    EXPECT_TRUE(drawn.SamePixels(expected));
    EXPECT_GT(drawn.RightmostInk(), 0);
}

TEST_F(TextDrawer, OnlyATransparentDrawerTakesAnOpacity) {
    Text text("Gain");
    CTextDrawer drawer(text);
    drawer.SetBackgroundColor(CRGBColor(0, 0, 255));
    // While the drawer is opaque the request is refused, and the drawing below must still show
    // full alpha.
    EXPECT_FALSE(drawer.SetOpacity(0.5));
    {
        CTarget drawn;
        drawer.Draw(drawn.Surface());
        // the opaque background, fully opaque
        EXPECT_EQ(0xFF0000FFu, drawn.At(0, 0));
    }
    drawer.SetTransparent(true);
    EXPECT_TRUE(drawer.IsTransparent());
    EXPECT_TRUE(drawer.SetOpacity(0.5));
    CTarget drawn;
    drawer.Draw(drawn.Surface());
    // Without a background the corner pixel stays untouched.
    EXPECT_EQ(0u, drawn.At(0, 0));
    uint32_t strongest = 0;
    const uint32_t *pixels = drawn.Pixels();
    // Alpha sits in the top byte. Half opacity turns 255 into 127.5, so no pixel may exceed 128,
    // however many glyph edges are blended.
    for (int i = 0; i < 200 * 40; ++i)
        strongest = std::max(strongest, pixels[i] >> 24);
    EXPECT_GT(strongest, 0u);
    EXPECT_LE(strongest, 128u);
}

TEST_F(TextDrawer, AutomaticSizeFollowsTheText) {
    Text text("Gain");
    CTextDrawer drawer(text);
    C2DSize size;
    drawer.GetSize(size);
    EXPECT_EQ(GetTextBoxSize("Gain", drawer.GetTextOptions(), &GetDefaultFont(), nullptr), size);
    text.SetValue("Output Gain");
    C2DSize wider;
    drawer.GetSize(wider);
    EXPECT_GT(wider.width, size.width);
    EXPECT_EQ(size.height, wider.height);

    // Switching automatic sizing off freezes the last size, so the shorter text leaves the wider
    // box in place.
    drawer.SetAutoSize(false);
    text.SetValue("G");
    drawer.GetSize(size);
    EXPECT_EQ(wider, size);
    // Only the width becomes automatic again: it shrinks or grows to the text "G", while the
    // height keeps the 50 set by hand.
    drawer.SetSize(C2DSize(5, 50));
    drawer.SetAutoWidthAndHeight(true, false);
    drawer.GetSize(size);
    EXPECT_EQ(GetTextBoxSize("G", drawer.GetTextOptions(), &GetDefaultFont(), nullptr).width, size.width);
    EXPECT_EQ(50, size.height);
}

TEST_F(TextDrawer, ARedrawIsAskedOnlyForRealChanges) {
    Text text("Gain");
    CTextDrawer drawer(text);
    int redraws = 0;
    struct CListener : Wexel::Core::TIArgCommand<const C2DRectangle &> {
        int *count;
        void Execute(const C2DRectangle &) override { ++*count; }
    } listener;
    listener.count = &redraws;
    drawer.GetRedrawEventProvider().AddListener(listener);
    // The count runs on through the whole test, so each repeated call must leave it where the
    // first one put it.
    drawer.SetTextColor(CRGBColor(1, 2, 3));
    drawer.SetTextColor(CRGBColor(1, 2, 3));
    EXPECT_EQ(1, redraws);
    drawer.SetFitMode(CTextDrawer::kFitEllipsis);
    drawer.SetFitMode(CTextDrawer::kFitEllipsis);
    EXPECT_EQ(2, redraws);
    text.SetValue("Drive");
    EXPECT_EQ(3, redraws);
    drawer.GetRedrawEventProvider().RemoveListener(listener);
}

TEST_F(TextDrawer, ItsFontIsACopyOfTheOneGivenAndSizesIt) {
    Text text("Gain");
    CTextDrawer drawer(text);
    CFontDescription description;
    description.SetFaceName("Arial");
    description.SetHeight(40, 1);
    C2DSize expected;
    {
        CFont big(description);
        expected = GetTextBoxSize("Gain", drawer.GetTextOptions(), &big, nullptr);
        // The font passed in dies with this block, so the size read afterwards can only come from
        // a font the drawer keeps for itself.
        drawer.SetFont(big);
    }
    C2DSize size;
    drawer.GetSize(size);
    EXPECT_EQ(expected, size);
    EXPECT_GT(size.height, 20);
}

class ColorDrawer : public CGDIObjectsLevel {};

TEST_F(ColorDrawer, FillsItsRectangleAtItsOpacity) {
    CColorDrawer drawer(CRGBColor(255, 0, 0), false);
    drawer.SetSize(C2DSize(3, 2));
    EXPECT_TRUE(drawer.SetOpacity(0.25));
    EXPECT_FALSE(drawer.IsTransparent());
    EXPECT_FALSE(drawer.HitTest(C2DPoint(1, 1)));
    CTarget drawn(C2DSize(4, 3));
    drawer.Draw(drawn.Surface());
    // Colours are premultiplied: 255 * 0.25 = 63.75 rounds to 64, which is 0x40 in both alpha and
    // red.
    EXPECT_EQ(0x40400000u, drawn.At(2, 1));
    // The drawer covers 3 x 2 of a 4 x 3 target, so column 3 and row 2 are the first ones outside.
    EXPECT_EQ(0u, drawn.At(3, 1));
    EXPECT_EQ(0u, drawn.At(2, 2));
    CColorDrawer hit(CRGBColor(), true);
    // No size was set and the point is far off, so the flag alone decides the hit.
    EXPECT_TRUE(hit.HitTest(C2DPoint(-100, 100)));
}

} // namespace DrawersTest
