/*
 * Applies sets of named text attributes and pictures to knobs, sliders and meters and reads the
 * results back from the widgets. A picture source kept in memory stands in for a skin and notes
 * each name it is asked for, so the tests can check which states a widget asks for as well as what
 * it does with the answers. The widgets are built on the stack without a window, so sizes, counts
 * and ranges are checked through their getters and nothing is drawn on the screen.
 */
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/DataModel/GUIWidgets/GUIImageParamKnob.h"
#include "Wexel/DataModel/GUIWidgets/GUIImageParamMeters.h"
#include "Wexel/DataModel/GUIWidgets/ParamWidgetElementSettings.h"
#include "Wexel/DataModel/GUIWidgets/SkinLinearParamSlider.h"

#include "DataModel/GUIWidgets/Support/WidgetDriving.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ParamWidgetElementSettingsTest {

using namespace Wexel::DataModel::GUIWidgets;
using namespace WidgetDriving;
using Wexel::Containers::CNamedAttributes;
using Wexel::DataModel::Objects::ParamType::Real;

// Every value is text, numbers and flags included, so turning it into a number or a flag is left
// to the functions under test.
CNamedAttributes Attributes(const std::vector<std::pair<const char *, const char *>> &values) {
    CNamedAttributes attributes;
    for (const auto &value : values)
        attributes.SetValue(value.first, value.second);
    return attributes;
}

// Pictures by attribute name; a state without its own falls back to the base name's, as a skin's
// do. Writes down what was asked for.
class CImages : public IElementImageSource {
public:
    // Takes over the picture. A second picture under the same name replaces the first.
    void Add(const std::string &name, std::unique_ptr<Wexel::Graphics::CDIBBitmap> picture, bool alpha = false) {
        m_pictures[name] = {std::move(picture), alpha};
    }
    // Gives the state's own picture, then the base name's, then an empty image. With only "image"
    // added, asking for "image" and "_hover" returns the base picture along with its own alpha
    // flag.
    CImage Load(const char *name, const char *stateSuffix) override {
        const std::string full = std::string(name) + (stateSuffix ? stateSuffix : "");
        // Noted before the search, so names without a picture of their own are in the list too.
        m_asked.push_back(full);
        auto found = m_pictures.find(full);
        if (found == m_pictures.end())
            found = m_pictures.find(name);
        CImage image;
        if (found != m_pictures.end()) {
            // The caller owns what Share returns, while the map keeps its own bitmap for the next
            // request.
            image.bitmap.reset(found->second.first->Share());
            image.alpha = found->second.second;
        }
        return image;
    }
    std::vector<std::string> m_asked;

private:
    std::map<std::string, std::pair<std::unique_ptr<Wexel::Graphics::CDIBBitmap>, bool>> m_pictures;
};

TEST(ParamWidgetElementSettings, AKnobTakesItsAttributesAndFilmStrips) {
    CTestParam param(Real, 0, 1, 0.5);
    CGUIImageParamKnob knob(param);
    CImages images;
    images.Add("image", DialStrip(101, 40, 1, RGB(40, 90, 160)));
    // Only this state has a picture of its own, and it alone is marked as having alpha, which lets
    // the drawer checks below tell it from the states that fall back to "image".
    images.Add("image_pushed", DialStrip(101, 40, 4, RGB(200, 90, 40)), true);
    ApplyKnobElement(knob,
                     Attributes({{"images_count", "101"},
                                 {"positions_count", "11"},
                                 {"pixel_range", "120"},
                                 {"reset_modifier_key", "ctrl"},
                                 {"orientation", "horizontal"},
                                 {"fine_ratio", "5"}}),
                     images);
    EXPECT_EQ((std::vector<std::string>{"image", "image_disabled", "image_hover", "image_focus", "image_pushed"}),
              images.m_asked);
    EXPECT_EQ(101, knob.GetKnobGraphics().GetImagesCount());
    EXPECT_EQ(11, knob.GetParamControl().GetPositionsCount()) << "positions_count comes after the images";
    EXPECT_EQ(5, knob.GetParamControl().GetFineRatio());
    // The one attribute "pixel_range" has to reach the mouse control and the keyboard control
    // alike.
    EXPECT_EQ(120.0, knob.GetMouseControl().GetPixelRange());
    EXPECT_EQ(120.0, knob.GetKeyboardControl().GetPixelRange());
    EXPECT_EQ(Wexel::GUI::ModifierControl, knob.GetMouseControl().GetResetModifierKey());
    EXPECT_TRUE(knob.GetMouseControl().IsHorizontal());
    C2DSize size;
    knob.GetSize(size);
    EXPECT_EQ(C2DSize(40, 40), size);
    Wexel::Graphics::CMultiFilmStripDrawer &drawer = knob.GetKnobGraphics().GetDrawer();
    // IsTransparent answers for the strip selected here, so the index is set before each question.
    drawer.SetStripIndex(PushableWidget::Pushed);
    EXPECT_TRUE(drawer.IsTransparent()) << "the pushed strip carries alpha";
    drawer.SetStripIndex(PushableWidget::Hovered);
    EXPECT_FALSE(drawer.IsTransparent());
}

TEST(ParamWidgetElementSettings, ASliderIsContinuousUnlessToldAndSizedByItsPictures) {
    CTestParam param(Real, 0, 1, 0);
    CSkinLinearParamSlider slider(param);
    CImages images;
    images.Add("image", Plain(200, 10, 0x203040));
    images.Add("image_selected", Plain(200, 10, 0xE0A020));
    images.Add("thumb_image", Plain(21, 21, 0x30C030));
    // A count left over from before. Without "positions_count" among the attributes it has to go
    // back to -1, which means continuous.
    slider.GetParamControl().SetPositionsCount(7);
    ApplySliderElement(
        slider, Attributes({{"orientation", "horizontal"}, {"margin_before", "10"}, {"margin_after", "10"}}), images);
    EXPECT_EQ(-1, slider.GetParamControl().GetPositionsCount());
    // The length is the track's 200 pixels. The thumb is 21 high and the track only 10, so the
    // thumb decides the height.
    EXPECT_EQ(C2DSize(200, 21), slider.GetSliderGraphics().GetNaturalSize());
    C2DSize size;
    slider.GetSize(size);
    EXPECT_EQ(C2DSize(200, 21), size);
    // The travel is the length less both margins: 200 - 10 - 10 = 180.
    EXPECT_EQ(180.0, slider.GetMouseControl().GetPixelRange());

    CSkinLinearParamSlider wide(param);
    // The given width of 240 takes the place of the picture's 200, and the given pixel range must
    // not be replaced by one worked out from that width.
    ApplySliderElement(wide,
                       Attributes({{"orientation", "horizontal"},
                                   {"positions_count", "5"},
                                   {"width", "240"},
                                   {"thumb_h_center", "0"},
                                   {"pixel_range", "50"}}),
                       images);
    EXPECT_EQ(5, wide.GetParamControl().GetPositionsCount());
    wide.GetSize(size);
    EXPECT_EQ(240, size.width);
    EXPECT_EQ(50.0, wide.GetMouseControl().GetPixelRange()) << "an explicit pixel range stays";
}

TEST(ParamWidgetElementSettings, MetersTakeTheirFramesAndBars) {
    CTestParam param(Real, 0, 1, 0.5);
    CGUIImageParamMeter meter(param);
    CImages images;
    images.Add("image", DialStrip(64, 32, 1, RGB(40, 160, 90)));
    ApplyMeterElement(meter, Attributes({{"images_count", "64"}, {"positions_count", "5"}}), images);
    EXPECT_EQ((std::vector<std::string>{"image", "image_disabled"}), images.m_asked);
    EXPECT_EQ(64, meter.GetMeterGraphics().GetImagesCount());
    EXPECT_EQ(5, meter.GetViewer().GetPositionsCount());
    // The value 0.5 is the middle one of 5 positions. Over 64 frames, numbered 0 to 63, it falls
    // at 0.5 * 63 = 31.5, and frame 32 is shown.
    EXPECT_EQ(32, meter.GetMeterGraphics().GetDrawer().GetFrame());

    CGUIImageParamLinearMeter bar(param);
    CImages barImages;
    barImages.Add("image", Plain(10, 100, 0x203040));
    barImages.Add("image_selected", Plain(10, 100, 0xE0A020));
    ApplyLinearMeterElement(bar, Attributes({{"reverse", "true"}, {"margin_after", "4"}}), barImages);
    EXPECT_TRUE(bar.GetMeterGraphics().GetTrackDrawer().IsReversed());
    EXPECT_EQ(4, bar.GetMeterGraphics().GetTrackDrawer().GetMarginAfter());
    C2DSize size;
    bar.GetSize(size);
    // Neither a width nor a height is given, so the bar takes the size of its pictures.
    EXPECT_EQ(C2DSize(10, 100), size);
}

} // namespace ParamWidgetElementSettingsTest
