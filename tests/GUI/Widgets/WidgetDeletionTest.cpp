// A native widget's handler may delete the widget: its window goes with it, and nothing of the
// widget is touched afterwards, whatever message, timer, request or control notification ran it.
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/Core/System/Threads/TimerProvider.h"
#include "Wexel/DataModel/CaptureText.h"
#include "Wexel/GUI/Controls/Buttons.h"
#include "Wexel/GUI/Controls/DropDownList.h"
#include "Wexel/GUI/Controls/ScrollablePane.h"
#include "Wexel/GUI/Controls/TextEditBox.h"
#include "Wexel/GUI/Widgets/Widget.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/GUI/Widgets/WidgetEventsTarget.h"

#include "GUI/Support/WindowPictures.h"
#include "Support/FreedObjectCanary.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace WidgetDeletionTest {

using GUITest::CLambdaCommand;
using GUITest::CTestWindow;
using GUITest::PumpMessages;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;
using Wexel::DataModel::CCaptureText;
using WexelTest::TFreedObjectCanary;
using namespace Wexel::GUI;

// Names of the handlers in the order they ran. A test clears it once its window exists; the
// widget, button and edit box tests then expect the deleting handler to be the last entry, since
// anything after it ran on behalf of an object already gone.
std::vector<std::string> g_log;
// The handler that deletes, and what it deletes.
std::string g_deleteIn;
std::function<void()> g_delete;

// Writes the handler down; runs g_delete, once, in the handler named g_deleteIn. True when it did.
bool Ran(const char *handler) {
    g_log.push_back(handler);
    if (g_deleteIn != handler)
        return false;
    // Cleared before the deletion, so that a handler of the same name run from inside g_delete
    // returns false instead of destroying the object a second time.
    g_deleteIn.clear();
    // Frees the object whose handler is calling. From here on Ran touches globals alone, and a
    // true result tells the caller to return without using its own members or base.
    g_delete();
    return true;
}

// A child widget whose events, mouse and keyboard handlers write down what they receive; the
// events go on to the built-in handler while the widget lives.
class CDeletingWidget : public CWidget {
public:
    // The qualified call fetches the target built into CWidget; an unqualified one would reach the
    // override below and chain m_events to itself. The mouse and keyboard targets get null, as
    // their handlers pass nothing on.
    CDeletingWidget() : m_events(&CWidget::GetEventsTarget()), m_mouse(nullptr), m_keyboard(nullptr) {
        SetSize(C2DSize(60, 40));
    }
    bool CreateInParent(IWidget &parent) override { return CreateChildWindow(parent, false, true, 0); }
    IWidgetEventsTarget &GetEventsTarget() override { return m_events; }
    IMouseTarget &GetMouseTarget() override { return m_mouse; }
    IKeyboardTarget &GetKeyboardTarget() override { return m_keyboard; }

private:
    // Calls the built-in handler only when Ran returns false: this target is a member of the
    // widget and dies with it, so after a deletion the base call would run on a freed object.
    class CEvents : public CWidgetEventsTarget {
    public:
        using CWidgetEventsTarget::CWidgetEventsTarget;
        void OnSize(const ISizeEvent &event) override {
            if (!Ran("Size"))
                CWidgetEventsTarget::OnSize(event);
        }
        void OnMove(const IPositionEvent &event) override {
            if (!Ran("Moved"))
                CWidgetEventsTarget::OnMove(event);
        }
        void OnEnable(const IEnableEvent &event) override {
            if (!Ran("Enable"))
                CWidgetEventsTarget::OnEnable(event);
        }
        void OnDestroy(const IEvent &event) override {
            if (!Ran("Destroy"))
                CWidgetEventsTarget::OnDestroy(event);
        }
    };
    // Ignores the result of Ran, since no handler here does anything after it: returning straight
    // away uses no member of the freed target.
    class CMouse : public CMouseTarget {
    public:
        using CMouseTarget::CMouseTarget;
        void LeftDown(const IMouseEvent &) override { Ran("LeftDown"); }
        void LeftUp(const IMouseEvent &) override { Ran("LeftUp"); }
        void LeftClick(const IMouseEvent &) override { Ran("LeftClick"); }
        void LeftDoubleClick(const IMouseEvent &) override { Ran("LeftDoubleClick"); }
        void RightDown(const IMouseEvent &) override { Ran("RightDown"); }
        void RightUp(const IMouseEvent &) override { Ran("RightUp"); }
        void RightClick(const IMouseEvent &) override { Ran("RightClick"); }
        void RightDoubleClick(const IMouseEvent &) override { Ran("RightDoubleClick"); }
        void Enter(const IMouseEvent &) override { Ran("Enter"); }
        void Move(const IMouseEvent &) override { Ran("Move"); }
        void Hover(const IMouseEvent &) override { Ran("Hover"); }
        void Leave(const IEvent &) override { Ran("Leave"); }
        void Drag(const IMouseEvent &) override { Ran("Drag"); }
        void Wheel(const IMouseWheelEvent &) override { Ran("Wheel"); }
    };
    class CKeyboard : public CKeyboardTarget {
    public:
        using CKeyboardTarget::CKeyboardTarget;
        void OnKeyDown(const IKeyEvent &) override { Ran("KeyDown"); }
        void OnKeyUp(const IKeyEvent &) override { Ran("KeyUp"); }
        void OnHotKey(const IHotKeyEvent &) override { Ran("HotKey"); }
        // Answers true while the widget lives and false when it was deleted here. The answer comes
        // from Ran's return value, so nothing is read from the widget to give it.
        bool AcceptsKey(const IKeyEvent &) override { return !Ran("AcceptsKey"); }
        void OnFocus(const IEvent &) override { Ran("Focus"); }
        void OnFocusLost(const IEvent &) override { Ran("FocusLost"); }
    };

    CEvents m_events;
    CMouse m_mouse;
    CKeyboard m_keyboard;
};

// Packs x into the low and y into the high word of lParam, as mouse messages expect. The key cases
// use the pair for key data: 1 is the repeat count, and 0xC000 sets the two top bits that go with
// a release.
void Send(HWND window, UINT message, WPARAM wParam = 0, int x = 10, int y = 10) {
    SendMessageA(window, message, wParam, MAKELPARAM(x, y));
}

class WidgetDeletion : public ::testing::Test {
protected:
    ~WidgetDeletion() override {
        // Runs before m_window is destroyed, and also when an ASSERT has ended the test early.
        // g_delete refers to a local of the test body, so no handler run later may find it still
        // armed.
        g_log.clear();
        g_deleteIn.clear();
        g_delete = nullptr;
    }

    CTestWindow m_window;
    IWidget &m_parent = *GetWidgetOfWindow(m_window.Handle());
};

// Each handler kind the widget dispatches, with what reaches it: messages to its window, a change
// of the window's size, place, enabling or focus, its destruction, a timer or a request.
TEST_F(WidgetDeletion, AWidgetDeletedInAnyOfItsHandlersIsLeftAlone) {
    using Drive = std::function<void(CWidget &, HWND)>;
    const Drive press = [](CWidget &, HWND window) { Send(window, WM_LBUTTONDOWN, MK_LBUTTON); };
    // Serves LeftUp and LeftClick alike; only the armed name differs. Whichever of the two is
    // dispatched first must keep the other from being run once it has deleted the widget.
    const Drive click = [](CWidget &, HWND window) {
        Send(window, WM_LBUTTONDOWN, MK_LBUTTON);
        Send(window, WM_LBUTTONUP);
    };
    const Drive rightClick = [](CWidget &, HWND window) {
        Send(window, WM_RBUTTONDOWN, MK_RBUTTON);
        Send(window, WM_RBUTTONUP);
    };
    const Drive key = [](CWidget &, HWND window) { Send(window, WM_KEYDOWN, 'A', 1, 0); };
    const struct CCase {
        const char *handler;
        Drive drive;
    } cases[] = {
        {"LeftDown", press},
        {"LeftUp", click},
        {"LeftClick", click},
        {"LeftDoubleClick", [](CWidget &, HWND window) { Send(window, WM_LBUTTONDBLCLK, MK_LBUTTON); }},
        {"RightDown", [](CWidget &, HWND window) { Send(window, WM_RBUTTONDOWN, MK_RBUTTON); }},
        {"RightUp", rightClick},
        {"RightClick", rightClick},
        {"RightDoubleClick", [](CWidget &, HWND window) { Send(window, WM_RBUTTONDBLCLK, MK_RBUTTON); }},
        {"Enter", [](CWidget &, HWND window) { Send(window, WM_MOUSEMOVE); }},
        {"Move", [](CWidget &, HWND window) { Send(window, WM_MOUSEMOVE); }},
        {"Drag",
         [](CWidget &, HWND window) {
             Send(window, WM_LBUTTONDOWN, MK_LBUTTON);
             Send(window, WM_MOUSEMOVE, MK_LBUTTON, 12, 12);
         }},
        {"Hover", [](CWidget &, HWND window) { Send(window, WM_MOUSEHOVER); }},
        {"Leave",
         [](CWidget &, HWND window) {
             Send(window, WM_MOUSEMOVE);
             Send(window, WM_MOUSELEAVE);
         }},
        {"Wheel", [](CWidget &, HWND window) { Send(window, WM_MOUSEWHEEL, MAKEWPARAM(0, 120)); }},
        {"AcceptsKey", key},
        {"KeyDown", key},
        {"KeyUp", [](CWidget &, HWND window) { Send(window, WM_KEYUP, 'A', 1, 0xC000); }},
        {"HotKey", [](CWidget &, HWND window) { Send(window, WM_HOTKEY, 1); }},
        {"Focus", [](CWidget &, HWND window) { SetFocus(window); }},
        {"FocusLost",
         [this](CWidget &, HWND window) {
             // Only a window that has the focus can lose it. The Focus handler runs here unarmed,
             // then the next call moves the focus to the parent.
             SetFocus(window);
             SetFocus(m_window.Handle());
         }},
        {"Size",
         [](CWidget &, HWND window) { SetWindowPos(window, nullptr, 0, 0, 70, 50, SWP_NOMOVE | SWP_NOZORDER); }},
        {"Moved", [](CWidget &, HWND window) { SetWindowPos(window, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }},
        {"Enable", [](CWidget &, HWND window) { EnableWindow(window, FALSE); }},
        {"Destroy", [](CWidget &widget, HWND) { widget.Destroy(); }},
        {"Timer",
         [](CWidget &widget, HWND window) {
             // The timer is given the address of a local, so the drive has to stay here until the
             // command has run; the pump below waits for the deletion to take the window along.
             CLambdaCommand tick([] { Ran("Timer"); });
             widget.GetTimerProvider().AddTimer(1, &tick);
             GUITest::PumpUntil([window] { return !IsWindow(window); });
         }},
        {"Request",
         [](CWidget &widget, HWND window) {
             widget.GetThreadInvoker().InvokeAsync(new CLambdaCommand([] { Ran("Request"); }), true);
             GUITest::PumpUntil([window] { return !IsWindow(window); });
         }},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.handler);
        // The canary makes the widget, destroys it on request and can then tell whether its memory
        // was written to.
        TFreedObjectCanary<CDeletingWidget> widget;
        ASSERT_TRUE(widget.Make().CreateInParent(m_parent));
        // Taken while the widget lives: the checks after the deletion need the handle and may no
        // longer ask the widget for it.
        HWND window = widget.Get().GetHandle();
        // Creating the window may already have run handlers. Clearing the log and arming only now
        // keeps them out of the result, and keeps creation from deleting the widget.
        g_log.clear();
        g_deleteIn = test.handler;
        g_delete = [&widget] { widget.Destroy(); };
        test.drive(widget.Get(), window);
        // Delivers whatever was left in the queue, since a late message or request could also
        // reach the deleted widget.
        PumpMessages();
        ASSERT_TRUE(widget.IsDestroyed()) << "the handler never ran";
        EXPECT_TRUE(widget.IsUntouched()) << "the widget was written to after its deletion";
        ASSERT_FALSE(g_log.empty());
        // With LeftUp armed, for example, the log has to end in LeftUp; a LeftClick dispatched
        // after it would be the last entry and fail here.
        EXPECT_EQ(test.handler, g_log.back()) << "nothing ran after the deletion";
        EXPECT_FALSE(IsWindow(window));
        // The case may have taken the focus along with its window, so the next one starts again
        // with the focus on the parent.
        SetFocus(m_window.Handle());
    }
}

// A push button and a check box deleted from their click's handler or its event, for each way of
// clicking: the mouse on the control, the control's own click and Enter on it.
class CDeletingButton : public Widgets::CButton {
public:
    void OnClicked() override { Ran("OnClicked"); }
};

class CDeletingCheckBox : public Widgets::CCheckBoxBase, public IButtonEventsHandler {
public:
    CDeletingCheckBox() { SetSize(C2DSize(60, 16)); }
    // The check box is its own events handler, so OnClick deletes the very object it is called on.
    IButtonEventsHandler &GetEventsHandler() override { return *this; }
    void OnClick() override { Ran("OnClick"); }
};

// Makes a new control for each way of clicking and deletes it in the named handler. It returns
// void because a failed ASSERT_TRUE leaves by a plain return; that ends this function alone, and
// the calling test goes on with its next control.
template <class Control> void ExpectDeletedByItsClick(IWidget &parent, const char *handler) {
    const struct CCase {
        const char *name;
        std::function<void(HWND)> click;
    } clicks[] = {
        {"mouse",
         [](HWND window) {
             Send(window, WM_LBUTTONDOWN, MK_LBUTTON, 5, 5);
             Send(window, WM_LBUTTONUP, 0, 5, 5);
         }},
        {"BM_CLICK", [](HWND window) { SendMessageA(window, BM_CLICK, 0, 0); }},
        {"Enter", [](HWND window) { SendMessageA(window, WM_KEYDOWN, VK_RETURN, 0x1C0001); }},
    };
    for (const CCase &test : clicks) {
        SCOPED_TRACE(test.name);
        TFreedObjectCanary<Control> control;
        CLambdaCommand listener([] { Ran("click event"); });
        control.Make().GetClickEvent().AddListener(listener);
        control.Get().SetPosition(C2DPoint(10, 10));
        ASSERT_TRUE(control.Get().CreateInParent(parent));
        HWND window = control.Get().GetHandle();
        g_log.clear();
        g_deleteIn = handler;
        g_delete = [&control] { control.Destroy(); };
        test.click(window);
        PumpMessages();
        ASSERT_TRUE(control.IsDestroyed()) << "the handler never ran";
        EXPECT_TRUE(control.IsUntouched()) << "the control was written to after its deletion";
        EXPECT_EQ(handler, g_log.back()) << "nothing ran after the deletion";
        EXPECT_FALSE(IsWindow(window));
    }
}

TEST_F(WidgetDeletion, AButtonDeletedByItsClickIsLeftAlone) {
    for (const char *handler : {"OnClicked", "click event"}) {
        SCOPED_TRACE(handler);
        ExpectDeletedByItsClick<CDeletingButton>(m_parent, handler);
        // The check box names its own handler OnClick, the button OnClicked, while both share the
        // event's name. One side is a std::string so that the comparison is of the text and not of
        // two addresses.
        ExpectDeletedByItsClick<CDeletingCheckBox>(m_parent, handler == std::string("OnClicked") ? "OnClick" : handler);
    }
}

// Enter in an edit box commits the text, releases and captures the value and notifies the Enter
// event: a listener of any of them may delete the box.
TEST_F(WidgetDeletion, AnEditBoxDeletedByItsEnterOrItsValueIsLeftAlone) {
    for (const char *handler : {"changed", "released", "captured", "enter"}) {
        SCOPED_TRACE(handler);
        // The value and its listeners are declared before the box and so outlive it: the box may
        // be deleted from inside one of the value's own notifications.
        CCaptureText text("");
        CLambdaCommand changed([] { Ran("changed"); }), released([] { Ran("released"); }),
            captured([] { Ran("captured"); }), enter([] { Ran("enter"); });
        text.GetValueChangedEventProvider().AddListener(changed);
        text.GetReleaseEvent().AddListener(released);
        text.GetCaptureEvent().AddListener(captured);
        TFreedObjectCanary<Widgets::CTextEditBoxBase> box;
        Widgets::CTextEditBoxBase &made = box.Make(text);
        made.GetEnterEvent().AddListener(enter);
        // Keeps the typed character from changing the value at once, so that the change is
        // notified by Enter, when the log is clear and the deletion armed.
        made.SetChangeOnType(false);
        made.SetSize(C2DSize(100, 20));
        ASSERT_TRUE(made.CreateInParent(m_parent));
        HWND window = made.GetHandle();
        SetFocus(window);
        // Gives the box a text other than the value's, so that Enter has a change to commit.
        SendMessageA(window, WM_CHAR, 'a', 1);
        g_log.clear();
        g_deleteIn = handler;
        g_delete = [&box] { box.Destroy(); };
        SendMessageA(window, WM_CHAR, '\r', 1);
        PumpMessages();
        ASSERT_TRUE(box.IsDestroyed()) << "the handler never ran";
        EXPECT_TRUE(box.IsUntouched()) << "the box was written to after its deletion";
        EXPECT_EQ(handler, g_log.back()) << "nothing ran after the deletion";
        EXPECT_FALSE(IsWindow(window));
        SetFocus(m_window.Handle());
    }
}

// A drop-down list deleted by a listener of its selection, which the parent reflects to it.
TEST_F(WidgetDeletion, ADropDownListDeletedByItsSelectionIsLeftAlone) {
    TFreedObjectCanary<Widgets::CDropDownList> list;
    CLambdaCommand listener([] { Ran("selection changed"); });
    list.Make().GetSelectionChangedEvent().AddListener(listener);
    list.Get().SetSize(C2DSize(100, 80));
    ASSERT_TRUE(list.Get().CreateInParent(m_parent));
    HWND window = list.Get().GetHandle();
    list.Get().AddString("one");
    g_log.clear();
    g_deleteIn = "selection changed";
    g_delete = [&list] { list.Destroy(); };
    // Sent to the parent, as a combo box sends its notifications: the high word holds the code and
    // lParam the control, by which the parent finds the list to reflect to. The list is thus
    // deleted while the parent's own dispatch is still under way.
    SendMessageA(m_window.Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(window));
    PumpMessages();
    ASSERT_TRUE(list.IsDestroyed()) << "the handler never ran";
    EXPECT_TRUE(list.IsUntouched()) << "the list was written to after its deletion";
    EXPECT_FALSE(IsWindow(window));
}

// A scrollable pane whose size handler deletes it sets no ranges afterwards.
class CPaneDeletedOnSize : public Widgets::CScrollablePane {
public:
    IWidgetEventsTarget &GetEventsTarget() override { return m_events; }

private:
    class CEvents : public CWidgetEventsTarget {
    public:
        using CWidgetEventsTarget::CWidgetEventsTarget;
        void OnSize(const ISizeEvent &event) override {
            if (!Ran("Size"))
                CWidgetEventsTarget::OnSize(event);
        }
    };
    CEvents m_events{&CWidget::GetEventsTarget()};
};

TEST_F(WidgetDeletion, AScrollablePaneDeletedByItsSizeHandlerIsLeftAlone) {
    TFreedObjectCanary<CPaneDeletedOnSize> pane;
    pane.Make().SetSize(C2DSize(80, 60));
    ASSERT_TRUE(pane.Get().CreateInParent(m_parent));
    HWND window = pane.Get().GetHandle();
    g_log.clear();
    g_deleteIn = "Size";
    g_delete = [&pane] { pane.Destroy(); };
    // The size has to differ from the 80 by 60 set above, as a window put at its own size gets no
    // size message.
    SetWindowPos(window, nullptr, 0, 0, 90, 70, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages();
    ASSERT_TRUE(pane.IsDestroyed()) << "the handler never ran";
    EXPECT_TRUE(pane.IsUntouched()) << "the pane was written to after its deletion";
    EXPECT_FALSE(IsWindow(window));
}

} // namespace WidgetDeletionTest
