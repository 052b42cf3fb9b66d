#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace GUISkinWidgetTest {

using namespace SkinUITest;

const CRGBColor Black(0, 0, 0), Red(255, 0, 0), Green(0, 160, 0), White(255, 255, 255);

class GUISkinWidget : public ::testing::Test, public CSkinFixture {
protected:
    GUISkinWidget() { WritePicture("red-40x30.png", C2DSize(40, 30), Red); }
};

// The small skin: a row with an image and a text, on the default black background.
const char *const RowSkin = "<SKIN><ROW spacing='6' margin='4'>"
                            "<IMAGE image='red-40x30.png'/>"
                            "<TEXT value='Quarvex' text_color='#00A000' font_size='14'/>"
                            "</ROW></SKIN>";

TEST_F(GUISkinWidget, TheRowSkinBuildsItsWidgetsInOneNativeWindowInLightMode) {
    ASSERT_TRUE(Open("row", RowSkin));
    EXPECT_TRUE(Widget().IsLoaded());
    // The skin widget itself and the native host of its light root; the image and the text are
    // light widgets inside it.
    EXPECT_EQ(2, CountDescendants(Pane()));
    EXPECT_EQ(1, Widget().GetSkinData().GetWidgetCount());
    EXPECT_EQ(2, Widget().GetSkinData().GetLightWidgetCount());

    const C2DSize size = SkinSize();
    EXPECT_EQ(30 + 2 * 4, size.height);
    EXPECT_GT(size.width, 4 + 40 + 6 + 20);
    CWindowPicture picture(Pane(), "SkinRow");
    EXPECT_TRUE(NearColor(Black, picture.At(2, 2)));
    EXPECT_TRUE(NearColor(Red, picture.At(4, 4)));
    EXPECT_TRUE(NearColor(Red, picture.At(43, 33)));
    EXPECT_TRUE(NearColor(Black, picture.At(46, 20)));
    EXPECT_TRUE(NearColor(White, picture.At(size.width + 2, 10)));
}

TEST_F(GUISkinWidget, WithoutLightModeEveryLightWidgetGetsANativeWindow) {
    ASSERT_TRUE(Open("row-native", "<SKIN light_mode='false'><ROW spacing='6' margin='4'>"
                                   "<IMAGE image='red-40x30.png'/><TEXT value='Quarvex'/></ROW></SKIN>"));
    EXPECT_EQ(3, CountDescendants(Pane()));
    EXPECT_EQ(2, Widget().GetSkinData().GetWidgetCount());
    EXPECT_EQ(0, Widget().GetSkinData().GetLightWidgetCount());
    CWindowPicture picture(Pane(), "SkinRowNative");
    EXPECT_TRUE(NearColor(Black, picture.At(2, 2)));
    EXPECT_TRUE(NearColor(Red, picture.At(10, 10)));
}

TEST_F(GUISkinWidget, ASkinWithoutSizeIsTwentyPixelsSquare) {
    ASSERT_TRUE(Open("empty", "<SKIN/>"));
    EXPECT_EQ(C2DSize(20, 20), SkinSize());
}

TEST_F(GUISkinWidget, ABackgroundImageSizesTheSkin) {
    WritePicture("green-70x50.png", C2DSize(70, 50), Green);
    ASSERT_TRUE(Open("background", "<SKIN background_image='green-70x50.png'><WIDGET width='10' height='10'/></SKIN>"));
    EXPECT_EQ(C2DSize(70, 50), SkinSize());
    CWindowPicture picture(Pane(), "SkinBackgroundImage");
    EXPECT_TRUE(NearColor(Green, picture.At(60, 40)));
}

TEST_F(GUISkinWidget, UnloadingLeavesNoWindowAndReloadingBuildsTheSameTree) {
    ASSERT_TRUE(Open("reload", RowSkin));
    Widget().Destroy();
    GUITest::PumpMessages();
    EXPECT_FALSE(Widget().IsLoaded());
    EXPECT_EQ(0, CountDescendants(Pane()));
    EXPECT_EQ(0, Widget().GetSkinData().GetWidgetCount());
    ASSERT_TRUE(Widget().Open(Parent(), SkinPath("reload.xml").c_str(), true));
    EXPECT_EQ(2, CountDescendants(Pane()));
}

// A top-level skin that refers to its window sees its opacity and its load state as parameters.
TEST_F(GUISkinWidget, TheWindowsOpacityAndLoadStateAreExposedWhenUsed) {
    ASSERT_TRUE(Open("window",
                     "<SKIN><PARAM id='shown' max='1'/><PARAM id='seen' max='1'/>"
                     "<PARAM_LINK from='window.loaded' to='shown'/><PARAM_LINK from='window.opacity' to='seen'/>"
                     "</SKIN>"));
    const auto &objects = Widget().GetSkinData().GetSkinModel().GetObjectsDictionary();
    auto *loaded = objects.GetParam("window.loaded", false);
    auto *opacity = objects.GetParam("window.opacity", false);
    ASSERT_NE(nullptr, loaded);
    ASSERT_NE(nullptr, opacity);
    EXPECT_EQ(1, loaded->GetValue());
    EXPECT_EQ(1, opacity->GetValue());
    loaded->SetValue(0);
    EXPECT_EQ(1, loaded->GetValue()) << "the load state is the widget's";

    ASSERT_TRUE(Open("no-window", "<SKIN/>"));
    EXPECT_EQ(nullptr, objects.GetParam("window.loaded", false)) << "made only for a skin that uses it";
}

// A grey mask file beside the picture gives it its alpha (black: transparent, white: opaque),
// unless the element ignores its mask files; a picture is never its own mask.
TEST_F(GUISkinWidget, AnImagesMaskFileGivesItsAlpha) {
    WritePicture("masked.png", C2DSize(20, 10), Red);
    Wexel::Graphics::CDIBBitmap mask(C2DSize(20, 10), 32);
    auto *pixels = static_cast<uint8_t *>(mask.GetBits());
    for (int i = 0; i < 20 * 10; ++i)
        for (int channel = 0; channel < 4; ++channel)
            pixels[i * 4 + channel] = channel == 3 || i % 20 >= 10 ? 255 : 0;
    Wexel::Graphics::SaveBitmapAsPNG(mask, SkinPath("masked_mask.png").c_str());
    const struct {
        const char *image;
        CRGBColor left, right;
    } cases[] = {
        {"<IMAGE image='masked.png'/>", White, Red},
        {"<IMAGE image='masked.png' ignore_mask_files='true'/>", Red, Red},
        {"<IMAGE image='masked.png' ignore_mask_file='true'/>", Red, Red},
        {"<IMAGE image='red-40x30.png'/>", Red, Red},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.image);
        ASSERT_TRUE(Open("masked", std::string("<SKIN background_color='#FFFFFF'>") + c.image + "</SKIN>"));
        CWindowPicture picture(SkinWindow(), "SkinImageMask");
        EXPECT_TRUE(NearColor(c.left, picture.At(4, 5)));
        EXPECT_TRUE(NearColor(c.right, picture.At(15, 5)));
        Widget().Destroy();
    }
}

} // namespace GUISkinWidgetTest
