// The skin elements of the graphs, grids, rulers and scales, in skins opened in a real window.
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/UI/Elements/GraphElements.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"

#include "SkinEngine/UI/SkinUITestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace GraphElementsTest {

using namespace SkinUITest;

const CRGBColor Curve(0xE0, 0x78, 0x14), Grid(0xB0, 0xB8, 0xC8), White(255, 255, 255);

class GraphElements : public ::testing::Test, public CSkinFixture {
protected:
    GraphElements() : CSkinFixture(360, 260) {
        auto extension = std::make_shared<Wexel::AppEngine::CSkinUIExtension>();
        Wexel::AppEngine::AddGraphElements(*extension);
        Widget().AddExtension(extension);
    }
    const Wexel::AppEngine::IConstAppObjectsDictionary &Objects() {
        return Widget().GetSkinData().GetSkinModel().GetObjectsDictionary();
    }
    Wexel::DataModel::Objects::ICaptureParam &Writable(const char *id) {
        auto *param = Widget().GetSkinData().GetSkinModel().GetObjectsDictionary().GetParam(id, false);
        EXPECT_NE(nullptr, param) << id;
        return *param;
    }
    double Value(const char *id) {
        auto *param = Objects().GetConstParam(id, false);
        EXPECT_NE(nullptr, param) << id;
        return param ? param->GetValue() : -1;
    }
};

TEST_F(GraphElements, ACurveGraphOverItsGridWithRulers) {
    ASSERT_TRUE(Open("curve-graph",
                     "<SKIN background_color='#FFFFFF' text_color='#303040'>"
                     "<EXPOSED_OBJECTS object_ids='graph.x_extra_pixels;graph.anti_alias'/><COLUMN margin='4'>"
                     "<LAYER_STACK>"
                     "<CURVE_GRID curve_id='square' width='200' height='100' color='#B0B8C8'"
                     " x_positions_count='5' y_positions_count='5'/>"
                     "<CURVE_GRAPH id='graph' curve_id='square' width='200' height='100' color='#E07814'"
                     " anti_alias='false' line_width='1'/>"
                     "</LAYER_STACK>"
                     "<CURVE_XSCALE curve_id='square' width='200' height='16' x_positions_count='5'/>"
                     "</COLUMN>"
                     "<FORMULA_CURVE id='square' formula='x * x' x_min='-1' x_max='1' y_max='1'/></SKIN>"));
    CWindowPicture picture(SkinWindow(), "SkinCurveGraph");
    // The parabola's bottom at x = 0 on the last row, its ends at the top corners.
    EXPECT_TRUE(NearColor(Curve, picture.At(4 + 100, 4 + 99)));
    EXPECT_TRUE(NearColor(Curve, picture.At(4 + 1, 4 + 1)) || NearColor(Curve, picture.At(4 + 1, 4 + 2)));
    // The grid's lines at the quarters of the width, under the curve.
    EXPECT_TRUE(NearColor(Grid, picture.At(4 + 50, 4 + 20)));
    EXPECT_TRUE(NearColor(White, picture.At(4 + 30, 4 + 20)));
    EXPECT_EQ(0, Value("graph.x_extra_pixels"));
    EXPECT_EQ(0, Value("graph.anti_alias"));
}

// A curve binding's orientation and its axes' zoom are the skin's to drive: a link turns the graph
// (the parabola's bottom moves from the bottom row's middle to the left column's middle) and
// zooms it, and the graph is drawn again each time. Each axis of every graph kind reaches the skin.
TEST_F(GraphElements, ALinkTurnsAndZoomsACurveGraph) {
    ASSERT_TRUE(Open("curve-graph-turned",
                     "<SKIN background_color='#FFFFFF'><COLUMN>"
                     "<CURVE_GRAPH id='graph' curve_id='square' width='100' height='100' color='#E07814'"
                     " anti_alias='false'/>"
                     "<XY_CURVES_GRAPH id='xy' x_curve_id='square' y_curve_id='square' width='20' height='20'/>"
                     "<CURVE_GRID id='grid' curve_id='square' width='20' height='20'/>"
                     "<RULER id='ruler' param_info_id='turn.info' width='20' positions_count='3'/>"
                     "<COLOR_SCALE id='scale' param_info_id='turn.info' width='20' height='20'/>"
                     "<SURFACE_COLORMAP_2DPLOT id='map' surface_id='plane' width='20' height='20'/>"
                     "</COLUMN>"
                     "<PARAM id='turn' max='1'/><PARAM id='zoom' min='1' max='10' default='1'/>"
                     "<PARAM_LINK from='turn' to='graph.orientation'/><PARAM_LINK from='zoom' to='graph.x_zoom'/>"
                     "<EXPOSED_OBJECTS object_ids='xy.y_curve.orientation;xy.x_curve.y_offset;grid.x_reverse;"
                     "ruler.positions_count;scale.zoom;map.z_offset'/>"
                     "<FORMULA_SURFACE id='plane' formula='x' x_max='1' y_max='1' z_max='1'/>"
                     "<FORMULA_CURVE id='square' formula='x * x' x_min='-1' x_max='1' y_max='1'/></SKIN>"));
    EXPECT_EQ(0, Value("graph.orientation"));
    EXPECT_EQ(1, Value("graph.x_zoom"));
    {
        CWindowPicture picture(SkinWindow(), "SkinCurveGraphHorizontal");
        EXPECT_TRUE(NearColor(Curve, picture.At(50, 99)));
        EXPECT_FALSE(NearColor(Curve, picture.At(0, 50)));
    }
    Writable("turn").SetValue(1);
    GUITest::PumpMessages();
    EXPECT_EQ(1, Value("graph.orientation"));
    {
        CWindowPicture picture(SkinWindow(), "SkinCurveGraphVertical");
        EXPECT_TRUE(NearColor(Curve, picture.At(0, 50)));
        EXPECT_FALSE(NearColor(Curve, picture.At(50, 99)));
    }
    Writable("zoom").SetValue(2);
    GUITest::PumpMessages();
    EXPECT_EQ(2, Value("graph.x_zoom"));
    for (const char *id : {"xy.y_curve.orientation", "xy.x_curve.y_offset", "grid.x_reverse", "ruler.positions_count",
                           "scale.zoom", "map.z_offset"})
        EXPECT_NE(nullptr, Objects().GetConstParam(id, false)) << id;
    const auto *orientation = Objects().GetConstParam("graph.orientation", false);
    ASSERT_NE(nullptr, orientation);
    char *text = nullptr;
    orientation->GetInfo().GetValueToText().ToText(1, &text);
    const std::unique_ptr<char[]> owned(text);
    EXPECT_STREQ("vertical", text);
}

TEST_F(GraphElements, ColourMapsScalesAndTheirExposures) {
    ASSERT_TRUE(Open("color-maps",
                     "<SKIN background_color='#FFFFFF'><ROW spacing='4'>"
                     "<EXPOSED_OBJECTS object_ids='map.x_extra_pixels;map.y_extra_pixels;history.paused'/>"
                     "<SURFACE_COLORMAP_2DPLOT id='map' surface_id='plane' width='100' height='80'"
                     " low_color='#000000' high_color='#FF0000' x_zoom='2'/>"
                     "<COLOR_SCALE param_info_id='level.info' width='20' height='80' orientation='vertical'"
                     " high_color='#FF0000'/>"
                     "<CURVE_OVER_TIME_COLOR_MAP id='history' curve_id='square' width='100' height='80' paused='true'/>"
                     "<GRID id='nothing' width='20' height='20'/>"
                     "<RULER id='ruler' param_info_id='level.info' width='100' positions_count='3'/>"
                     "</ROW>"
                     "<FORMULA_SURFACE id='plane' formula='x' x_max='1' y_max='1' z_max='1'/><FORMULA_CURVE "
                     "id='square' formula='x * x'/>"
                     "<PARAM id='level' max='10'/></SKIN>"));
    CWindowPicture picture(SkinWindow(), "SkinColorMaps");
    // The map: x from 0 (black, left) to 1 (red, right), zoomed twice about its start.
    EXPECT_TRUE(NearColor(CRGBColor(0, 0, 0), picture.At(0, 40)));
    EXPECT_TRUE(NearColor(CRGBColor(127, 63, 63), picture.At(99, 40))) << "half way in hue, saturation and value";
    EXPECT_EQ(100, Value("map.x_extra_pixels"));
    EXPECT_EQ(0, Value("map.y_extra_pixels"));
    // The scale: red at the top, black at the bottom.
    EXPECT_TRUE(NearColor(CRGBColor(255, 0, 0), picture.At(104 + 10, 0)));
    EXPECT_TRUE(NearColor(CRGBColor(0, 0, 0), picture.At(104 + 10, 79)));
    EXPECT_EQ(1, Value("history.paused")) << "paused from the start";
}

// Whether any pixel of the rectangle is darker than light grey: a label's ink.
bool HasInk(CWindowPicture &picture, int left, int top, int width, int height) {
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const CRGBColor pixel = picture.At(x, y);
            if (pixel.r < 160 && pixel.g < 160 && pixel.b < 160)
                return true;
        }
    return false;
}

// A ruler's labels are texts like any other: "fit_text" shortens a label that is wider than a
// vertical ruler, which otherwise overflows it. Right-aligned, an overflowing label reaches the
// ruler's left edge; its first digits alone, or they and dots, stay clear of it.
TEST_F(GraphElements, ARulersLabelsAreFittedToItsWidth) {
    const char *const ruler = "<RULER param_info_id='level.info' orientation='vertical' width='24' height='80'"
                              " positions_count='3'";
    ASSERT_TRUE(Open("ruler-fit", std::string("<SKIN background_color='#FFFFFF' text_color='#000000'>"
                                              "<ROW spacing='20' margin='10'>") +
                                      ruler + "/>" + ruler + " fit_text='truncate'/>" + ruler +
                                      " fit_text='ellipsis'/></ROW><PARAM id='level' max='100000'/></SKIN>"));
    CWindowPicture picture(SkinWindow(), "SkinRulerFit");
    EXPECT_TRUE(HasInk(picture, 10, 0, 2, 80)) << "an unfitted label runs over the ruler's left edge";
    EXPECT_FALSE(HasInk(picture, 54, 0, 2, 80)) << "truncated";
    EXPECT_TRUE(HasInk(picture, 54, 0, 24, 80)) << "truncated";
    EXPECT_FALSE(HasInk(picture, 98, 0, 2, 80)) << "ended by dots";
    EXPECT_TRUE(HasInk(picture, 98, 0, 24, 80)) << "ended by dots";
}

// A grid bound to no axis at all is the one that is warned about; one axis is enough.
TEST_F(GraphElements, AGridWithoutAnyAxisIsWarnedAbout) {
    std::string texts;
    EXPECT_TRUE(OpenReported("grids",
                             "<SKIN><ROW><GRID y_param_info_id='level.info' width='20' height='20'/>"
                             "<GRID width='20' height='20'/></ROW><PARAM id='level' max='10'/></SKIN>",
                             texts));
    const std::string warning = "GRID, not connected to any parameter information (x or y)";
    const std::size_t first = texts.find(warning);
    EXPECT_NE(std::string::npos, first) << texts;
    EXPECT_EQ(std::string::npos, texts.find(warning, first + 1)) << texts;
}

} // namespace GraphElementsTest
