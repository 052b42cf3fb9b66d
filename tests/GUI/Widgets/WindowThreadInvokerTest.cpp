/*
 * Checks how commands handed to a widget's thread invoker reach the thread of its window, and what
 * becomes of them when the window is destroyed, detached or does not answer. The commands write to
 * a CTally that they run and are deleted, so the tests can follow ownership as well as execution.
 * The fixture attaches a widget to a plain child window that records the messages reaching its own
 * procedure; requests the invoker handles must not show up there. Asynchronous commands, and
 * synchronous ones from other threads, need the test's thread to pump messages.
 */
#include "GUI/Support/TestWindows.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace WindowThreadInvokerTest {

using namespace GUITest;
using namespace Wexel::GUI;

// Counts the commands alive, run and deleted.
struct CTally {
    // Atomic because worker threads and the window's thread touch the same tally.
    std::atomic<int> ran{0};
    std::atomic<int> deleted{0};
    std::atomic<DWORD> thread{0};
};

// Keeps a reference, so the tally has to outlive the command, including one still waiting in the
// queue.
class CTallyCommand : public Wexel::Core::ICommand {
public:
    explicit CTallyCommand(CTally &tally) : m_tally(tally) {}
    ~CTallyCommand() override { ++m_tally.deleted; }
    void Execute() override {
        // Stored before the count goes up, so whoever sees the new count also finds a thread
        // recorded.
        m_tally.thread = GetCurrentThreadId();
        ++m_tally.ran;
    }

private:
    CTally &m_tally;
};

// A widget over a child window of the shared top-level window, on the test's thread.
class WindowThreadInvoker : public ::testing::Test {
protected:
    void SetUp() override {
        m_window = CreateChild(SharedTopLevel(), 0, 0, 20, 20, WS_VISIBLE, &m_windowMessages);
        m_widget = std::make_unique<CTestWidget>();
        m_widget->Attach(m_window);
    }
    void TearDown() override {
        // The widget goes first, so messages still queued are then handled without it.
        m_widget.reset();
        PumpMessages();
    }
    Wexel::System::IThreadInvoker &Invoker() { return m_widget->GetThreadInvoker(); }
    int WindowSaw(UINT message) const {
        return static_cast<int>(std::count(m_windowMessages.begin(), m_windowMessages.end(), message));
    }

    HWND m_window = nullptr;
    std::vector<UINT> m_windowMessages;
    std::unique_ptr<CTestWidget> m_widget;
};

TEST_F(WindowThreadInvoker, OnTheWindowsThreadSyncRunsAtOnceAndAsyncAfterTheLoop) {
    CTally tally;
    EXPECT_TRUE(Invoker().IsInvokerThread());
    // The true hands the command over to the invoker, which deletes it after the run; the deleted
    // count is 1 as soon as the call returns.
    EXPECT_TRUE(Invoker().InvokeSync(new CTallyCommand(tally), true));
    EXPECT_EQ(1, tally.ran);
    EXPECT_EQ(1, tally.deleted);
    EXPECT_TRUE(Invoker().InvokeAsync(new CTallyCommand(tally), true));
    // Still 1: even on the window's own thread an asynchronous command waits for the message loop.
    EXPECT_EQ(1, tally.ran);
    PumpMessages();
    EXPECT_EQ(2, tally.ran);
    EXPECT_EQ(2, tally.deleted);
    // The requests were the invoker's: the window's own procedure never saw them.
    EXPECT_EQ(0, WindowSaw(CWin32ThreadInvokerBase::RequestMessage));
}

TEST_F(WindowThreadInvoker, OtherThreadsRunTheirCommandsOnTheWindowsThread) {
    CTally tally;
    std::atomic<int> done{0}, synchronousSuccesses{0};
    std::atomic<bool> invokerThread{true};
    std::vector<std::thread> threads;
    // Four threads with ten rounds of one synchronous and one asynchronous command give 4 * 10 * 2
    // = 80 runs, 40 of them synchronous.
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&] {
            invokerThread = invokerThread && Invoker().IsInvokerThread();
            for (int j = 0; j < 10; ++j) {
                if (Invoker().InvokeSync(new CTallyCommand(tally), true))
                    ++synchronousSuccesses;
                Invoker().InvokeAsync(new CTallyCommand(tally), true);
            }
            ++done;
        });
    // The pumping has to come before the joins: a worker inside InvokeSync waits for this thread
    // to handle its request, so joining first would leave both waiting.
    EXPECT_TRUE(PumpUntil([&] { return done == 4 && tally.ran == 80; }));
    for (auto &thread : threads)
        thread.join();
    EXPECT_FALSE(invokerThread);
    EXPECT_EQ(40, synchronousSuccesses);
    EXPECT_EQ(80, tally.deleted);
    EXPECT_EQ(GetCurrentThreadId(), tally.thread);
}

TEST_F(WindowThreadInvoker, AfterTheWindowsDestructionInvocationsFailAndOwnedCommandsGoAtOnce) {
    CTally tally;
    CTallyCommand borrowed(tally);
    // Calls the invoker from within the destroy event. Both results start as true, so a listener
    // that never ran would fail the checks too.
    struct CTryOnDestroy : Wexel::Core::ICommand {
        Wexel::System::IThreadInvoker *invoker;
        CTally *tally;
        bool asyncResult = true, syncResult = true;
        void Execute() override {
            asyncResult = invoker->InvokeAsync(new CTallyCommand(*tally), true);
            syncResult = invoker->InvokeSync(new CTallyCommand(*tally), true);
        }
    } onDestroy;
    onDestroy.invoker = &Invoker();
    onDestroy.tally = &tally;
    m_widget->GetDestroyEvent().AddListener(onDestroy);
    m_widget->Destroy();
    EXPECT_FALSE(onDestroy.asyncResult);
    EXPECT_FALSE(onDestroy.syncResult);
    // Both commands were handed over as owned, so they are deleted even though the calls failed
    // and neither ran.
    EXPECT_EQ(2, tally.deleted);
    // With false the command stays the caller's. It lives on the stack, and the count must still
    // be 2 at the end.
    EXPECT_FALSE(Invoker().InvokeAsync(&borrowed, false));
    EXPECT_FALSE(Invoker().IsInvokerThread());
    PumpMessages();
    EXPECT_EQ(0, tally.ran);
    EXPECT_EQ(2, tally.deleted);
    // The listener is a local and dies before the fixture's widget, so it has to be taken off the
    // event first.
    m_widget->GetDestroyEvent().RemoveListener(onDestroy);
}

TEST_F(WindowThreadInvoker, PostedRequestsOfADetachedWindowAreDeletedUnrun) {
    CTally tally;
    EXPECT_TRUE(Invoker().InvokeAsync(new CTallyCommand(tally), true));
    // Deletes the pending command at once, without waiting for its message to arrive.
    m_widget->Detach();
    EXPECT_EQ(1, tally.deleted);
    // The message still arrives, at the window's own procedure, and changes nothing.
    PumpMessages();
    EXPECT_EQ(0, tally.ran);
    // The widget has let go of the window, so the test destroys it itself.
    DestroyWindow(m_window);
}

TEST_F(WindowThreadInvoker, MessagesThatAreNotItsRequestsGoToTheWindow) {
    CTally tally;
    CTallyCommand command(tally);
    // Each entry gets one half of a request wrong: the first has a real pointer with a foreign
    // tag, the second the right tag with a null record. Both must reach the window's procedure.
    const struct {
        WPARAM record;
        LPARAM tag;
    } foreign[] = {{reinterpret_cast<WPARAM>(&command), 1234}, {0, CWin32ThreadInvokerBase::RequestTag}};
    for (const auto &message : foreign)
        Send(m_window, CWin32ThreadInvokerBase::RequestMessage, message.record, message.tag);
    EXPECT_EQ(2, WindowSaw(CWin32ThreadInvokerBase::RequestMessage));
    // A record that is no longer pending is never read.
    Send(m_window, CWin32ThreadInvokerBase::RequestMessage, reinterpret_cast<WPARAM>(&command),
         CWin32ThreadInvokerBase::RequestTag);
    EXPECT_EQ(0, tally.ran);
}

// A widget whose window does not hand the invoker's requests over, as a window that another
// procedure took over would.
class CDeafWidget : public CTestWidget {
public:
    // Swallows just the request message; other events take the usual path.
    void OnNativeEvent(const INativeEvent &event) override {
        if (event.GetMessageId() == CWin32ThreadInvokerBase::RequestMessage) {
            CallDefaultProc(event);
            return;
        }
        CTestWidget::OnNativeEvent(event);
    }
};

TEST(WindowThreadInvokerUnhandled, ASynchronousRequestNobodyRanReportsFailure) {
    HWND window = CreateChild(SharedTopLevel(), 0, 0, 20, 20);
    CTally tally;
    {
        CDeafWidget widget;
        widget.Attach(window);
        // On the window's own thread the request comes back without having run the command. The
        // call must notice this and return false, and still delete the command it was given.
        EXPECT_FALSE(widget.GetThreadInvoker().InvokeSync(new CTallyCommand(tally), true));
        EXPECT_EQ(0, tally.ran);
        EXPECT_EQ(1, tally.deleted);
        std::thread other([&] { EXPECT_FALSE(widget.GetThreadInvoker().InvokeSync(new CTallyCommand(tally), true)); });
        // The other thread's request is delivered only while this thread pumps, so the wait for
        // the second deletion comes before the join.
        EXPECT_TRUE(PumpUntil([&] { return tally.deleted == 2; }));
        other.join();
        EXPECT_EQ(0, tally.ran);
    }
    PumpMessages();
}

} // namespace WindowThreadInvokerTest
