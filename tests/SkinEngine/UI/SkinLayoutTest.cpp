// The layout elements and attributes of skins, read back from what the skin shows: each picture
// of one colour is found by its bounds in the window's pixels.
#include "SkinEngine/UI/SkinUITestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace SkinLayoutTest {

using namespace SkinUITest;

// Pixels are compared exactly with these values, so the pictures must be written in the same
// constants and no skin may use them for its background.
const CRGBColor Red(255, 0, 0), Green(0, 200, 0), Blue(0, 0, 255);

// All four at -1 mean the colour was not seen. An empty initializer in a table of expected bounds
// therefore demands that the colour is absent.
struct CBounds {
    int left = -1, top = -1, right = -1, bottom = -1;
    bool operator==(const CBounds &other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

// Lets a failed comparison print both rectangles. It has to share the namespace of CBounds for
// GoogleTest to find it.
std::ostream &operator<<(std::ostream &stream, const CBounds &bounds) {
    return stream << "(" << bounds.left << ", " << bounds.top << ")-(" << bounds.right << ", " << bounds.bottom << ")";
}

// The smallest rectangle holding every pixel of the colour (right and bottom exclusive).
CBounds BoundsOf(CWindowPicture &picture, const C2DSize &size, const CRGBColor &color) {
    CBounds bounds;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            if (picture.At(x, y) == color) {
                // A later row may begin further left, so the left edge is compared on every match.
                if (bounds.left < 0 || x < bounds.left)
                    bounds.left = x;
                // Rows are scanned downwards, so the first match fixes the top for good, and the
                // latest match always gives the bottom.
                if (bounds.top < 0)
                    bounds.top = y;
                // The added 1 makes the edge exclusive: a picture 20 wide at x 5 ends on pixel 24
                // and gives 25.
                bounds.right = std::max(bounds.right, x + 1);
                bounds.bottom = y + 1;
            }
    return bounds;
}

class SkinLayout : public ::testing::Test, public CSkinFixture {
protected:
    // Runs before each test body, so every skin can name the three 20 by 10 pictures.
    SkinLayout() {
        WritePicture("red.png", C2DSize(20, 10), Red);
        WritePicture("green.png", C2DSize(20, 10), Green);
        WritePicture("blue.png", C2DSize(20, 10), Blue);
    }
};

TEST_F(SkinLayout, ElementsArePlacedByTheirLayoutAttributes) {
    struct SCase {
        const char *name;
        const char *content;
        CBounds red, green, blue;
    };
    // Two of the sums: with flex, the 200 wide row has 200 - 40 = 160 left over, shared 1 to 3 as
    // 40 and 120, so red is 60 wide and green 140. In the table, the rows take 50 and 24 of the
    // height, so green is centred at 50 + (24 - 10) / 2 = 57 and the third row starts at 74.
    const SCase cases[] = {
        {"margin-and-spacing",
         "<ROW margin='5' spacing='7'><IMAGE image='red.png'/><IMAGE image='green.png'/></ROW>",
         {5, 5, 25, 15},
         {32, 5, 52, 15},
         {}},
        {"column-margins",
         "<COLUMN margin='4' v_margin='0' spacing='3'><IMAGE image='red.png'/><IMAGE image='green.png'/></COLUMN>",
         {4, 0, 24, 10},
         {4, 13, 24, 23},
         {}},
        // The children's block is centred in what they leave free, unless told otherwise.
        {"ratios",
         "<ROW width='200' height='20'><IMAGE image='red.png' stretch='true' width='50%'/>"
         "<IMAGE image='green.png' stretch='true' width='25%'/></ROW>",
         {25, 5, 125, 15},
         {125, 5, 175, 15},
         {}},
        {"flex",
         "<ROW width='200' height='10'><IMAGE image='red.png' stretch='true' flex='1'/>"
         "<IMAGE image='green.png' stretch='true' flex='3'/></ROW>",
         {0, 0, 60, 10},
         {60, 0, 200, 10},
         {}},
        {"reflow",
         "<ROW width='50' reflow='true' internal_h_align='left'><IMAGE image='red.png'/><IMAGE image='green.png'/>"
         "<IMAGE image='blue.png'/></ROW>",
         {0, 0, 20, 10},
         {20, 0, 40, 10},
         {0, 10, 20, 20}},
        {"positions-in-a-stack",
         "<LAYER_STACK width='100' height='60'><IMAGE image='red.png' h_position='70' v_position='3'/>"
         "<IMAGE image='green.png' h_align='left' v_align='bottom'/></LAYER_STACK>",
         {70, 3, 90, 13},
         {0, 50, 20, 60},
         {}},
        {"table-rows",
         "<TABLE width='40' height='100' internal_v_align='top'><TABLE_ROW height='50%'><IMAGE "
         "image='red.png'/></TABLE_ROW>"
         "<TABLE_ROW height='24px'><IMAGE image='green.png'/></TABLE_ROW><TABLE_ROW><IMAGE image='blue.png'/>"
         "</TABLE_ROW></TABLE>",
         {10, 20, 30, 30},
         {10, 57, 30, 67},
         {10, 74, 30, 84}},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A skin that fails to open ends the whole test, so the cases after it are not run.
        ASSERT_TRUE(Open(c.name, std::string("<SKIN background_color='#FFFFFF'>") + c.content + "</SKIN>"));
        CWindowPicture picture(SkinWindow(), std::string("SkinLayout-") + c.name);
        const C2DSize size = SkinSize();
        EXPECT_EQ(c.red, BoundsOf(picture, size, Red));
        EXPECT_EQ(c.green, BoundsOf(picture, size, Green));
        EXPECT_EQ(c.blue, BoundsOf(picture, size, Blue));
        // Each case starts from an empty widget, so nothing of one layout can show in the next
        // picture.
        Widget().Destroy();
    }
}

TEST_F(SkinLayout, TextAttributesApplyInsideTheirElementOnly) {
    // Both texts are alike except that only the first sits in the row with the colour, so a
    // difference between them comes from that row.
    ASSERT_TRUE(Open("text-colour", "<SKIN background_color='#FFFFFF'><COLUMN><ROW text_color='#0000FF'>"
                                    "<TEXT value='MMMM' font_size='20'/></ROW><TEXT value='MMMM' font_size='20'/>"
                                    "</COLUMN></SKIN>"));
    CWindowPicture picture(SkinWindow(), "SkinTextColour");
    const C2DSize size = SkinSize();
    const CBounds blue = BoundsOf(picture, size, Blue);
    const CBounds black = BoundsOf(picture, size, CRGBColor(0, 0, 0));
    // Rules out the -1 of a colour that was not found, without which the next comparison would
    // prove little.
    EXPECT_GE(blue.left, 0);
    // This also fails when no black is found, since top is then -1 while the bottom of a blue text
    // is at least 1. A single black pixel beside the blue text would fail it too.
    EXPECT_GE(black.top, blue.bottom) << "the second text, after the row, is black";
}

} // namespace SkinLayoutTest
