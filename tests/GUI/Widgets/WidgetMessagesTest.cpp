/*
 * Runs widgets on real windows and checks that a parent hands messages back to the control they
 * concern, that timers follow a widget from window to window, that repaints spread to overlapping
 * widgets, and that positions are worked out against other windows and the screen. Effects are
 * read from recorders, such as the list of the parent's messages, the global reflected, or the
 * rectangles a widget was asked to repaint. The timer tests create a window whose procedure binds
 * the widget to it, so that the widget is there from the start of the window's life.
 */
#include "GUI/Support/TestWindows.h"
#include "Wexel/Core/System/Threads/TimerProvider.h"
#include "Wexel/GUI/Widgets/WidgetWindowRoutines.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

namespace WidgetMessagesTest {

using namespace GUITest;
using namespace Wexel::GUI;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;

// The last message a control's own procedure received in the reflected range, and its answer: the
// message number itself.
struct CReflected {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};
CReflected reflected;

LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A reflected message is the original number plus 48128: WM_COMMAND, 273, arrives as 48401 and
    // WM_NOTIFY, 78, as 48206. The range is 1024 wide, which covers the messages below WM_USER.
    if (message >= 48128 && message < 49152) {
        reflected = {message, wParam, lParam};
        return message;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(WidgetMessages, AParentReflectsNotificationsCommandsAndColourRequestsToTheControl) {
    std::vector<UINT> parentMessages;
    HWND parentWindow = CreateChild(SharedTopLevel(), 0, 0, 100, 100, WS_VISIBLE, &parentMessages);
    HWND control = CreateChild(parentWindow, 0, 0, 50, 20);
    HWND foreign = CreateChild(parentWindow, 0, 30, 50, 20);
    // Both procedures are replaced before the widgets attach. The foreign window gets the same one
    // without a widget, so a colour request wrongly passed to it would show up in reflected.
    SetWindowLongPtrA(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc));
    SetWindowLongPtrA(foreign, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc));
    {
        CTestWidget parent, controlWidget;
        parent.Attach(parentWindow);
        controlWidget.Attach(control);
        NMHDR header = {control, 5, NM_CLICK};
        HDC dc = GetDC(control);
        // A reflectedAs of 0 expects nothing to reach the control, and a result of -1 leaves the
        // answer unchecked. A control's commands and notifications reach both control and parent,
        // and the answer is 0; colour requests of a widget stop at the control, whose answer, the
        // reflected number, goes back to the sender.
        const struct {
            UINT message;
            WPARAM wParam;
            LPARAM lParam;
            UINT reflectedAs;
            bool parentSeesIt;
            LRESULT result;
        } cases[] = {
            {WM_COMMAND, MAKEWPARAM(5, BN_CLICKED), reinterpret_cast<LPARAM>(control), 48401, true, 0},
            {WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header), 48206, true, 0},
            {WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control), 48435, false, 48435},
            {WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control), 48440, false, 48440},
            // Colour requests of windows that are no widgets stay with the parent.
            {WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(foreign), 0, true, -1},
            {WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(parentWindow), 0, true, -1},
            // A command without a control (a menu or an accelerator) is not reflected.
            {WM_COMMAND, 7, 0, 0, true, 0},
        };
        for (const auto &c : cases) {
            reflected = {};
            parentMessages.clear();
            const LRESULT result = Send(parentWindow, c.message, c.wParam, c.lParam);
            EXPECT_EQ(c.reflectedAs, reflected.message) << c.message;
            if (c.reflectedAs) {
                EXPECT_EQ(c.wParam, reflected.wParam) << c.message;
                EXPECT_EQ(c.lParam, reflected.lParam) << c.message;
            }
            if (c.result != -1) {
                EXPECT_EQ(c.result, result) << c.message;
            }
            EXPECT_EQ(c.parentSeesIt, std::count(parentMessages.begin(), parentMessages.end(), c.message) == 1)
                << c.message;
        }
        ReleaseDC(control, dc);
    }
    PumpMessages();
}

// Binds a widget to its window as soon as the window exists, as the toolkit's own window classes
// do, so that the widget sees WM_CREATE.
LRESULT CALLBACK BindingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE comes before WM_CREATE and brings the last argument of CreateWindowExA in its
    // CREATESTRUCT. The void pointer is cast back to CWidgetBase, the type CreateBoundChild cast
    // it from; another type could shift the address.
    if (message == WM_NCCREATE) {
        auto *widget = static_cast<CWidgetBase *>(reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams);
        widget->Attach(window);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateBoundChild(CWidgetBase &widget) {
    // The static's initialiser runs on the first call alone, since registering the same class name
    // again would fail.
    static const char *name = [] {
        WNDCLASSEXA windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &BindingWindowProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "GUITest.BindingWindow";
        RegisterClassExA(&windowClass);
        return "GUITest.BindingWindow";
    }();
    return CreateWindowExA(0, name, "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, SharedTopLevel(), nullptr,
                           GetModuleHandleA(nullptr), static_cast<CWidgetBase *>(&widget));
}

TEST(WidgetTimers, TimersAddedBeforeTheWindowStartWithItAndWithEveryNewWindow) {
    CTestWidget widget;
    int ticks = 0;
    CLambdaCommand tick([&] { ++ticks; });
    widget.GetTimerProvider().AddTimer(50, &tick);
    widget.GetTimerProvider().AddTimer(10, &tick);
    ASSERT_TRUE(CreateBoundChild(widget));
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
    // One timer for the command, whose identifier is the command's address.
    EXPECT_TRUE(KillTimer(widget.GetHandle(), reinterpret_cast<UINT_PTR>(&tick)));
    EXPECT_FALSE(KillTimer(widget.GetHandle(), reinterpret_cast<UINT_PTR>(&tick)));
    // KillTimer stopped the system's timer but left the widget's own table alone, so the next
    // window has to start it again.
    widget.Destroy();
    ticks = 0;
    ASSERT_TRUE(CreateBoundChild(widget));
    EXPECT_TRUE(PumpUntil([&] { return ticks >= 3; }));
    widget.GetTimerProvider().RemoveTimer(&tick, false);
    // Lets a tick already queued run before the count is reset; the 50 ms that follow would leave
    // room for several more if the timer were still running.
    PumpMessages();
    ticks = 0;
    Sleep(50);
    PumpMessages();
    EXPECT_EQ(0, ticks);
}

TEST(WidgetTimers, OnlyTheTimersOfItsTableRunAndRemovalDeletesWhenAsked) {
    CTestWidget widget;
    ASSERT_TRUE(CreateBoundChild(widget));
    int ticks = 0, deleted = 0;
    struct CCounted : CLambdaCommand {
        int *deleted;
        CCounted(std::function<void()> run, int *deleted_) : CLambdaCommand(std::move(run)), deleted(deleted_) {}
        ~CCounted() override { ++*deleted; }
    };
    auto *kept = new CCounted([&] { ++ticks; }, &deleted);
    auto *owned = new CCounted([&] { ++ticks; }, &deleted);
    // Adds 100 so that a run would stand out from the single tick expected. Its address is that of
    // a real command but is not in the widget's table, so a WM_TIMER carrying it has to be
    // ignored.
    CLambdaCommand stranger([&] { ticks += 100; });
    // 100 seconds is too long to elapse during the test, so the ticks come from the WM_TIMER
    // messages sent by hand.
    widget.GetTimerProvider().AddTimer(100000, kept);
    widget.GetTimerProvider().AddTimer(100000, owned);
    Send(widget.GetHandle(), WM_TIMER, reinterpret_cast<WPARAM>(kept));
    Send(widget.GetHandle(), WM_TIMER, 0);
    Send(widget.GetHandle(), WM_TIMER, reinterpret_cast<WPARAM>(&stranger));
    EXPECT_EQ(1, ticks);
    widget.GetTimerProvider().RemoveTimer(owned, true);
    EXPECT_EQ(1, deleted);
    widget.GetTimerProvider().RemoveTimer(kept, false);
    EXPECT_EQ(1, deleted);
    // The command still exists but has left the table, so its message does nothing. The test
    // deletes it itself, as it was removed with false.
    Send(widget.GetHandle(), WM_TIMER, reinterpret_cast<WPARAM>(kept));
    EXPECT_EQ(1, ticks);
    delete kept;
}

// A widget whose transparency the test sets, recording what it is asked to repaint.
class CRecordingWidget : public CTestWidget {
public:
    explicit CRecordingWidget(bool transparent) : m_transparent(transparent) {}
    bool IsTransparent() override { return m_transparent; }
    void InvalidateWindow(const C2DRectangle &rectangle, bool allChildren) override {
        // Recorded and then passed on, so that the repaint still spreads to the children, whose
        // own calls are recorded in turn.
        invalidated.push_back(rectangle);
        CTestWidget::InvalidateWindow(rectangle, allChildren);
    }
    std::vector<C2DRectangle> invalidated;

private:
    bool m_transparent;
};

TEST(WidgetRoutines, OnlyTransparentSiblingsAboveThatOverlapAreRepainted) {
    HWND parent = CreateChild(SharedTopLevel(), 0, 0, 200, 200);
    CRecordingWidget below(false), transparent(true), opaque(false), apart(true);
    const struct {
        CRecordingWidget *widget;
        C2DRectangle place;
    } layout[] = {{&below, {10, 10, 50, 50}},
                  {&transparent, {40, 30, 50, 50}},
                  {&opaque, {20, 20, 50, 50}},
                  {&apart, {150, 150, 20, 20}}};
    for (const auto &entry : layout) {
        entry.widget->Attach(CreateChild(parent, entry.place.x, entry.place.y, entry.place.width, entry.place.height));
        // Puts each window on top of the previous ones, so the order of the table is the stacking
        // order and below lies at the bottom.
        SetWindowPos(entry.widget->GetHandle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    // The rectangle is in the coordinates of below, which starts at (10, 10), so it covers (10,
    // 10) to (60, 60) of the parent. The transparent widget starts at (40, 30); opaque overlaps
    // too but is not transparent, and apart is transparent but out of reach.
    InvalidateTransparentSiblingsAbove(below, C2DRectangle(0, 0, 50, 50));
    ASSERT_EQ(1u, transparent.invalidated.size());
    // (40, 30) to (60, 60) of the parent, in the transparent widget's coordinates.
    EXPECT_EQ(C2DRectangle(0, 0, 20, 30), transparent.invalidated[0]);
    EXPECT_TRUE(opaque.invalidated.empty());
    EXPECT_TRUE(apart.invalidated.empty());
    EXPECT_TRUE(below.invalidated.empty());
    DestroyWindow(parent);
}

TEST(WidgetRoutines, InvalidatingAWidgetRepaintsTheTransparentChildrenItCovers) {
    HWND parentWindow = CreateChild(SharedTopLevel(), 0, 0, 200, 200);
    CRecordingWidget parent(false), transparentChild(true), opaqueChild(false);
    parent.Attach(parentWindow);
    transparentChild.Attach(CreateChild(parentWindow, 10, 10, 40, 40));
    opaqueChild.Attach(CreateChild(parentWindow, 60, 60, 40, 40));
    // Covers (30, 30) to (80, 80). The transparent child ends at (50, 50), leaving a 20 by 20
    // overlap at (20, 20) of its own coordinates; the opaque child shares (60, 60) to (80, 80) but
    // is told only when allChildren is true.
    parent.InvalidateWindow(C2DRectangle(30, 30, 50, 50), false);
    ASSERT_EQ(1u, transparentChild.invalidated.size());
    EXPECT_EQ(C2DRectangle(20, 20, 20, 20), transparentChild.invalidated[0]);
    EXPECT_TRUE(opaqueChild.invalidated.empty());
    parent.InvalidateWindow(C2DRectangle(30, 30, 50, 50), true);
    ASSERT_EQ(1u, opaqueChild.invalidated.size());
    EXPECT_EQ(C2DRectangle(0, 0, 20, 20), opaqueChild.invalidated[0]);
}

TEST(WidgetRoutines, TopLevelWindowsAndActiveWindow) {
    HWND child = CreateChild(SharedTopLevel(), 0, 0, 10, 10);
    HWND grandChild = CreateChild(child, 0, 0, 5, 5);
    CTestWidget widget, top;
    widget.Attach(grandChild);
    EXPECT_EQ(SharedTopLevel(), GetTopLevelWindow(widget));
    top.Attach(CreateTopLevel(100, 100, WS_OVERLAPPEDWINDOW));
    EXPECT_EQ(top.GetHandle(), GetTopLevelWindow(top));
    EXPECT_TRUE(IsWidgetWindow(grandChild));
    EXPECT_FALSE(IsWidgetWindow(child));
    EXPECT_FALSE(IsWidgetWindow(nullptr));
    SetActiveWindow(SharedTopLevel());
    // Compared with the system's answer, since SetActiveWindow may not have made the window
    // active.
    EXPECT_EQ(GetActiveWindow() == SharedTopLevel(), IsInActiveWindow(widget));
    C2DPoint point(3, 4);
    WidgetToScreen(widget, point);
    POINT origin = {0, 0};
    ClientToScreen(grandChild, &origin);
    EXPECT_EQ(C2DPoint(origin.x + 3, origin.y + 4), point);
    ScreenToWidget(widget, point);
    EXPECT_EQ(C2DPoint(3, 4), point);
    DestroyWindow(child);
}

// A window as CenterWindow sees it: its owner, its size and where it is put.
class CPlacedObject : public CTestWidget {
public:
    CPlacedObject(HWND owner, C2DSize size) : m_owner(owner), m_placedSize(size) {}
    HWND__ *GetOwnerHandle() override { return m_owner; }
    void GetSize(C2DSize &size) const override { size = m_placedSize; }
    void SetPosition(const C2DPoint &position) override { placed = position; }
    // No case expects (-1, -1), so a CenterWindow that sets no position fails.
    C2DPoint placed{-1, -1};

private:
    HWND m_owner;
    C2DSize m_placedSize;
};

TEST(WidgetRoutines, CenteredWindowsNeverStartAboveOrLeftOfTheScreen) {
    HWND owner = CreateTopLevel(200, 100, WS_POPUP);
    SetWindowPos(owner, nullptr, 100, 120, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE);
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The owner's middle is (200, 170), so 100 by 50 goes to (150, 145). For 101 by 51 the halves
    // are rounded down: 100 + 99 / 2 = 149 and 120 + 49 / 2 = 144. At 600 by 400 the result would
    // be (-100, -30), and both are raised to 0. Without an owner the screen takes its place.
    const struct {
        HWND owner;
        C2DSize size;
        C2DPoint expected;
    } cases[] = {
        {owner, C2DSize(100, 50), C2DPoint(150, 145)},
        {owner, C2DSize(101, 51), C2DPoint(149, 144)},
        {owner, C2DSize(600, 400), C2DPoint(0, 0)},
        {nullptr, C2DSize(100, 50), C2DPoint((screenWidth - 100) / 2, (screenHeight - 50) / 2)},
        {nullptr, C2DSize(screenWidth + 200, 10), C2DPoint(0, (screenHeight - 10) / 2)},
    };
    for (const auto &c : cases) {
        CPlacedObject window(c.owner, c.size);
        CenterWindow(window);
        EXPECT_EQ(c.expected, window.placed) << c.size.width;
    }
    DestroyWindow(owner);
}

} // namespace WidgetMessagesTest
