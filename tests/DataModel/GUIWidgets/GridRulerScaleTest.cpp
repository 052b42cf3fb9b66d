/*
 * Checks what the grid, the ruler and the colour scale draw by painting their graphics into a
 * picture and reading single pixels back. Each test sets the axis configuration and the graphics
 * first and then constructs a CGraphPicture; the drawing happens in that constructor, so later
 * settings do not change a picture already taken. The grid tests sort pixels by three exact line
 * colours, the ruler tests listen to the label text while it is drawn, and the colour scale tests
 * sample bands. With a length such as 101 pixels the quarter positions fall on whole pixels, which
 * keeps the expected numbers exact.
 */
#include "Wexel/DataModel/GUIWidgets/ColorScale.h"
#include "Wexel/DataModel/GUIWidgets/GUIGridAndRuler.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include "DataModel/GUIWidgets/Support/GraphPictures.h"
#include "Support/EventCounter.h"
#include "Support/LambdaCommand.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace GridRulerScaleTest {

using namespace Wexel::DataModel::GUIWidgets;
using GraphPictures::CGraphPicture;
using Wexel::Core::C2DSize;
using Wexel::DataModel::Objects::CParamInfo;
using Wexel::DataModel::Objects::ParamType::Real;
using Wexel::Graphics::CRGBColor;

// Pixels read back as 0xAARRGGBB. These are the opaque forms of the colours the GridLines fixture
// sets, so 0xC0, 0, 0 comes back as 0xFFC00000, and the comparison needs an exact match.
constexpr uint32_t Main = 0xFFC00000u, Origin = 0xFF00A000u, Subdivision = 0xFF0000C0u;

CParamInfo Axis(double min, double max, double defaultValue) {
    return CParamInfo(Real, min, max, defaultValue, "Level", "dB", nullptr);
}

// The columns of a row (or the rows of a column) in each line colour.
struct CLines {
    // Indices in rising order, since the scan runs from 0 upwards; an index lands in one list at
    // most.
    std::vector<int> main, origin, subdivision;
};

// Walks one line of pixels: with columns true it stays on row "across" and i is the column,
// otherwise it stays on column "across" and i is the row. A pixel that is neither one of the three
// colours nor 0 fails the test, so a blurred or blended line cannot pass as a missing one.
CLines LinesAlong(const CGraphPicture &picture, int length, bool columns, int across) {
    CLines lines;
    for (int i = 0; i < length; ++i) {
        const uint32_t pixel = columns ? picture.At(i, across) : picture.At(across, i);
        if (pixel == Main)
            lines.main.push_back(i);
        else if (pixel == Origin)
            lines.origin.push_back(i);
        else if (pixel == Subdivision)
            lines.subdivision.push_back(i);
        else
            EXPECT_EQ(0u, pixel) << "a blend at " << i;
    }
    return lines;
}

// A grid with the same 0..1 axis in both directions, default 0, and three line colours that can be
// told apart. A test that needs another axis builds its own grid and has to set again the colours
// it compares.
class GridLines : public ::testing::Test {
protected:
    GridLines() : m_grid(m_unit, m_unit) {
        CGridGraphics &graphics = m_grid.GetGridGraphics();
        graphics.SetColor(CRGBColor(0xC0, 0, 0));
        graphics.SetOriginColor(CRGBColor(0, 0xA0, 0));
        graphics.SetSubdivColor(CRGBColor(0, 0, 0xC0));
    }
    // Declared before m_grid because members are constructed in this order and the grid's
    // constructor takes it for both axes.
    const CParamInfo m_unit = Axis(0, 1, 0);
    CGUIGrid m_grid;
};

// 101 columns leave 100 steps between the first and the last, so position t lands on column 100 *
// t: 5 positions give 0, 25, 50, 75 and 100. The position at the default value takes the origin
// colour instead of the main one. One subdivision halves a gap of 25, and 25 + 12.5 = 37.5 is cut
// to 37.
TEST_F(GridLines, VerticalLinesSitOnThePositionsFromTheOrigin) {
    struct {
        const char *name;
        int positions, subdivisions;
        double defaultValue;
        std::vector<int> main, origin, subdivision;
    } const cases[] = {
        {"5 positions, default 0", 5, 0, 0.0, {25, 50, 75, 100}, {0}, {}},
        {"one subdivision placed from each main line", 5, 1, 0.0, {25, 50, 75, 100}, {0}, {12, 37, 62, 87}},
        {"3 positions, default in the middle", 3, 0, 0.5, {0, 100}, {50}, {}},
        {"a single position: its origin at the start alone", 1, 0, 0.5, {}, {0}, {}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const CParamInfo x = Axis(0, 1, test.defaultValue);
        // Built anew for each case, as the default value that decides the origin belongs to the
        // axis.
        CGUIGrid grid(x, m_unit);
        CGridGraphics &graphics = grid.GetGridGraphics();
        graphics.SetColor(CRGBColor(0xC0, 0, 0));
        graphics.SetOriginColor(CRGBColor(0, 0xA0, 0));
        graphics.SetSubdivColor(CRGBColor(0, 0, 0xC0));
        graphics.SetShowYLines(false);
        graphics.SetXSubdivCount(test.subdivisions);
        grid.GetXConfig().SetPositionsCount(test.positions);
        graphics.SetSize(C2DSize(101, 20));
        CGraphPicture picture(C2DSize(101, 20), {&graphics});
        // The first, a middle and the last row: a vertical line has to run over the full height,
        // and with the Y lines off nothing else may appear.
        for (int row : {0, 10, 19}) {
            const CLines lines = LinesAlong(picture, 101, true, row);
            EXPECT_EQ(test.main, lines.main);
            EXPECT_EQ(test.origin, lines.origin);
            EXPECT_EQ(test.subdivision, lines.subdivision);
        }
    }
}

// Pixel rows are numbered from the top but positions from the bottom. With 21 rows and 3 positions
// the step is 10, so position 0 is row 20, position 0.5 is row 10 and position 1 is row 0.
TEST_F(GridLines, HorizontalLinesCountFromTheBottomRow) {
    CGridGraphics &graphics = m_grid.GetGridGraphics();
    graphics.SetShowXLines(false);
    m_grid.GetYConfig().SetPositionsCount(3);
    graphics.SetSize(C2DSize(30, 21));
    CGraphPicture picture(C2DSize(30, 21), {&graphics});
    const CLines lines = LinesAlong(picture, 21, false, 15);
    EXPECT_EQ(std::vector<int>({0, 10}), lines.main);
    EXPECT_EQ(std::vector<int>({20}), lines.origin) << "position 0, the default, on the last row";
}

// No positions count is set here, so the axis is continuous and each of the 40 columns holds a
// line. Column 0 belongs to the origin as well and has to show its colour, which leaves 39 columns
// in the main colour.
TEST_F(GridLines, ContinuousAxisDrawsALinePerPixelAndTheOriginOnTop) {
    CGridGraphics &graphics = m_grid.GetGridGraphics();
    graphics.SetShowYLines(false);
    graphics.SetSize(C2DSize(40, 5));
    CGraphPicture picture(C2DSize(40, 5), {&graphics});
    const CLines lines = LinesAlong(picture, 40, true, 2);
    EXPECT_EQ(39u, lines.main.size());
    EXPECT_EQ(std::vector<int>({0}), lines.origin);
}

TEST_F(GridLines, SwitchedOffAxesAndEmptySizesDrawNothing) {
    CGridGraphics &graphics = m_grid.GetGridGraphics();
    m_grid.GetXConfig().SetPositionsCount(5);
    m_grid.GetYConfig().SetPositionsCount(5);
    graphics.SetShowXLines(false);
    graphics.SetShowYLines(false);
    graphics.SetSize(C2DSize(20, 20));
    // Taken while both directions are off, before the X lines come back for the second picture.
    CGraphPicture off(C2DSize(20, 20), {&graphics});
    graphics.SetShowXLines(true);
    // The grid's width is 0 but the picture stays 20 by 20, so a line drawn in spite of the empty
    // size would still be seen.
    graphics.SetSize(C2DSize(0, 20));
    CGraphPicture empty(C2DSize(20, 20), {&graphics});
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            EXPECT_EQ(0u, off.At(i, j));
            EXPECT_EQ(0u, empty.At(i, j));
        }
}

TEST_F(GridLines, AFarAwayOriginOrAHugeCountStillPaintsQuickly) {
    // A default far outside a zoomed window, and more positions than a skin could ever show.
    const CParamInfo distant = Axis(0, 1000000, 1000000);
    // Zoom 1000 over 50 columns puts the default, at the far end of the axis, tens of thousands of
    // pixels to the right of the window. A loop walking from there line by line, or over
    // 2000000000 positions, would stall the test; no time is measured. That count still fits a
    // 32-bit int, whose maximum is 2147483647, but twice the count does not.
    CGUIGrid grid(distant, m_unit);
    grid.GetXConfig().SetZoom(1000);
    grid.GetYConfig().SetPositionsCount(2000000000);
    CGridGraphics &graphics = grid.GetGridGraphics();
    graphics.SetColor(CRGBColor(0xC0, 0, 0));
    graphics.SetSize(C2DSize(50, 50));
    CGraphPicture picture(C2DSize(50, 50), {&graphics});
    // The Y origin is on the last row and the X origin is far outside, so this corner shows the
    // main colour.
    EXPECT_EQ(Main, picture.At(0, 0));
}

TEST_F(GridLines, RedrawsAndReportsExtraPixelsOnChanges) {
    CGridGraphics &graphics = m_grid.GetGridGraphics();
    graphics.SetSize(C2DSize(200, 100));
    // Attached after the first SetSize, so that resize is not counted. Count() keeps a running
    // total, while Take() starts again from 0: the zoom and the resize below each expect 1 from
    // it.
    GraphPictures::CRedrawCounter redraws(graphics);
    WexelTest::CEventCounter extra(graphics.GetExtraPixelsChangedEvent());
    graphics.SetColor(CRGBColor(0xC0, 0, 0));
    graphics.SetXSubdivCount(0);
    EXPECT_EQ(0, redraws.Count()) << "equal settings";
    graphics.SetXSubdivCount(2);
    EXPECT_EQ(1, redraws.Count());
    m_grid.GetXConfig().SetZoom(2);
    EXPECT_EQ(1, extra.Take());
    EXPECT_EQ(2, redraws.Count()) << "the configuration's change";
    // Zoom 2 makes the axis 400 pixels long over a width of 200, which leaves 200 extra; after the
    // resize to 100 it is 200 over 100, which leaves 100. Y is not zoomed and stays at 0.
    EXPECT_DOUBLE_EQ(200, graphics.GetXExtraPixels());
    EXPECT_DOUBLE_EQ(0, graphics.GetYExtraPixels());
    graphics.SetSize(C2DSize(100, 100));
    EXPECT_EQ(1, extra.Take());
    EXPECT_DOUBLE_EQ(100, graphics.GetXExtraPixels());
}

// The labels a ruler writes, in the order it writes them.
class RulerLabels : public ::testing::Test {
protected:
    RulerLabels() : m_ruler(m_axis) {}
    // The labels' texts in the order drawn; the picture stays until the next drawing.
    std::vector<std::string> Draw(C2DSize size) {
        CGUIRulerGraphics &graphics = m_ruler.GetRulerGraphics();
        graphics.SetSize(size);
        std::vector<std::string> texts;
        // The labels are written through one text object, so its change event gives their texts in
        // drawing order. The listener is attached after SetSize and hears the changes made while
        // the picture is drawn.
        WexelTest::CLambdaCommand record([&] { texts.push_back(graphics.GetLabelText().GetValue()); });
        graphics.GetLabelText().GetValueChangedEventProvider().AddListener(record);
        m_picture = std::make_unique<CGraphPicture>(
            size, std::initializer_list<Wexel::Graphics::I2DDrawer *>{&graphics}, 0xFFFFFFFFu);
        // The command and the vector it fills are local, so it has to be detached before they go
        // out of scope.
        graphics.GetLabelText().GetValueChangedEventProvider().RemoveListener(record);
        if (!texts.empty())
            m_picture->Save(std::string("Ruler") + (graphics.IsVertical() ? "Vertical" : "Horizontal"));
        return texts;
    }
    // Whether the rows [top, bottom) of the last picture hold a dark pixel of a label.
    bool HasInk(int width, int top, int bottom) const {
        // Looks at the lowest byte, the blue channel. The background is white, 0xFF, so a value
        // below 0x80 means a clearly dark pixel and not the faint edge of a smoothed glyph.
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < width; ++x)
                if ((m_picture->At(x, y) & 0xFF) < 0x80)
                    return true;
        return false;
    }
    const CParamInfo m_axis = Axis(0, 100, 0);
    CGUIRuler m_ruler;
    // Null until the first Draw, so HasInk needs a Draw before it.
    std::unique_ptr<CGraphPicture> m_picture;
};

// A place is the margin plus t times the span between the margins: 101 columns with margin 10
// leave 101 - 1 - 20 = 80, so t = 0.25 gives 10 + 20 = 30. A vertical ruler counts from the
// bottom, so the same t gives 90 - 20 = 70.
TEST_F(RulerLabels, PlacesEachPositionWithinTheMargins) {
    CGUIRulerGraphics &graphics = m_ruler.GetRulerGraphics();
    struct {
        const char *name;
        int vertical, margin;
        C2DSize size;
        std::vector<int> places;
    } const cases[] = {
        {"horizontal, no margin", 0, 0, C2DSize(101, 20), {0, 25, 50, 75, 100}},
        {"horizontal, margin 10: a span of 80", 0, 10, C2DSize(101, 20), {10, 30, 50, 70, 90}},
        {"vertical: position 0 on the last row", 1, 0, C2DSize(40, 101), {100, 75, 50, 25, 0}},
        {"vertical, margin 10", 1, 10, C2DSize(40, 101), {90, 70, 50, 30, 10}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // One graphics object serves the whole table, so each case sets direction, margin and size
        // anew.
        graphics.SetVertical(test.vertical);
        graphics.SetMargin(test.margin);
        graphics.SetSize(test.size);
        std::vector<int> places;
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0})
            places.push_back(graphics.PlaceOf(t));
        EXPECT_EQ(test.places, places);
    }
}

// A label box starts at its place (less half of it when centred) and stays inside the ruler: the
// label of a vertical ruler's position 0 ends on the last row, that of a horizontal ruler's
// position 1 on the last column.
TEST_F(RulerLabels, LabelsAtEitherEndStayInsideTheRuler) {
    // The start is limited to 101 minus the label's length. A label of 13 may start at 88 at the
    // latest, so place 100 becomes 88. Centred, place 75 becomes 75 - 6 = 69, with 13 / 2 cut to
    // 6, and place 0 would be -6 and becomes 0. For a label of 120 the upper limit is -19, and the
    // lower limit 0 wins.
    CGUIRulerGraphics &graphics = m_ruler.GetRulerGraphics();
    struct {
        const char *name;
        int vertical;
        bool centred;
        int label;
        std::vector<int> starts;
    } const cases[] = {
        {"vertical, 13 rows high", 1, false, 13, {88, 75, 50, 25, 0}},
        {"vertical, centred", 1, true, 13, {88, 69, 44, 19, 0}},
        {"horizontal, 30 columns wide", 0, false, 30, {0, 25, 50, 71, 71}},
        {"horizontal, centred", 0, true, 30, {0, 10, 35, 60, 71}},
        {"a label longer than the ruler starts at 0", 0, false, 120, {0, 0, 0, 0, 0}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        graphics.SetVertical(test.vertical);
        graphics.SetCenterLabels(test.centred);
        graphics.SetSize(test.vertical ? C2DSize(40, 101) : C2DSize(101, 20));
        std::vector<int> starts;
        for (double t : {0.0, 0.25, 0.5, 0.75, 1.0})
            starts.push_back(graphics.LabelStartOf(t, test.label));
        EXPECT_EQ(test.starts, starts);
    }
}

// The axis runs from 0 to 100 and its default is 0, so the origin is the lowest position and the
// labels come in rising order, 25 apart. The text carries two decimals and the axis unit.
TEST_F(RulerLabels, WritesEveryPositionsValueFromTheOriginOutwards) {
    m_ruler.GetConfig().SetPositionsCount(5);
    m_ruler.GetRulerGraphics().SetCenterLabels(false);
    EXPECT_EQ(std::vector<std::string>({"0.00 dB", "25.00 dB", "50.00 dB", "75.00 dB", "100.00 dB"}),
              Draw(C2DSize(300, 20)));
    m_ruler.GetConfig().SetPositionsCount(1);
    EXPECT_TRUE(Draw(C2DSize(300, 20)).empty()) << "fewer than 2 positions draw nothing";
}

// The texts come from position 0 upwards although that label stands lowest in the picture. HasInk
// then reads the picture that Draw left behind: rows 80 to 99 for the first label, rows 0 to 11
// for the last.
TEST_F(RulerLabels, AVerticalRulerDrawsItsLabelsInsideFromBottomToTop) {
    CGUIRulerGraphics &graphics = m_ruler.GetRulerGraphics();
    m_ruler.GetConfig().SetPositionsCount(3);
    graphics.SetVertical(1);
    graphics.SetCenterLabels(false);
    graphics.SetSize(C2DSize(60, 101));
    const std::vector<std::string> texts = Draw(C2DSize(60, 101));
    EXPECT_EQ(std::vector<std::string>({"0.00 dB", "50.00 dB", "100.00 dB"}), texts);
    EXPECT_TRUE(HasInk(60, 80, 100)) << "the label of position 0 ends on the last row";
    EXPECT_TRUE(HasInk(60, 0, 12)) << "the label of position 1 starts on the first";
}

// The strip is split into one equal band per position, coloured by the share f that the value has
// of the range. With 4 positions on 0..3, f is 0, 1/3, 2/3 and 1, so black to white gives 0, 85
// (0x55), 170 (0xAA) and 255. Red to blue runs through the hues instead of mixing the channels:
// halfway between 0 and 240 degrees is 120, pure green.
TEST(ColorScale, BandsFollowTheAxisPositionsAndValues) {
    struct {
        const char *name;
        CParamInfo info;
        int positions;
        bool reverse, logScale, vertical;
        CRGBColor low, high;
        // The colours at the middle of each band, from the start (left or top).
        std::vector<uint32_t> bands;
    } const cases[] = {
        {"4 positions",
         Axis(0, 3, 0),
         4,
         false,
         false,
         false,
         {0, 0, 0},
         {255, 255, 255},
         {0xFF000000u, 0xFF555555u, 0xFFAAAAAAu, 0xFFFFFFFFu}},
        {"reversed: the high colour first",
         Axis(0, 3, 0),
         4,
         true,
         false,
         false,
         {0, 0, 0},
         {255, 255, 255},
         {0xFFFFFFFFu, 0xFFAAAAAAu, 0xFF555555u, 0xFF000000u}},
        {"red to blue passes through green",
         Axis(0, 1, 0),
         3,
         false,
         false,
         false,
         {255, 0, 0},
         {0, 0, 255},
         {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}},
        {"vertical: the high colour on top",
         Axis(0, 1, 0),
         2,
         false,
         false,
         true,
         {0, 0, 0},
         {255, 255, 255},
         {0xFFFFFFFFu, 0xFF000000u}},
        // The middle of 20..20000 on a logarithmic axis is about 632.46, f = 0.031: 255 x 0.031 = 7.9.
        {"logarithmic: colours linear in the value",
         Axis(20, 20000, 20),
         3,
         false,
         true,
         false,
         {0, 0, 0},
         {255, 255, 255},
         {0xFF000000u, 0xFF070707u, 0xFFFFFFFFu}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        CGUIColorScaleViewer scale(test.info);
        scale.GetConfig().SetPositionsCount(test.positions);
        scale.GetConfig().SetReverse(test.reverse);
        scale.GetConfig().SetLogScale(test.logScale);
        CColorScaleGraphics &graphics = scale.GetScaleGraphics();
        graphics.SetVertical(test.vertical);
        graphics.SetLowColor(test.low);
        graphics.SetHighColor(test.high);
        const C2DSize size = test.vertical ? C2DSize(10, 120) : C2DSize(120, 10);
        graphics.SetSize(size);
        CGraphPicture picture(size, {&graphics});
        // 120 divides evenly by the 2, 3 and 4 bands of the cases, which gives 60, 40 or 30
        // pixels; a new case should keep to a count that divides 120. Samples are taken mid-band,
        // at 15, 45, 75 and 105 for four bands, away from the borders.
        const int band = 120 / int(test.bands.size());
        for (size_t i = 0; i < test.bands.size(); ++i) {
            const int middle = int(i) * band + band / 2;
            EXPECT_EQ(test.bands[i], test.vertical ? picture.At(5, middle) : picture.At(middle, 5)) << i;
        }
    }
}

// Without a positions count each of the 256 columns has a value of its own. The value adds up in
// steps of 1/255 and is a little under 1 at column 255, so 255 times it is cut to 254, which is
// 0xFE.
TEST(ColorScale, ContinuousAxisGivesOneGreyPerPixelAndOpacityGoesIntoAlpha) {
    const CParamInfo axis = Axis(0, 1, 0);
    CGUIColorScaleViewer scale(axis);
    CColorScaleGraphics &graphics = scale.GetScaleGraphics();
    graphics.SetSize(C2DSize(256, 4));
    CGraphPicture picture(C2DSize(256, 4), {&graphics});
    picture.Save("ColorScaleGreys");
    EXPECT_EQ(0xFF000000u, picture.At(0, 2));
    EXPECT_EQ(0xFFFEFEFEu, picture.At(255, 2)) << "nearly white: 255 steps of 1/255 add up to just below 1";
    std::set<uint32_t> greys;
    for (int x = 0; x < 256; ++x) {
        const uint32_t pixel = picture.At(x, 1);
        // Red, green and blue have to be equal, or the pixel is no grey.
        EXPECT_TRUE((pixel & 0xFF) == (pixel >> 8 & 0xFF) && (pixel & 0xFF) == (pixel >> 16 & 0xFF)) << x;
        if (x > 0) {
            EXPECT_GE(pixel & 0xFF, picture.At(x - 1, 1) & 0xFF) << x;
        }
        greys.insert(pixel);
    }
    // Cutting to whole numbers can give two neighbours the same grey, so a few repeats among the
    // 256 columns are allowed; the check above forbids a step back towards dark.
    EXPECT_GE(greys.size(), 250u);

    graphics.SetOpacity(0.5);
    // Column 0 shows the low colour, so white goes there. Half of 255 is 127.5, rounded to an
    // alpha of 128 (0x80), and white multiplied by that alpha has 0x80 in its three channels too.
    graphics.SetLowColor(CRGBColor(255, 255, 255));
    CGraphPicture halfOpaque(C2DSize(256, 4), {&graphics});
    EXPECT_EQ(0x80808080u, halfOpaque.At(0, 0)) << "alpha 128, white premultiplied";
}

// Drawing computes the strip and keeps it. With fewer than 2 positions no new strip is made, and
// the first pixel of the kept one fills the whole size. Setting a size does not compute a strip,
// so the first picture stays empty.
TEST(ColorScale, FewerThanTwoPositionsStretchTheLastStripsFirstPixel) {
    const CParamInfo axis = Axis(0, 1, 0);
    CGUIColorScaleViewer scale(axis);
    CColorScaleGraphics &graphics = scale.GetScaleGraphics();
    graphics.SetSize(C2DSize(50, 4));
    scale.GetConfig().SetPositionsCount(1);
    CGraphPicture never(C2DSize(50, 4), {&graphics});
    EXPECT_EQ(0u, never.At(25, 2)) << "no strip computed yet";
    scale.GetConfig().SetPositionsCount(2);
    graphics.SetLowColor(CRGBColor(10, 20, 30));
    // The pixels of this picture are not read; taking it makes the graphics compute a strip, whose
    // first pixel is the low colour 10, 20, 30.
    CGraphPicture computed(C2DSize(50, 4), {&graphics});
    scale.GetConfig().SetPositionsCount(1);
    CGraphPicture stretched(C2DSize(50, 4), {&graphics});
    // With 2 positions column 49 was in the second band, 25 to 49. Finding the low colour there,
    // 0A 14 1E in hexadecimal, shows that the first pixel was stretched and not the old strip
    // drawn again.
    EXPECT_EQ(0xFF0A141Eu, stretched.At(49, 2));
}

} // namespace GridRulerScaleTest
