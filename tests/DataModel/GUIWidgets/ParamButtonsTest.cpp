/*
 * Drives buttons on parameters and actions with mouse and keyboard messages and compares what the
 * parameter or the action heard with an expected list of texts. Most of the tests follow one path:
 * a press captures, the widget steps, holds or runs, and the release ends the gesture. Leaving the
 * button, coming back and double clicks are the variations on it. Taking a log empties it, so the
 * order of the steps and the takes matters, and each expected list covers only what happened since
 * the take before.
 */
#include "Wexel/DataModel/GUIWidgets/GUIPushableWidgets.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include "DataModel/GUIWidgets/Support/WidgetDriving.h"
#include "Support/GestureLog.h"
#include "Support/LambdaCommand.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ParamButtonsTest {

using namespace Wexel::DataModel::GUIWidgets;
using namespace WidgetDriving;
using Wexel::DataModel::Objects::CAction;
using Wexel::DataModel::Objects::ParamType::Integer;
using Wexel::DataModel::Objects::ParamType::Real;
using WexelTest::CGestureLog;
using WexelTest::CLambdaCommand;
using Log = std::vector<std::string>;

constexpr int Side = 30;
const C2DPoint Place(20, 30);
// A point in the host's coordinates, 10 pixels inside a widget placed at Place, so it is used
// without adding Place.
constexpr int X = 30, Y = 40;
// Beyond a button of 30 by 30 at Place, which ends before (50, 60).
constexpr int OutsideX = 150, OutsideY = 120;

// A button of a film strip of as many frames as positions, in a host of its own.
class ImageParamButton : public ::testing::Test {
protected:
    // The positions of the parameter are never set here, yet the clicks step by thirds with 4
    // frames: the images count sets them too. The size is fitted last, once the strips and their
    // count are known.
    explicit ImageParamButton(int positions = 4) : m_param(Real, 0, 1, 0) {
        m_button = &m_host.Add(new CGUIImageParamButton(m_param), Place);
        m_strip = DialStrip(positions, Side, 1, RGB(40, 90, 160));
        for (int state = PushableWidget::Disabled; state <= PushableWidget::Pushed; ++state)
            m_button->GetWidgetGraphics().SetNormalImage(state, *m_strip, nullptr);
        m_button->GetWidgetGraphics().SetImagesCount(positions);
        m_button->GetWidgetGraphics().FitSizeToImages();
        GUITest::PumpMessages();
    }
    void Click(int x = X, int y = Y) {
        m_host.Press(x, y);
        m_host.Release(x, y);
    }

    // Declared before the host and so destroyed after it, since the button in the host was built
    // on this parameter.
    CTestParam m_param;
    CWidgetHost m_host;
    CGUIImageParamButton *m_button = nullptr;
    std::unique_ptr<Wexel::Graphics::CDIBBitmap> m_strip;
};

TEST_F(ImageParamButton, EachClickStepsToTheNextPositionAndLoopsOrStays) {
    CGestureLog log(m_param);
    // Four positions over 0 to 1 lie 1/3 apart, so three clicks reach 1 and the fourth goes round
    // to 0.
    for (int click = 0; click < 4; ++click)
        Click();
    EXPECT_EQ((Log{"capture", "0.333333", "release", "capture", "0.666667", "release", "capture", "1", "release",
                   "capture", "0", "release"}),
              log.Take());
    EXPECT_EQ(0, m_button->GetWidgetGraphics().GetDrawer().GetFrame());
    m_button->GetUserControl().SetLoop(false);
    // The loop starts at 0 again, so the third click reaches the end and the fourth has nowhere to
    // go.
    for (int click = 0; click < 4; ++click)
        Click();
    EXPECT_EQ(1.0, m_param.GetValue()) << "without loop the last position stays";
    EXPECT_EQ(3, m_button->GetWidgetGraphics().GetDrawer().GetFrame());
    GUITest::CWindowPicture picture(m_host.Handle(), "ImageParamButtonAtEnd");
    EXPECT_TRUE(GUITest::NearColor(FrameColor(3, 1), picture.At(Place.x, Place.y)));
}

TEST_F(ImageParamButton, ReleasingOutsideDoesNotStepAndComingBackDoes) {
    CGestureLog log(m_param);
    m_host.Press(X, Y);
    EXPECT_TRUE(m_button->GetUserControl().IsPushed());
    // Leaving ends the gesture at once, and coming back with the button still down opens a new
    // one. That is why the second round below hears two captures and two releases but only one
    // value.
    m_host.DragTo(OutsideX, OutsideY);
    EXPECT_FALSE(m_button->GetUserControl().IsPushed()) << "leaving shows the button released";
    m_host.Release(OutsideX, OutsideY);
    EXPECT_EQ((Log{"capture", "release"}), log.Take()) << "a release outside does nothing";
    m_host.Press(X, Y);
    m_host.DragTo(OutsideX, OutsideY);
    m_host.DragTo(X + 2, Y + 2);
    EXPECT_TRUE(m_button->GetUserControl().IsPushed());
    m_host.Release(X + 2, Y + 2);
    EXPECT_EQ((Log{"capture", "release", "capture", "0.333333", "release"}), log.Take());
}

class ThreePositionButton : public ImageParamButton {
protected:
    ThreePositionButton() : ImageParamButton(3) {}
};

TEST_F(ThreePositionButton, AShiftClickStepsAmongTheFinePositions) {
    CGestureLog log(m_param);
    {
        // 21 positions lie 1/20 apart, so the click goes from 0 to 0.05. The inner block lets
        // Shift go before the next click.
        CHeldKeys shift({VK_SHIFT});
        Click();
    }
    EXPECT_EQ((Log{"capture", "0.05", "release"}), log.Take()) << "21 positions while Shift is held";
    // 0.05 is none of the three positions 0, 0.5 and 1. The plain click goes on to the next of
    // them and does not add half the range, which would give 0.55.
    Click();
    EXPECT_EQ((Log{"capture", "0.5", "release"}), log.Take());
}

TEST_F(ImageParamButton, ResetsAndKeys) {
    m_param.GetInfoRecord().SetDefault(0.0);
    // The value has to differ from the default, or the reset would have no value to write.
    m_param.SetValue(2.0 / 3);
    CGestureLog log(m_param);
    m_host.Send(WM_RBUTTONDOWN, MK_RBUTTON, X, Y);
    m_host.Send(WM_RBUTTONUP, 0, X, Y);
    EXPECT_EQ((Log{"capture", "0", "release"}), log.Take()) << "the right button resets";
    m_param.SetValue(1.0 / 3);
    // The write above reaches the log as a plain value and has to be dropped before the keys are
    // tried.
    log.Take();
    m_button->SetFocus(true);
    SetFocus(m_host.Handle());
    m_host.Character('D', 'D');
    EXPECT_EQ(Log{}, log.Take()) << "an upper-case D does not reset a button";
    m_host.Character('d', 'D');
    EXPECT_EQ(Log{"0"}, log.Take()) << "a lower-case d does, without a gesture";
    m_host.KeyDown(VK_RETURN);
    m_host.KeyDown(VK_RETURN, 1);
    EXPECT_EQ(Log{"capture"}, log.Take()) << "held Enter pushes once";
    // The reset by "d" left the value at 0, so the step at the key-up goes to 1/3.
    m_host.KeyUp(VK_RETURN);
    EXPECT_EQ((Log{"0.333333", "release"}), log.Take()) << "and steps at its key-up";
    SetFocus(nullptr);
}

TEST(InvisibleParamButton, DrawsNothingAndTakesTheMouseInsideItsRectangleOnly) {
    CTestParam param(Integer, 0, 2, 0);
    CWidgetHost host;
    auto &button = host.Add(new CGUIInvisibleParamButton(param), Place);
    button.SetSize(C2DSize(50, 40));
    GUITest::PumpMessages();
    GUITest::CWindowPicture picture(host.Handle(), "InvisibleParamButton");
    EXPECT_TRUE(GUITest::NearColor(Wexel::Graphics::CRGBColor(255, 255, 255), picture.At(Place.x + 25, Place.y + 20)));
    CGestureLog log(param);
    // The widget is 50 by 40, so (49, 39) is its last pixel.
    host.Press(Place.x + 49, Place.y + 39);
    host.Release(Place.x + 49, Place.y + 39);
    EXPECT_EQ((Log{"capture", "1", "release"}), log.Take()) << "the far corner is inside";
    host.Press(Place.x + 51, Place.y + 20);
    host.Release(Place.x + 51, Place.y + 20);
    EXPECT_EQ(Log{}, log.Take()) << "outside the rectangle nothing hears the click";
}

TEST(InvisibleParamToggleSwitch, HoldsTheEndOfTheRangeWhilePressed) {
    CTestParam param(Integer, 0, 10, 0);
    CWidgetHost host;
    auto &toggle = host.Add(new CGUIInvisibleParamToggleSwitch(param), Place);
    toggle.SetSize(C2DSize(Side, Side));
    GUITest::PumpMessages();
    CGestureLog log(param);
    // The value is written at the press, unlike the parameter button's, which steps at the
    // release.
    host.Press(X, Y);
    EXPECT_EQ((Log{"capture", "10"}), log.Take()) << "two positions: 0 and 10 only";
    EXPECT_EQ(PushableWidget::Pushed, toggle.GetPushableState().GetValue());
    host.DragTo(OutsideX, OutsideY);
    EXPECT_EQ((Log{"0", "release"}), log.Take()) << "leaving switches off";
    host.DragTo(X, Y);
    EXPECT_EQ((Log{"capture", "10"}), log.Take()) << "coming back with the button down switches on";
    host.Release(X, Y);
    EXPECT_EQ((Log{"0", "release"}), log.Take());
    host.Press(X, Y);
    host.Release(X, Y);
    // Windows sends this message in place of the second press of a double click. A widget that
    // listened to plain presses only would miss every other quick click.
    host.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, X, Y);
    host.Release(X, Y);
    EXPECT_EQ((Log{"capture", "10", "0", "release", "capture", "10", "0", "release"}), log.Take())
        << "the second click of a double click is a second pulse";
    toggle.SetFocus(true);
    SetFocus(host.Handle());
    // Space is not one of the switch's keys. Down is, and its repeated key-down must not write or
    // capture again.
    host.KeyDown(VK_SPACE);
    EXPECT_EQ(Log{}, log.Take());
    host.KeyDown(VK_DOWN);
    host.KeyDown(VK_DOWN);
    host.KeyUp(VK_DOWN);
    EXPECT_EQ((Log{"capture", "10", "0", "release"}), log.Take());
    SetFocus(nullptr);
}

// An action that counts its runs and writes down the control's gesture around each.
class ActionButton : public ::testing::Test {
protected:
    // The lambda reads m_button, which is declared last and set only in the body. That works
    // because the action runs at a click, after the constructor is done.
    ActionButton()
        : m_run([this] { m_log.push_back(m_button->GetActionControl().IsCaptured() ? "run captured" : "run"); }),
          m_action(&m_run) {
        m_button = &m_host.Add(new CGUIInvisibleActionButton(m_action), Place);
        m_button->SetSize(C2DSize(Side, Side));
        GUITest::PumpMessages();
    }
    // Moving the vector out leaves the member empty, so each Take starts a new log.
    Log Take() { return std::move(m_log); }

    Log m_log;
    // The action keeps a pointer to this command, so the command is declared first and outlives
    // it.
    CLambdaCommand m_run;
    CAction m_action;
    CWidgetHost m_host;
    CGUIInvisibleActionButton *m_button = nullptr;
};

TEST_F(ActionButton, RunsOnceAtAReleaseOverIt) {
    m_host.Press(X, Y);
    EXPECT_EQ(Log{}, Take());
    m_host.Release(X, Y);
    EXPECT_EQ(Log{"run captured"}, Take());
    m_host.Press(X, Y);
    m_host.DragTo(OutsideX, OutsideY);
    EXPECT_NE(PushableWidget::Pushed, m_button->GetPushableState().GetValue());
    m_host.Release(OutsideX, OutsideY);
    EXPECT_EQ(Log{}, Take()) << "released outside";
    m_host.Press(X, Y);
    m_host.DragTo(OutsideX, OutsideY);
    m_host.DragTo(X, Y);
    EXPECT_EQ(PushableWidget::Pushed, m_button->GetPushableState().GetValue());
    m_host.Release(X, Y);
    EXPECT_EQ(Log{"run captured"}, Take()) << "out and back in";
    m_host.Press(X, Y);
    m_host.Release(X, Y);
    // The list is taken before the last release, which shows that the second run comes with this
    // message. The release after it must not add a third.
    m_host.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, X, Y);
    EXPECT_EQ((Log{"run captured", "run captured"}), Take()) << "the second run at the second press";
    m_host.Release(X, Y);
    EXPECT_EQ(Log{}, Take());
    EXPECT_FALSE(m_button->GetActionControl().IsCaptured());
}

TEST_F(ActionButton, EnterRunsAtItsKeyUpAndMouseDownModeRunsAtEachPress) {
    m_button->SetFocus(true);
    SetFocus(m_host.Handle());
    m_host.KeyDown(VK_RETURN);
    // Neither the held key nor its repeat count may run the action; only the key-up does, and only
    // once.
    m_host.KeyDown(VK_RETURN, 3);
    EXPECT_EQ(Log{}, Take());
    m_host.KeyUp(VK_RETURN);
    EXPECT_EQ(Log{"run captured"}, Take());
    SetFocus(nullptr);
    m_button->GetUserControl().SetExecuteOnMouseDown(true);
    m_host.Press(X, Y);
    EXPECT_EQ(Log{"run captured"}, Take());
    m_host.Release(X, Y);
    // The double click counts as a press, so it runs the action in this mode as well.
    m_host.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, X, Y);
    m_host.Release(X, Y);
    EXPECT_EQ(Log{"run captured"}, Take()) << "each press runs, no release does";
}

TEST_F(ActionButton, FollowsItsActionsEnabledState) {
    m_action.Enable(false);
    EXPECT_FALSE(m_button->IsEnabled());
    EXPECT_EQ(PushableWidget::Disabled, m_button->GetPushableState().GetValue());
    m_action.Enable(true);
    EXPECT_TRUE(m_button->IsEnabled());
    CAction disabled;
    disabled.Enable(false);
    // This button is never given to a host, so the test deletes it itself, before the action it
    // was built on goes out of scope.
    auto *second = new CGUIInvisibleActionButton(disabled);
    EXPECT_FALSE(second->IsEnabled()) << "disabled from the start";
    delete second;
}

} // namespace ParamButtonsTest
