/*
 * Checks how a native host window serves a tree of light widgets that have no windows of their
 * own: painting, mouse and keyboard routing, focus, capture, hit testing and cursors. The fixture
 * builds a root with two overlapping children, and each of them writes the input it receives to a
 * shared log. Tests send Windows messages straight to the host's window and compare the log, or
 * ask the host and its input manager for their state. Sent messages are handled before the call
 * returns, so the log is complete without a message loop.
 */
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/Graphics/Resources/Cursor.h"

#include "GUI/Support/WindowPictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace LightWidgetAdapterTest {

using GUITest::CBoxGraphics;
using GUITest::CTestWindow;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Graphics::CRGBColor;
using namespace Wexel::GUI;

// Shared by the three widgets, so that the order of events between them is recorded too.
std::vector<std::string> g_log;

// A light widget showing a box that writes down the input its handlers receive, with the position
// in its own coordinates.
class CRecordingWidget : public LightWidgets::CGraphicsLightWidget {
public:
    CRecordingWidget(const char *name, const C2DRectangle &place)
        : CGraphicsLightWidget(new CBoxGraphics(CRGBColor(200, 200, 200), place.GetSize()), true), m_mouse(name),
          m_keyboard(name) {
        SetPosition(place.GetPosition());
    }
    // These two overrides are how the recorders come in: input for the widget goes to the handlers
    // returned here.
    IMouseTarget &GetMouseHandler() override { return m_mouse; }
    IKeyboardTarget &GetKeyboardHandler() override { return m_keyboard; }

private:
    class CMouse : public CMouseTarget {
    public:
        explicit CMouse(std::string name) : CMouseTarget(nullptr), m_name(std::move(name)) {}
        void LeftDown(const IMouseEvent &event) override { Log("LeftDown", event); }
        void LeftUp(const IMouseEvent &event) override { Log("LeftUp", event); }
        void LeftClick(const IMouseEvent &event) override { Log("LeftClick", event); }
        void RightDown(const IMouseEvent &event) override { Log("RightDown", event); }
        void Enter(const IMouseEvent &event) override { Log("Enter", event); }
        void Move(const IMouseEvent &event) override { Log("Move", event); }
        // Leaving comes with a plain event that has no mouse position, so the name alone is
        // logged.
        void Leave(const IEvent &) override { g_log.push_back(m_name + " Leave"); }
        void Drag(const IMouseEvent &event) override { Log("Drag", event); }
        void Wheel(const IMouseWheelEvent &event) override {
            // The wheel is logged in steps and not in raw units: a delta of 240 is 2 steps, at 120
            // for each.
            g_log.push_back(m_name + " Wheel " + std::to_string(event.GetWheelSteps()));
        }

    private:
        void Log(const char *operation, const IMouseEvent &event) {
            const C2DPoint at = event.GetPosition();
            g_log.push_back(m_name + " " + operation + " " + std::to_string(at.x) + "," + std::to_string(at.y));
        }
        std::string m_name;
    };
    class CKeyboard : public CKeyboardTarget {
    public:
        explicit CKeyboard(std::string name) : CKeyboardTarget(nullptr), m_name(std::move(name)) {}
        void OnFocus(const IEvent &) override { g_log.push_back(m_name + " Focus"); }
        void OnFocusLost(const IEvent &) override { g_log.push_back(m_name + " FocusLost"); }
        // Accepts keys without looking at them, so that a key press gets as far as OnKeyDown.
        bool AcceptsKey(const IKeyEvent &) override { return true; }
        void OnKeyDown(const IKeyEvent &) override { g_log.push_back(m_name + " KeyDown"); }

    private:
        std::string m_name;
    };

    CMouse m_mouse;
    CKeyboard m_keyboard;
};

// The coordinates go into the message's second parameter as they are, in the host's client area;
// messages without a position pass zeros.
struct CMessage {
    UINT message;
    WPARAM wParam;
    int x, y;
};

// A host over a root R (0, 0, 200, 120) holding A at (10, 10, 50, 50) and, above it, B at
// (40, 40, 50, 50).
class LightWidgetAdapter : public ::testing::Test {
protected:
    LightWidgetAdapter() {
        m_root = new CRecordingWidget("R", C2DRectangle(0, 0, 200, 120));
        m_a = new CRecordingWidget("A", C2DRectangle(10, 10, 50, 50));
        m_b = new CRecordingWidget("B", C2DRectangle(40, 40, 50, 50));
        m_root->AddChild(m_a, true);
        // Added after A and therefore above it: where they overlap, from 40 to 60 on both axes, B
        // comes first.
        m_root->AddChild(m_b, true);
        m_host = std::make_unique<CLightWidgetAdapter>(m_root, true);
        EXPECT_TRUE(m_host->CreateInParent(*GetWidgetOfWindow(m_window.Handle())));
        // Creation leaves messages and log entries behind. They are drained here, the native focus
        // goes to the parent window and the log is emptied, so that a test starts with an
        // unfocused host and sees its own events.
        GUITest::PumpMessages();
        SetFocus(m_window.Handle());
        g_log.clear();
    }
    ~LightWidgetAdapter() override { g_log.clear(); }

    // Starts from an empty log and hands the result over by moving it. A moved-from vector has no
    // promised content, so tests that read g_log directly clear it first.
    std::vector<std::string> Send(const std::vector<CMessage> &messages) {
        g_log.clear();
        for (const CMessage &message : messages)
            SendMessageA(m_host->GetHandle(), message.message, message.wParam, MAKELPARAM(message.x, message.y));
        return std::move(g_log);
    }

    // Declared before the host so that it is destroyed after it: the host's window is a child of
    // this one.
    CTestWindow m_window;
    // The host was given the root, and the root its children, so these three pointers are for
    // access and must not be deleted here.
    CRecordingWidget *m_root = nullptr;
    CRecordingWidget *m_a = nullptr;
    CRecordingWidget *m_b = nullptr;
    std::unique_ptr<CLightWidgetAdapter> m_host;
};

// A widget that changes at a timer's pace has its host paint it at once: the window shows its new
// look with no paint message left to come for it, and nothing else was drawn again.
TEST_F(LightWidgetAdapter, AChangePaintedAtOnceShowsWithoutAPaintMessage) {
    HWND window = m_host->GetHandle();
    // Paints what is still pending. Otherwise the update region checked below could stem from the
    // creation of the window.
    UpdateWindow(window);
    auto &a = dynamic_cast<CBoxGraphics &>(m_a->GetGraphics());
    auto &root = dynamic_cast<CBoxGraphics &>(m_root->GetGraphics());
    // Taking the counts resets them, so the numbers below belong to the change alone.
    a.TakeDraws();
    root.TakeDraws();
    m_a->PaintChangeNow([&] { a.SetColor(CRGBColor(0, 0, 255)); });
    EXPECT_FALSE(GetUpdateRect(window, nullptr, FALSE)) << "no paint message is to come";
    EXPECT_EQ(1, a.TakeDraws());
    EXPECT_EQ(1, root.TakeDraws()) << "the root under it, within its area";
    HDC dc = GetDC(window);
    // (15, 15) lies in A but outside B, which starts at 40; (150, 100) lies in the root alone.
    EXPECT_EQ(RGB(0, 0, 255), GetPixel(dc, 15, 15)) << "the window shows it without a paint";
    EXPECT_EQ(RGB(200, 200, 200), GetPixel(dc, 150, 100));
    ReleaseDC(window, dc);
    // The same kind of change made outside PaintChangeNow just marks the area as invalid, and
    // UpdateWindow then delivers the paint.
    a.SetColor(CRGBColor(0, 255, 0));
    EXPECT_TRUE(GetUpdateRect(window, nullptr, FALSE)) << "any other change waits for a paint message";
    UpdateWindow(window);
    EXPECT_EQ(1, a.TakeDraws());
}

// Positions are in the receiving widget's coordinates: host point (50, 50) is (10, 10) in B, which
// starts at (40, 40).
TEST_F(LightWidgetAdapter, MouseInputReachesTheWidgetUnderThePointerTheCapturedOrTheFocusedOne) {
    // Entering from outside gives Enter and Move for the same message, while going from one widget
    // to another gives Leave and Enter without a Move. A pressed widget keeps the mouse: at (150,
    // 100) A has been left but still gets Move, Drag, LeftUp and even LeftClick, at (140, 90). A
    // release without a press gives LeftUp and no click.
    struct CCase {
        const char *name;
        std::vector<CMessage> messages;
        std::vector<std::string> log;
    } const cases[] = {
        {"enter and move over A",
         {{WM_MOUSEMOVE, 0, 20, 20}, {WM_MOUSEMOVE, 0, 21, 20}},
         {"A Enter 10,10", "A Move 10,10", "A Move 11,10"}},
        {"from A over B and out to the root",
         {{WM_MOUSEMOVE, 0, 20, 20}, {WM_MOUSEMOVE, 0, 50, 50}, {WM_MOUSEMOVE, 0, 150, 100}},
         {"A Enter 10,10", "A Move 10,10", "A Leave", "B Enter 10,10", "B Leave", "R Enter 150,100"}},
        {"press on A, leave while held, release outside",
         {{WM_MOUSEMOVE, 0, 20, 20},
          {WM_LBUTTONDOWN, MK_LBUTTON, 20, 20},
          {WM_MOUSEMOVE, MK_LBUTTON, 150, 100},
          {WM_LBUTTONUP, 0, 150, 100}},
         {"A Enter 10,10", "A Move 10,10", "A LeftDown 10,10", "A Focus", "A Leave", "A Move 140,90", "A Drag 140,90",
          "A LeftUp 140,90", "A LeftClick 140,90"}},
        {"released on a widget that took no press", {{WM_LBUTTONUP, 0, 20, 20}}, {"A LeftUp 10,10"}},
        {"a point on B's left edge is B's",
         {{WM_LBUTTONDOWN, MK_LBUTTON, 40, 45}, {WM_LBUTTONUP, 0, 40, 45}},
         {"B LeftDown 0,5", "B Focus", "B LeftUp 0,5", "B LeftClick 0,5"}},
        {"a point just left of B is A's",
         {{WM_LBUTTONDOWN, MK_LBUTTON, 39, 45}, {WM_LBUTTONUP, 0, 39, 45}},
         {"A LeftDown 29,35", "A Focus", "A LeftUp 29,35", "A LeftClick 29,35"}},
        {"the wheel goes to the focused widget",
         {{WM_LBUTTONDOWN, MK_LBUTTON, 80, 80},
          {WM_LBUTTONUP, 0, 80, 80},
          {WM_MOUSEMOVE, 0, 20, 20},
          {WM_MOUSEWHEEL, MAKEWPARAM(0, 240), 20, 20}},
         {"B LeftDown 40,40", "B Focus", "B LeftUp 40,40", "B LeftClick 40,40", "A Enter 10,10", "A Move 10,10",
          "B Wheel 2"}},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(test.log, Send(test.messages));
        // The cases share one host, so hover, focus and capture are taken back after each. If A
        // stayed hovered, the next case that moves onto it would lack its Enter.
        Send({{WM_MOUSELEAVE, 0, 0, 0}});
        m_host->GetInputManager().SetFocusWidget(nullptr);
        m_host->GetInputManager().SetCaptureWidget(nullptr);
        ReleaseCapture();
    }
}

TEST_F(LightWidgetAdapter, DisabledWidgetsAndWidgetsThatTakeNoClicksAreSkipped) {
    m_b->Enable(false);
    // (45, 45) lies in both widgets. With B out of the way A gets the press, at (45 - 10, 45 - 10)
    // = (35, 35).
    EXPECT_EQ((std::vector<std::string>{"A LeftDown 35,35", "A Focus"}), Send({{WM_LBUTTONDOWN, MK_LBUTTON, 45, 45}}));
    // Ends the press, so that the next one is routed by position and not by a capture that A still
    // holds.
    Send({{WM_LBUTTONUP, 0, 45, 45}});
    // Enabled again first, so that the focus setting is the sole reason for skipping B in the
    // second half.
    m_b->Enable(true);
    m_b->SetFocusOnClick(false);
    EXPECT_EQ((std::vector<std::string>{"A LeftDown 35,35", "A Focus"}), Send({{WM_LBUTTONDOWN, MK_LBUTTON, 45, 45}}));
    Send({{WM_LBUTTONUP, 0, 45, 45}});
}

TEST_F(LightWidgetAdapter, WhereNoLightWidgetTakesTheMouseTheHostLetsItThrough) {
    m_root->SetFocusOnClick(false);
    auto hitTest = [this](int x, int y) {
        POINT point = {x, y};
        // WM_NCHITTEST carries screen coordinates, unlike the mouse messages sent elsewhere in
        // these tests.
        ClientToScreen(m_host->GetHandle(), &point);
        return SendMessageA(m_host->GetHandle(), WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
    };
    // HTTRANSPARENT makes Windows look for a window of the same thread underneath. The root alone
    // is at (150, 100) and no longer takes clicks, while A at (20, 20) still does.
    EXPECT_EQ(HTTRANSPARENT, hitTest(150, 100));
    EXPECT_EQ(HTCLIENT, hitTest(20, 20));
    // Turned off for the host itself, this overrides the widgets in it: A would still take the
    // click.
    m_host->SetFocusOnClick(false);
    EXPECT_EQ(HTTRANSPARENT, hitTest(20, 20));
}

TEST_F(LightWidgetAdapter, FocusFollowsClicksAndIsDroppedWithTheNativeFocus) {
    EXPECT_EQ((std::vector<std::string>{"A LeftDown 10,10", "A Focus", "A LeftUp 10,10", "A LeftClick 10,10"}),
              Send({{WM_LBUTTONDOWN, MK_LBUTTON, 20, 20}, {WM_LBUTTONUP, 0, 20, 20}}));
    // A click on a light widget also brings the native focus to the host, without which no key
    // messages would arrive.
    EXPECT_EQ(m_host->GetHandle(), GetFocus());
    g_log.clear();
    m_a->SetFocus(true);
    EXPECT_EQ((std::vector<std::string>{"A Focus"}), g_log) << "focused again without losing it first";
    EXPECT_EQ((std::vector<std::string>{"A KeyDown"}), Send({{WM_KEYDOWN, 'X', 0, 0}}));
    g_log.clear();
    // Moving the native focus away drops the light focus, and the widget is told before SetFocus
    // returns.
    SetFocus(m_window.Handle());
    EXPECT_EQ((std::vector<std::string>{"A FocusLost"}), g_log);
    EXPECT_EQ(nullptr, m_host->GetInputManager().GetFocusWidget());
    SetFocus(m_host->GetHandle());
    EXPECT_EQ(nullptr, m_host->GetInputManager().GetFocusWidget()) << "the light focus is not remembered";
}

TEST_F(LightWidgetAdapter, AWidgetBroughtToFrontIsForgottenByTheHost) {
    m_a->SetFocus(true);
    m_host->GetInputManager().SetCaptureWidget(m_a);
    g_log.clear();
    // Bringing a widget to the front costs it focus and capture silently, so code that relies on
    // either has to set it again afterwards.
    m_a->BringToFront();
    EXPECT_EQ(nullptr, m_host->GetInputManager().GetFocusWidget());
    EXPECT_EQ(nullptr, m_host->GetInputManager().GetCaptureWidget());
    EXPECT_TRUE(g_log.empty()) << "no FocusLost for a forgotten widget";
}

TEST_F(LightWidgetAdapter, TheWindowShowsTheCursorOfTheWidgetUnderThePointer) {
    HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    HCURSOR cross = LoadCursor(nullptr, IDC_CROSS);
    CCursor handCursor(hand, false);
    m_b->SetCursor(&handCursor);
    CCursor crossCursor(cross, false);
    m_host->SetCursor(&crossCursor);
    EXPECT_EQ(cross, m_root->GetCursor()->GetHandle()) << "the host's cursor is its root's";
    auto showsAt = [this](int x, int y) {
        // The move comes first because the host picks the cursor by the widget it knows to be
        // under the pointer.
        Send({{WM_MOUSEMOVE, 0, x, y}});
        // Clears the thread's cursor, so that what GetCursor returns below was set in answer to
        // WM_SETCURSOR.
        SetCursor(nullptr);
        SendMessageA(m_host->GetHandle(), WM_SETCURSOR, WPARAM(m_host->GetHandle()),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return GetCursor();
    };
    EXPECT_EQ(hand, showsAt(80, 80));
    EXPECT_EQ(m_b, m_host->GetHoveredWidget());
    // A has no cursor of its own and shows the arrow; it does not take over the cross of the root
    // it lies on.
    EXPECT_EQ(LoadCursor(nullptr, IDC_ARROW), showsAt(20, 20));
    EXPECT_EQ(cross, showsAt(150, 100));
    Send({{WM_MOUSELEAVE, 0, 0, 0}});
    // With no widget under the pointer the host reports no cursor, although its root still has the
    // cross.
    EXPECT_EQ(nullptr, m_host->GetCursor());
}

} // namespace LightWidgetAdapterTest
