// The pads and the joystick in a host of their own, driven by the real messages of a user's mouse
// and keyboard: where the joystick's thumb goes, what the XY pad writes where the mouse is, how
// the zoom selector zooms on a selection, and that every gesture of them reaches each parameter as
// one capture, its values and one release.
#include "Wexel/DataModel/GUIWidgets/GUIImageParamJoystick.h"
#include "Wexel/DataModel/GUIWidgets/GUIXYPads.h"
#include "Wexel/DataModel/GUIWidgets/ParamScratchPad.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include "DataModel/GUIWidgets/Support/WidgetDriving.h"
#include "Support/GestureLog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace PadWidgetsTest {

using namespace Wexel::DataModel::GUIWidgets;
using namespace WidgetDriving;
using Wexel::DataModel::Objects::ParamType::Real;
using WexelTest::CGestureLog;
using Log = std::vector<std::string>;

// Mouse messages and picture pixels count from the host's corner, so the tests add this place to
// the widget's own coordinates. GetThumbPosition and GetSelection answer in the widget's
// coordinates and need no such shift.
const C2DPoint Place(20, 20);

// Three parameters of 0..1 at 0.5 by default, with a log each.
struct CThreeParams {
    CTestParam x{Real, 0, 1, 0.5}, y{Real, 0, 1, 0.5}, z{Real, 0, 1, 0.5};
    // The logs are built on the parameters and so have to be declared after them. Members are
    // destroyed in reverse order, so a log also goes before its parameter.
    CGestureLog xLog{x}, yLog{y}, zLog{z};
    // The values are written outside any gesture, and the Take at the end throws away what the
    // logs heard of them. The next Take then holds only what the test's own gesture caused.
    void Set(double xValue, double yValue, double zValue) {
        x.SetValue(xValue);
        y.SetValue(yValue);
        z.SetValue(zValue);
        Take();
    }
    // The lists come in the order x, y, z, which the expected lists have to follow. Taking empties
    // the logs, so a second Take shows only what came after the first.
    std::vector<Log> Take() { return {xLog.Take(), yLog.Take(), zLog.Take()}; }
    bool AnyCaptured() const { return x.IsCaptured() || y.IsCaptured() || z.IsCaptured(); }
};

// The log of a parameter that heard nothing at all. This differs from {"capture", "release"},
// where a gesture took hold of the parameter but left its value alone.
const Log None;
Log Gesture(const std::string &value) {
    return {"capture", value, "release"};
}

// A 100 by 100 joystick with margins of 10 and a thumb of 20 by 20.
class Joystick : public ::testing::Test {
protected:
    Joystick() {
        m_joystick = &m_host.Add(new CGUIImageParamJoystick(m_params.x, m_params.y, m_params.z), Place);
        // 0xC83C28 is red 200, green 60 and blue 40, the colour the picture is searched for below.
        // Every state gets the same picture, so the thumb looks alike whatever state the mouse
        // puts it in.
        m_thumb = Plain(20, 20, 0xC83C28);
        for (int slot = PushableWidget::Disabled; slot <= PushableWidget::Pushed; ++slot)
            m_joystick->GetJoystickGraphics().SetAlphaImage(slot, *m_thumb, nullptr, 255);
        m_joystick->SetSize(C2DSize(100, 100));
        m_joystick->GetJoystickGraphics().SetHMargin(10);
        m_joystick->GetJoystickGraphics().SetVMargin(10);
        GUITest::PumpMessages();
    }

    // The parameters are declared before the host, so they are destroyed after it and outlive the
    // window whose joystick was built on them.
    CThreeParams m_params;
    CWidgetHost m_host;
    CGUIImageParamJoystick *m_joystick = nullptr;
    std::unique_ptr<Wexel::Graphics::CDIBBitmap> m_thumb;
};

TEST_F(Joystick, TheThumbsHotSpotSitsAtTheValuesPlaceInsideTheMargins) {
    // The hot spot is the thumb's centre and travels 80 pixels from 10 to 90, with y counted from
    // the bottom. For (0.25, 0.75) it is at x = 10 + 0.25 * 80 = 30 and y = 10 + (1 - 0.75) * 80 =
    // 30, and half a thumb less gives the corner (20, 20).
    struct {
        double x, y;
        C2DPoint corner;
    } const cases[] = {{0.5, 0.5, {40, 40}}, {1, 1, {80, 0}}, {0, 0, {0, 80}}, {0.25, 0.75, {20, 20}}};
    for (const auto &test : cases) {
        m_params.Set(test.x, test.y, 0.5);
        EXPECT_EQ(test.corner, m_joystick->GetJoystickGraphics().GetThumbPosition()) << test.x << ", " << test.y;
    }
    m_params.Set(1, 1, 0.5);
    GUITest::CWindowPicture picture(m_host.Handle(), "JoystickAtTopRight");
    // At (1, 1) the thumb's corner is (80, 0), so its centre is 10 further in each direction. The
    // pad's middle, where the thumb stands at 0.5, has to show the white background again.
    EXPECT_TRUE(GUITest::NearColor(Wexel::Graphics::CRGBColor(200, 60, 40), picture.At(Place.x + 90, Place.y + 10)));
    EXPECT_TRUE(GUITest::NearColor(Wexel::Graphics::CRGBColor(255, 255, 255), picture.At(Place.x + 50, Place.y + 50)))
        << "nothing but the thumb is drawn";
}

// The travel is the size less both margins, so that a drag keeps the thumb under the mouse.
TEST_F(Joystick, ADragOverTheWholeTravelMovesTheWholeRangeInOneGesture) {
    EXPECT_EQ(80, m_joystick->GetMouseControl().GetXPixelRange());
    EXPECT_EQ(80, m_joystick->GetMouseControl().GetYPixelRange());
    m_params.Set(0, 0.5, 0.5);
    // The thumb's centre: (10, 50).
    m_host.Press(Place.x + 10, Place.y + 50);
    // 40 pixels of the travel of 80 are half the range, so x goes from 0 to 0.5, and the next 40
    // pixels take it to 1.
    m_host.DragTo(Place.x + 50, Place.y + 50);
    m_host.DragTo(Place.x + 90, Place.y + 50);
    m_host.Release(Place.x + 90, Place.y + 50);
    // The press captures x and y together. The mouse never moves vertically, so y gets a gesture
    // without a value, and z is no part of the drag.
    EXPECT_EQ((std::vector<Log>{{"capture", "0.5", "1", "release"}, {"capture", "release"}, None}), m_params.Take());
    EXPECT_EQ(C2DPoint(80, 40), m_joystick->GetJoystickGraphics().GetThumbPosition());
    // The thumb now covers 80 to 99 across and 40 to 59 down, so a press at (60, 60) misses it.
    m_host.Drag(Place.x + 60, Place.y + 60, 20, 0);
    EXPECT_EQ((std::vector<Log>{None, None, None}), m_params.Take()) << "beside the thumb is not the joystick's";
}

// A 100 by 100 scratch pad with the default travels of 40, and a point in its middle.
const int X = Place.x + 50, Y = Place.y + 50;
class ScratchPad : public ::testing::Test {
protected:
    ScratchPad() {
        m_pad = &m_host.Add(new CParamScratchPad(m_params.x, m_params.y, m_params.z), Place);
        m_pad->SetSize(C2DSize(100, 100));
        // The widget's focus inside the host and the window's keyboard focus are two separate
        // things, and both are set before the key cases run.
        m_pad->SetFocus(true);
        SetFocus(m_host.Handle());
        GUITest::PumpMessages();
    }
    // The body of a destructor runs before the members are destroyed, so the keyboard focus is
    // given up while the host's window still exists.
    ~ScratchPad() override { SetFocus(nullptr); }

    CThreeParams m_params;
    CWidgetHost m_host;
    CParamScratchPad *m_pad = nullptr;
};

TEST_F(ScratchPad, EveryGestureIsOneCaptureAndOneReleaseOnTheAxesItMoves) {
    // Each case names its gesture, the positions of z (-1 for a continuous one) and what x, y and
    // z should hear, in that order.
    struct {
        const char *name;
        int zPositions;
        std::function<void(CWidgetHost &)> gesture;
        std::vector<Log> heard;
    } const cases[] = {
        {"a drag right and up",
         -1,
         [](CWidgetHost &host) { host.Drag(X, Y, 20, -10); },
         {Gesture("0.7"), Gesture("0.55"), None}},
        {"Shift held from the press: ten times finer",
         -1,
         [](CWidgetHost &host) {
             // The key stays held until the lambda ends, so it covers the press, the move and the
             // release. 20 pixels of 40 would add 0.5, and a tenth of that takes x from 0.2 to
             // 0.25.
             CHeldKeys shift({VK_SHIFT});
             host.Drag(X, Y, 20, 0);
         },
         {Gesture("0.25"), {"capture", "release"}, None}},
        {"a wheel notch on 11 positions", 11, [](CWidgetHost &host) { host.Wheel(120); }, {None, None, Gesture("0.3")}},
        {"a notch on a continuous z", -1, [](CWidgetHost &host) { host.Wheel(120); }, {None, None, Gesture("0.225")}},
        {"half a notch", -1, [](CWidgetHost &host) { host.Wheel(60); }, {None, None, None}},
        {"a right click resets the three",
         -1,
         [](CWidgetHost &host) {
             host.Send(WM_RBUTTONDOWN, MK_RBUTTON, X, Y);
             host.Send(WM_RBUTTONUP, 0, X, Y);
         },
         {Gesture("0.5"), Gesture("0.5"), Gesture("0.5")}},
        {"Alt and a press reset the three, and the release releases nothing more",
         -1,
         [](CWidgetHost &host) {
             // Alt is held over both messages. The whole reset, with its captures and releases,
             // has to be heard once, although the mouse button comes up afterwards.
             CHeldKeys alt({VK_MENU});
             host.Press(X, Y);
             host.Release(X, Y);
         },
         {Gesture("0.5"), Gesture("0.5"), Gesture("0.5")}},
        {"Right held twice",
         -1,
         [](CWidgetHost &host) {
             host.KeyDown(VK_RIGHT);
             // The repeated key-down carries a count of 2 and moves two steps of 0.025 at once,
             // from 0.225 to 0.275, inside the gesture the first one opened.
             host.KeyDown(VK_RIGHT, 2);
             host.KeyUp(VK_RIGHT);
         },
         {{"capture", "0.225", "0.275", "release"}, None, None}},
        {"Page Up on a continuous y: five steps",
         -1,
         [](CWidgetHost &host) {
             // A step on a continuous parameter is 0.025, so five of them take y from 0.3 to
             // 0.425.
             host.KeyDown(VK_PRIOR);
             host.KeyUp(VK_PRIOR);
         },
         {None, Gesture("0.425"), None}},
        // A character's key-up comes as a plain key: "+" left z captured, and a captured
        // parameter ignores the host's automation.
        {"\"+\" released on its key's key-up",
         11,
         [](CWidgetHost &host) {
             // With 11 positions a step is 0.1, which takes z from 0.2 to 0.3. The key-up has to
             // name the same key as the character for the gesture to end.
             host.Character('+', VK_OEM_PLUS);
             host.KeyUp(VK_OEM_PLUS);
         },
         {None, None, Gesture("0.3")}},
        // "D" used to reset without a gesture around the values.
        {"\"D\" resets the three, each in a gesture",
         -1,
         [](CWidgetHost &host) {
             host.Character('d', 'D');
             host.KeyUp('D');
         },
         {Gesture("0.5"), Gesture("0.5"), Gesture("0.5")}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // The count is set before the values, so that the Take inside Set also clears anything the
        // change of positions might have written.
        m_pad->GetZControl().SetPositionsCount(test.zPositions);
        // The expected values all start from here. The first drag adds 20 / 40 to x, giving 0.7,
        // and 10 / 40 to y, giving 0.55, because up is a negative distance on the screen but a
        // higher value.
        m_params.Set(0.2, 0.3, 0.2);
        test.gesture(m_host);
        EXPECT_EQ(test.heard, m_params.Take());
        EXPECT_FALSE(m_params.AnyCaptured());
    }
}

TEST_F(ScratchPad, ShiftInTheMiddleOfADragGoesOnFromWhereItIs) {
    m_params.Set(0.2, 0.2, 0.5);
    m_host.Press(X, Y);
    m_host.DragTo(X + 20, Y);
    EXPECT_DOUBLE_EQ(0.7, m_params.x.GetValue());
    {
        CHeldKeys shift({VK_SHIFT});
        // The mouse stays where it is and only Shift is new. If the finer ratio applied to the
        // whole way since the press, x would fall back to 0.2 + 0.05 = 0.25.
        m_host.DragTo(X + 20, Y);
        EXPECT_DOUBLE_EQ(0.7, m_params.x.GetValue()) << "no jump";
        // Only these 20 pixels count as fine ones: 20 / 40 / 10 = 0.05 on top of 0.7.
        m_host.DragTo(X + 40, Y);
        EXPECT_DOUBLE_EQ(0.75, m_params.x.GetValue());
    }
    m_host.Release(X + 40, Y);
    EXPECT_FALSE(m_params.AnyCaptured());
}

// A 101 by 51 pad: the mouse's place, x from the left and y from the bottom, each write a gesture
// (the pad used to write without one, so that the host saw values change outside any gesture).
TEST(XYPad, TheMousesPlaceIsWrittenInAGesturePerAxis) {
    CTestParam x(Real, 0, 1, 0.3), y(Real, 0, 1, 0.3);
    GUITest::CTestWindow pane;
    auto *pad = new CGUIParamMouseCoordinates(x, y);
    // With 101 by 51 pixels the last ones are 100 and 50, so the ends and the middle give exact
    // values: (50, 25) is 50 / 100 and (50 - 25) / 50, both 0.5. Column 101 is past the edge and
    // writes nothing.
    pad->SetSize(C2DSize(101, 51));
    auto host = std::make_unique<Wexel::GUI::CLightWidgetAdapter>(pad, true);
    ASSERT_TRUE(host->CreateInParent(*Wexel::GUI::GetWidgetOfWindow(pane.Handle())));
    GUITest::PumpMessages();
    // The logs start after the window exists, so they hear nothing of its creation.
    CGestureLog xLog(x), yLog(y);
    struct {
        int px, py;
        Log x, y;
    } const cases[] = {{0, 50, Gesture("0"), Gesture("0")},
                       {100, 0, Gesture("1"), Gesture("1")},
                       {50, 25, Gesture("0.5"), Gesture("0.5")},
                       {101, 10, None, None}};
    for (const auto &test : cases) {
        // The message goes straight to the pad's own window, so its coordinates count from the
        // pad's corner.
        SendMessageA(host->GetHandle(), WM_MOUSEMOVE, 0, MAKELPARAM(test.px, test.py));
        EXPECT_EQ(test.x, xLog.Take()) << test.px << ", " << test.py;
        EXPECT_EQ(test.y, yLog.Take()) << test.px << ", " << test.py;
    }
    EXPECT_FALSE(x.IsCaptured() || y.IsCaptured());
    // The pad's window goes first, while the pane it was created in is still there.
    host.reset();
    GUITest::PumpMessages();
}

const Wexel::Graphics::CRGBColor Outline(200, 30, 30);

// A 101 by 51 zoom selector over parameters of zoom 1 to 10 and offsets 0 to 1.
class ZoomSelector : public ::testing::Test {
protected:
    ZoomSelector() {
        // The selector takes the zoom and the offset of x and then those of y, which is not the
        // order the members are declared in. All of them are of the same type, so the compiler
        // would not notice a swap.
        m_selector = &m_host.Add(new CGUIXYZoomSelector(m_x, m_y, m_xZoom, m_xOffset, m_yZoom, m_yOffset), Place);
        m_selector->SetSize(C2DSize(101, 51));
        m_selector->GetSelectorGraphics().GetRectangle().SetColor(Outline);
        GUITest::PumpMessages();
    }

    CTestParam m_x{Real, 0, 1, 0}, m_y{Real, 0, 1, 0};
    CTestParam m_xZoom{Real, 1, 10, 1}, m_yZoom{Real, 1, 10, 1};
    CTestParam m_xOffset{Real, 0, 1, 0}, m_yOffset{Real, 0, 1, 0};
    CWidgetHost m_host;
    CGUIXYZoomSelector *m_selector = nullptr;
};

// A drag from right to left used to leave both end points out of the selection.
TEST_F(ZoomSelector, ASelectionCoversThePixelsDraggedOverInEitherDirection) {
    struct {
        int from, to;
    } const cases[] = {{25, 74}, {74, 25}};
    for (const auto &test : cases) {
        SCOPED_TRACE(std::to_string(test.from) + " to " + std::to_string(test.to));
        // The case before leaves x zoomed in. The reset comes before the logs are made, so they do
        // not hear it.
        m_xZoom.SetValue(1);
        m_xOffset.SetValue(0);
        CGestureLog zoom(m_xZoom), offset(m_xOffset), yZoom(m_yZoom);
        m_host.Press(Place.x + test.from, Place.y + 10);
        m_host.DragTo(Place.x + test.to, Place.y + 30);
        // Both end pixels belong to the selection: 74 - 25 + 1 = 50 columns and 30 - 10 + 1 = 21
        // rows. The same rectangle has to come out whichever end was pressed.
        EXPECT_EQ(Wexel::Core::C2DRectangle(25, 10, 50, 21), m_selector->GetSelectorGraphics().GetSelection());
        GUITest::CWindowPicture picture(m_host.Handle(), "ZoomSelection");
        // The last column is 25 + 50 - 1 = 74. The white pixel between the sides shows that the
        // selection is outlined and not filled.
        EXPECT_TRUE(GUITest::NearColor(Outline, picture.At(Place.x + 25, Place.y + 20))) << "the outline's left side";
        EXPECT_TRUE(GUITest::NearColor(Outline, picture.At(Place.x + 74, Place.y + 20))) << "its right side";
        EXPECT_TRUE(
            GUITest::NearColor(Wexel::Graphics::CRGBColor(255, 255, 255), picture.At(Place.x + 50, Place.y + 20)));
        // Going back to the row of the press leaves a selection one row high before the button is
        // released, so only x has something to zoom on.
        m_host.DragTo(Place.x + test.to, Place.y + 10);
        EXPECT_EQ(Wexel::Core::C2DRectangle(25, 10, 50, 1), m_selector->GetSelectorGraphics().GetSelection());
        m_host.Release(Place.x + test.to, Place.y + 10);
        EXPECT_EQ(Gesture("2.02"), zoom.Take()) << "101 pixels over 50";
        EXPECT_EQ(Gesture("0.5"), offset.Take()) << "the centre comes to the middle";
        EXPECT_EQ((Log{"capture", "release"}), yZoom.Take()) << "a selection of one row keeps the zoom";
        EXPECT_EQ(C2DSize(0, 0), m_selector->GetSelectorGraphics().GetSelection().GetSize()) << "hidden again";
    }
}

TEST_F(ZoomSelector, ARightClickResetsTheZoomAndTheOffsets) {
    m_xZoom.SetValue(3);
    m_xOffset.SetValue(0.2);
    m_yZoom.SetValue(2);
    // The logs are made after the values above are set. The y offset is already 0, so its reset is
    // a gesture without a value.
    CGestureLog zoom(m_xZoom), offset(m_xOffset), yZoom(m_yZoom), yOffset(m_yOffset);
    m_host.Send(WM_RBUTTONDOWN, MK_RBUTTON, Place.x + 10, Place.y + 10);
    m_host.Send(WM_RBUTTONUP, 0, Place.x + 10, Place.y + 10);
    EXPECT_EQ(Gesture("1"), zoom.Take());
    EXPECT_EQ(Gesture("0"), offset.Take());
    EXPECT_EQ(Gesture("1"), yZoom.Take());
    EXPECT_EQ((Log{"capture", "release"}), yOffset.Take());
}

} // namespace PadWidgetsTest
