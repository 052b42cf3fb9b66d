// A light widget's handler may delete the widget, or its host with the whole tree: the router, the
// widget and the host touch nothing of what was deleted, and a host that lives on goes on routing.
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include "GUI/Support/WindowPictures.h"
#include "Support/FreedObjectCanary.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace LightWidgetDeletionTest {

using GUITest::CBoxGraphics;
using GUITest::CTestWindow;
using Wexel::Core::C2DRectangle;
using Wexel::Graphics::CRGBColor;
using WexelTest::TFreedObjectCanary;
using namespace Wexel::GUI;

std::vector<std::string> g_log;
// The handler that deletes, and what it deletes.
std::string g_deleteIn;
std::function<void()> g_delete;

// A box whose every handler writes down its name and the handler's; the handler named g_deleteIn
// then runs g_delete, once.
class CDeletingWidget : public LightWidgets::CGraphicsLightWidget {
public:
    CDeletingWidget(const char *name, const C2DRectangle &place)
        : CGraphicsLightWidget(new CBoxGraphics(CRGBColor(90, 140, 200), place.GetSize()), true), m_mouse(name),
          m_keyboard(name) {
        SetPosition(place.GetPosition());
    }
    IMouseTarget &GetMouseHandler() override { return m_mouse; }
    IKeyboardTarget &GetKeyboardHandler() override { return m_keyboard; }

private:
    static void Ran(const std::string &name, const char *handler) {
        g_log.push_back(name + " " + handler);
        if (g_deleteIn == handler && name == "X") {
            g_deleteIn.clear();
            g_delete();
        }
    }
    class CMouse : public CMouseTarget {
    public:
        explicit CMouse(std::string name) : CMouseTarget(nullptr), m_name(std::move(name)) {}
        void LeftDown(const IMouseEvent &) override { Ran(m_name, "LeftDown"); }
        void LeftUp(const IMouseEvent &) override { Ran(m_name, "LeftUp"); }
        void LeftClick(const IMouseEvent &) override { Ran(m_name, "LeftClick"); }
        void LeftDoubleClick(const IMouseEvent &) override { Ran(m_name, "LeftDoubleClick"); }
        void RightDown(const IMouseEvent &) override { Ran(m_name, "RightDown"); }
        void RightUp(const IMouseEvent &) override { Ran(m_name, "RightUp"); }
        void RightClick(const IMouseEvent &) override { Ran(m_name, "RightClick"); }
        void RightDoubleClick(const IMouseEvent &) override { Ran(m_name, "RightDoubleClick"); }
        void Enter(const IMouseEvent &) override { Ran(m_name, "Enter"); }
        void Move(const IMouseEvent &) override { Ran(m_name, "Move"); }
        void Hover(const IMouseEvent &) override { Ran(m_name, "Hover"); }
        void Leave(const IEvent &) override { Ran(m_name, "Leave"); }
        void Drag(const IMouseEvent &) override { Ran(m_name, "Drag"); }
        void Wheel(const IMouseWheelEvent &) override { Ran(m_name, "Wheel"); }

    private:
        std::string m_name;
    };
    class CKeyboard : public CKeyboardTarget {
    public:
        explicit CKeyboard(std::string name) : CKeyboardTarget(nullptr), m_name(std::move(name)) {}
        void OnKeyDown(const IKeyEvent &) override { Ran(m_name, "KeyDown"); }
        void OnKeyUp(const IKeyEvent &) override { Ran(m_name, "KeyUp"); }
        void OnHotKey(const IHotKeyEvent &) override { Ran(m_name, "HotKey"); }
        bool AcceptsKey(const IKeyEvent &) override {
            Ran(m_name, "AcceptsKey");
            return true;
        }
        void OnFocus(const IEvent &) override { Ran(m_name, "Focus"); }
        void OnFocusLost(const IEvent &) override { Ran(m_name, "FocusLost"); }

    private:
        std::string m_name;
    };

    CMouse m_mouse;
    CKeyboard m_keyboard;
};

struct CMessage {
    UINT message;
    WPARAM wParam;
    int x, y;
};

// Each handler kind, with the messages that reach it on X (10, 10, 50, 50); Y (100, 10, 50, 50)
// lies beside it on the root (0, 0, 200, 120).
struct CHandlerCase {
    const char *handler;
    std::vector<CMessage> messages;
};

const CMessage PressX = {WM_LBUTTONDOWN, MK_LBUTTON, 20, 20};
const CMessage ReleaseX = {WM_LBUTTONUP, 0, 20, 20};
const CMessage RightPressX = {WM_RBUTTONDOWN, MK_RBUTTON, 20, 20};
const CMessage RightReleaseX = {WM_RBUTTONUP, 0, 20, 20};
const CMessage OverX = {WM_MOUSEMOVE, 0, 20, 20};

const std::vector<CHandlerCase> &HandlerCases() {
    static const std::vector<CHandlerCase> cases = {
        {"LeftDown", {PressX}},
        {"Focus", {PressX}},
        {"LeftUp", {PressX, ReleaseX}},
        {"LeftClick", {PressX, ReleaseX}},
        {"LeftDoubleClick", {{WM_LBUTTONDBLCLK, MK_LBUTTON, 20, 20}}},
        {"RightDown", {RightPressX}},
        {"RightUp", {RightPressX, RightReleaseX}},
        {"RightClick", {RightPressX, RightReleaseX}},
        {"RightDoubleClick", {{WM_RBUTTONDBLCLK, MK_RBUTTON, 20, 20}}},
        {"Enter", {OverX}},
        {"Move", {OverX, {WM_MOUSEMOVE, 0, 21, 20}}},
        {"Hover", {{WM_MOUSEHOVER, 0, 20, 20}}},
        {"Leave", {OverX, {WM_MOUSEMOVE, 0, 110, 20}}},
        {"Drag", {PressX, {WM_MOUSEMOVE, MK_LBUTTON, 25, 25}}},
        {"Wheel", {PressX, ReleaseX, {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 20, 20}}},
        {"AcceptsKey", {PressX, ReleaseX, {WM_KEYDOWN, 'A', 1, 0}}},
        {"KeyDown", {PressX, ReleaseX, {WM_KEYDOWN, 'A', 1, 0}}},
        {"KeyUp", {PressX, ReleaseX, {WM_KEYUP, 'A', 1, 0xC000}}},
        {"HotKey", {PressX, ReleaseX, {WM_HOTKEY, 1, 0, 0}}},
        {"FocusLost", {PressX, ReleaseX, {WM_LBUTTONDOWN, MK_LBUTTON, 110, 20}, {WM_LBUTTONUP, 0, 110, 20}}},
    };
    return cases;
}

// A host over the root R holding X and Y. The host, and X when the test owns it, are kept in
// canaries, so that a use of either after its deletion trips over the canary's pattern.
struct CTree {
    explicit CTree(HWND parent, bool ownX) {
        root = new CDeletingWidget("R", C2DRectangle(0, 0, 200, 120));
        CDeletingWidget *widget =
            ownX ? &x.Make("X", C2DRectangle(10, 10, 50, 50)) : new CDeletingWidget("X", C2DRectangle(10, 10, 50, 50));
        root->AddChild(widget, !ownX);
        root->AddChild(new CDeletingWidget("Y", C2DRectangle(100, 10, 50, 50)), true);
        EXPECT_TRUE(host.Make(root, true).CreateInParent(*GetWidgetOfWindow(parent)));
        window = host.Get().GetHandle();
        GUITest::PumpMessages();
        SetFocus(parent);
        g_log.clear();
    }

    // Sends the case's messages to the host's window while it lives; returns what the handlers
    // wrote down.
    std::vector<std::string> Run(const CHandlerCase &test) {
        g_deleteIn = test.handler;
        for (const CMessage &message : test.messages)
            if (IsWindow(window))
                SendMessageA(window, message.message, message.wParam, MAKELPARAM(message.x, message.y));
        GUITest::PumpMessages();
        EXPECT_TRUE(g_deleteIn.empty()) << "the handler never ran";
        g_deleteIn.clear();
        return std::move(g_log);
    }

    // X goes after the host, which lets it go first.
    TFreedObjectCanary<CDeletingWidget> x;
    TFreedObjectCanary<CLightWidgetAdapter> host;
    CDeletingWidget *root = nullptr;
    HWND window = nullptr;
};

std::vector<std::string> EntriesOf(const std::vector<std::string> &log, const std::string &name) {
    std::vector<std::string> entries;
    for (const std::string &entry : log)
        if (entry.compare(0, name.size() + 1, name + " ") == 0)
            entries.push_back(entry);
    return entries;
}

class LightWidgetDeletion : public ::testing::Test {
protected:
    ~LightWidgetDeletion() override {
        g_log.clear();
        g_delete = nullptr;
    }

    CTestWindow m_window;
};

// X takes itself out of the tree and is deleted; the host goes on and routes the next click to Y.
TEST_F(LightWidgetDeletion, AWidgetThatRemovesItselfInAnyHandlerIsLeftAloneAndTheHostGoesOn) {
    for (const CHandlerCase &test : HandlerCases()) {
        SCOPED_TRACE(test.handler);
        CTree tree(m_window.Handle(), true);
        const ILightWidget *x = &tree.x.Get();
        g_delete = [&tree] {
            tree.root->RemoveChild(&tree.x.Get());
            tree.x.Destroy();
        };
        const std::vector<std::string> log = tree.Run(test);
        ASSERT_TRUE(tree.x.IsDestroyed());
        EXPECT_TRUE(tree.x.IsUntouched()) << "X was written to after its deletion";
        ASSERT_FALSE(EntriesOf(log, "X").empty());
        EXPECT_EQ(std::string("X ") + test.handler, EntriesOf(log, "X").back());
        CLightWidgetAdapter &host = tree.host.Get();
        EXPECT_NE(x, host.GetInputManager().GetFocusWidget());
        EXPECT_NE(x, host.GetInputManager().GetCaptureWidget());
        EXPECT_NE(x, host.GetHoveredWidget());
        SendMessageA(tree.window, WM_LBUTTONUP, 0, MAKELPARAM(20, 20));
        SendMessageA(tree.window, WM_RBUTTONUP, 0, MAKELPARAM(20, 20));
        g_log.clear();
        SendMessageA(tree.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(110, 20));
        SendMessageA(tree.window, WM_LBUTTONUP, 0, MAKELPARAM(110, 20));
        EXPECT_EQ((std::vector<std::string>{"Y LeftDown", "Y Focus", "Y LeftUp", "Y LeftClick"}), EntriesOf(g_log, "Y"))
            << "the host goes on routing";
        SendMessageA(tree.window, WM_MOUSELEAVE, 0, 0);
        g_log.clear();
    }
}

// The handler deletes the host, and with it the root, X and Y: the message ends there.
TEST_F(LightWidgetDeletion, AHostDeletedInAnyHandlerOfItsWidgetsIsLeftAlone) {
    for (const CHandlerCase &test : HandlerCases()) {
        SCOPED_TRACE(test.handler);
        CTree tree(m_window.Handle(), false);
        g_delete = [&tree] { tree.host.Destroy(); };
        const std::vector<std::string> log = tree.Run(test);
        ASSERT_TRUE(tree.host.IsDestroyed());
        EXPECT_TRUE(tree.host.IsUntouched()) << "the host was written to after its deletion";
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(std::string("X ") + test.handler, log.back()) << "nothing ran after the deletion";
        EXPECT_FALSE(IsWindow(tree.window));
    }
}

} // namespace LightWidgetDeletionTest
