/*
 * Builds real Win32 windows through the framework and asks Windows itself whether their styles,
 * class names, opacity, modal loops, key handling, content size and tab order came out right. The
 * test thread owns the windows, so a sent message is handled before SendMessageA returns, while
 * posted work waits until a modal loop or GUITest::PumpMessages takes it. The modal tests
 * therefore post what should happen first and start the loop afterwards. Event counters are
 * attached before the action whose events they count.
 */
#include "Wexel/GUI/Windows/Window.h"
#include "Wexel/GUI/Widgets/Button.h"
#include "Wexel/GUI/Widgets/DefaultButtonManager.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/GUI/Widgets/CustomWidget.h"
#include "Wexel/Core/System/Sync/ModalWait.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"

#include "GUI/Support/WindowPictures.h"
#include "Support/EventCounter.h"
#include "Support/LambdaCommand.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace WindowTest {

// A hidden top-level window to own the windows under test.
class COwner {
public:
    COwner() : m_window(GUITest::CreateTopLevel(200, 100, WS_OVERLAPPEDWINDOW)) {}
    COwner(const COwner &) = delete;
    COwner &operator=(const COwner &) = delete;
    // Windows destroys owned windows together with their owner, and only on the thread that
    // created them. Tests declare the owner ahead of the window under test, so it is destroyed
    // after it.
    ~COwner() { DestroyWindow(m_window); }
    HWND Handle() const { return m_window; }

private:
    HWND m_window;
};
using Wexel::Core::C2DSize;
using WexelTest::CEventCounter;
using WexelTest::CLambdaCommand;
using namespace Wexel::GUI;

std::string ClassNameOf(HWND window) {
    // The zeroed buffer turns a failed GetClassNameA into an empty string, which matches none of
    // the expected names.
    char name[128] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The expected class names begin with the executable's module address as %p prints it, so they
// have to be put together at run time.
std::string ModuleClassName(const char *suffix) {
    char name[128];
    snprintf(name, sizeof name, "%p%s", static_cast<void *>(GetModuleHandleA(nullptr)), suffix);
    return name;
}

TEST(Window, GenericWindowsTakeTheirFramePartsFromTheirFlags) {
    struct CCase {
        const char *name;
        int flags;
        DWORD present;
        DWORD absent;
        // Compared under the WS_EX_TOOLWINDOW mask only, so other extended bits may be set without
        // failing a case.
        DWORD extended;
        const char *classSuffix;
    } const cases[] = {
        {"no flags", 0, WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 0,
         "::_Wexel_GUI_GenericWindowClass_NoClose"},
        {"title bar with its boxes", 0x37, WS_CLIPCHILDREN | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
         WS_POPUP | WS_THICKFRAME, 0, "::_Wexel_GUI_GenericWindowClass_"},
        {"borderless floating resizable", 0xC8, WS_POPUP | WS_THICKFRAME | WS_CLIPCHILDREN, WS_SYSMENU,
         WS_EX_TOOLWINDOW, "::_Wexel_GUI_GenericWindowClass_NoClose"},
        {"system menu only", 0x10, WS_POPUP | WS_SYSMENU | WS_BORDER, WS_MINIMIZEBOX, 0,
         "::_Wexel_GUI_GenericWindowClass_NoClose"},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        CGenericWindow window;
        // Asked for before creation, so the window must come into being without WS_VISIBLE, which
        // is checked below.
        window.Show(false);
        window.SetFlags(test.flags);
        window.SetTitle("generic");
        ASSERT_TRUE(window.Create(nullptr));
        const DWORD style = GetWindowLongA(window.GetHandle(), GWL_STYLE);
        // Holds only when all the bits in present are set; the next check demands that none of
        // those in absent is.
        EXPECT_EQ(test.present, style & test.present);
        EXPECT_EQ(0u, style & test.absent);
        EXPECT_EQ(0u, style & WS_VISIBLE);
        EXPECT_EQ(test.extended, DWORD(GetWindowLongA(window.GetHandle(), GWL_EXSTYLE)) & WS_EX_TOOLWINDOW);
        EXPECT_EQ(ModuleClassName(test.classSuffix), ClassNameOf(window.GetHandle()));
        // CS_NOCLOSE belongs to the window class and not to a single window, so windows with and
        // without a close box need separate classes, hence the two class names in the table.
        EXPECT_EQ((test.flags & CWindow::CloseBox) == 0,
                  (GetClassLongA(window.GetHandle(), GCL_STYLE) & CS_NOCLOSE) != 0);
        EXPECT_STREQ("generic", window.GetTitle());
        EXPECT_EQ(&window, WindowFromHandle(window.GetHandle()));
    }
}

TEST(Window, AWindowNeverGivenASizeGetsTheSystemDefault) {
    CFrameWindow window;
    window.Show(false);
    C2DSize size;
    window.GetSize(size);
    EXPECT_EQ(C2DSize(0, 0), size);
    ASSERT_TRUE(window.Create(nullptr));
    window.GetSize(size);
    // The system picks the default size, so the test can demand no more than a positive width.
    EXPECT_LT(0, size.width);
    EXPECT_EQ(ModuleClassName("::_Wexel_GUI_FrameWindowClass_"), ClassNameOf(window.GetHandle()));
    EXPECT_EQ(WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW,
              GetWindowLongA(window.GetHandle(), GWL_STYLE) & (WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW));
}

TEST(Window, OpacityMakesATopLevelWindowLayered) {
    struct CCase {
        float opacity;
        float stored;
        bool layered;
        // Opacity times 255 with the fraction dropped: 0.5 gives 127.5 and so 127, 0.999 gives
        // 254.7 and so 254. The value goes unused in the row that is not layered.
        BYTE alpha;
    } const cases[] = {
        {0.5f, 0.5f, true, 127},
        {0.999f, 0.999f, true, 254},
        {1.5f, 1.0f, false, 0},
        {-1.0f, 0.0f, true, 0},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.opacity);
        CFrameWindow window;
        window.Show(false);
        // The window starts out layered in each case, so the 1.5 row, clamped to 1, also shows
        // that full opacity takes the layering away again.
        window.SetOpacity(0.25f);
        ASSERT_TRUE(window.Create(nullptr));
        EXPECT_TRUE(window.IsTransparent()) << "the opacity set before creation applies";
        window.SetOpacity(test.opacity);
        EXPECT_EQ(test.stored, window.GetOpacity());
        EXPECT_EQ(test.layered, window.IsTransparent());
        if (test.layered) {
            BYTE alpha = 0;
            DWORD flags = 0;
            ASSERT_TRUE(GetLayeredWindowAttributes(window.GetHandle(), nullptr, &alpha, &flags));
            EXPECT_EQ(test.alpha, alpha);
            // LWA_ALPHA alone means that the window has no transparent colour key.
            EXPECT_EQ(DWORD(LWA_ALPHA), flags);
        }
    }
}

class Modal : public ::testing::Test {
protected:
    Modal() {
        m_window.Show(false);
        // ASSERT_TRUE returns from the enclosing function, which a constructor does not permit, so
        // a failure here is recorded and the test body still runs.
        EXPECT_TRUE(m_window.Create(m_owner.Handle()));
    }
    // The function runs on the window's thread once messages are taken there, so call this before
    // RunModal. Whatever the function captures by reference has to live until then.
    void Post(std::function<void()> run) { m_window.GetThreadInvoker().InvokeAsync(new CLambdaCommand(run), true); }
    // Runs the window modally; true when the loop ended by itself. After ten seconds another
    // thread asks the window to end the loop, so that a loop that misses its end returns late
    // instead of never (and the test fails, however busy the machine).
    bool RunModal(bool disableOwner) {
        // A manual-reset event stays set, so the helper thread sees the signal even if the loop
        // ends before that thread begins to wait.
        HANDLE finished = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        std::atomic<bool> rescued{false};
        std::thread late([this, finished, &rescued] {
            if (WaitForSingleObject(finished, 10000) == WAIT_TIMEOUT) {
                // Set before EndModal is queued, so the flag is already true when the rescued loop
                // returns.
                rescued = true;
                // The invoker carries the call to the window's own thread; the helper thread does
                // not call EndModal itself.
                m_window.GetThreadInvoker().InvokeAsync(new CLambdaCommand([this] { m_window.EndModal(); }), true);
            }
        });
        m_window.RunModal(disableOwner);
        // Signal, join, close, in this order: the thread uses both the handle and the local flag,
        // so neither may go before it has ended.
        SetEvent(finished);
        late.join();
        CloseHandle(finished);
        return !rescued;
    }

    // Declared before m_window because the constructor needs its handle to create the window, and
    // so that it is destroyed after the window.
    COwner m_owner;
    CFrameWindow m_window;
};

TEST_F(Modal, EndModalEndsTheLoopWithoutWaitingForAnotherMessage) {
    // Starts as true, so the check below also fails if the posted function did not run.
    bool ownerEnabled = true;
    Post([this, &ownerEnabled] {
        ownerEnabled = IsWindowEnabled(m_owner.Handle()) != FALSE;
        m_window.EndModal();
    });
    // A loop that blocked for one more message after EndModal would end only through the
    // ten-second rescue, and RunModal would return false.
    EXPECT_TRUE(RunModal(true));
    EXPECT_FALSE(ownerEnabled) << "the owner is disabled while the window runs";
    EXPECT_TRUE(IsWindowEnabled(m_owner.Handle()));
    EXPECT_FALSE(m_window.IsModal());
}

TEST_F(Modal, AQuitMessageEndsTheLoopAndIsPostedAgain) {
    Post([] { PostQuitMessage(7); });
    EXPECT_TRUE(RunModal(false));
    MSG message;
    // PM_REMOVE also takes the message off the thread's queue, where it would otherwise end
    // message loops of later tests.
    ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit message was swallowed";
    EXPECT_EQ(7u, message.wParam);
}

TEST_F(Modal, AnOwnerDisabledBeforeStaysDisabled) {
    EnableWindow(m_owner.Handle(), FALSE);
    Post([this] { m_window.EndModal(); });
    EXPECT_TRUE(RunModal(true));
    // The loop has to put back the state it found, not simply enable the owner when it ends.
    EXPECT_FALSE(IsWindowEnabled(m_owner.Handle()));
    EnableWindow(m_owner.Handle(), TRUE);
}

TEST_F(Modal, DestroyingTheWindowEndsTheLoop) {
    // No one calls EndModal here: the destruction alone has to end the loop, from a function that
    // the loop itself is running.
    Post([this] { m_window.Destroy(); });
    EXPECT_TRUE(RunModal(false));
    EXPECT_FALSE(m_window.IsCreated());
}

TEST_F(Modal, ClosingAWindowThatHidesOnCloseHidesItAndEndsTheLoop) {
    m_window.SetHideOnClose(true);
    m_window.Show(true);
    // Handles what showing the window left in the queue before the counter is attached and the
    // close is posted.
    GUITest::PumpMessages();
    CEventCounter closed(m_window.GetCloseEvent());
    // Sends what the Close entry of the system menu sends, so the close takes the same path as a
    // user's.
    Post([this] { SendMessageA(m_window.GetHandle(), WM_SYSCOMMAND, SC_CLOSE, 0); });
    EXPECT_TRUE(RunModal(true));
    GUITest::PumpMessages();
    EXPECT_TRUE(IsWindow(m_window.GetHandle()));
    EXPECT_FALSE(m_window.IsShown());
    EXPECT_FALSE(IsWindowVisible(m_window.GetHandle()));
    EXPECT_EQ(1, closed.Take());
    EXPECT_TRUE(IsWindowEnabled(m_owner.Handle()));
}

// The loop is a wait for the user, as every dialog's: its time is the user's (the thread's modal
// wait time grows inside it, which a script's backstop leaves out), it counts toward the thread's
// limit of waits, and past the limit it is refused: no loop, the window hidden, the owner left
// enabled. (The loop opened no wait: neither counted nor left out.)
TEST_F(Modal, TheLoopIsAWaitForTheUserWithinTheThreadsLimit) {
    // Allows one wait, so the first loop below fits and the second is refused.
    Wexel::System::CModalWaitLimit limit(1);
    m_window.Show(true);
    const auto before = Wexel::System::ModalWaitTime();
    std::chrono::steady_clock::duration waitedInside{};
    Post([this, before, &waitedInside] {
        // Measured while the loop is still running, which shows that the time grows during the
        // wait and not only at its end.
        waitedInside = Wexel::System::ModalWaitTime() - before;
        m_window.EndModal();
    });
    EXPECT_TRUE(RunModal(true));
    EXPECT_GT(waitedInside, std::chrono::steady_clock::duration::zero()) << "the loop's time is the user's";
    EXPECT_FALSE(limit.IsPassed());

    // Shown again so that the IsShown check at the end proves that the refusal hides the window.
    m_window.Show(true);
    bool ranInside = false;
    Post([this, &ranInside] {
        ranInside = m_window.IsModal();
        m_window.EndModal();
    });
    // Calls the window directly instead of the fixture's RunModal, whose result tells only about
    // the rescue and not about a refusal.
    EXPECT_FALSE(m_window.RunModal(true)) << "the second wait is past the limit";
    // No loop took the posted function, so it runs here, finds IsModal false and is done with
    // ranInside while that variable still exists.
    GUITest::PumpMessages();
    EXPECT_FALSE(ranInside);
    EXPECT_TRUE(limit.IsPassed());
    EXPECT_FALSE(m_window.IsShown());
    EXPECT_TRUE(IsWindowEnabled(m_owner.Handle()));
}

TEST(Window, EscapeClosesAWindowThatAsksForIt) {
    CFrameWindow window;
    window.Show(false);
    window.SetCloseOnEscape(true);
    ASSERT_TRUE(window.Create(nullptr));
    CEventCounter closed(window.GetCloseEvent());
    CEventCounter destroyed(window.GetDestroyEvent());
    // Kept apart because the window object is no longer created after the key, and IsWindow needs
    // the old handle.
    HWND handle = window.GetHandle();
    SendMessageA(handle, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_FALSE(window.IsCreated());
    EXPECT_EQ(1, closed.Take());
    EXPECT_EQ(1, destroyed.Take());
}

TEST(Window, KeysNobodyTakesGoToTheOwner) {
    COwner owner;
    CFrameWindow window;
    window.Show(false);
    ASSERT_TRUE(window.Create(owner.Handle()));
    SendMessageA(window.GetHandle(), WM_KEYDOWN, 'Q', 1);
    MSG message;
    // PeekMessageA returns posted messages only; a message sent to the owner would not show up
    // here. The key must therefore have been posted to the owner's queue.
    ASSERT_TRUE(PeekMessageA(&message, owner.Handle(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(WPARAM('Q'), message.wParam);
}

// Adds just a default constructor, so that tests can declare several widgets in one line.
class CSizedWidget : public CCustomWidget {
public:
    CSizedWidget() : CCustomWidget(false) {}
};

TEST(Window, TheClientAreaFollowsTheContent) {
    CFrameWindow window;
    window.Show(false);
    ASSERT_TRUE(window.Create(nullptr));
    auto *content = new CSizedWidget;
    content->SetSize(C2DSize(120, 80));
    ASSERT_TRUE(content->CreateInWindow(window));
    window.SetContent(content, true);
    EXPECT_EQ(C2DSize(120, 80), window.GetClientSize());
    // A later change of the content's size has to reach the window too, not only the size it had
    // when it was set.
    content->SetSize(C2DSize(150, 90));
    EXPECT_EQ(C2DSize(150, 90), window.GetClientSize());
    // Read before the destruction, since the last check asks Windows about this child afterwards.
    HWND child = content->GetHandle();
    window.Destroy();
    GUITest::PumpMessages();
    EXPECT_FALSE(IsWindow(child));
}

// A push button that writes down what the window asks of it.
class CFakeButton : public CCustomWidget, public IButton {
public:
    CFakeButton() : CCustomWidget(false) {}
    void SetDefault(bool isDefault) override { m_default = isDefault; }
    void Click() override { ++m_clicks; }
    bool m_default = false;
    int m_clicks = 0;
};

TEST(Window, EnterClicksTheDefaultButtonAndGoesNoFurther) {
    COwner owner;
    CFrameWindow window;
    window.Show(false);
    ASSERT_TRUE(window.Create(owner.Handle()));
    CFakeButton button;
    window.GetDefaultButtonManager().SetDefaultButton(&button);
    EXPECT_TRUE(button.m_default);
    SendMessageA(window.GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(1, button.m_clicks);
    MSG message;
    // Had Enter been passed on, it would lie in the owner's queue as in the test for untaken keys.
    EXPECT_FALSE(PeekMessageA(&message, owner.Handle(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    // The button is a local declared after the window and is destroyed first, so the manager must
    // let go of its pointer before the test ends.
    window.GetDefaultButtonManager().RemoveAllButtons();
    window.GetDefaultButtonManager().SetDefaultButton(nullptr);
    SendMessageA(window.GetHandle(), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(1, button.m_clicks);
    EXPECT_TRUE(PeekMessageA(&message, owner.Handle(), WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE))
        << "without a default button Enter is a key like any other";
}

TEST(Window, TabMovesTheFocusToTheNextEnabledTabStopAndWrapsAround) {
    CFrameWindow window;
    window.Show(false);
    ASSERT_TRUE(window.Create(nullptr));
    IWidget &parent = *GetWidgetOfWindow(window.GetHandle());
    CSizedWidget first, disabled, last;
    for (CSizedWidget *child : {&first, &disabled, &last}) {
        child->SetSize(C2DSize(10, 10));
        ASSERT_TRUE(child->CreateInParent(parent));
        child->SetTabStop(true);
    }
    disabled.Enable(false);
    GUITest::PumpMessages();
    // GW_CHILD gives the top of the Z order, so the order from the top is last, disabled, first.
    // The steps below rely on it.
    ASSERT_EQ(last.GetHandle(), GetWindow(window.GetHandle(), GW_CHILD)) << "the last made is on top";
    const struct {
        CSizedWidget *from;
        // From first, at the bottom, the walk wraps to last at the top; from last it skips the
        // disabled widget and reaches first.
        CSizedWidget *to;
    } steps[] = {{&first, &last}, {&last, &first}};
    for (const auto &step : steps) {
        SetFocus(step.from->GetHandle());
        // Tab goes to the window and not to the focused child, so the walk has to find its start
        // from the current focus.
        SendMessageA(window.GetHandle(), WM_KEYDOWN, VK_TAB, 1);
        EXPECT_EQ(step.to->GetHandle(), GetFocus());
    }
    first.SetTabStop(false);
    last.SetTabStop(false);
    // With the focus on the window itself the walk begins at the topmost child, which gets the
    // focus although it is no longer a tab stop.
    SetFocus(window.GetHandle());
    SendMessageA(window.GetHandle(), WM_KEYDOWN, VK_TAB, 1);
    EXPECT_EQ(last.GetHandle(), GetFocus()) << "with no candidate the walk's start gets the focus";
}

} // namespace WindowTest
