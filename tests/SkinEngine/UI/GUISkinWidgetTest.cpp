#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Wexel/Graphics/Bitmaps/SharedBitmap.h"
#include "Wexel/Graphics/Images/ImageGraphics.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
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

// A top-level skin that names no background colour and no picture is drawn black, whichever way
// its root is made, all over: a skin whose content has no size is 20 x 20 of it.
TEST_F(GUISkinWidget, ATopLevelSkinWithoutBackgroundIsBlack) {
    const char *const skins[] = {
        "<SKIN/>",
        "<SKIN><ROW/></SKIN>",
        "<SKIN><WIDGET/></SKIN>",
        "<SKIN width='30'/>",
        "<SKIN width='60' height='40'/>",
        "<SKIN><ROW><WIDGET width='60' height='40'/></ROW></SKIN>",
        "<SKIN background_image='missing.png' width='60' height='40'/>",
        "<SKIN right_click_action='' width='60' height='40'/>",
        "<SKIN light_mode='false' width='60' height='40'/>",
        "<SKIN system_widget='true' width='60' height='40'/>",
        "<SKIN light_mode='false'/>",
    };
    for (const char *skin : skins) {
        SCOPED_TRACE(skin);
        // The pane white again, so that what the skin leaves undrawn shows.
        Widget().Destroy();
        RedrawWindow(Pane(), nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
        ASSERT_TRUE(Open("no-background", skin));
        const C2DSize size = SkinSize();
        CWindowPicture picture(Pane(), "SkinNoBackground");
        EXPECT_TRUE(NearColor(Black, picture.At(1, 1)));
        EXPECT_TRUE(NearColor(Black, picture.At(size.width / 2, size.height / 2)));
        EXPECT_TRUE(NearColor(Black, picture.At(size.width - 2, size.height - 2)));
    }
}

// A skin widget made larger than its skin (as an editor that a host enlarges) shows the skin's
// colour beyond it, in light mode too: never what lies beneath, nor the background of a skin the
// widget showed before (here one the widget drew itself, in red).
TEST_F(GUISkinWidget, AWidgetLargerThanItsSkinShowsTheSkinsColourBeyondIt) {
    const struct {
        const char *skin;
        CRGBColor colour;
    } cases[] = {
        {"<SKIN width='60' height='40'/>", Black},
        {"<SKIN background_color='#00A000' width='60' height='40'/>", Green},
        {"<SKIN background_color='#00A000'><ROW><WIDGET width='60' height='40'/></ROW></SKIN>", Green},
        {"<SKIN/>", Black},
        {"<SKIN light_mode='false' background_color='#00A000' width='60' height='40'/>", Green},
    };
    for (const auto &[skin, colour] : cases) {
        SCOPED_TRACE(skin);
        ASSERT_TRUE(Open("red", "<SKIN light_mode='false' background_color='#FF0000' width='60' height='40'/>"));
        ASSERT_TRUE(Open("larger", skin));
        Widget().SetSize(C2DSize(120, 90));
        GUITest::PumpMessages();
        CWindowPicture picture(Pane(), "SkinWidgetLargerThanItsSkin");
        EXPECT_TRUE(NearColor(colour, picture.At(10, 10)));
        EXPECT_TRUE(NearColor(colour, picture.At(100, 20)));
        EXPECT_TRUE(NearColor(colour, picture.At(118, 88)));
    }
}

// Each load looks at the skin's files as they are then: a part that a failed load missed is read by
// the next load of the same widget.
TEST_F(GUISkinWidget, AFileWrittenAfterALoadIsFoundByTheNextLoad) {
    DeleteFileA(SkinPath("part.xml").c_str());
    const std::string skin = "<SKIN><INCLUDE file='part.xml'/></SKIN>";
    EXPECT_FALSE(Open("including", skin)) << "the part is missing";
    WriteFile("part.xml", "<WIDGET width='60' height='40'/>");
    EXPECT_TRUE(Open("including", skin));
    EXPECT_EQ(C2DSize(60, 40), SkinSize());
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
    auto *loaded = objects.GetConstParam("window.loaded", false);
    auto *opacity = objects.GetParam("window.opacity", false);
    ASSERT_NE(nullptr, loaded);
    ASSERT_NE(nullptr, opacity);
    EXPECT_EQ(1, loaded->GetValue());
    EXPECT_EQ(1, opacity->GetValue());
    EXPECT_EQ(nullptr, objects.GetParam("window.loaded", false)) << "the load state is the widget's, never written";

    ASSERT_TRUE(Open("no-window", "<SKIN/>"));
    EXPECT_EQ(nullptr, objects.GetParam("window.loaded", false)) << "made only for a skin that uses it";
}

// A grey mask of the picture's size, black (transparent) on the left or on the right half.
void WriteHalfMask(const std::string &name, bool clearLeft) {
    Wexel::Graphics::CDIBBitmap mask(C2DSize(20, 10), 32);
    auto *pixels = static_cast<uint8_t *>(mask.GetBits());
    for (int i = 0; i < 20 * 10; ++i)
        for (int channel = 0; channel < 4; ++channel)
            pixels[i * 4 + channel] = channel == 3 || (i % 20 >= 10) == clearLeft ? 255 : 0;
    Wexel::Graphics::SaveBitmapAsPNG(mask, SkinPath(name).c_str());
}

// STATE_IMAGE: the picture of "image" in the state "state" ("_hover"...), as a widget's state
// pictures are loaded, drawn as IMAGE draws its picture.
std::shared_ptr<Wexel::AppEngine::CSkinUIExtension> StateImageExtension() {
    auto extension = std::make_shared<Wexel::AppEngine::CSkinUIExtension>();
    extension->AddElement("STATE_IMAGE", [](Wexel::AppEngine::CSkinUIElementsHandler &handler,
                                            const Wexel::AppEngine::CSkinUIExtension::Attributes &attributes) {
        handler.PushTextAttributes(attributes, false);
        auto *widget = new Wexel::GUI::LightWidgets::CBitmapLightWidget();
        std::unique_ptr<Wexel::Graphics::ISharedBitmap> bitmap;
        std::unique_ptr<Wexel::Graphics::ISharedBitmap> mouseMask;
        const bool alpha =
            handler.LoadElementImage(attributes, {"image", attributes.GetValue("state")}, bitmap, mouseMask);
        if (bitmap && alpha)
            widget->GetImageGraphics().SetAlphaImage(*bitmap, mouseMask.get(), 255);
        else if (bitmap)
            widget->GetImageGraphics().SetImage(*bitmap, mouseMask.get());
        const C2DSize size = widget->GetImageGraphics().GetImageSize();
        widget->GetImageGraphics().SetSize(size);
        return handler.AddLightWidget(widget, attributes, size, false, false, true, true);
    });
    return extension;
}

// A state's picture takes its own mask file, else the mask of the shorter name it stands on: a
// hover picture that falls back to the normal one keeps the normal one's mask.
TEST_F(GUISkinWidget, AStatesPictureFindsItsMaskAsItsOwnOrItsShorterNames) {
    WritePicture("a.png", C2DSize(20, 10), Red);
    WriteHalfMask("a_mask.png", true);
    WritePicture("b.png", C2DSize(20, 10), Red);
    WritePicture("b_hover.png", C2DSize(20, 10), Green);
    WriteHalfMask("b_hover_mask.png", false);
    WriteHalfMask("b_mask.png", true);
    WritePicture("c.png", C2DSize(20, 10), Red);
    WritePicture("c_hover.png", C2DSize(20, 10), Green);
    WriteHalfMask("c_mask.png", true);
    const struct {
        const char *image;
        CRGBColor left, right;
    } cases[] = {
        {"<STATE_IMAGE image='a.png'/>", White, Red},
        {"<STATE_IMAGE image='a.png' state='_hover'/>", White, Red},
        {"<STATE_IMAGE image='a.png' state='_hover' ignore_mask_file='true'/>", Red, Red},
        {"<STATE_IMAGE image='a.png' state='_hover' image_hover_mask='b_hover_mask.png'/>", Red, White},
        {"<STATE_IMAGE image='b.png' state='_hover'/>", Green, White},
        {"<STATE_IMAGE image='b.png' state='_pushed'/>", White, Red},
        {"<STATE_IMAGE image='c.png' state='_hover'/>", White, Green},
    };
    Widget().AddExtension(StateImageExtension());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.image);
        ASSERT_TRUE(Open("state-masks", std::string("<SKIN background_color='#FFFFFF'>") + c.image + "</SKIN>"));
        CWindowPicture picture(SkinWindow(), "SkinStateImageMask");
        EXPECT_TRUE(NearColor(c.left, picture.At(4, 5)));
        EXPECT_TRUE(NearColor(c.right, picture.At(15, 5)));
        Widget().Destroy();
    }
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
