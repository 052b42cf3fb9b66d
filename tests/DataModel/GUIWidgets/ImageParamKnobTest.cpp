/*
 * Drives a film-strip knob in a host window with mouse, wheel and key messages, and checks both
 * the frame it shows and the gestures its parameter receives. CGestureLog records these as text:
 * "capture", the values set, "release". A test sets the parameter before it creates the log, so
 * the preparation is not recorded, and then sends the input and takes the log. The expected values
 * follow from a full travel of 60 pixels, or 600 with Shift. The last tests open the fine edit
 * dialog with a double click and check that the parameter is let go when it closes.
 */
#include "Wexel/DataModel/GUIWidgets/GUIImageParamKnob.h"
#include "Wexel/DataModel/GUIWidgets/GUISysParamFineEditDialog.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include "DataModel/GUIWidgets/Support/WidgetDriving.h"
#include "GUI/Support/DialogDriver.h"
#include "Support/GestureLog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ImageParamKnobTest {

using namespace Wexel::DataModel::GUIWidgets;
using namespace WidgetDriving;
using Wexel::DataModel::Objects::ParamType::Real;
using WexelTest::CGestureLog;
using Log = std::vector<std::string>;

constexpr int Side = 40;
// The knob's place in the host, and a point inside it.
const C2DPoint Place(20, 30);
// In host coordinates; 20, 20 within the knob, the middle of its 40 by 40 pixels.
constexpr int X = 40, Y = 50;

// A knob of 101 film-strip frames on a real parameter of 0..1 (default 0.5), one strip per visual
// state, in a host of its own.
class ImageParamKnob : public ::testing::Test {
protected:
    // The strips are indexed by visual state, so each state shows a colour of its own and Strip()
    // can be compared with a state. The images count is set before the size is fitted; the tests
    // rely on a knob as large as one frame, Side by Side pixels.
    ImageParamKnob() : m_param(Real, 0, 1, 0.5) {
        m_knob = &m_host.Add(new CGUIImageParamKnob(m_param), Place);
        const COLORREF faces[] = {RGB(120, 120, 120), RGB(40, 90, 160), RGB(40, 130, 160), RGB(60, 150, 200),
                                  RGB(200, 90, 40)};
        for (int strip = 0; strip < 5; ++strip) {
            m_strips.push_back(DialStrip(101, Side, strip, faces[strip]));
            m_knob->GetKnobGraphics().SetNormalImage(strip, *m_strips.back(), nullptr);
        }
        m_knob->GetKnobGraphics().SetImagesCount(101);
        m_knob->GetKnobGraphics().FitSizeToImages();
        // Two kinds of focus: the knob's own within the host, then the keyboard focus of Windows
        // for the host's window. The second may not be granted on a test display, so the strip
        // test accepts two resting states.
        m_knob->SetFocus(true);
        SetFocus(m_host.Handle());
        GUITest::PumpMessages();
    }
    // The body runs before the members are destroyed, so the focus is taken away while the host
    // still exists.
    ~ImageParamKnob() override { SetFocus(nullptr); }

    // Where the parameter shows, as the knob's graphics read it.
    int Frame() { return m_knob->GetKnobGraphics().GetDrawer().GetFrame(); }
    int Strip() { return m_knob->GetKnobGraphics().GetDrawer().GetStripIndex(); }

    // Constructed before the host and destroyed after it, because the knob in the host is built on
    // this parameter.
    CTestParam m_param;
    CWidgetHost m_host;
    CGUIImageParamKnob *m_knob = nullptr;
    std::vector<std::unique_ptr<Wexel::Graphics::CDIBBitmap>> m_strips;
};

TEST(FilmStripFrame, RoundsThePositionToTheNearestFrame) {
    struct {
        double position;
        int frames, frame;
    } const cases[] = {{0.49, 2, 0},    {0.5, 2, 1},   {0.7, 1, 0},   {0.25, 61, 15},
                       {0.37, 101, 37}, {1.0, 64, 63}, {0.5, 64, 32}, {0.75, 64, 47}};
    for (const auto &test : cases)
        EXPECT_EQ(test.frame, FilmStripFrame(test.position, test.frames)) << test.position << " of " << test.frames;
}

TEST_F(ImageParamKnob, ShowsTheFrameOfThePositionFromTheStripOfItsState) {
    m_param.SetValue(0.37);
    EXPECT_EQ(37, Frame());
    // Normal, or focused where the test display gave the host the focus.
    const int resting = Strip();
    EXPECT_EQ(m_knob->GetPushableState().GetValue(), resting);
    EXPECT_TRUE(resting == PushableWidget::Normal || resting == PushableWidget::Focused) << resting;
    GUITest::CWindowPicture picture(m_host.Handle(), "KnobAt37");
    // The knob's top left pixel, whose colour tells both the frame and the strip.
    EXPECT_TRUE(GUITest::NearColor(FrameColor(37, resting), picture.At(Place.x, Place.y)));
    // A press without movement leaves the value alone, so the frame stays 37 and just the strip
    // changes.
    m_host.Press(X, Y);
    EXPECT_EQ(PushableWidget::Pushed, Strip());
    GUITest::CWindowPicture pushed(m_host.Handle(), "KnobAt37Pushed");
    EXPECT_TRUE(GUITest::NearColor(FrameColor(37, PushableWidget::Pushed), pushed.At(Place.x, Place.y)));
    m_host.Release(X, Y);
    m_knob->Enable(false);
    EXPECT_EQ(PushableWidget::Disabled, Strip()) << "disabled wins over every other state";
    GUITest::CWindowPicture disabled(m_host.Handle(), "KnobAt37Disabled");
    EXPECT_TRUE(GUITest::NearColor(FrameColor(37, PushableWidget::Disabled), disabled.At(Place.x, Place.y)));
}

// The two positions stand for the values 0 and 10. The start value 3 is position 0.3, which rounds
// to frame 0.
TEST(ImageParamKnobImages, TwoImagesMakeTwoPositions) {
    CTestParam param(Real, 0, 10, 3);
    CWidgetHost host;
    auto &knob = host.Add(new CGUIImageParamKnob(param), Place);
    auto strip = DialStrip(2, Side, 1, RGB(40, 90, 160));
    // As a skin does it: a state without its own picture shows the normal one.
    for (int state = PushableWidget::Disabled; state <= PushableWidget::Pushed; ++state)
        knob.GetKnobGraphics().SetNormalImage(state, *strip, nullptr);
    knob.GetKnobGraphics().FitSizeToImages();
    GUITest::PumpMessages();
    EXPECT_EQ(2, knob.GetParamControl().GetPositionsCount());
    EXPECT_EQ(0, knob.GetKnobGraphics().GetDrawer().GetFrame());
    CGestureLog log(param);
    // 20 of the 60 pixels add 1/3. The drag counts from position 0, where the knob shows: 0 + 0.33
    // rounds to 0, while 0.3 + 0.33 = 0.63 would have rounded to the end. The next drag starts
    // from 0 as well, and 40 / 60 = 0.67 rounds to 1, the value 10.
    host.Drag(X, Y, 0, -20);
    EXPECT_EQ((Log{"capture", "0", "release"}), log.Take()) << "a third of the travel lands on the start";
    host.Drag(X, Y, 0, -40);
    EXPECT_EQ((Log{"capture", "10", "release"}), log.Take()) << "two thirds land on the end";
    EXPECT_EQ(1, knob.GetKnobGraphics().GetDrawer().GetFrame());
}

// Each drag is one gesture whatever its path; its value is measured from where it started.
TEST_F(ImageParamKnob, DragsAreOneGestureMeasuredFromTheirStart) {
    // From 0.2, 30 of 60 pixels add 0.5 and give 0.7; with Shift they count as 30 / 600 = 0.05 and
    // give 0.25. 80 pixels down would lead below 0 and stop there. A positions count of -1 makes
    // the knob continuous. In horizontal mode dy does not count, so that gesture holds no value.
    struct {
        const char *name;
        int positions, dx, dy;
        std::vector<int> heldKeys;
        bool horizontal;
        Log log;
    } const cases[] = {
        {"30 pixels up on 101 positions", 101, 0, -30, {}, false, {"capture", "0.7", "release"}},
        {"down from 0.2 stops at 0", 101, 0, 80, {}, false, {"capture", "0", "release"}},
        {"Shift on a continuous knob, ten times finer", -1, 0, -30, {VK_SHIFT}, false, {"capture", "0.25", "release"}},
        {"horizontal: right increases", 101, 30, 0, {}, true, {"capture", "0.7", "release"}},
        {"horizontal: vertical movement does nothing", 101, 0, -30, {}, true, {"capture", "release"}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        // The cases share one knob, which keeps its settings, so count and orientation are set on
        // each pass.
        m_knob->GetParamControl().SetPositionsCount(test.positions);
        m_knob->SetOrientation(test.horizontal);
        m_param.SetValue(0.2);
        CGestureLog log(m_param);
        {
            // The key goes down before the press and is let go at the end of this block, after the
            // release, so the whole drag runs in one mode. A case's first key is the one that is
            // held.
            std::unique_ptr<CHeldKeys> keys;
            if (!test.heldKeys.empty())
                keys = std::make_unique<CHeldKeys>(std::initializer_list<int>{test.heldKeys[0]});
            m_host.Press(X, Y);
            // The stop halfway sets a value of its own, which must not affect the final one.
            m_host.DragTo(X + test.dx / 2, Y + test.dy / 2);
            m_host.DragTo(X + test.dx, Y + test.dy);
            m_host.Release(X + test.dx, Y + test.dy);
        }
        Log heard = log.Take();
        // Drops the values between the capture and the last one: capture, 0.45, 0.7, release
        // becomes capture, 0.7, release. Shorter logs stay as they are; with two entries the range
        // to erase would be invalid.
        if (heard.size() > 3)
            heard.erase(heard.begin() + 1, heard.end() - 2);
        EXPECT_EQ(test.log, heard);
        EXPECT_FALSE(m_param.IsCaptured());
    }
}

// Changing to fine mode takes the current point and value as a new start. Measured from the press,
// the same 30 pixels would count as 0.05 once Shift is down and the value would fall to 0.25. From
// the new start, 30 more pixels add 30 / 600 = 0.05 and give 0.75.
TEST_F(ImageParamKnob, ShiftInTheMiddleOfADragGoesOnFromWhereItIs) {
    m_knob->GetParamControl().SetPositionsCount(-1);
    m_param.SetValue(0.2);
    m_host.Press(X, Y);
    m_host.DragTo(X, Y - 30);
    EXPECT_DOUBLE_EQ(0.7, m_param.GetValue());
    {
        CHeldKeys shift({VK_SHIFT});
        m_host.DragTo(X, Y - 30);
        EXPECT_DOUBLE_EQ(0.7, m_param.GetValue()) << "no jump";
        m_host.DragTo(X, Y - 60);
        EXPECT_DOUBLE_EQ(0.75, m_param.GetValue());
    }
    m_host.Release(X, Y - 60);
    EXPECT_FALSE(m_param.IsCaptured());
}

// A notch is a whole gesture: one position, or one pixel's worth without positions; Shift ten
// times finer; less than a notch moves nothing.
TEST_F(ImageParamKnob, EachWheelNotchIsAGesture) {
    // A delta of 120 is one notch. On 11 positions it moves the value by 1/10, and with Shift by
    // 1/100; a continuous knob moves by 1/60 or 1/600. Half a notch must not even capture the
    // parameter, so its log is empty.
    struct {
        const char *name;
        int positions, delta;
        bool shift;
        Log log;
    } const cases[] = {
        {"a notch on 11 positions", 11, 120, false, {"capture", "0.6", "release"}},
        {"Shift: 101 positions for the notch", 11, 120, true, {"capture", "0.51", "release"}},
        {"two notches down", 11, -240, false, {"capture", "0.3", "release"}},
        {"half a notch", 11, 60, false, {}},
        {"continuous: one pixel of 60", -1, 120, false, {"capture", CGestureLog::Format(0.5 + 1.0 / 60), "release"}},
        {"continuous with Shift", -1, 120, true, {"capture", CGestureLog::Format(0.5 + 1.0 / 600), "release"}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        m_knob->GetParamControl().SetPositionsCount(test.positions);
        m_param.SetValue(0.5);
        CGestureLog log(m_param);
        std::unique_ptr<CHeldKeys> shift;
        if (test.shift)
            shift = std::make_unique<CHeldKeys>(std::initializer_list<int>{VK_SHIFT});
        m_host.Wheel(test.delta);
        EXPECT_EQ(test.log, log.Take());
        // Shift is still held here, as the key is let go at the end of the pass, so it is the end
        // of the notch and not the key that switches fine mode off.
        EXPECT_FALSE(m_knob->GetParamControl().IsFineMode()) << "fine mode ends with the notch";
    }
}

TEST_F(ImageParamKnob, AHeldKeyIsOneGesture) {
    // 11 positions make a step of 0.1. Three repeats in one message give a single value, 0.8, and
    // a page key moves by 0.5, which reaches either end from the middle.
    struct {
        const char *name;
        WPARAM key;
        int repeats;
        Log log;
    } const cases[] = {
        {"Up three times", VK_UP, 3, {"capture", "0.8", "release"}},
        {"Left", VK_LEFT, 1, {"capture", "0.4", "release"}},
        {"Page Up: five steps", VK_PRIOR, 1, {"capture", "1", "release"}},
        {"Page Down", VK_NEXT, 1, {"capture", "0", "release"}},
    };
    m_knob->GetParamControl().SetPositionsCount(11);
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        m_param.SetValue(0.5);
        CGestureLog log(m_param);
        m_host.KeyDown(test.key, test.repeats);
        m_host.KeyUp(test.key);
        EXPECT_EQ(test.log, log.Take());
    }
    m_param.SetValue(0.5);
    CGestureLog log(m_param);
    m_host.KeyDown(VK_UP);
    // A second key down with no key up in between: the parameter is still captured, so no second
    // "capture" is logged. The value goes from 0.6 by two steps to 0.8.
    m_host.KeyDown(VK_UP, 2);
    m_host.KeyUp(VK_UP);
    EXPECT_EQ((Log{"capture", "0.6", "0.8", "release"}), log.Take()) << "repeats move within the gesture";
}

// "+" and "-" arrive as characters, but their key-ups as plain keys that nobody took: the
// parameter stayed captured after the key was let go, and a captured parameter ignores the host's
// automation.
TEST_F(ImageParamKnob, CharacterKeysReleaseOnTheirKeyUp) {
    m_knob->GetParamControl().SetPositionsCount(11);
    m_param.SetValue(0.5);
    CGestureLog log(m_param);
    m_host.Character('+', VK_OEM_PLUS);
    m_host.KeyUp(VK_OEM_PLUS);
    EXPECT_EQ((Log{"capture", "0.6", "release"}), log.Take());
    // Reversed, the position runs the other way: "+" still raises the value, Up lowers it.
    m_knob->GetParamControl().SetReverse(true);
    m_host.Character('+', VK_OEM_PLUS);
    m_host.KeyUp(VK_OEM_PLUS);
    EXPECT_EQ((Log{"capture", "0.7", "release"}), log.Take());
    m_host.KeyDown(VK_UP);
    m_host.KeyUp(VK_UP);
    EXPECT_EQ((Log{"capture", "0.6", "release"}), log.Take());
    m_host.Character('-', VK_OEM_MINUS);
    // The other key's key-up comes first, while the minus key holds the parameter, and must not
    // end that gesture.
    m_host.KeyUp(VK_OEM_PLUS);
    EXPECT_TRUE(m_param.IsCaptured()) << "only the key that captured releases";
    m_host.KeyUp(VK_OEM_MINUS);
    EXPECT_FALSE(m_param.IsCaptured());
}

// A reset is a gesture of its own: "D" used to set the default without capture and release.
TEST_F(ImageParamKnob, ResetsAreWholeGestures) {
    // The start value 0.9 differs from the default 0.5, so a reset shows as a value in the log.
    // pushedMeanwhile is the knob's state between press and release: a reset does not push it, a
    // drag does. Once Control is the reset key, Alt has no such role, and the press starts a plain
    // drag that logs no value because nothing moves.
    struct {
        const char *name;
        std::vector<int> held;
        bool ctrlResets;
        bool right;
        Log log;
        bool pushedMeanwhile;
    } const cases[] = {
        {"Alt and a left press", {VK_MENU}, false, false, {"capture", "0.5", "release"}, false},
        {"a right press", {}, false, true, {"capture", "0.5", "release"}, false},
        {"Control with reset_modifier_key ctrl", {VK_CONTROL}, true, false, {"capture", "0.5", "release"}, false},
        {"Alt with reset_modifier_key ctrl drags", {VK_MENU}, true, false, {"capture", "release"}, true},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        m_knob->GetMouseControl().SetResetModifierKey(test.ctrlResets ? Wexel::GUI::ModifierControl
                                                                      : Wexel::GUI::ModifierAlt);
        m_param.SetValue(0.9);
        CGestureLog log(m_param);
        std::unique_ptr<CHeldKeys> held;
        if (!test.held.empty())
            held = std::make_unique<CHeldKeys>(std::initializer_list<int>{test.held[0]});
        // The message names the mouse button alone; the modifier comes from the key state that
        // CHeldKeys sets up.
        m_host.Send(test.right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, test.right ? MK_RBUTTON : MK_LBUTTON, X, Y);
        EXPECT_EQ(test.pushedMeanwhile, m_knob->GetPushableState().IsPushed());
        m_host.Send(test.right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, X, Y);
        EXPECT_EQ(test.log, log.Take());
    }
    m_param.SetValue(0.9);
    CGestureLog log(m_param);
    // Unlike "+" and "-", this key waits for no key-up: the log is complete right after the
    // character.
    m_host.Character('d', 'D');
    EXPECT_EQ((Log{"capture", "0.5", "release"}), log.Take());
}

// A knob that moved repaints its own rectangle only.
TEST_F(ImageParamKnob, AMoveRepaintsTheKnobsRectangleOnly) {
    m_knob->GetParamControl().SetPositionsCount(101);
    m_param.SetValue(0.2);
    GUITest::PumpMessages();
    // Empties the update region, so that what GetUpdateRect reports next comes from the value
    // change alone. GetUpdateRect leaves the region as it is, so it is emptied again before the
    // second check.
    ValidateRect(m_host.Handle(), nullptr);
    m_param.SetValue(0.3);
    RECT invalid = {};
    EXPECT_TRUE(GetUpdateRect(m_host.Handle(), &invalid, FALSE));
    EXPECT_EQ(Place.x, invalid.left);
    EXPECT_EQ(Place.y, invalid.top);
    EXPECT_EQ(Place.x + Side, invalid.right);
    EXPECT_EQ(Place.y + Side, invalid.bottom);
    ValidateRect(m_host.Handle(), nullptr);
    // 0.3001 * 100 = 30.01 rounds to frame 30, which is already on show.
    m_param.SetValue(0.3001);
    EXPECT_FALSE(GetUpdateRect(m_host.Handle(), &invalid, FALSE)) << "the same frame: nothing to repaint";
}

} // namespace ImageParamKnobTest

namespace ImageParamKnobTest {

// Adds the handling of the fine edit dialog to the knob's fixture. A test copies the window handle
// before it closes a dialog and afterwards asks about that handle alone, so it does not use the
// dialog object once its window has gone.
class FineEditDialog : public ImageParamKnob {
protected:
    // The point is in host coordinates. The result is whatever dialog the mouse control holds
    // after the messages are pumped; the tests stop if it is null.
    CGUISysParamFineEditDialog *Open(int x, int y) {
        m_host.Send(WM_LBUTTONDBLCLK, MK_LBUTTON, x, y);
        GUITest::PumpMessages();
        return m_knob->GetMouseControl().GetFineEditDialog();
    }
    static void Type(HWND edit, const char *text) {
        // Selects the whole text, so the first character replaces what was there. The messages are
        // sent and not posted, so each character is handled before the next one.
        SendMessageA(edit, EM_SETSEL, 0, -1);
        for (const char *c = text; *c; ++c)
            SendMessageA(edit, WM_CHAR, WPARAM(static_cast<unsigned char>(*c)), 1);
    }
    static bool Gone(HWND window) {
        // Closing can take further messages, so they are pumped for up to 3000 ms, ending early
        // once the handle is no longer a window.
        return GUITest::PumpUntil([&] { return !IsWindow(window); }, 3000);
    }
};

TEST_F(FineEditDialog, OpensAtTheClickTitledWithTheParameterAndEndsOnEnter) {
    m_param.SetValue(0.2);
    CGestureLog log(m_param);
    CGUISysParamFineEditDialog *dialog = Open(X, Y);
    ASSERT_NE(nullptr, dialog);
    const HWND window = dialog->GetHandle();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ("Drive", GUITest::CDialogDriver::TextOf(window));
    RECT frame = {};
    GetWindowRect(window, &frame);
    // The click's point in screen coordinates is where the dialog's top left corner has to be.
    POINT at = {X, Y};
    ClientToScreen(m_host.Handle(), &at);
    EXPECT_EQ(at.x, frame.left);
    EXPECT_EQ(at.y, frame.top);
    const HWND edit = dialog->GetEditBox().GetHandle();
    EXPECT_EQ(edit, GetFocus());
    EXPECT_EQ("0.2", GUITest::CDialogDriver::TextOf(edit).substr(0, 3));
    EXPECT_TRUE(m_param.IsCaptured());
    // The carriage return acts as Enter: it commits 0.8 and closes the dialog.
    Type(edit, "0.8\r");
    EXPECT_TRUE(Gone(window));
    EXPECT_EQ((Log{"capture", "0.8", "release"}), log.Take());
    EXPECT_FALSE(m_param.IsCaptured());
}

TEST_F(FineEditDialog, EscapeAndFocusLossCloseIt) {
    m_param.SetValue(0.2);
    CGestureLog log(m_param);
    CGUISysParamFineEditDialog *dialog = Open(X, Y);
    ASSERT_NE(nullptr, dialog);
    HWND window = dialog->GetHandle();
    Type(dialog->GetEditBox().GetHandle(), "0.4");
    // Posted, so the key goes through the message loop that Gone runs.
    PostMessageA(dialog->GetEditBox().GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(Gone(window)) << "Escape";
    EXPECT_FALSE(m_param.IsCaptured());
    // Empties the log, so the next check sees the second dialog's gesture alone; what Escape does
    // with the typed 0.4 is not compared.
    log.Take();

    dialog = Open(X, Y);
    ASSERT_NE(nullptr, dialog);
    window = dialog->GetHandle();
    Type(dialog->GetEditBox().GetHandle(), "0.3");
    SetFocus(m_host.Handle());
    EXPECT_TRUE(Gone(window)) << "focus elsewhere";
    EXPECT_EQ((Log{"capture", "0.3", "release"}), log.Take()) << "what was typed is committed as the focus leaves";
}

TEST_F(FineEditDialog, ASecondDoubleClickReplacesTheFirstDialog) {
    CGUISysParamFineEditDialog *first = Open(X, Y);
    ASSERT_NE(nullptr, first);
    const HWND firstWindow = first->GetHandle();
    // Started after the first dialog has captured the parameter, so the log begins with that
    // dialog's release. The order release, capture shows that the old dialog lets go before the
    // new one takes over.
    CGestureLog log(m_param);
    // Still inside the knob, but at another place, so the window's position tells the second
    // dialog from the first.
    CGUISysParamFineEditDialog *second = Open(X + 10, Y + 5);
    ASSERT_NE(nullptr, second);
    EXPECT_FALSE(IsWindow(firstWindow));
    RECT frame = {};
    GetWindowRect(second->GetHandle(), &frame);
    POINT at = {X + 10, Y + 5};
    ClientToScreen(m_host.Handle(), &at);
    EXPECT_EQ(at.x, frame.left);
    EXPECT_EQ((Log{"release", "capture"}), log.Take());
    const HWND window = second->GetHandle();
    // Closes the second dialog and waits for it, so no window is left open when the fixture is
    // taken down.
    PostMessageA(second->GetEditBox().GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(Gone(window));
}

} // namespace ImageParamKnobTest
