/*
 * Runs the native window helpers against real Win32 windows made by the shared test support and
 * compares their answers with the system's. Child windows are measured and moved in their parent's
 * coordinates, while top-level windows are moved by a separate set of calls on their screen
 * position and outer size. Further cases cover null handles, hit testing, opacity, fitting a
 * rectangle on the virtual screen, style bits, text, owner and visibility. The tests destroy the
 * windows they make but leave the shared top-level window alone, since it is the parent or owner
 * in several of them.
 */
#include "GUI/Support/TestWindows.h"
#include "Wexel/GUI/Native/NativeWindow.h"

#include <gtest/gtest.h>

namespace NativeWindowTest {

using namespace GUITest;
using namespace Wexel::GUI;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;
using Wexel::Core::C2DVector;

// The lParam of the last WM_NCHITTEST a window received, and its answer.
LPARAM lastHitTest = 0;
// Answers WM_NCHITTEST with whatever number the test stored in the window's user data, so one
// procedure can play every hit test result.
LRESULT CALLBACK HitTestProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCHITTEST) {
        lastHitTest = lParam;
        return GetWindowLongPtrA(window, GWLP_USERDATA);
    }
    // Everything else gets the default handling, so the window can still be destroyed normally
    // while this procedure is installed.
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(NativeWindow, ChildMovesSizesAndPositions) {
    HWND parent = CreateChild(SharedTopLevel(), 10, 10, 200, 150);
    HWND child = CreateChild(parent, 20, 30, 60, 40, WS_VISIBLE | WS_BORDER);
    EXPECT_TRUE(IsChildWindow(child));
    EXPECT_EQ(parent, GetNativeParent(child));
    EXPECT_EQ(SharedTopLevel(), GetNativeTopLevelWindow(child));
    EXPECT_EQ(C2DSize(60, 40), GetNativeSize(child));
    EXPECT_EQ(C2DPoint(20, 30), GetNativePositionInParent(child));
    EXPECT_EQ(C2DPoint(20, 30), GetNativePosition(child));
    // The client rectangle is measured from the window's outer corner: the one pixel border puts
    // it at (1, 1) and takes two pixels off each side, 60 x 40 becoming 58 x 38.
    const C2DRectangle client = GetNativeClientRectangle(child);
    EXPECT_EQ(C2DPoint(1, 1), client.GetPosition());
    EXPECT_EQ(C2DSize(58, 38), client.GetSize());

    MoveNativeChildBy(child, C2DVector(0, 0));
    EXPECT_EQ(C2DPoint(20, 30), GetNativePositionInParent(child));
    MoveNativeChildBy(child, C2DVector(5, -10));
    EXPECT_EQ(C2DPoint(25, 20), GetNativePositionInParent(child));
    MoveNativeChildTo(child, C2DPoint(1, 2));
    EXPECT_EQ(C2DPoint(1, 2), GetNativePositionInParent(child));
    EXPECT_EQ(C2DSize(60, 40), GetNativeSize(child));
    // For a child the size given becomes the whole window's, border included: the result is 30 x
    // 20, not 32 x 22.
    SetNativeClientSize(child, C2DSize(30, 20));
    EXPECT_EQ(C2DSize(30, 20), GetNativeSize(child));

    // Top-level windows are not moved by the child operations, and their size is their client's.
    HWND top = CreateTopLevel(300, 200, WS_OVERLAPPEDWINDOW);
    // The starting place is read rather than assumed, because the later checks are relative to it.
    const C2DPoint before = GetNativeWindowPosition(top);
    MoveNativeChildBy(top, C2DVector(5, 5));
    MoveNativeChildTo(top, C2DPoint(0, 0));
    EXPECT_EQ(before, GetNativeWindowPosition(top));
    SetNativeClientSize(top, C2DSize(120, 80));
    EXPECT_EQ(C2DSize(120, 80), GetNativeSize(top));
    EXPECT_EQ(C2DSize(120, 80), GetNativeClientSize(top));
    EXPECT_EQ(C2DRectangle(0, 0, 120, 80), GetNativeClientRectangle(top));
    EXPECT_EQ(C2DPoint(0, 0), GetNativePosition(top));
    MoveNativeWindowBy(top, C2DVector(7, 3));
    EXPECT_EQ(C2DPoint(before.x + 7, before.y + 3), GetNativeWindowPosition(top));
    MoveNativeWindowTo(top, C2DPoint(50, 60));
    EXPECT_EQ(C2DPoint(50, 60), GetNativeWindowPosition(top));
    // This size includes the frame and caption, unlike SetNativeClientSize above, which made the
    // frame grow around a 120 x 80 client.
    SetNativeWindowSize(top, C2DSize(222, 111));
    EXPECT_EQ(C2DSize(222, 111), GetNativeWindowSize(top));
    DestroyNativeWindow(top);
    EXPECT_FALSE(IsWindow(top));
    DestroyWindow(parent);
}

TEST(NativeWindow, NullHandlesDoNothingAndAnswerZero) {
    // These four calls have no result to compare; the test passes them by returning normally.
    MoveNativeChildBy(nullptr, C2DVector(1, 1));
    SetNativeClientSize(nullptr, C2DSize(1, 1));
    ShowNativeWindow(nullptr, true);
    DestroyNativeWindow(nullptr);
    EXPECT_EQ(C2DRectangle(), GetNativeClientRectangle(nullptr));
    EXPECT_EQ(C2DRectangle(), GetNativeWindowClientRectangle(nullptr));
    EXPECT_EQ(C2DSize(), GetNativeSize(nullptr));
    EXPECT_EQ(nullptr, GetNativeTopLevelWindow(nullptr));
    EXPECT_FALSE(GetNativeFocus(nullptr));
    EXPECT_FALSE(IsNativeWindowVisible(nullptr));
    EXPECT_FALSE(NativeHitTest(nullptr, C2DPoint()));
}

TEST(NativeWindow, HitTestSendsTheScreenPointAndRefusesOnlyTransparency) {
    HWND window = CreateChild(SharedTopLevel(), 0, 0, 10, 10);
    // Replaces the window procedure after creation, so the creation messages still went to the
    // original one.
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HitTestProc));
    const struct {
        LONG_PTR answer;
        bool hit;
    } cases[] = {{HTTRANSPARENT, false}, {HTCLIENT, true}, {HTNOWHERE, true}, {HTERROR, true}};
    // HTNOWHERE and HTERROR also count as hits: HTTRANSPARENT alone makes the answer false.
    for (const auto &c : cases) {
        SetWindowLongPtrA(window, GWLP_USERDATA, c.answer);
        EXPECT_EQ(c.hit, NativeHitTest(window, C2DPoint(300, 200))) << c.answer;
        // The point travels packed, y in the high word and x in the low one: 200 * 65536 + 300 =
        // 13107500.
        EXPECT_EQ(200 * 65536 + 300, lastHitTest);
    }
    DestroyWindow(window);
}

TEST(NativeWindow, OpacityOfATopLevelWindow) {
    HWND top = CreateTopLevel(100, 100, WS_OVERLAPPEDWINDOW);
    // Alpha is the opacity times 255, cut down to a whole number: 0.5 gives 127.5 and so 127,
    // 0.999 gives 254.7 and so 254. From 1.0 up the window is opaque and the alpha column is not
    // looked at.
    const struct {
        float opacity;
        bool opaque;
        BYTE alpha;
    } cases[] = {{0.5f, false, 127}, {1.0f, true, 0}, {0.0f, false, 0}, {0.999f, false, 254}, {2.0f, true, 0}};
    // The same window goes through all the cases, so 0.0 after 1.0 also shows that an opaque
    // window can become translucent again.
    for (const auto &c : cases) {
        SetNativeOpacity(top, c.opacity);
        EXPECT_EQ(c.opaque, IsNativeWindowOpaque(top)) << c.opacity;
        BYTE alpha = 0;
        if (!c.opaque && GetLayeredWindowAttributes(top, nullptr, &alpha, nullptr)) {
            EXPECT_EQ(c.alpha, alpha) << c.opacity;
        }
    }
    DestroyWindow(top);
}

TEST(NativeWindow, FitOnVirtualScreenKeepsHalfTheWindowOnIt) {
    // With several monitors the virtual screen can start at negative coordinates, so every
    // expected place is built from its measured corner.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // A 400 x 300 window may hang over an edge by 200 or 150 pixels: left - 350 is pulled to left
    // - 200, while left - 199 is within the limit and stays. For a window twice the screen's size
    // the limit is half the screen, not half the window.
    const struct {
        C2DRectangle window;
        C2DPoint fitted;
    } cases[] = {
        {{left - 350, top + 10, 400, 300}, {left - 200, top + 10}},
        {{left + 10, top + 10, 400, 300}, {left + 10, top + 10}},
        {{left + width - 100, top + height - 100, 400, 300}, {left + width - 200, top + height - 150}},
        {{left - 5000, top - 5000, width * 2, height * 2}, {left - width / 2, top - height / 2}},
        {{left - 199, top - 149, 400, 300}, {left - 199, top - 149}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.fitted, FitOnVirtualScreen(c.window)) << c.window.x << "," << c.window.y;
}

TEST(NativeWindow, StylesTextOwnerAndVisibility) {
    HWND window = CreateChild(SharedTopLevel(), 0, 0, 10, 10, 0);
    EXPECT_FALSE(HasTabStop(window));
    SetWindowStyleBits(window, WS_TABSTOP | WS_GROUP, true);
    EXPECT_TRUE(HasTabStop(window));
    // The mask also names WS_BORDER, which this test never asks for, so one matching bit is enough
    // for a yes.
    EXPECT_TRUE(HasWindowStyleBits(window, WS_GROUP | WS_BORDER));
    SetWindowStyleBits(window, WS_TABSTOP, false);
    EXPECT_FALSE(HasTabStop(window));
    SetExtendedStyleBits(window, WS_EX_TRANSPARENT, true);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
    SetExtendedStyleBits(window, WS_EX_TRANSPARENT, false);
    EXPECT_FALSE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TRANSPARENT);

    EXPECT_FALSE(IsNativeWindowVisible(window));
    ShowNativeWindow(window, true);
    EXPECT_TRUE(IsNativeWindowVisible(window));
    ShowNativeWindow(window, false);
    EXPECT_FALSE(IsNativeWindowVisible(window));

    // Starts with old content to show that reading the text replaces it, also when the window's
    // text is empty.
    Wexel::Core::CString text("stale");
    SetNativeWindowText(window, "Gain \xe9tage");
    GetNativeWindowText(window, text);
    EXPECT_STREQ("Gain \xe9tage", text.GetCString());
    SetNativeWindowText(window, "");
    GetNativeWindowText(window, text);
    EXPECT_STREQ("", text.GetCString());

    HWND owned = CreateTopLevel(50, 50, WS_POPUP);
    EXPECT_EQ(nullptr, GetNativeOwner(owned));
    SetNativeOwner(owned, SharedTopLevel());
    EXPECT_EQ(SharedTopLevel(), GetNativeOwner(owned));
    DestroyWindow(owned);
    C2DPoint point(2, 3);
    // The two conversions undo each other, so the check holds wherever the window lies on the
    // screen.
    NativeClientToScreen(window, point);
    NativeScreenToClient(window, point);
    EXPECT_EQ(C2DPoint(2, 3), point);
    DestroyWindow(window);
}

} // namespace NativeWindowTest
