/*
 * Checks the base class of the widgets against real windows: what it stores without a window, what
 * attaching and detaching do to the window procedure, and how state changes reach the window and
 * the listeners. The fixture attaches a plain widget to a child of the shared top-level window,
 * whose procedure records the messages that get past the widget. Tests count notifications, change
 * the state through the widget or by sending messages, and compare the widget's answer with the
 * system's. Some effects wait in the message queue, so where PumpMessages is called is part of
 * what is tested.
 */
#include "GUI/Support/TestWindows.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/Core/System/Threads/TimerProvider.h"
#include "Wexel/GUI/Widgets/ObjectProperty.h"
#include "Wexel/Graphics/Resources/Cursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

namespace WidgetBaseTest {

using namespace GUITest;
using namespace Wexel::GUI;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;

// A top-level window of the test display with a widget bound to a child window of it; every window
// and widget is gone after the test.
class WidgetBase : public ::testing::Test {
protected:
    void SetUp() override {
        m_top = SharedTopLevel();
        ASSERT_TRUE(m_top);
        // The window keeps a pointer to the vector and writes to it until WM_NCDESTROY, so the
        // vector must outlive the window.
        m_childWindow = CreateChild(m_top, 10, 20, 80, 40, WS_VISIBLE, &m_childMessages);
        ASSERT_TRUE(m_childWindow);
        m_widget = std::make_unique<CTestWidget>();
        m_widget->Attach(m_childWindow);
        PumpMessages();
    }
    void TearDown() override {
        // Deleting the widget also destroys the child window. This runs too when a test has
        // already destroyed the window, and the widget must then go without one.
        m_widget.reset();
        EXPECT_FALSE(IsWindow(m_childWindow));
        PumpMessages();
        EXPECT_EQ(nullptr, GetWindow(m_top, GW_CHILD));
        EXPECT_EQ(0, CTestWidget::Live());
    }

    // Adds a listener that counts its notifications.
    static int *Count(Wexel::Core::IEventProvider &provider) {
        // The counter is owned by the static list and not by the test: deleting the widget in
        // TearDown may still notify listeners after the test body has ended.
        auto *count = new int(0);
        provider.AddListener(new CLambdaCommand([count] { ++*count; }));
        s_counts.emplace_back(count);
        return count;
    }

    // Borrowed from the whole program: the fixture never destroys it, and only checks that it is
    // left empty.
    HWND m_top = nullptr;
    HWND m_childWindow = nullptr;
    std::vector<UINT> m_childMessages;
    std::unique_ptr<CTestWidget> m_widget;
    static std::vector<std::unique_ptr<int>> s_counts;
};

std::vector<std::unique_ptr<int>> WidgetBase::s_counts;

TEST(WidgetBaseWithoutWindow, StoresSizeAndPositionUntilAWindowExists) {
    CTestWidget widget;
    // Starts at an impossible size, so that the zeros below prove GetSize wrote its result.
    C2DSize size(-1, -1);
    widget.GetSize(size);
    EXPECT_EQ(C2DSize(0, 0), size);
    EXPECT_EQ(C2DSize(0, 0), widget.GetClientSize());
    EXPECT_FALSE(widget.IsCreated());
    widget.SetSize(C2DSize(100, 50));
    widget.GetSize(size);
    EXPECT_EQ(C2DSize(100, 50), size);
    EXPECT_EQ(C2DSize(100, 50), widget.GetClientSize());
    widget.SetPosition(C2DPoint(5, 6));
    // Move is relative: (5, 6) and (1, 1) give (6, 7). With no window or parent, the screen
    // position is the same point.
    widget.Move(Wexel::Core::C2DVector(1, 1));
    EXPECT_EQ(C2DPoint(6, 7), widget.GetPosition());
    EXPECT_EQ(C2DPoint(6, 7), widget.GetScreenPosition());
    EXPECT_EQ(nullptr, widget.GetParentWidget());
    EXPECT_EQ(nullptr, widget.GetOwnerHandle());
    // Without a window the invoker refuses the command and reports it by returning false.
    EXPECT_FALSE(widget.GetThreadInvoker().InvokeAsync(new CLambdaCommand([] {}), true));
}

TEST_F(WidgetBase, AttachBindsTheWindowAndItsGeometry) {
    EXPECT_EQ(m_childWindow, m_widget->GetHandle());
    EXPECT_EQ(m_widget.get(), CWidgetBase::FromHandle(m_childWindow));
    EXPECT_EQ(m_widget.get(), GetObjectProperty(m_childWindow, GetWidgetPropertyName()));
    EXPECT_EQ(m_top, m_widget->GetOwnerHandle());
    C2DSize size;
    m_widget->GetSize(size);
    EXPECT_EQ(C2DSize(80, 40), size);
    EXPECT_EQ(C2DPoint(10, 20), m_widget->GetPositionInParent());

    // The counters are added after Attach, so they see only the changes made below.
    int *sized = Count(m_widget->GetSizeChangedEvent());
    int *moved = Count(m_widget->GetMoveEvent());
    m_widget->SetSize(C2DSize(60, 30));
    m_widget->SetPosition(C2DPoint(15, 25));
    RECT rectangle;
    // GetWindowRect answers in screen coordinates, so only the differences are compared here, and
    // the position is checked relative to the parent.
    GetWindowRect(m_childWindow, &rectangle);
    EXPECT_EQ(60, rectangle.right - rectangle.left);
    EXPECT_EQ(30, rectangle.bottom - rectangle.top);
    EXPECT_EQ(C2DPoint(15, 25), m_widget->GetPositionInParent());
    EXPECT_EQ(1, *sized);
    EXPECT_EQ(1, *moved);
    // The same size again changes nothing.
    m_widget->SetSize(C2DSize(60, 30));
    EXPECT_EQ(1, *sized);
}

TEST_F(WidgetBase, ShowTakesEffectWhenTheLoopRunsAndNotifiesAtOnce) {
    int *shown = Count(m_widget->GetShowChangedEvent());
    m_widget->Show(false);
    EXPECT_FALSE(m_widget->IsShown());
    EXPECT_EQ(1, *shown);
    // IsShown already gives the requested state while the window itself is still visible.
    // IsWindowVisible also depends on the ancestors, which is why the shared top-level window has
    // to be a visible one.
    EXPECT_TRUE(IsWindowVisible(m_childWindow));
    PumpMessages();
    EXPECT_FALSE(IsWindowVisible(m_childWindow));
    m_widget->Show(true);
    EXPECT_TRUE(m_widget->IsShown());
    EXPECT_EQ(2, *shown);
    // IsVisible follows the real window and lags until the queue is pumped, whereas IsShown has
    // already changed.
    EXPECT_FALSE(m_widget->IsVisible());
    PumpMessages();
    EXPECT_TRUE(m_widget->IsVisible());
    m_widget->Show(true);
    EXPECT_EQ(2, *shown);
}

TEST_F(WidgetBase, EnableChangesAreNotifiedOnceAndRepeatedStatesNotAtAll) {
    int *enabled = Count(m_widget->GetEnableChangedEvent());
    // The widget starts enabled, so a WM_ENABLE that says the same is not passed on as a change.
    Send(m_childWindow, WM_ENABLE, 1);
    EXPECT_EQ(0, *enabled);
    m_widget->Enable(false);
    EXPECT_FALSE(IsWindowEnabled(m_childWindow));
    EXPECT_FALSE(m_widget->IsEnabled());
    // EnableWindow's own WM_ENABLE repeats the state the widget already holds.
    EXPECT_EQ(1, *enabled);
    PumpMessages();
    EXPECT_EQ(1, *enabled);
    // Only the message is sent and EnableWindow is not called: the widget takes its state from
    // WM_ENABLE, whoever sends it.
    Send(m_childWindow, WM_ENABLE, 1);
    EXPECT_TRUE(m_widget->IsEnabled());
    EXPECT_EQ(2, *enabled);
}

TEST_F(WidgetBase, DestroyEndsTheWindowAtOnceAndTheObjectSurvives) {
    int *destroyed = Count(m_widget->GetDestroyEvent());
    m_widget->Destroy();
    EXPECT_FALSE(m_widget->IsCreated());
    EXPECT_FALSE(IsWindow(m_childWindow));
    EXPECT_EQ(1, *destroyed);
    EXPECT_EQ(nullptr, CWidgetBase::FromHandle(m_childWindow));
    // The invoker refuses work again, just as for a widget that never had a window.
    EXPECT_FALSE(m_widget->GetThreadInvoker().InvokeAsync(new CLambdaCommand([] {}), true));
}

TEST_F(WidgetBase, WindowDestroyedByItsParentDetachesTheWidget) {
    HWND parent = CreateChild(m_top, 0, 0, 100, 100);
    // Moved under a parent that can be destroyed, since the shared top-level window must survive.
    // The system destroys children along with their parent, so the widget learns of it only
    // through its window's messages.
    SetParent(m_childWindow, parent);
    int *destroyed = Count(m_widget->GetDestroyEvent());
    DestroyWindow(parent);
    EXPECT_EQ(1, *destroyed);
    EXPECT_FALSE(m_widget->IsCreated());
}

TEST_F(WidgetBase, OpacityIsClampedAndOnlyChangesNotify) {
    int *changed = Count(m_widget->GetOpacityChangedEvent());
    // Clamped to 1.0, which the widget already holds, so nothing is notified.
    m_widget->SetOpacity(1.5f);
    EXPECT_EQ(1.0f, m_widget->GetOpacity());
    EXPECT_EQ(0, *changed);
    m_widget->SetOpacity(0.25f);
    m_widget->SetOpacity(0.25f);
    EXPECT_EQ(1, *changed);
    // Clamped to 0.0. This is a real change from 0.25, but the counter was compared before it.
    m_widget->SetOpacity(-2.0f);
    EXPECT_EQ(0.0f, m_widget->GetOpacity());
    // A child window's translucency is drawn, never layered.
    EXPECT_FALSE(GetWindowLongA(m_childWindow, GWL_EXSTYLE) & WS_EX_LAYERED);
}

TEST(WidgetBaseTopLevel, OpacityOfATopLevelWidgetIsItsLayeredAlpha) {
    // The alpha is cut off and not rounded: 0.5 * 255 = 127.5 gives 127, and 0.999 * 255 = 254.745
    // gives 254. Full opacity needs no layer, and as it follows 0.5 in the list, it also shows
    // that the layered style is taken away again.
    const struct {
        float opacity;
        bool layered;
        BYTE alpha;
    } cases[] = {{0.5f, true, 127}, {1.0f, false, 0}, {0.0f, true, 0}, {254.5f / 255.0f, true, 254}, {0.999f, true, 254}};
    // Hidden: a top-level window shown and destroyed costs seconds under Wine.
    HWND top = CreateTopLevel(300, 200, WS_OVERLAPPEDWINDOW);
    {
        CTestWidget widget;
        widget.Attach(top);
        for (const auto &c : cases) {
            widget.SetOpacity(c.opacity);
            EXPECT_EQ(c.layered, (GetWindowLongA(top, GWL_EXSTYLE) & WS_EX_LAYERED) != 0) << c.opacity;
            BYTE alpha = 0;
            DWORD flags = 0;
            // The alpha is compared only if the system can report it; the style is checked in any
            // case.
            if (c.layered && GetLayeredWindowAttributes(top, nullptr, &alpha, &flags)) {
                EXPECT_EQ(c.alpha, alpha) << c.opacity;
            }
        }
    }
    EXPECT_FALSE(IsWindow(top));
}

TEST_F(WidgetBase, HitTestFollowsTheWindowsAnswer) {
    // HTNOWHERE is 0, which the test window's procedure takes as no answer given, so
    // DefWindowProcA decides there, and the point inside the window counts as hit.
    const struct {
        LONG_PTR answer;
        bool hit;
    } cases[] = {{HTTRANSPARENT, false}, {HTCLIENT, true}, {HTNOWHERE, true}, {HTCAPTION, true}};
    RECT rectangle;
    GetWindowRect(m_childWindow, &rectangle);
    for (const auto &c : cases) {
        SetWindowLongPtrA(m_childWindow, GWLP_USERDATA, c.answer);
        // The point is in screen coordinates, one pixel inside the window's corner.
        EXPECT_EQ(c.hit, m_widget->HitTest(C2DPoint(rectangle.left + 1, rectangle.top + 1))) << c.answer;
    }
}

TEST_F(WidgetBase, CursorOfTheWidgetAnswersSetCursor) {
    // Without a cursor, the default processing sets the class cursor.
    EXPECT_EQ(FALSE, Send(m_childWindow, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_childWindow), HTCLIENT));
    Wexel::GUI::CCursor cross(LoadCursorA(nullptr, IDC_CROSS), false);
    m_widget->SetCursor(&cross);
    ASSERT_TRUE(m_widget->GetCursor());
    // The widget hands out a cursor object of its own and not the caller's, though both show the
    // same system cursor, as the check after WM_SETCURSOR confirms.
    EXPECT_NE(static_cast<ICursor *>(&cross), m_widget->GetCursor());
    // Emptied because the WM_SETCURSOR sent before the cursor was set did reach the window's own
    // procedure.
    m_childMessages.clear();
    EXPECT_EQ(1, Send(m_childWindow, WM_SETCURSOR, reinterpret_cast<WPARAM>(m_childWindow), HTCLIENT));
    EXPECT_EQ(LoadCursorA(nullptr, IDC_CROSS), GetCursor());
    // Handled by the widget: the window's own procedure never saw it.
    EXPECT_EQ(0, std::count(m_childMessages.begin(), m_childMessages.end(), static_cast<UINT>(WM_SETCURSOR)));
    m_widget->SetCursor(nullptr);
    EXPECT_EQ(nullptr, m_widget->GetCursor());
}

TEST_F(WidgetBase, DeferredUpdatePostsOneUpdateForManyInvalidations) {
    int requests = 0;
    struct CCountRequests : Wexel::Core::TIArgCommand<const IEvent &> {
        int *count;
        void Execute(const IEvent &event) override {
            if (event.GetNativeEvent().GetMessageId() == 0x8001)
                ++*count;
        }
    } listener;
    // Set before the listener is added, as it counts through this pointer.
    listener.count = &requests;
    m_widget->GetNativeEvent().AddListener(listener);
    m_widget->SetDeferredUpdate(true);
    // Two invalidations before the queue runs share one posted message. Once that has been
    // handled, the next invalidation posts a new one, making 2, and with deferring off none is
    // posted, so the count stays at 2.
    m_widget->InvalidateWindow(C2DRectangle(0, 0, 10, 10), false);
    m_widget->InvalidateWindow(C2DRectangle(5, 5, 10, 10), false);
    PumpMessages();
    EXPECT_EQ(1, requests);
    m_widget->InvalidateWindow(C2DRectangle(0, 0, 10, 10), false);
    PumpMessages();
    EXPECT_EQ(2, requests);
    m_widget->SetDeferredUpdate(false);
    m_widget->InvalidateWindow(C2DRectangle(0, 0, 10, 10), false);
    PumpMessages();
    EXPECT_EQ(2, requests);
    // The listener is a local object, but the widget lives on until TearDown and still receives
    // messages there, so it has to be removed first.
    m_widget->GetNativeEvent().RemoveListener(listener);
}

TEST_F(WidgetBase, NativeEventListenersSeeACopyWhoseResultNeverReachesTheSystem) {
    struct CSetResult : Wexel::Core::TIArgCommand<const IEvent &> {
        int seen = 0;
        void Execute(const IEvent &event) override {
            if (event.GetNativeEvent().GetMessageId() == WM_NCHITTEST) {
                ++seen;
                // Were this result used, the Send below would return HTTRANSPARENT instead of
                // HTCLIENT.
                event.GetNativeEvent().SetResult(HTTRANSPARENT);
            }
        }
    } listener;
    m_widget->GetNativeEvent().AddListener(listener);
    RECT rectangle;
    GetWindowRect(m_childWindow, &rectangle);
    // WM_NCHITTEST carries screen coordinates, and the window's user data is 0 here, so the answer
    // is the default one for a point in the client area.
    EXPECT_EQ(HTCLIENT, Send(m_childWindow, WM_NCHITTEST, 0, MAKELPARAM(rectangle.left + 2, rectangle.top + 2)));
    EXPECT_EQ(1, listener.seen);
    m_widget->GetNativeEvent().RemoveListener(listener);
}

TEST_F(WidgetBase, TabStopIsTheWindowStyle) {
    EXPECT_FALSE(m_widget->IsTabStop());
    m_widget->SetTabStop(true);
    // The style is read from the window itself, so the widget cannot pass by merely remembering
    // the flag.
    EXPECT_TRUE(GetWindowLongA(m_childWindow, GWL_STYLE) & WS_TABSTOP);
    EXPECT_TRUE(m_widget->IsTabStop());
    m_widget->SetTabStop(false);
    EXPECT_FALSE(m_widget->IsTabStop());
}

TEST_F(WidgetBase, DeletingTheWidgetRestoresTheProcedureAndDestroysTheWindow) {
    std::vector<UINT> messages;
    // Has its own message list, declared before the window because the last message is written
    // while the window is being destroyed.
    HWND second = CreateChild(m_top, 0, 0, 10, 10, WS_VISIBLE, &messages);
    const LONG_PTR own = GetWindowLongPtrA(second, GWLP_WNDPROC);
    auto widget = std::make_unique<CTestWidget>();
    widget->Attach(second);
    EXPECT_NE(own, GetWindowLongPtrA(second, GWLP_WNDPROC));
    // Attaching again keeps the window's own procedure as the one to restore.
    widget->Attach(second);
    // Detach gives the window back alive, with its own procedure and without the widget property.
    widget->Detach();
    EXPECT_EQ(own, GetWindowLongPtrA(second, GWLP_WNDPROC));
    EXPECT_EQ(nullptr, GetObjectProperty(second, GetWidgetPropertyName()));
    // Bound once more, so that the deletion below meets a widget that has a window to destroy.
    widget->Attach(second);
    widget.reset();
    EXPECT_FALSE(IsWindow(second));
    // The window's own procedure saw its end.
    EXPECT_EQ(static_cast<UINT>(WM_NCDESTROY), messages.back());
}

} // namespace WidgetBaseTest
