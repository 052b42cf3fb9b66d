/*
 * Drives the text widgets bound to parameters and strings with real window messages and checks
 * both directions of the binding. Changes of the value must reach the shown text, and input must
 * reach the value inside a capture and release, which a gesture log or a capture listener records.
 * Light widgets live in a host window that owns them, while the native edit box and the string
 * editor have windows of their own. Some of the work happens on later turns of the message loop,
 * so the tests pump messages before they look at its results.
 */
#include "Wexel/DataModel/GUIWidgets/GUIParamTextWidgets.h"
#include "Wexel/DataModel/GUIWidgets/GUIStringViewers.h"
#include "Wexel/DataModel/GUIWidgets/GUISysParamTextEditBox.h"
#include "Wexel/DataModel/GUIWidgets/GUISysTextWidgets.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/GUI/Controls/TextEditBox.h"

#include "DataModel/GUIWidgets/Support/WidgetDriving.h"
#include "GUI/Support/DialogDriver.h"
#include "Support/GestureLog.h"
#include "Support/FreedObjectCanary.h"
#include "Support/LambdaCommand.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TextWidgetsTest {

using namespace Wexel::DataModel::GUIWidgets;
using namespace WidgetDriving;
using Wexel::DataModel::Objects::CCaptureString;
using Wexel::DataModel::Objects::ParamType::Integer;
using Wexel::DataModel::Objects::ParamType::Real;
using Wexel::Graphics::CRGBColor;
using WexelTest::CGestureLog;
using WexelTest::CLambdaCommand;
using Log = std::vector<std::string>;

// Top-left corner of the widget under test in the host's client area. Mouse positions are in host
// coordinates, so a press at (40, 40) lands 20 right and 10 down inside the widget.
const C2DPoint Place(20, 30);

class CGainParam : public CTestParam {
public:
    CGainParam(int type = Real) : CTestParam(type, -40, 40, 0) { GetInfoRecord().SetUnit("dB"); }
};

TEST(ParamTextWidget, ShowsTheValueWithItsUnitFollowsItAndIgnoresInput) {
    // The parameters are declared before the host so that they outlive the widgets the host owns.
    CGainParam gain;
    CTestParam steps(Integer, 0, 8, 3);
    CWidgetHost host;
    auto &text = host.Add(new CGUIParamTextWidget(gain), Place);
    text.GetTextDrawer().SetAutoSize(true);
    EXPECT_STREQ("0.00 dB", text.GetTextViewer().GetValue()) << "{text_value} {unit}";
    gain.SetValue(-6);
    EXPECT_STREQ("-6.00 dB", text.GetTextViewer().GetValue());
    text.GetTextViewer().GetConverter().SetContent("{value}");
    EXPECT_STREQ("-6.0", text.GetTextViewer().GetValue()) << "%.1f for a real parameter";
    auto &integer = host.Add(new CGUIParamTextWidget(steps), C2DPoint(20, 80));
    integer.GetTextViewer().GetConverter().SetContent("{value}");
    EXPECT_STREQ("3", integer.GetTextViewer().GetValue()) << "%.0f for an integer";
    C2DSize small, large;
    // Measured while the text is just "-6.0"; the longer format set next must widen the auto-sized
    // widget.
    text.GetSize(small);
    text.GetTextViewer().GetConverter().SetContent("{value} {unit} at the output");
    text.GetSize(large);
    EXPECT_GT(large.width, small.width) << "the size follows the text";
    CGestureLog log(gain);
    host.Press(Place.x + 2, Place.y + 2);
    host.Release(Place.x + 2, Place.y + 2);
    host.Character('d', 'D');
    // Neither the click nor the typed character may start a gesture, so even a bare capture and
    // release would fail here.
    EXPECT_EQ(Log{}, log.Take());
    GUITest::CWindowPicture picture(host.Handle(), "ParamTextWidget");
}

class ParamTextControl : public ::testing::Test {
protected:
    ParamTextControl() : m_param(Real, 0, 1, 0.25) {
        m_control = &m_host.Add(new CGUIParamTextControl(m_param, true), Place);
        m_control->SetSize(C2DSize(80, 20));
        GUITest::PumpMessages();
    }
    CTextControlGraphics &Graphics() { return m_control->GetTextGraphics(); }
    CRGBColor Shown() { return Graphics().GetTextDrawer().GetTextColor(); }

    // Declared ahead of the host, so the control is destroyed before the parameter it is bound to.
    CTestParam m_param;
    CWidgetHost m_host;
    // Not owned: the host's root deletes the control.
    CGUIParamTextControl *m_control = nullptr;
};

TEST_F(ParamTextControl, DragsLikeAKnobInThePushedColour) {
    const CRGBColor normal(10, 20, 30), pushed(200, 0, 0);
    // The three states the control may rest in share one colour, so the check after the release
    // does not depend on which of them the mouse and focus leave behind.
    Graphics().SetTextColor(PushableWidget::Normal, normal);
    Graphics().SetTextColor(PushableWidget::Hovered, normal);
    Graphics().SetTextColor(PushableWidget::Focused, normal);
    Graphics().SetTextColor(PushableWidget::Pushed, pushed);
    // Moves the value off its default of 0.25 before the log starts, so this set is not recorded
    // and the drag begins at the bottom of the range.
    m_param.SetValue(0);
    CGestureLog log(m_param);
    m_host.Press(40, 40);
    EXPECT_EQ(pushed, Shown());
    // Up increases the value: 30 of 60 pixels is half of the range 0 to 1, giving 0.5.
    m_host.DragTo(40, 10);
    m_host.Release(40, 10);
    EXPECT_EQ((Log{"capture", "0.5", "release"}), log.Take()) << "60 pixels are the whole range";
    EXPECT_EQ(normal, Shown());
    {
        // Shift must be held for the whole drag. The same 30 pixels now add 0.5 / 10 = 0.05 to the
        // 0.5 already set, and the block's end restores the keyboard state.
        CHeldKeys shift({VK_SHIFT});
        m_host.Drag(40, 40, 0, -30);
    }
    EXPECT_EQ((Log{"capture", "0.55", "release"}), log.Take()) << "Shift: a tenth";
    m_control->Enable(false);
    EXPECT_EQ(CRGBColor(0, 0, 0), Shown()) << "the disabled colour, black unless set";
}

TEST_F(ParamTextControl, AnEqualColourRequestsNoRedraw) {
    // Both states get the colour before the listener is added, so the control's current state
    // already has it whichever of the two that is.
    Graphics().SetTextColor(PushableWidget::Normal, CRGBColor(1, 2, 3));
    Graphics().SetTextColor(PushableWidget::Focused, CRGBColor(1, 2, 3));
    int redraws = 0;
    WexelTest::CLambdaCommand counted([&] { ++redraws; });
    struct CRedraws : Wexel::Core::TIArgCommand<const Wexel::Core::C2DRectangle &> {
        explicit CRedraws(int &count) : m_count(count) {}
        void Execute(const Wexel::Core::C2DRectangle &) override { ++m_count; }
        int &m_count;
    } redraw(redraws);
    Graphics().GetRedrawEventProvider().AddListener(redraw);
    Graphics().SetTextColor(PushableWidget::Normal, CRGBColor(1, 2, 3));
    Graphics().SetTextColor(m_control->GetPushableState().GetValue(), CRGBColor(1, 2, 3));
    EXPECT_EQ(0, redraws);
    // A new colour for the state now shown is a visible change and asks for exactly one redraw.
    Graphics().SetTextColor(m_control->GetPushableState().GetValue(), CRGBColor(9, 9, 9));
    EXPECT_EQ(1, redraws);
    // The listener is a local, while the graphics lives on in the fixture until after the test
    // body, so it must be taken off here.
    Graphics().GetRedrawEventProvider().RemoveListener(redraw);
}

// A native edit box over a parameter, in a pane with something else to give the focus to.
class ParamTextEditBox : public ::testing::Test {
protected:
    ParamTextEditBox() : m_box(m_param) {
        m_box.SetPosition(C2DPoint(10, 10));
        m_box.SetSize(C2DSize(120, 23));
        EXPECT_TRUE(m_box.CreateInParent(*Wexel::GUI::GetWidgetOfWindow(m_window.Handle())));
        m_other.SetPosition(C2DPoint(10, 60));
        EXPECT_TRUE(m_other.CreateInParent(*Wexel::GUI::GetWidgetOfWindow(m_window.Handle())));
        GUITest::PumpMessages();
    }
    // Selects the whole text first, so the characters replace what the box shows instead of being
    // added to it. They go straight to the box's window as WM_CHAR, which is how a tab or Enter
    // gets in as well.
    void Type(const std::string &characters) {
        SendMessageA(m_box.GetHandle(), EM_SETSEL, 0, -1);
        for (char character : characters)
            SendMessageA(m_box.GetHandle(), WM_CHAR, static_cast<unsigned char>(character), 1);
    }
    // The cast gives both branches of the conditional a common base type; the two boxes are of
    // different classes. Focusing the other box is how the tests take the focus away from the one
    // under test.
    void Focus(bool box) {
        (box ? static_cast<Wexel::GUI::Widgets::CTextEditBoxBase &>(m_box) : m_other).SetFocus(true);
        GUITest::PumpMessages();
    }

    // The box is built from the parameter and created inside the window, so both are declared
    // before it and outlive it.
    CGainParam m_param;
    GUITest::CTestWindow m_window;
    CGUISysParamTextEditBox m_box;
    Wexel::GUI::Widgets::CTextEditBox m_other;
};

TEST_F(ParamTextEditBox, TypedTextSetsTheClampedValueOrNothing) {
    struct {
        const char *typed;
        Log log;
        const char *shown;
    } const cases[] = {{"12\t", {"capture", "12", "release"}, "12.00 dB"},
                       {"loud\t", {"capture", "release"}, "12.00 dB"},
                       {"99\t", {"capture", "40", "release"}, "40.00 dB"}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.typed);
        CGestureLog log(m_param);
        Focus(true);
        Type(test.typed);
        Focus(false);
        EXPECT_EQ(test.log, log.Take());
        EXPECT_EQ(test.shown, GUITest::CDialogDriver::TextOf(m_box.GetHandle()));
    }
}

TEST_F(ParamTextEditBox, EnterTwiceWithoutTypingIsOneSetInTwoGestures) {
    Focus(true);
    // The log starts after the box has the focus, so the capture that came with the focus is
    // missing from it and the first entry is the value. The two later capture and release pairs
    // carry no value because the text did not change again.
    CGestureLog log(m_param);
    Type("-6\r\r");
    Focus(false);
    EXPECT_EQ((Log{"-6", "release", "capture", "release", "capture", "release"}), log.Take());
}

TEST(StringWidgets, TheViewerFollowsItsStringAndTheTooltipToo) {
    CCaptureString string("Preset 1");
    CWidgetHost host;
    auto &viewer = host.Add(new CGUIStringViewer(string, true), Place);
    viewer.GetTextDrawer().SetAutoSize(true);
    C2DSize before, after;
    // Taken with the short text "Preset 1", to compare with the width after the change.
    viewer.GetSize(before);
    string.SetValue("A much longer preset name");
    viewer.GetSize(after);
    EXPECT_STREQ("A much longer preset name", viewer.GetStringViewer().GetValue());
    EXPECT_GT(after.width, before.width);
    // Built after the change, so it has to pick up the string's current value on its own.
    CGUISysStringTooltip tooltip(string, true);
    EXPECT_STREQ("A much longer preset name", tooltip.GetStringViewer().GetValue());
    GUITest::CWindowPicture picture(host.Handle(), "StringViewer");
}

class TextField : public ::testing::Test {
protected:
    TextField() : m_string("Lead") {
        m_string.GetInfoRecord().SetName("Preset name");
        m_string.GetInfoRecord().SetDefaultValue("Init");
        m_field = &m_host.Add(new CGUIStringEditableViewer(m_string, true), Place);
        // With its corner at (20, 30), the field covers both click points the tests use, (30, 40)
        // and (50, 42).
        m_field->SetSize(C2DSize(100, 20));
        GUITest::PumpMessages();
    }
    // Clicks in host coordinates, lets the posted work run and returns the field's current editor,
    // which callers check for null before use.
    CGUISysStringFineEditDialog *ClickAt(int x, int y) {
        m_host.Press(x, y);
        m_host.Release(x, y);
        GUITest::PumpMessages();
        return m_field->GetEditor();
    }
    // Pumps messages while it waits, because the editor closes on a later turn of the loop and
    // would never go if the thread just blocked.
    static bool Gone(HWND window) {
        return GUITest::PumpUntil([&] { return !IsWindow(window); }, 3000);
    }

    CCaptureString m_string;
    CWidgetHost m_host;
    CGUIStringEditableViewer *m_field = nullptr;
};

TEST_F(TextField, AClickOpensTheEditorAtThePointAndTypingChangesTheStringAtOnce) {
    std::vector<std::string> heard;
    CLambdaCommand changed([&] { heard.push_back(m_string.GetValue()); });
    m_string.GetValueChangedEventProvider().AddListener(changed);
    CGUISysStringFineEditDialog *editor = ClickAt(30, 40);
    ASSERT_NE(nullptr, editor);
    const HWND window = editor->GetHandle();
    EXPECT_EQ("Preset name", GUITest::CDialogDriver::TextOf(window));
    RECT frame = {};
    GetWindowRect(window, &frame);
    // The click was in client coordinates and the window frame is in screen coordinates, so the
    // point is converted before the two are compared.
    POINT at = {30, 40};
    ClientToScreen(m_host.Handle(), &at);
    EXPECT_EQ(at.x, frame.left);
    EXPECT_EQ(at.y, frame.top);
    const HWND edit = editor->GetEditBox().GetHandle();
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, WPARAM(&start), LPARAM(&end));
    EXPECT_EQ(0u, start);
    // "Lead" has four characters, so the selection runs from 0 to 4 and the first typed letter
    // replaces it all.
    EXPECT_EQ(4u, end) << "the whole text selected";
    EXPECT_TRUE(m_string.IsCaptured());
    for (char character : std::string("Pad\r"))
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(character), 1);
    EXPECT_TRUE(Gone(window)) << "Enter closes it";
    // Three changes for four characters: Enter closes the editor without setting the string again.
    EXPECT_EQ((std::vector<std::string>{"P", "Pa", "Pad"}), heard) << "each keystroke";
    EXPECT_STREQ("Pad", m_string.GetValue());
    EXPECT_FALSE(m_string.IsCaptured());
    m_string.GetValueChangedEventProvider().RemoveListener(changed);
}

TEST_F(TextField, ASecondClickReplacesTheEditorAndARightPressResets) {
    CGUISysStringFineEditDialog *first = ClickAt(30, 40);
    ASSERT_NE(nullptr, first);
    const HWND firstWindow = first->GetHandle();
    CGUISysStringFineEditDialog *second = ClickAt(50, 42);
    ASSERT_NE(nullptr, second);
    // The old window is already gone when the second click returns, so the field has at most one
    // editor open.
    EXPECT_FALSE(IsWindow(firstWindow));
    const HWND window = second->GetHandle();
    // Posted rather than sent, so the key goes through the message loop like a real one.
    PostMessageA(second->GetEditBox().GetHandle(), WM_KEYDOWN, VK_ESCAPE, 1);
    EXPECT_TRUE(Gone(window)) << "Escape closes it";
    EXPECT_FALSE(m_string.IsCaptured());
    int captures = 0;
    CLambdaCommand captured([&] { ++captures; });
    // Added only after the editor has closed, so the single capture counted belongs to the right
    // press.
    m_string.GetCaptureEvent().AddListener(captured);
    m_host.Send(WM_RBUTTONDOWN, MK_RBUTTON, 30, 40);
    m_host.Send(WM_RBUTTONUP, 0, 30, 40);
    // The default value set in the fixture, not the "Lead" the string started with.
    EXPECT_STREQ("Init", m_string.GetValue());
    EXPECT_EQ(1, captures);
    EXPECT_FALSE(m_string.IsCaptured());
    EXPECT_EQ(nullptr, IsWindow(window) ? window : nullptr) << "no editor for a right press";
    m_string.GetCaptureEvent().RemoveListener(captured);
}

// The editor closes itself on a later turn of the GUI thread once the focus left it; a dialog
// deleted before that turn must not be touched by the close it posted.
TEST_F(TextField, ACloseStillPostedWhenTheEditorGoesTouchesNothing) {
    WexelTest::TFreedObjectCanary<CGUISysStringFineEditDialog> canary;
    CGUISysStringFineEditDialog &editor = canary.Make(m_string);
    ShowFineEditWindow(editor, *m_field, C2DPoint(5, 5));
    // Copied now because the editor object is gone by the time the window is checked again.
    const HWND window = editor.GetHandle();
    ASSERT_TRUE(IsWindow(window));
    EXPECT_TRUE(m_string.IsCaptured());
    SetFocus(m_host.Handle());
    EXPECT_TRUE(IsWindow(window)) << "the close is posted, not run inside the focus change";
    // Must come between the focus change and the pump: the close is then still in the queue and is
    // dealt with only after the dialog was destroyed.
    canary.Destroy();
    GUITest::PumpMessages();
    EXPECT_TRUE(canary.IsUntouched());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(m_string.IsCaptured()) << "the gesture ended with the dialog";
}

} // namespace TextWidgetsTest
