/*
 * Checks how mouse and keyboard operations travel along a chain of targets. A link built with the
 * address of the next one hands on an operation it does not override, and a link built with null
 * ends the chain quietly. The tests send Win32 events into the first link and look at what the
 * last one recorded or answered. The links refer to stack objects by address, so a target must
 * outlive the link in front of it.
 */
#include "Wexel/GUI/Events/Win32Events.h"
#include "Wexel/GUI/Input/KeyboardTarget.h"
#include "Wexel/GUI/Input/MouseTarget.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace InputTargetsTest {

using namespace Wexel::GUI;

// The last link of a chain: records each operation with the address of its event.
class CRecordingMouseTarget : public IMouseTarget {
public:
    // The address identifies the event and is compared, not followed, so the events must still be
    // alive when a test checks the record.
    struct Call {
        std::string operation;
        const IEvent *event;
    };
    std::vector<Call> calls;

    // Each method writes its own name, so an operation forwarded to the wrong method shows up in
    // the record.
    void LeftDown(const IMouseEvent &e) override { calls.push_back({"LeftDown", &e}); }
    void LeftUp(const IMouseEvent &e) override { calls.push_back({"LeftUp", &e}); }
    void LeftClick(const IMouseEvent &e) override { calls.push_back({"LeftClick", &e}); }
    void LeftDoubleClick(const IMouseEvent &e) override { calls.push_back({"LeftDoubleClick", &e}); }
    void RightDown(const IMouseEvent &e) override { calls.push_back({"RightDown", &e}); }
    void RightUp(const IMouseEvent &e) override { calls.push_back({"RightUp", &e}); }
    void RightClick(const IMouseEvent &e) override { calls.push_back({"RightClick", &e}); }
    void RightDoubleClick(const IMouseEvent &e) override { calls.push_back({"RightDoubleClick", &e}); }
    void Enter(const IMouseEvent &e) override { calls.push_back({"Enter", &e}); }
    void Move(const IMouseEvent &e) override { calls.push_back({"Move", &e}); }
    void Hover(const IMouseEvent &e) override { calls.push_back({"Hover", &e}); }
    void Leave(const IEvent &e) override { calls.push_back({"Leave", &e}); }
    void Drag(const IMouseEvent &e) override { calls.push_back({"Drag", &e}); }
    void Wheel(const IMouseWheelEvent &e) override { calls.push_back({"Wheel", &e}); }
};

// Every operation of a target, once each, with the same mouse event (the wheel its own).
void CallEveryOperation(IMouseTarget &target, const IMouseEvent &mouse, const IMouseWheelEvent &wheel) {
    // The chain test expects exactly this order in its list inOrder, so the two must change
    // together.
    target.LeftDown(mouse);
    target.LeftUp(mouse);
    target.LeftClick(mouse);
    target.LeftDoubleClick(mouse);
    target.RightDown(mouse);
    target.RightUp(mouse);
    target.RightClick(mouse);
    target.RightDoubleClick(mouse);
    target.Enter(mouse);
    target.Move(mouse);
    target.Hover(mouse);
    // Leave takes the base interface IEvent, so the mouse event converts on the way in.
    target.Leave(mouse);
    target.Drag(mouse);
    target.Wheel(wheel);
}

const std::vector<std::string> EveryOperation = {
    "LeftDown", "RightDown", "LeftUp",  "LeftClick", "LeftDoubleClick", "RightUp", "RightClick",
    "RightDoubleClick", "Enter", "Move", "Hover", "Leave", "Drag", "Wheel"};

// Members are initialised in the order of declaration and the views refer to the native events, so
// the native events must stay above the views.
struct CEvents {
    CWin32NativeEvent native{nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0};
    CWin32NativeEvent wheelNative{nullptr, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0};
    CWin32MouseEvent mouse{native};
    CWin32MouseWheelEvent wheel{wheelNative};
};

TEST(InputTargets, AChainEndingWithoutANextLinkIgnoresEverything) {
    CEvents events;
    CMouseTarget end(nullptr);
    // There is nothing to compare afterwards: the mouse part passes if no operation tries to
    // follow the null link.
    CallEveryOperation(end, events.mouse, events.wheel);
    CKeyboardTarget keys(nullptr);
    CWin32NativeEvent keyNative(nullptr, WM_KEYDOWN, VK_RETURN, 1);
    CWin32KeyEvent key(keyNative);
    keys.OnKeyDown(key);
    keys.OnKeyUp(key);
    keys.OnFocus(key);
    keys.OnFocusLost(key);
    // With no next link to ask, the end of the chain answers that it does not accept the key.
    EXPECT_FALSE(keys.AcceptsKey(key));
}

TEST(InputTargets, EveryMouseOperationTravelsTheChainWithTheSameEvent) {
    CEvents events;
    // Declared from last to first, so the links are destroyed before the targets they point to.
    CRecordingMouseTarget last;
    CMouseTarget middle(&last);
    CMouseTarget first(&middle);
    CallEveryOperation(first, events.mouse, events.wheel);
    // Fourteen operations went in, so together with the order check below this shows that the two
    // links neither dropped nor doubled one.
    ASSERT_EQ(14u, last.calls.size());
    std::vector<std::string> seen;
    for (const auto &call : last.calls) {
        seen.push_back(call.operation);
        // Both sides are IEvent pointers, because the address of a base part can differ from that
        // of the whole object and the recorder stored the former.
        const IEvent *expected = call.operation == "Wheel" ? static_cast<const IEvent *>(&events.wheel)
                                                           : static_cast<const IEvent *>(&events.mouse);
        EXPECT_EQ(expected, call.event) << call.operation;
    }
    const std::vector<std::string> inOrder = {"LeftDown", "LeftUp", "LeftClick", "LeftDoubleClick", "RightDown",
                                              "RightUp", "RightClick", "RightDoubleClick", "Enter", "Move",
                                              "Hover", "Leave", "Drag", "Wheel"};
    EXPECT_EQ(inOrder, seen);
}

TEST(InputTargets, ALinkThatHandlesOneOperationPassesTheOthersOn) {
    class CLeftDownOnly : public CMouseTarget {
    public:
        using CMouseTarget::CMouseTarget;
        // The override does not call the base method, so LeftDown stops at this link: one
        // operation is handled here and two, LeftUp and LeftClick, reach the recorder.
        void LeftDown(const IMouseEvent &) override { ++handled; }
        int handled = 0;
    };
    CEvents events;
    CRecordingMouseTarget last;
    CLeftDownOnly link(&last);
    link.LeftDown(events.mouse);
    link.LeftUp(events.mouse);
    link.LeftClick(events.mouse);
    EXPECT_EQ(1, link.handled);
    ASSERT_EQ(2u, last.calls.size());
    EXPECT_EQ("LeftUp", last.calls[0].operation);
    EXPECT_EQ("LeftClick", last.calls[1].operation);
}

TEST(InputTargets, AKeyboardLinkAnswersWhatItsNextLinkAnswers) {
    // Stands at the end of the chain with a null next link. What it does not override falls back
    // to the behaviour of CKeyboardTarget.
    class CAcceptsEnter : public CKeyboardTarget {
    public:
        CAcceptsEnter() : CKeyboardTarget(nullptr) {}
        bool AcceptsKey(const IKeyEvent &event) override { return event.GetKeyCode() == KeyEnter; }
        void OnHotKey(const IHotKeyEvent &) override { ++hotKeys; }
        void OnFocus(const IEvent &) override { ++focus; }
        int hotKeys = 0, focus = 0;
    };
    CAcceptsEnter last;
    CKeyboardTarget first(&last);
    CWin32NativeEvent enter(nullptr, WM_KEYDOWN, VK_RETURN, 1), escape(nullptr, WM_KEYDOWN, VK_ESCAPE, 1);
    // The first link has no answer of its own: Enter gives true and Escape gives false because the
    // last link decides so.
    EXPECT_TRUE(first.AcceptsKey(CWin32KeyEvent(enter)));
    EXPECT_FALSE(first.AcceptsKey(CWin32KeyEvent(escape)));
    CWin32NativeEvent hotKey(nullptr, WM_HOTKEY, 1, 0);
    first.OnHotKey(CWin32HotKeyEvent(hotKey));
    // OnFocus takes a plain IEvent, so a key event will do. The count of 1 shows that the call was
    // passed on once.
    first.OnFocus(CWin32KeyEvent(enter));
    EXPECT_EQ(1, last.hotKeys);
    EXPECT_EQ(1, last.focus);
}

} // namespace InputTargetsTest
