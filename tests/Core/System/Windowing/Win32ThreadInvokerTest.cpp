// The window-based invoker: requests from any thread run on the thread of its hidden window.
#include "Wexel/Core/System/Windowing/Win32ThreadInvoker.h"

#include "Support/FreedObjectCanary.h"
#include "Support/SystemTestSupport.h"

#include "Wexel/Core/System/Sync/Event.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Win32ThreadInvokerTest {

using SystemTest::CBlockingCommand;
using SystemTest::CLambdaCommand;
using SystemTest::CTrackedCommand;
using SystemTest::ReturnsInTime;
using SystemTest::WaitLimit;
using Wexel::GUI::CWin32ThreadInvoker;
using Wexel::System::CEvent;
using WexelTest::TFreedObjectCanary;

namespace {

// A GUI thread with a hidden parent window and an invoker over it, pumping messages until torn down.
class GuiThread {
public:
    GuiThread() {
        // Started in the body and not in the initializer list: m_thread is the first member, so
        // the later ones, which Run uses, would not yet exist at that point.
        m_thread = std::thread([this] { Run(); });
        // Returns once Run has built the parent and the invoker, so the accessors can be used from
        // the test's thread without a lock.
        m_ready.Wait(WaitLimit);
    }
    ~GuiThread() {
        // Posted to the thread and not to a window: GetMessageA returns 0 for it, which ends the
        // loop and lets the join below return.
        PostThreadMessageA(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }

    CWin32ThreadInvoker &Invoker() { return *m_invoker; }
    DWORD ThreadId() const { return m_threadId; }
    HWND Parent() const { return m_parent; }

private:
    void Run() {
        m_threadId = GetCurrentThreadId();
        MSG message;
        // Makes the system create the thread's message queue, without which PostThreadMessageA
        // fails.
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        m_parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        // A window belongs to the thread that creates it and gets its messages there, so the
        // invoker has to be built on this thread.
        m_invoker = std::make_unique<CWin32ThreadInvoker>(m_parent);
        m_ready.Set();
        // GetMessageA returns 0 for WM_QUIT and -1 on an error; the comparison ends the loop for
        // both.
        while (GetMessageA(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // The invoker goes before the parent, which owns its window, and on this thread, since a
        // window can be destroyed only by the thread that created it.
        m_invoker.reset();
        DestroyWindow(m_parent);
    }

    std::thread m_thread;
    std::atomic<DWORD> m_threadId{0};
    HWND m_parent = nullptr;
    std::unique_ptr<CWin32ThreadInvoker> m_invoker;
    CEvent m_ready{false};
};

// A failed call still takes over an owned command and deletes it unrun, hence two deletions from
// the first two calls. The borrowed command stays with its caller.
TEST(Win32ThreadInvoker, WithoutParentThereIsNoWindowAndInvocationsFail) {
    CWin32ThreadInvoker invoker(nullptr);
    EXPECT_EQ(nullptr, invoker.GetWindow());
    std::atomic<int> runs{0}, deletions{0};
    EXPECT_FALSE(invoker.InvokeAsync(new CTrackedCommand(runs, deletions), true));
    EXPECT_FALSE(invoker.InvokeSync(new CTrackedCommand(runs, deletions), true));
    CTrackedCommand borrowed(runs, deletions);
    EXPECT_FALSE(invoker.InvokeAsync(&borrowed, false));
    EXPECT_FALSE(invoker.IsInvokerThread());
    EXPECT_EQ(0, runs.load());
    EXPECT_EQ(2, deletions.load());
}

// Four workers make 25 calls each, which must add up to 100 runs, none of them on another thread.
TEST(Win32ThreadInvoker, SynchronousCallsFromSeveralThreadsRunOnTheWindowThread) {
    GuiThread gui;
    std::atomic<int> runs{0}, elsewhere{0};
    std::atomic<int> failures{0};
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker)
        workers.emplace_back([&] {
            EXPECT_FALSE(gui.Invoker().IsInvokerThread());
            for (int call = 0; call < 25; ++call) {
                bool ran = false;
                // The command and its flag can live on the worker's stack, and the flag can be a
                // plain bool, because InvokeSync returns only after the command has run.
                CLambdaCommand command([&] {
                    if (GetCurrentThreadId() != gui.ThreadId())
                        ++elsewhere;
                    ++runs;
                    ran = true;
                });
                if (!gui.Invoker().InvokeSync(&command, false) || !ran)
                    ++failures;
            }
        });
    for (std::thread &worker : workers)
        worker.join();
    EXPECT_EQ(100, runs.load());
    EXPECT_EQ(0, elsewhere.load());
    EXPECT_EQ(0, failures.load());
}

TEST(Win32ThreadInvoker, PostedCommandsFromSeveralThreadsAllRunOnTheWindowThread) {
    GuiThread gui;
    std::atomic<int> runs{0}, deletions{0};
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker)
        workers.emplace_back([&] {
            for (int call = 0; call < 25; ++call)
                EXPECT_TRUE(gui.Invoker().InvokeAsync(new CTrackedCommand(runs, deletions), true));
        });
    // Once the workers have ended, all 100 commands are posted, so the one posted below is the
    // last in the queue.
    for (std::thread &worker : workers)
        worker.join();
    // Messages posted to one thread are handled in the order they were posted.
    CEvent done(false);
    EXPECT_TRUE(gui.Invoker().InvokeAsync(new CLambdaCommand([&] { done.Set(); }), true));
    ASSERT_TRUE(done.WaitSignaled(WaitLimit));
    EXPECT_EQ(100, runs.load());
    EXPECT_EQ(100, deletions.load());
}

// Posting the inner call and waiting for it would block the one thread that could run it, so it
// has to run directly, before the line after it. The log shows that order.
TEST(Win32ThreadInvoker, CallFromTheWindowThreadRunsInline) {
    GuiThread gui;
    std::string log;
    CLambdaCommand outer([&] {
        EXPECT_TRUE(gui.Invoker().IsInvokerThread());
        CLambdaCommand inner([&] { log += "inner "; });
        EXPECT_TRUE(gui.Invoker().InvokeSync(&inner, false));
        log += "after";
    });
    EXPECT_TRUE(gui.Invoker().InvokeSync(&outer, false));
    EXPECT_EQ("inner after", log);
}

TEST(Win32ThreadInvoker, InvokersShareOneWindowClassAndHaveTheirOwnWindows) {
    GuiThread first, second;
    HWND a = first.Invoker().GetWindow(), b = second.Invoker().GetWindow();
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_NE(a, b);
    char nameA[128] = {}, nameB[128] = {};
    GetClassNameA(a, nameA, sizeof nameA);
    GetClassNameA(b, nameB, sizeof nameB);
    EXPECT_STREQ(CWin32ThreadInvoker::GetWindowClassName(), nameA);
    EXPECT_STREQ(nameA, nameB);
    // The class name is the handle of the program's module, printed as a pointer, followed by a
    // fixed suffix. The test cuts off the suffix and compares what is left with its own print of
    // the handle.
    const std::string name = nameA;
    const std::string suffix = "::_Wexel_GUI_ThreadInvokerWindow64_";
    ASSERT_GT(name.size(), suffix.size());
    EXPECT_EQ(suffix, name.substr(name.size() - suffix.size()));
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "%p", static_cast<void *>(GetModuleHandleA(nullptr)));
    EXPECT_EQ(prefix, name.substr(0, name.size() - suffix.size()));
    EXPECT_FALSE(IsWindowVisible(a));
    EXPECT_FALSE(IsWindowEnabled(a));
    // The parent is the owner of the window and not its parent in the sense of a child window, so
    // the system destroys the two together.
    EXPECT_EQ(first.Parent(), GetWindow(a, GW_OWNER));
}

TEST(Win32ThreadInvoker, SynchronousCallWhoseWindowWentBeforeItRanReportsFailure) {
    GuiThread gui;
    // The window is taken away from within a command on the window's own thread. The caller's
    // request cannot run before that, since this thread is still busy.
    CBlockingCommand busy([&] { gui.Invoker().SetParentWindow(nullptr); });
    gui.Invoker().InvokeAsync(&busy, false);
    ASSERT_TRUE(busy.WaitUntilBegun());
    std::atomic<int> runs{0}, deletions{0};
    // -1 means that the call has not returned, which sets it apart from 0 for failure and 1 for
    // success.
    std::atomic<int> result{-1};
    std::thread caller([&] { result = gui.Invoker().InvokeSync(new CTrackedCommand(runs, deletions), true); });
    // The outcome is the same when the caller comes after the window went.
    SystemTest::LetOtherThreadBlock();
    busy.Release();
    caller.join();
    // The waiting caller must be woken with a failure and its owned command deleted; if the
    // request were just dropped with the window, the join would never return.
    EXPECT_EQ(0, result.load());
    EXPECT_EQ(0, runs.load());
    EXPECT_EQ(1, deletions.load());
    EXPECT_EQ(nullptr, gui.Invoker().GetWindow());
}

TEST(Win32ThreadInvoker, DiscardedRequestsNeverRun) {
    GuiThread gui;
    std::atomic<int> runs{0}, deletions{0};
    CEvent done(false);
    // The posts and the discard share one command on the GUI thread. That thread cannot handle the
    // three requests before the command ends, so the discard is sure to find them all.
    gui.Invoker().InvokeAsync(new CLambdaCommand([&] {
                                  for (int i = 0; i < 3; ++i)
                                      gui.Invoker().InvokeAsync(new CTrackedCommand(runs, deletions), true);
                                  gui.Invoker().DiscardPendingRequests();
                                  // Posted after the discard, so it must still run: discarding
                                  // empties the queue but leaves the invoker working.
                                  gui.Invoker().InvokeAsync(new CLambdaCommand([&] { done.Set(); }), true);
                              }),
                              true);
    ASSERT_TRUE(done.WaitSignaled(WaitLimit));
    EXPECT_EQ(0, runs.load());
    EXPECT_EQ(3, deletions.load());
}

TEST(Win32ThreadInvoker, TeardownDeletesPostedRequestsUnrun) {
    GuiThread gui;
    std::atomic<int> runs{0}, deletions{0};
    CLambdaCommand postAndGo([&] {
        // Lives and dies within one command on the GUI thread, so its three messages cannot be
        // handled before it is destroyed.
        CWin32ThreadInvoker doomed(gui.Parent());
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(doomed.InvokeAsync(new CTrackedCommand(runs, deletions), true));
    });
    EXPECT_TRUE(gui.Invoker().InvokeSync(&postAndGo, false));
    // InvokeSync returned after the destructor ran, so the requests must have been deleted by the
    // teardown itself and not by a later message.
    EXPECT_EQ(3, deletions.load());
    // Messages that were still queued for the destroyed window run nothing.
    CEvent done(false);
    EXPECT_TRUE(gui.Invoker().InvokeAsync(new CLambdaCommand([&] { done.Set(); }), true));
    ASSERT_TRUE(done.WaitSignaled(WaitLimit));
    EXPECT_EQ(0, runs.load());
}

TEST(Win32ThreadInvoker, ParentMakesTheWindowOnceAndNullDestroysIt) {
    GuiThread gui;
    CLambdaCommand steps([&] {
        CWin32ThreadInvoker invoker(gui.Parent());
        HWND first = invoker.GetWindow();
        // A failed ASSERT leaves just this lambda, not the test; the test still fails, and the
        // invoker is destroyed as usual.
        ASSERT_TRUE(IsWindow(first));
        // Setting a parent when there is a window keeps that window, so requests already posted to
        // it are not lost.
        invoker.SetParentWindow(gui.Parent());
        EXPECT_EQ(first, invoker.GetWindow());

        invoker.SetParentWindow(nullptr);
        EXPECT_EQ(nullptr, invoker.GetWindow());
        EXPECT_FALSE(IsWindow(first));
        std::atomic<int> runs{0}, deletions{0};
        // Without a window the call fails as it does for an invoker that never had one, and it
        // deletes the owned command.
        EXPECT_FALSE(invoker.InvokeAsync(new CTrackedCommand(runs, deletions), true));
        EXPECT_EQ(1, deletions.load());

        // The invoker can be used again after null: a parent makes a new window. The call below
        // comes from the window's thread and so runs inline.
        invoker.SetParentWindow(gui.Parent());
        ASSERT_TRUE(IsWindow(invoker.GetWindow()));
        EXPECT_TRUE(invoker.InvokeSync(new CTrackedCommand(runs, deletions), true));
        EXPECT_EQ(1, runs.load());
        EXPECT_EQ(2, deletions.load());
    });
    EXPECT_TRUE(gui.Invoker().InvokeSync(&steps, false));
}

// The system destroys an owned window with its owner; a handle kept past that could later name
// another program's window, which the invoker would then post to or destroy.
TEST(Win32ThreadInvoker, WindowDestroyedWithItsOwnerIsForgotten) {
    GuiThread gui;
    CLambdaCommand steps([&] {
        // An owner of its own, so that it can be destroyed here while the GUI thread's parent
        // window stays for the second half.
        HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, owner);
        CWin32ThreadInvoker invoker(owner);
        HWND first = invoker.GetWindow();
        ASSERT_TRUE(IsWindow(first));
        // Destroys the owned window too before it returns, without any call to the invoker, which
        // has to learn of it from its window.
        DestroyWindow(owner);
        ASSERT_FALSE(IsWindow(first));
        EXPECT_EQ(nullptr, invoker.GetWindow());

        // Has to make a new window. With the old handle still held, the invoker would keep it and
        // the next call would fail.
        invoker.SetParentWindow(gui.Parent());
        ASSERT_TRUE(IsWindow(invoker.GetWindow()));
        std::atomic<int> runs{0}, deletions{0};
        EXPECT_TRUE(invoker.InvokeSync(new CTrackedCommand(runs, deletions), true));
        EXPECT_EQ(1, runs.load());
    });
    EXPECT_TRUE(gui.Invoker().InvokeSync(&steps, false));
}

// Builds an invoker in the canary on the GUI thread, with the GUI thread's parent window.
void MakeOnGuiThread(GuiThread &gui, TFreedObjectCanary<CWin32ThreadInvoker> &canary) {
    CLambdaCommand make([&] { canary.Make(gui.Parent()); });
    // The assertion ends just this helper, so a test goes on after a failure here.
    ASSERT_TRUE(gui.Invoker().InvokeSync(&make, false));
}

// Waits until the GUI thread has handled every message posted to it so far.
void Flush(GuiThread &gui) {
    CEvent done(false);
    // Goes through the GUI thread's own invoker and not the one under test, which may be gone by
    // now.
    ASSERT_TRUE(gui.Invoker().InvokeAsync(new CLambdaCommand([&] { done.Set(); }), true));
    ASSERT_TRUE(done.WaitSignaled(WaitLimit));
}

TEST(Win32ThreadInvoker, RequestMayDeleteItsInvoker) {
    GuiThread gui;
    TFreedObjectCanary<CWin32ThreadInvoker> canary;
    MakeOnGuiThread(gui, canary);
    std::atomic<int> runs{0}, deletions{0};
    // The request posts a second one and then deletes the invoker. The second is deleted unrun,
    // and the handler that called the request must not touch the invoker after it returns.
    ASSERT_TRUE(canary.Get().InvokeAsync(new CLambdaCommand([&] {
                                             canary.Get().InvokeAsync(new CTrackedCommand(runs, deletions), true);
                                             canary.Destroy();
                                         }),
                                         true));
    Flush(gui);
    EXPECT_EQ(0, runs.load());
    EXPECT_EQ(1, deletions.load());
    EXPECT_TRUE(canary.IsUntouched());
}

TEST(Win32ThreadInvoker, SynchronousCallerOutlivesTheInvokerItsCommandDeleted) {
    GuiThread gui;
    TFreedObjectCanary<CWin32ThreadInvoker> canary;
    MakeOnGuiThread(gui, canary);
    std::atomic<int> result{-1};
    // The caller is still waiting when the command deletes the invoker, so what it waits on and
    // its result must not be part of that object. The time limit turns a caller that is never
    // woken into a failure.
    EXPECT_TRUE(
        ReturnsInTime([&] { result = canary.Get().InvokeSync(new CLambdaCommand([&] { canary.Destroy(); }), true); }));
    // The command did run, so the call reports success even though the invoker is gone.
    EXPECT_EQ(1, result.load());
    EXPECT_TRUE(canary.IsUntouched());
}

// Another thread tears the invoker down while the GUI thread works through its requests: each
// request has run or is deleted unrun once the teardown returns, and the window goes on its own
// thread.
TEST(Win32ThreadInvoker, TeardownFromAnotherThreadWhileRequestsRun) {
    GuiThread gui;
    for (int round = 0; round < 20; ++round) {
        TFreedObjectCanary<CWin32ThreadInvoker> canary;
        MakeOnGuiThread(gui, canary);
        HWND window = canary.Get().GetWindow();
        std::atomic<int> runs{0}, deletions{0};
        for (int i = 0; i < 20; ++i)
            canary.Get().InvokeAsync(new CTrackedCommand(runs, deletions), true);
        // Runs on the test's thread at an unknown point in the queue. How many of the 20 have run
        // varies, but each must be deleted by the time this returns, which makes 20 deletions in
        // every round.
        canary.Destroy();
        EXPECT_EQ(20, deletions.load());
        const int ranBefore = runs;
        // The window is destroyed on the GUI thread, perhaps after the teardown has returned, so
        // its handle is checked once that thread has caught up.
        Flush(gui);
        EXPECT_EQ(ranBefore, runs.load());
        EXPECT_FALSE(IsWindow(window));
        EXPECT_TRUE(canary.IsUntouched());
    }
}

// A window can be sent messages by others, so both values are checked: 0 with the right tag, a
// number with the wrong tag, and the right tag with a number that names no pending request are all
// refused.
TEST(Win32ThreadInvoker, RequestHandlerIgnoresForeignMessages) {
    GuiThread gui;
    EXPECT_FALSE(gui.Invoker().HandleRequest(0, CWin32ThreadInvoker::RequestTag));
    EXPECT_FALSE(gui.Invoker().HandleRequest(12345, 7));
    EXPECT_FALSE(gui.Invoker().HandleRequest(12345, CWin32ThreadInvoker::RequestTag));
}

} // namespace

} // namespace Win32ThreadInvokerTest
