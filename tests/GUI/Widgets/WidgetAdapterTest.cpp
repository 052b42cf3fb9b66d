/*
 * Checks how a window is mapped to a widget: a window with a toolkit widget attached yields that
 * widget, and another window gets an adapter made on demand. The tests follow the adapter's life
 * through its object-destroyed event, ending it by destroying the window, by destroying it from
 * inside a message, or by releasing the adapters. They also check that the window's own procedure
 * keeps receiving messages and is put back on release. The adapter belongs to the toolkit, so no
 * test deletes one.
 */
#include "GUI/Support/TestWindows.h"
#include "Wexel/Core/System/Windowing/ObjectAdapters.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include <gtest/gtest.h>

#include <memory>

namespace WidgetAdapterTest {

using namespace GUITest;
using namespace Wexel::GUI;

// Counts the adapters deleted, through the object-destroyed event every widget notifies last.
struct CDeletions : Wexel::Core::ICommand {
    int count = 0;
    void Execute() override { ++count; }
};

TEST(WidgetAdapter, AToolkitWidgetIsItsOwnWidget) {
    HWND window = CreateChild(SharedTopLevel(), 0, 0, 10, 10);
    auto widget = std::make_unique<CTestWidget>();
    widget->Attach(window);
    EXPECT_EQ(static_cast<IWidget *>(widget.get()), GetWidgetOfWindow(window));
    EXPECT_EQ(nullptr, GetWidgetOfWindow(nullptr));
    widget.reset();
    // Deleting the widget destroyed its window too, and no adapter is made for the dead handle.
    EXPECT_EQ(nullptr, GetWidgetOfWindow(window));
}

TEST(WidgetAdapter, AForeignWindowHasOneAdapterThatGoesWithTheWindow) {
    std::vector<UINT> messages;
    HWND window = CreateChild(SharedTopLevel(), 5, 6, 30, 20, WS_VISIBLE, &messages);
    const LONG_PTR ownProcedure = GetWindowLongPtrA(window, GWLP_WNDPROC);
    IWidget *adapter = GetWidgetOfWindow(window);
    ASSERT_NE(nullptr, adapter);
    // The second lookup finds the first adapter instead of putting another one over the same
    // window.
    EXPECT_EQ(adapter, GetWidgetOfWindow(window));
    EXPECT_EQ(window, adapter->GetHandle());
    Wexel::Core::C2DSize size;
    adapter->GetSize(size);
    EXPECT_EQ(Wexel::Core::C2DSize(30, 20), size);
    // Messages still reach the window's own procedure.
    messages.clear();
    Send(window, WM_USER + 7);
    ASSERT_EQ(1u, messages.size());
    CDeletions deletions;
    // The event is reached through the CWidgetBase bound to the handle, as the lookup returns only
    // an IWidget.
    CWidgetBase::FromHandle(adapter->GetHandle())->GetObjectDestroyedEvent().AddListener(deletions);
    DestroyWindow(window);
    EXPECT_EQ(1, deletions.count);
    EXPECT_NE(0, ownProcedure);
}

// The window's own procedure destroys the window while it handles WM_USER: WM_NCDESTROY arrives
// inside that message.
LRESULT CALLBACK DestroyingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // DestroyWindow sends its messages synchronously, so WM_NCDESTROY is handled completely before
    // this call returns to the WM_USER in progress.
    if (message == WM_USER)
        DestroyWindow(window);
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(WidgetAdapter, AWindowDestroyedInsideAnotherMessageDeletesTheAdapterOnceAfterIt) {
    HWND window = CreateChild(SharedTopLevel(), 0, 0, 10, 10);
    // The procedure is replaced before the first lookup, so that the adapter finds this one as the
    // window's own and passes WM_USER on to it.
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DestroyingWindowProc));
    IWidget *adapter = GetWidgetOfWindow(window);
    CDeletions deletions;
    CWidgetBase::FromHandle(adapter->GetHandle())->GetObjectDestroyedEvent().AddListener(deletions);
    struct CSeeWhileHandling : Wexel::Core::TIArgCommand<const IEvent &> {
        CDeletions *deletions;
        int deletedDuringNcDestroy = -1;
        void Execute(const IEvent &event) override {
            if (event.GetNativeEvent().GetMessageId() == WM_NCDESTROY)
                deletedDuringNcDestroy = deletions->count;
        }
    } watcher;
    // Set before the listener is added, since the watcher reads through this pointer as soon as
    // WM_NCDESTROY arrives.
    watcher.deletions = &deletions;
    adapter->GetNativeEvent().AddListener(watcher);
    Send(window, WM_USER);
    EXPECT_FALSE(IsWindow(window));
    // The watcher starts at -1, so 0 says two things: WM_NCDESTROY did reach the listener, and the
    // adapter still existed then.
    EXPECT_EQ(0, watcher.deletedDuringNcDestroy);
    EXPECT_EQ(1, deletions.count);
}

TEST(WidgetAdapter, ReleasingTheAdaptersGivesEveryWindowItsProcedureBack) {
    HWND first = CreateChild(SharedTopLevel(), 0, 0, 10, 10), second = CreateChild(SharedTopLevel(), 0, 0, 10, 10);
    // Both windows are of one class, so the procedure read from the first serves for comparing the
    // second as well.
    const LONG_PTR own = GetWindowLongPtrA(first, GWLP_WNDPROC);
    CDeletions deletions;
    // The lookup inside the loop is what creates the two adapters, and with them the replaced
    // procedures.
    for (HWND window : {first, second})
        CWidgetBase::FromHandle(GetWidgetOfWindow(window)->GetHandle())->GetObjectDestroyedEvent().AddListener(deletions);
    EXPECT_NE(own, GetWindowLongPtrA(first, GWLP_WNDPROC));
    CObjectAdapters::GetInstance().ReleaseAll();
    EXPECT_EQ(2, deletions.count);
    EXPECT_EQ(own, GetWindowLongPtrA(first, GWLP_WNDPROC));
    EXPECT_EQ(own, GetWindowLongPtrA(second, GWLP_WNDPROC));
    EXPECT_EQ(nullptr, CWidgetBase::FromHandle(first));
    // The windows are the host's: they live on.
    EXPECT_TRUE(IsWindow(first));
    // Releasing an adapter leaves its window alone, unlike deleting a CTestWidget, so the test
    // destroys both windows itself. Otherwise they would stay behind in the shared top-level
    // window.
    DestroyWindow(first);
    DestroyWindow(second);
}

TEST(WidgetAdapter, TheParentWidgetOfAChildOfAForeignWindowIsAnAdapter) {
    HWND foreign = CreateChild(SharedTopLevel(), 0, 0, 100, 100);
    HWND window = CreateChild(foreign, 10, 10, 20, 20);
    {
        CTestWidget widget;
        widget.Attach(window);
        IWidget *parent = widget.GetParentWidget();
        ASSERT_NE(nullptr, parent);
        EXPECT_EQ(foreign, parent->GetHandle());
        EXPECT_EQ(parent, widget.GetParentWidget());
        // The top-level window has no parent widget.
        CTestWidget top;
        // Created without WS_VISIBLE, and destroyed together with the widget at the end of the
        // block.
        top.Attach(CreateTopLevel(100, 100, WS_OVERLAPPEDWINDOW));
        EXPECT_EQ(nullptr, top.GetParentWidget());
    }
    CDeletions deletions;
    CWidgetBase::FromHandle(GetWidgetOfWindow(foreign)->GetHandle())->GetObjectDestroyedEvent().AddListener(deletions);
    // The child window went with its widget at the end of the block, so here only the foreign
    // window and its adapter are left to go.
    DestroyWindow(foreign);
    EXPECT_EQ(1, deletions.count);
}

TEST(WidgetAdapter, AnAdaptersInvokerRunsOnTheWindowsThread) {
    HWND window = CreateChild(SharedTopLevel(), 0, 0, 10, 10);
    IWidget *adapter = GetWidgetOfWindow(window);
    int ran = 0;
    EXPECT_TRUE(adapter->GetThreadInvoker().IsInvokerThread());
    EXPECT_TRUE(adapter->GetThreadInvoker().InvokeSync(new CLambdaCommand([&] { ++ran; }), true));
    EXPECT_TRUE(adapter->GetThreadInvoker().InvokeAsync(new CLambdaCommand([&] { ++ran; }), true));
    // The count is read only after the queue has been pumped, because the second command was
    // handed over asynchronously. Both commands capture the counter by reference, so it must still
    // exist when they run.
    PumpMessages();
    EXPECT_EQ(2, ran);
    DestroyWindow(window);
    PumpMessages();
}

} // namespace WidgetAdapterTest
