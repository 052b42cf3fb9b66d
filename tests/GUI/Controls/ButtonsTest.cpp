/*
 * Clicks push buttons and check boxes in real windows by message, key and mouse, and checks what
 * their handlers and listeners hear and what state the windows keep. The logging classes append to
 * a log owned by the test, so one expected vector covers both the number and the order of the
 * notifications; the log is cleared between cases. The fixture supplies the parent window, and
 * each control is a local of its test. The Enter test builds a frame window instead, because it
 * needs that window's default button manager.
 */
#include "Wexel/GUI/Controls/Buttons.h"
#include "Wexel/GUI/Controls/NativeControl.h"
#include "Wexel/GUI/Controls/TextEditBox.h"
#include "Wexel/GUI/Widgets/DefaultButtonManager.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/GUI/Windows/Window.h"

#include "GUI/Support/WindowPictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace ButtonsTest {

using GUITest::CLambdaCommand;
using GUITest::CTestWindow;
using GUITest::FocusWindow;
using GUITest::PumpMessages;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;
using namespace Wexel::GUI;
using namespace Wexel::GUI::Widgets;

// A push button that writes down its clicks, and its click event's, in order.
class CLoggingButton : public CButton {
public:
    // The log is held by reference and must outlive the button. The listener is a member,
    // destroyed before the CButton base, so the destructor has to take it off the click event
    // first.
    explicit CLoggingButton(std::vector<std::string> &log)
        : m_log(log), m_listener([this] { m_log.push_back("event"); }) {
        GetClickEvent().AddListener(m_listener);
    }
    ~CLoggingButton() override { GetClickEvent().RemoveListener(m_listener); }
    void OnClicked() override { m_log.push_back("OnClicked"); }

private:
    std::vector<std::string> &m_log;
    CLambdaCommand m_listener;
};

// A check box whose handler and click event write down what they receive, with the checked state
// the handler sees.
class CLoggingCheckBox : public CCheckBoxBase, public IButtonEventsHandler {
public:
    explicit CLoggingCheckBox(std::vector<std::string> &log)
        : m_log(log), m_listener([this] { m_log.push_back("event"); }) {
        GetClickEvent().AddListener(m_listener);
    }
    ~CLoggingCheckBox() override { GetClickEvent().RemoveListener(m_listener); }
    // The box is its own handler, so the click handling of the base class ends up in OnClick
    // below.
    IButtonEventsHandler &GetEventsHandler() override { return *this; }
    void OnClick() override { m_log.push_back(IsChecked() ? "OnClick checked" : "OnClick unchecked"); }

private:
    std::vector<std::string> &m_log;
    CLambdaCommand m_listener;
};

// Reads the style from the live window rather than from the control's remembered settings, so the
// control must have been created.
LONG StyleOf(IWidget &widget) {
    return GetWindowLongA(widget.GetHandle(), GWL_STYLE);
}

class Buttons : public ::testing::Test {
protected:
    // A failed assertion leaves only this helper, not the test that called it.
    template <class Control> void Create(Control &control, const C2DPoint &position = C2DPoint(10, 10)) {
        control.SetPosition(position);
        ASSERT_TRUE(control.CreateInParent(m_parent));
    }

    CTestWindow m_window;
    // Initialised from m_window, which therefore has to be declared first.
    IWidget &m_parent = *GetWidgetOfWindow(m_window.Handle());
    std::vector<std::string> m_log;
};

// Every way of clicking runs one click: a push button's own handling first, then its event; a
// check box's state changes before its handler and its event hear of it.
TEST_F(Buttons, EachWayOfClickingNotifiesOnceInOrder) {
    struct CCase {
        const char *name;
        std::function<void(HWND)> click;
    } const cases[] = {
        {"Click", [](HWND window) { SendMessageA(window, BM_CLICK, 0, 0); }},
        {"Enter", [](HWND window) { SendMessageA(window, WM_KEYDOWN, VK_RETURN, 0x1C0001); }},
        {"mouse",
         [](HWND window) {
             // The point is in client coordinates. Press and release both fall inside the control,
             // as a button needs for a click.
             SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
             SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
         }},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        CLoggingButton button(m_log);
        Create(button);
        test.click(button.GetHandle());
        // Lets posted messages run as well, so that a late second notification would show up in
        // the log.
        PumpMessages();
        EXPECT_EQ((std::vector<std::string>{"OnClicked", "event"}), m_log);
        m_log.clear();

        // A new box for each way of clicking starts unchecked, which is why each case expects
        // "checked"; a reused box would alternate.
        CLoggingCheckBox box(m_log);
        box.SetSize(C2DSize(60, 16));
        Create(box, C2DPoint(10, 40));
        test.click(box.GetHandle());
        PumpMessages();
        EXPECT_EQ((std::vector<std::string>{"OnClick checked", "event"}), m_log);
        EXPECT_TRUE(box.IsChecked());
        m_log.clear();
    }
}

TEST_F(Buttons, CodeSettingTheCheckNotifiesNobody) {
    CLoggingCheckBox box(m_log);
    EXPECT_FALSE(box.IsChecked()) << "no window";
    Create(box);
    box.SetChecked(true);
    EXPECT_TRUE(box.IsChecked());
    box.SetChecked(false);
    EXPECT_FALSE(box.IsChecked());
    // The log is compared only after this click. Had either SetChecked call notified, its entries
    // would stand before these two.
    box.Click();
    EXPECT_TRUE(box.IsChecked());
    EXPECT_EQ((std::vector<std::string>{"OnClick checked", "event"}), m_log);
}

TEST_F(Buttons, ADoubleClickReportReachesNeitherTheButtonNorItsListeners) {
    CLoggingButton button(m_log);
    Create(button);
    // Hands the button the message in its reflected form, with the notification code in the high
    // word of wParam, without going through the parent.
    const LRESULT result = SendMessageA(button.GetHandle(), ReflectedCommand, MAKEWPARAM(0, BN_DOUBLECLICKED),
                                        reinterpret_cast<LPARAM>(button.GetHandle()));
    EXPECT_EQ(0, result);
    EXPECT_TRUE(m_log.empty());
    // The parent reflects the button's own notification of a click to it.
    SendMessageA(m_window.Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                 reinterpret_cast<LPARAM>(button.GetHandle()));
    EXPECT_EQ((std::vector<std::string>{"OnClicked", "event"}), m_log);
}

// The captions, the default flag and the push-like look outlive the window; the check does not.
TEST_F(Buttons, ARecreatedButtonGetsItsRememberedStateBack) {
    CButton button;
    // These settings are made before a window exists, so creating the window has to apply them.
    button.SetText("Apply");
    button.SetDefault(true);
    CLoggingCheckBox box(m_log);
    box.SetPushLike(true);
    box.SetText("Oversample");
    // The first round shows that creation applies the settings, the second that they survive
    // Destroy.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Create(button);
        Create(box, C2DPoint(10, 40));
        EXPECT_STREQ("Apply", button.GetText());
        char caption[32] = {};
        GetWindowTextA(button.GetHandle(), caption, sizeof caption);
        EXPECT_STREQ("Apply", caption);
        GetWindowTextA(box.GetHandle(), caption, sizeof caption);
        EXPECT_STREQ("Oversample", caption);
        // The low four bits of a button style are one number, the button's type, not separate
        // flags, so they are masked out and compared whole. BS_PUSHLIKE is a flag of its own and
        // is tested as a bit.
        EXPECT_EQ(BS_DEFPUSHBUTTON, StyleOf(button) & 0xF);
        EXPECT_EQ(BS_PUSHLIKE, StyleOf(box) & BS_PUSHLIKE);
        EXPECT_FALSE(box.IsChecked());
        // Set at the end of the round so that the next round's EXPECT_FALSE proves the check went
        // away with the window.
        box.SetChecked(true);
        button.Destroy();
        box.Destroy();
        EXPECT_FALSE(button.IsCreated());
    }
    box.SetPushLike(false);
    Create(box);
    EXPECT_EQ(0, StyleOf(box) & BS_PUSHLIKE);
}

TEST_F(Buttons, TheDefaultLookFollowsTheFocus) {
    CButton first, second;
    Create(first);
    Create(second, C2DPoint(100, 10));
    first.SetFocus(true);
    // The styles mean something only once the focus has really arrived, so the test stops here if
    // it has not.
    ASSERT_TRUE(FocusWindow(first.GetHandle()));
    EXPECT_EQ(BS_DEFPUSHBUTTON, StyleOf(first) & 0xF);
    EXPECT_EQ(BS_PUSHBUTTON, StyleOf(second) & 0xF);
    second.SetFocus(true);
    ASSERT_TRUE(FocusWindow(second.GetHandle()));
    EXPECT_EQ(BS_PUSHBUTTON, StyleOf(first) & 0xF);
    EXPECT_EQ(BS_DEFPUSHBUTTON, StyleOf(second) & 0xF);
}

TEST_F(Buttons, TheCaptionIsReadBackFromTheWindow) {
    CButton button;
    CLoggingCheckBox box(m_log);
    button.SetText("OK");
    box.SetText("Loop");
    EXPECT_STREQ("OK", button.GetText()) << "no window";
    Create(button);
    Create(box, C2DPoint(10, 40));
    // Changes the text behind the control's back: "Cancel" can then be read only from the window,
    // not from what SetText was given.
    SetWindowTextA(button.GetHandle(), "Cancel");
    SetWindowTextA(box.GetHandle(), "Once");
    EXPECT_STREQ("Cancel", button.GetText());
    EXPECT_STREQ("Once", box.GetText());
    button.Destroy();
    // With the window gone, the answer comes from the control's own copy, which must have moved on
    // from "OK".
    EXPECT_STREQ("Cancel", button.GetText()) << "kept as the caption";
}

// In a window, Enter on the focused push button clicks it once (the window's own Enter does not
// click it again); Enter in an edit box commits its text and then clicks the window's default
// button, once.
TEST(ButtonsInAWindow, EnterClicksOnce) {
    HWND owner = GUITest::CreateTopLevel(200, 100, WS_OVERLAPPEDWINDOW);
    {
        // The inner block ends the controls and the frame before their owner window is destroyed.
        CFrameWindow window;
        window.Show(false);
        ASSERT_TRUE(window.Create(owner));
        IWidget &parent = *GetWidgetOfWindow(window.GetHandle());
        std::vector<std::string> log;
        CLoggingButton ok(log);
        CTextEditBox gain;
        // Typing alone then commits nothing, so the value checked below is there because of Enter.
        gain.SetChangeOnType(false);
        gain.SetPosition(C2DPoint(10, 40));
        ASSERT_TRUE(ok.CreateInParent(parent));
        ASSERT_TRUE(gain.CreateInParent(parent));
        window.GetDefaultButtonManager().AddButton(&ok);

        auto pressEnter = [](HWND focus) {
            // Posted rather than sent, so the key passes through the message queue; a sent message
            // would go straight to the control's window procedure and skip any handling in the
            // loop.
            PostMessageA(focus, WM_KEYDOWN, VK_RETURN, 0x1C0001);
            PumpMessages();
        };
        ok.SetFocus(true);
        ASSERT_EQ(ok.GetHandle(), GetFocus());
        pressEnter(ok.GetHandle());
        EXPECT_EQ((std::vector<std::string>{"OnClicked", "event"}), log);
        log.clear();

        gain.SetFocus(true);
        ASSERT_EQ(gain.GetHandle(), GetFocus());
        window.GetDefaultButtonManager().SetDefaultButton(&ok);
        SendMessageA(gain.GetHandle(), WM_CHAR, '6', 1);
        pressEnter(gain.GetHandle());
        EXPECT_STREQ("6", gain.GetHeld().GetValue());
        EXPECT_EQ((std::vector<std::string>{"OnClicked", "event"}), log);
        // The manager was given the address of ok, which is destroyed before the window. Both its
        // list and its default button are cleared while ok still exists.
        window.GetDefaultButtonManager().RemoveAllButtons();
        window.GetDefaultButtonManager().SetDefaultButton(nullptr);
    }
    DestroyWindow(owner);
    PumpMessages();
}

} // namespace ButtonsTest
