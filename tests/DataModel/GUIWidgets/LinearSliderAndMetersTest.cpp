/*
 * Checks a bar that is lit up to a value, first as a bare drawer, then as the track of a slider
 * and of a meter, and beside it a meter that shows frames of a film strip. The pictures are mostly
 * plain colours in round sizes, so one pixel tells lit from dark and the expected numbers can be
 * worked out by hand. Slider and meter tests either set the parameter and look at the drawing, or
 * send input to a host window and compare the gestures logged on the parameter.
 */
#include "Wexel/DataModel/GUIWidgets/GUIImageParamMeters.h"
#include "Wexel/DataModel/GUIWidgets/MultiBitmapLinearDrawer.h"
#include "Wexel/DataModel/GUIWidgets/SkinLinearParamSlider.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

#include "DataModel/GUIWidgets/Support/WidgetDriving.h"
#include "Graphics/Support/DrawnPicture.h"
#include "Support/GestureLog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace LinearSliderAndMetersTest {

using GraphicsTest::CDrawn;
using namespace Wexel::DataModel::GUIWidgets;
using namespace WidgetDriving;
using Wexel::DataModel::Objects::ParamType::Real;
using WexelTest::CGestureLog;
using Log = std::vector<std::string>;

// The picture checks repeat these colours as separate channels, such as CRGBColor(0xE0, 0xA0,
// 0x20) for Lit, so a change here has to be made there as well.
constexpr uint32_t Background = 0xFF203040u, Lit = 0xFFE0A020u, Thumb = 0xFF30C030u;

// A bar of two plain pictures, 10 by 100 (or 100 by 10), with margins of 5 at both ends.
class MultiBitmapLinearDrawer : public ::testing::Test {
protected:
    // FitSizeToImages comes after the pictures because it takes the size from them. Only index 1
    // gets a picture, and an index of 2 or more lies beyond the catalogs, which
    // RedrawsOnChangesOnly relies on.
    void Load(bool horizontal) {
        m_background = horizontal ? Plain(100, 10, Background) : Plain(10, 100, Background);
        m_lit = horizontal ? Plain(100, 10, Lit) : Plain(10, 100, Lit);
        m_drawer.GetBackgroundCatalog().SetCount(2);
        m_drawer.GetSelectedCatalog().SetCount(2);
        m_drawer.GetBackgroundCatalog().SetNormalImage(1, *m_background, nullptr);
        m_drawer.GetSelectedCatalog().SetNormalImage(1, *m_lit, nullptr);
        m_drawer.SetImageIndex(1);
        m_drawer.SetHorizontal(horizontal);
        m_drawer.SetMarginBefore(5);
        m_drawer.SetMarginAfter(5);
        m_drawer.FitSizeToImages();
    }
    C2DSize DrawerSize() const {
        C2DSize size;
        m_drawer.GetSize(size);
        return size;
    }
    // The first row (or column) from the start of the bar that is lit; 100 for none.
    int FirstLit(bool horizontal) {
        // Reads one line through the middle of the bar and returns how many of its pixels are lit,
        // wherever they lie. A vertical bar at 0.5 gives 50 with rows 50 to 99 lit, so a caller
        // has to sample positions to learn which end is lit. A pixel of a third colour fails the
        // test.
        CDrawn drawn(m_drawer, DrawerSize());
        int lit = 0;
        for (int i = 0; i < 100; ++i) {
            const uint32_t pixel = horizontal ? drawn.At(i, 5) : drawn.At(5, i);
            EXPECT_TRUE(pixel == Lit || pixel == Background) << i;
            lit += pixel == Lit;
        }
        return lit;
    }
    CMultiBitmapLinearDrawer m_drawer;
    std::unique_ptr<Wexel::Graphics::CDIBBitmap> m_background, m_lit;
};

TEST_F(MultiBitmapLinearDrawer, LightsTheBarUpToTheValue) {
    // The value is spread over the 90 pixels between the margins: 0.5 lights 5 + 45 = 50. At 0
    // even the near margin stays dark, and only a full 1 lights the far one: 0.999 rounds to all
    // 90 and still gives 95. Reversed, 0.25 darkens 5 + 22.5, rounded to 28, which leaves 72. The
    // light starts at the bottom or the left, and at the opposite end when reversed.
    struct {
        bool horizontal, reversed;
        float value;
        int litRows;
        std::vector<int> litAt, darkAt;
    } const cases[] = {
        {false, false, 0.5f, 50, {50, 99}, {0, 49}}, {false, false, 0.0f, 0, {}, {0, 99}},
        {false, false, 1.0f, 100, {0, 99}, {}},      {false, false, 0.999f, 95, {5, 99}, {0, 4}},
        {false, true, 0.25f, 72, {0, 71}, {72, 99}}, {true, false, 0.5f, 50, {0, 49}, {50, 99}},
        {true, true, 0.25f, 72, {28, 99}, {0, 27}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(testing::Message() << (test.horizontal ? "horizontal" : "vertical")
                                        << (test.reversed ? " reversed" : "") << " at " << test.value);
        // One drawer serves all the cases, so each case sets the direction and the value itself
        // instead of inheriting them from the case before.
        Load(test.horizontal);
        m_drawer.SetReversed(test.reversed);
        m_drawer.SetValue(test.value);
        EXPECT_EQ(test.litRows, FirstLit(test.horizontal));
        CDrawn drawn(m_drawer, DrawerSize());
        for (int at : test.litAt)
            EXPECT_EQ(Lit, test.horizontal ? drawn.At(at, 5) : drawn.At(5, at)) << at;
        for (int at : test.darkAt)
            EXPECT_EQ(Background, test.horizontal ? drawn.At(at, 5) : drawn.At(5, at)) << at;
    }
}

TEST_F(MultiBitmapLinearDrawer, RedrawsOnChangesOnly) {
    Load(false);
    int redraws = 0;
    WexelTest::CLambdaCommand count([&] { ++redraws; });
    // Adapts the redraw event, which carries a rectangle, to the counter, which takes no argument.
    // It keeps only a reference, so the counter has to outlive it.
    struct CRelay : Wexel::Core::TIArgCommand<const C2DRectangle &> {
        explicit CRelay(WexelTest::CLambdaCommand &command) : m_command(command) {}
        void Execute(const C2DRectangle &) override { m_command.Execute(); }
        WexelTest::CLambdaCommand &m_command;
    } relay(count);
    // Listening starts after Load, so the redraws of the setup are not counted.
    m_drawer.GetRedrawEventProvider().AddListener(relay);
    // Only the first of these three calls changes what the bar shows: the second repeats the value
    // and the third repeats the index that Load has set.
    m_drawer.SetValue(0.5f);
    m_drawer.SetValue(0.5f);
    m_drawer.SetImageIndex(1);
    EXPECT_EQ(1, redraws);
    // 45 of the 90 pixels between the margins lit either way: the bar shows the same.
    m_drawer.SetValue(0.502f);
    EXPECT_EQ(1, redraws);
    // The new value is kept although nothing was redrawn. 0.502 * 90 is 45.18 and still lights 45
    // pixels, while 0.52 * 90 is 46.8 and lights 47, which is worth a redraw.
    EXPECT_EQ(0.502f, m_drawer.GetValue());
    m_drawer.SetValue(0.52f);
    EXPECT_EQ(2, redraws);
    m_drawer.SetImageIndex(3);
    EXPECT_EQ(3, redraws);
    EXPECT_TRUE(m_drawer.IsTransparent()) << "an index beyond the catalogs";
    // The drawer belongs to the fixture and outlives the local relay, so the relay has to be taken
    // off before it goes out of scope.
    m_drawer.GetRedrawEventProvider().RemoveListener(relay);
}

// A horizontal slider on a real parameter of 0..1: a track of 200 by 10 with margins of 10 and a
// thumb of 21 by 21 centred on it.
class LinearSlider : public ::testing::Test {
protected:
    LinearSlider() : m_param(Real, 0, 1, 0) {
        // The mouse and picture positions below are written as 10 + x and 20 + y, because they are
        // counted from the host and the slider sits at this point.
        m_slider = &m_host.Add(new CSkinLinearParamSlider(m_param), C2DPoint(10, 20));
        Load(true, 200, 21, 10);
    }
    // The order matters: the drawers take their sizes from their pictures, the natural size
    // follows from the track and the thumb, and only then is it applied. A test may call this
    // again to give the same slider another shape.
    void Load(bool horizontal, int length, int thumbSide, int margins) {
        m_track = horizontal ? Plain(length, 10, Background) : Plain(10, length, Background);
        m_lit = horizontal ? Plain(length, 10, Lit) : Plain(10, length, Lit);
        m_thumb = Plain(thumbSide, thumbSide, Thumb);
        CSkinParamLinearSliderGraphics &graphics = m_slider->GetSliderGraphics();
        CMultiBitmapLinearDrawer &track = graphics.GetTrackDrawer();
        m_slider->SetOrientation(horizontal);
        track.SetMarginBefore(margins);
        track.SetMarginAfter(margins);
        // All four states share the same pictures, so the colours a test finds do not depend on
        // the state the slider is in.
        for (int state = 0; state < 4; ++state) {
            track.GetBackgroundCatalog().SetNormalImage(state, *m_track, nullptr);
            track.GetSelectedCatalog().SetNormalImage(state, *m_lit, nullptr);
            graphics.GetThumbDrawer().GetCatalog().SetNormalImage(state, *m_thumb, nullptr);
        }
        track.FitSizeToImages();
        graphics.GetThumbDrawer().FitSizeToImages();
        graphics.SetSize(graphics.GetNaturalSize());
        GUITest::PumpMessages();
    }

    // Declared before the host, the parameter is built first and destroyed after it, so it is
    // there for as long as the slider may use it.
    CTestParam m_param;
    CWidgetHost m_host;
    CSkinLinearParamSlider *m_slider = nullptr;
    std::unique_ptr<Wexel::Graphics::CDIBBitmap> m_track, m_lit, m_thumb;
};

TEST_F(LinearSlider, TheThumbRunsBetweenTheMargins) {
    // The track, 10 high, is centred on the thumb's 21.
    CSkinParamLinearSliderGraphics &graphics = m_slider->GetSliderGraphics();
    // Down, (21 - 10) / 2 is 5.5 and comes out as 6. Across, the margin of 10 has room for the 10
    // pixels of the thumb on either side of its middle, so the track does not move in.
    EXPECT_EQ(C2DPoint(0, 6), graphics.GetTrackOffset());
    EXPECT_EQ(C2DPoint(0, 0), graphics.GetThumbPosition());
    // The track of 200 less two margins of 10 leaves 180 pixels of travel, for mouse and keys
    // alike, so one pixel is worth 1/180.
    EXPECT_EQ(180.0, m_slider->GetMouseControl().GetPixelRange());
    EXPECT_EQ(180.0, m_slider->GetKeyboardControl().GetPixelRange());
    EXPECT_EQ(C2DSize(200, 21), graphics.GetNaturalSize());
    m_param.SetValue(1);
    // The travel covers pixels 10 to 189. Centred on the last of them, the thumb starts at 189 -
    // 10 = 179 and ends at 199, flush with the track.
    EXPECT_EQ(179, graphics.GetThumbPosition().x);
    m_param.SetValue(0.5);
    GUITest::CWindowPicture picture(m_host.Handle(), "SliderAtHalf");
    // Row 10 crosses both the thumb and the track, which takes rows 6 to 15. Column 99 falls on
    // the thumb, 50 on the lit part before it and 150 on the dark part after it.
    EXPECT_TRUE(GUITest::NearColor(Wexel::Graphics::CRGBColor(0x30, 0xC0, 0x30), picture.At(10 + 99, 20 + 10)));
    EXPECT_TRUE(GUITest::NearColor(Wexel::Graphics::CRGBColor(0xE0, 0xA0, 0x20), picture.At(10 + 50, 20 + 10)));
    EXPECT_TRUE(GUITest::NearColor(Wexel::Graphics::CRGBColor(0x20, 0x30, 0x40), picture.At(10 + 150, 20 + 10)));
}

TEST_F(LinearSlider, APressOnTheTrackJumpsThereAndDragsOnAPressOnTheThumbDoesNot) {
    CGestureLog log(m_param);
    // Pixel 100 is 90 past the margin, and 90 / 180 gives 0.5.
    m_host.Press(10 + 100, 20 + 10);
    m_host.Release(10 + 100, 20 + 10);
    EXPECT_EQ((Log{"capture", "0.5", "release"}), log.Take());
    // The thumb now covers 90..110: a press on it keeps the value, a drag of 18 pixels adds 0.1.
    m_host.Press(10 + 95, 20 + 10);
    // The drag counts from where the thumb was grabbed: 0.5 + 18 / 180 is 0.6. Had the press at 95
    // made the thumb jump, the value would have started from 85 / 180 instead.
    m_host.DragTo(10 + 95 + 18, 20 + 10);
    m_host.Release(10 + 95 + 18, 20 + 10);
    EXPECT_EQ((Log{"capture", "0.6", "release"}), log.Take());
    {
        // Alt is held for this block only, which takes in both the press and the release. A jump
        // to pixel 180 would have set 170 / 180, about 0.94, before the reset to 0.
        CHeldKeys alt({VK_MENU});
        m_host.Press(10 + 180, 20 + 10);
        m_host.Release(10 + 180, 20 + 10);
    }
    EXPECT_EQ((Log{"capture", "0", "release"}), log.Take()) << "the reset modifier resets without a jump first";
}

TEST_F(LinearSlider, AVerticalSliderRisesTowardsItsTop) {
    Load(false, 120, 11, 0);
    CGestureLog log(m_param);
    // The thumb's overhang of 5 puts the track 5 down: its top row is the widget's row 5.
    EXPECT_EQ(C2DPoint(1, 5), m_slider->GetSliderGraphics().GetTrackOffset());
    // Row 11 of the widget is row 6 of the track, and 1 - 6 / 120 is 0.95. Row 124 below is the
    // last track row, 119, which gives 1 / 120, about 0.008, and not exactly 0; hence the
    // tolerance.
    m_host.Press(10 + 5, 20 + 11);
    m_host.Release(10 + 5, 20 + 11);
    EXPECT_EQ((Log{"capture", "0.95", "release"}), log.Take());
    m_host.Press(10 + 5, 20 + 124);
    m_host.Release(10 + 5, 20 + 124);
    EXPECT_NEAR(0.0, m_param.GetValue(), 0.01);
}

TEST_F(LinearSlider, AThumbWiderThanTheMarginsMovesTheTrackIn) {
    Load(true, 200, 41, 0);
    CSkinParamLinearSliderGraphics &graphics = m_slider->GetSliderGraphics();
    // The thumb reaches 20 pixels past each end of a track without margins, so the track moves in
    // by 20 and the natural width becomes 20 + 200 + 20 = 240. Down, (41 - 10) / 2 is 15.5 and
    // comes out as 16.
    EXPECT_EQ(C2DPoint(20, 16), graphics.GetTrackOffset());
    EXPECT_EQ(C2DSize(240, 41), graphics.GetNaturalSize());
    EXPECT_TRUE(graphics.IsTransparent());
    C2DSize track;
    graphics.SetSize(C2DSize(240, 41));
    graphics.GetTrackDrawer().GetSize(track);
    EXPECT_EQ(200, track.width) << "the natural size leaves the track as it is";
    // The 20 pixels at each end depend on the thumb alone, so the track gets all of the 40 added.
    // The pixel range has to follow the resize, or a drag would no longer keep pace with the
    // thumb.
    graphics.SetSize(C2DSize(280, 41));
    graphics.GetTrackDrawer().GetSize(track);
    EXPECT_EQ(240, track.width);
    EXPECT_EQ(240.0, m_slider->GetMouseControl().GetPixelRange());
}

TEST_F(LinearSlider, AContinuousSliderStepsOnePixelOfTrack) {
    CGestureLog log(m_param);
    m_slider->SetFocus(true);
    SetFocus(m_host.Handle());
    // 18 steps of 1/180 make 0.1, and all the steps up to the release of the key form one gesture.
    m_host.KeyDown(VK_RIGHT, 18);
    m_host.KeyUp(VK_RIGHT);
    EXPECT_EQ((Log{"capture", "0.1", "release"}), log.Take());
    SetFocus(nullptr);
}

// A film-strip meter of 64 frames: a display-only knob.
class ImageParamMeter : public ::testing::Test {
protected:
    ImageParamMeter() : m_param(Real, 0, 1, 0) {
        m_meter = &m_host.Add(new CGUIImageParamMeter(m_param), C2DPoint(30, 30));
        // The strip index, 1 for active and 0 for inactive, is also given to DialStrip and to
        // FrameColor, so the colour of one pixel tells both the strip and the frame.
        m_active = DialStrip(64, 32, 1, RGB(40, 160, 90));
        m_inactive = DialStrip(64, 32, 0, RGB(120, 120, 120));
        CGUIImageParamMeterGraphics &graphics = m_meter->GetMeterGraphics();
        graphics.SetImagesCount(64);
        graphics.SetNormalImage(1, *m_active, nullptr);
        graphics.SetNormalImage(0, *m_inactive, nullptr);
        graphics.FitSizeToImages();
        GUITest::PumpMessages();
    }
    int Frame() { return m_meter->GetMeterGraphics().GetDrawer().GetFrame(); }

    CTestParam m_param;
    CWidgetHost m_host;
    CGUIImageParamMeter *m_meter = nullptr;
    std::unique_ptr<Wexel::Graphics::CDIBBitmap> m_active, m_inactive;
};

TEST_F(ImageParamMeter, ShowsOnlyTheFramesOfItsPositions) {
    EXPECT_EQ(64, m_meter->GetViewer().GetPositionsCount());
    m_param.SetValue(1.0 / 63);
    EXPECT_EQ(1, Frame()) << "each step of 64 positions shows the next frame";
    m_meter->GetViewer().SetPositionsCount(5);
    std::vector<int> frames;
    // A value first goes to the nearest of the positions 0, 0.25, 0.5, 0.75 and 1, and then to a
    // frame. 0.3 becomes 0.25, and 0.25 * 63 = 15.75 shows frame 16; taken directly, 0.3 * 63 =
    // 18.9 would show 19.
    for (double value : {0.0, 0.3, 0.5, 0.7, 1.0}) {
        m_param.SetValue(value);
        frames.push_back(Frame());
    }
    EXPECT_EQ((std::vector<int>{0, 16, 32, 47, 63}), frames);
    GUITest::CWindowPicture picture(m_host.Handle(), "MeterAtEnd");
    EXPECT_TRUE(GUITest::NearColor(FrameColor(63, 1), picture.At(30, 30)));
}

TEST_F(ImageParamMeter, ADisabledMeterShowsItsInactiveStripAtTheSameFrame) {
    m_param.SetValue(0.5);
    m_meter->Enable(false);
    // Disabling changes the strip alone: 0.5 * 63 = 31.5 still shows frame 32, so the value can be
    // read from a disabled meter too.
    EXPECT_EQ(0, m_meter->GetMeterGraphics().GetDrawer().GetStripIndex());
    EXPECT_EQ(32, Frame());
    GUITest::CWindowPicture picture(m_host.Handle(), "MeterDisabled");
    EXPECT_TRUE(GUITest::NearColor(FrameColor(32, 0), picture.At(30, 30)));
    m_meter->Enable(true);
    EXPECT_EQ(1, m_meter->GetMeterGraphics().GetDrawer().GetStripIndex());
}

TEST(ImageParamLinearMeter, FillsItsBarIgnoresInputAndDimsWhenDisabled) {
    CTestParam param(Real, 0, 1, 0.5);
    CWidgetHost host;
    auto &meter = host.Add(new CGUIImageParamLinearMeter(param), C2DPoint(40, 20));
    auto background = Plain(10, 100, Background), lit = Plain(10, 100, Lit), dim = Plain(10, 100, 0xFF808080u);
    CGUIImageParamLinearMeterGraphics &graphics = meter.GetMeterGraphics();
    CMultiBitmapLinearDrawer &track = graphics.GetTrackDrawer();
    // An enabled meter shows index 1 and a disabled one index 0. The dim picture stands for both
    // the dark and the lit part, so a disabled bar looks the same at any value.
    track.GetBackgroundCatalog().SetNormalImage(1, *background, nullptr);
    track.GetBackgroundCatalog().SetNormalImage(0, *dim, nullptr);
    track.GetSelectedCatalog().SetNormalImage(1, *lit, nullptr);
    track.GetSelectedCatalog().SetNormalImage(0, *dim, nullptr);
    track.FitSizeToImages();
    graphics.SetSize(graphics.GetNaturalSize());
    // The parameter has not been set since it was built, so the meter must have picked up its
    // starting value by itself.
    EXPECT_EQ(0.5f, track.GetValue());
    CGestureLog log(param);
    // This is row 40 of the bar and not its middle, so a control that took the press would move
    // the value away from 0.5.
    host.Press(45, 60);
    host.Release(45, 60);
    host.Wheel(120);
    EXPECT_EQ(Log{}, log.Take()) << "a meter takes no input";
    GUITest::CWindowPicture picture(host.Handle(), "LinearMeterAtHalf");
    EXPECT_TRUE(GUITest::NearColor(Wexel::Graphics::CRGBColor(0xE0, 0xA0, 0x20), picture.At(45, 20 + 90)));
    EXPECT_TRUE(GUITest::NearColor(Wexel::Graphics::CRGBColor(0x20, 0x30, 0x40), picture.At(45, 20 + 10)));
    meter.Enable(false);
    EXPECT_EQ(0, track.GetImageIndex());
}

// A meter's value moves at every refresh; its window is painted again only when its bar shows
// otherwise, by a whole pixel at least.
TEST(ImageParamLinearMeter, RepaintsOnlyWhenItsBarShowsOtherwise) {
    CTestParam param(Real, 0, 1, 0.5);
    CWidgetHost host;
    auto &meter = host.Add(new CGUIImageParamLinearMeter(param), C2DPoint(40, 20));
    auto background = Plain(10, 100, Background), lit = Plain(10, 100, Lit);
    CGUIImageParamLinearMeterGraphics &graphics = meter.GetMeterGraphics();
    CMultiBitmapLinearDrawer &track = graphics.GetTrackDrawer();
    track.GetBackgroundCatalog().SetNormalImage(1, *background, nullptr);
    track.GetSelectedCatalog().SetNormalImage(1, *lit, nullptr);
    track.FitSizeToImages();
    graphics.SetSize(graphics.GetNaturalSize());
    int redraws = 0;
    WexelTest::CLambdaCommand count([&] { ++redraws; });
    struct CRelay : Wexel::Core::TIArgCommand<const C2DRectangle &> {
        explicit CRelay(WexelTest::CLambdaCommand &command) : m_command(command) {}
        void Execute(const C2DRectangle &) override { m_command.Execute(); }
        WexelTest::CLambdaCommand &m_command;
    } relay(count);
    // The listener sits on the meter's graphics and not on the track drawer, so a redraw of the
    // track counts only if it is passed on.
    graphics.GetRedrawEventProvider().AddListener(relay);
    param.SetValue(0.502);
    EXPECT_EQ(0, redraws) << "50 of 100 pixels lit before and after";
    param.SetValue(0.6);
    EXPECT_EQ(1, redraws);
    GUITest::CWindowPicture picture(host.Handle(), "LinearMeterAtSixTenths");
    // At 0.6 the lit rows are 40 to 99, so rows 41 and 39 lie on either side of the edge.
    EXPECT_TRUE(GUITest::NearColor(Wexel::Graphics::CRGBColor(0xE0, 0xA0, 0x20), picture.At(45, 20 + 41)));
    EXPECT_TRUE(GUITest::NearColor(Wexel::Graphics::CRGBColor(0x20, 0x30, 0x40), picture.At(45, 20 + 39)));
    // The host is declared before the relay and so destroyed after it, which is why the relay has
    // to be taken off first.
    graphics.GetRedrawEventProvider().RemoveListener(relay);
}

} // namespace LinearSliderAndMetersTest
