// A window's handler may delete the window object: the user closing it, Escape, its destruction,
// a button of its own, a timer, a key or its modal run; nothing of it is touched afterwards.
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/Core/System/Threads/TimerProvider.h"
#include "Wexel/GUI/Controls/Buttons.h"
#include "Wexel/GUI/Widgets/DefaultButtonManager.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/GUI/Windows/Window.h"

#include "GUI/Support/TestWindows.h"
#include "Support/FreedObjectCanary.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

namespace WindowDeletionTest {

using GUITest::CLambdaCommand;
using GUITest::PumpMessages;
using WexelTest::TFreedObjectCanary;
using namespace Wexel::GUI;

// A frame window whose keyboard target runs a command when asked about a key.
class CDeletingWindow : public CFrameWindow {
public:
    IKeyboardTarget &GetKeyboardTarget() override { return m_keys; }
    Wexel::Core::ICommand *m_onKey = nullptr;

private:
    class CKeys : public CKeyboardTarget {
    public:
        explicit CKeys(CDeletingWindow &owner) : CKeyboardTarget(nullptr), m_owner(owner) {}
        bool AcceptsKey(const IKeyEvent &) override {
            if (m_owner.m_onKey)
                m_owner.m_onKey->Execute();
            return false;
        }

    private:
        CDeletingWindow &m_owner;
    };
    CKeys m_keys{*this};
};

TEST(WindowDeletion, AWindowDeletedByItsOwnHandlersIsLeftAlone) {
    using Command = Wexel::Core::ICommand;
    const struct CCase {
        const char *name;
        // Makes the deletion one of the window's handlers, before the window is made.
        std::function<void(CDeletingWindow &, Command &deletion)> arm;
        std::function<void(CDeletingWindow &, HWND, Command &deletion)> drive;
    } cases[] = {
        {"the user closes it",
         [](CDeletingWindow &window, Command &deletion) { window.GetCloseEvent().AddListener(deletion); },
         [](CDeletingWindow &, HWND handle, Command &) { SendMessageA(handle, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Escape closes it",
         [](CDeletingWindow &window, Command &deletion) {
             window.SetCloseOnEscape(true);
             window.GetCloseEvent().AddListener(deletion);
         },
         [](CDeletingWindow &, HWND handle, Command &) { SendMessageA(handle, WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"it hides on close", [](CDeletingWindow &window, Command &) { window.SetHideOnClose(true); },
         [](CDeletingWindow &window, HWND handle, Command &deletion) {
             // Shown as far as the object knows: the window itself is shown later, by a request.
             window.Show(true);
             window.GetShowChangedEvent().AddListener(deletion);
             SendMessageA(handle, WM_CLOSE, 0, 0);
         }},
        {"its destruction",
         [](CDeletingWindow &window, Command &deletion) { window.GetDestroyEvent().AddListener(deletion); },
         [](CDeletingWindow &window, HWND, Command &) { window.Destroy(); }},
        {"a key", [](CDeletingWindow &window, Command &deletion) { window.m_onKey = &deletion; },
         [](CDeletingWindow &, HWND handle, Command &) { SendMessageA(handle, WM_KEYDOWN, 'Q', 1); }},
        {"a timer",
         [](CDeletingWindow &window, Command &deletion) { window.GetTimerProvider().AddTimer(1, &deletion); },
         [](CDeletingWindow &, HWND handle, Command &) { GUITest::PumpUntil([handle] { return !IsWindow(handle); }); }},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        TFreedObjectCanary<CDeletingWindow> window;
        int runs = 0;
        CLambdaCommand deletion([&window, &runs] {
            ++runs;
            window.Destroy();
        });
        CDeletingWindow &made = window.Make();
        made.Show(false);
        test.arm(made, deletion);
        ASSERT_TRUE(made.Create(nullptr));
        HWND handle = made.GetHandle();
        test.drive(made, handle, deletion);
        PumpMessages();
        ASSERT_TRUE(window.IsDestroyed()) << "the handler never ran";
        EXPECT_EQ(1, runs);
        EXPECT_TRUE(window.IsUntouched()) << "the window was written to after its deletion";
        EXPECT_FALSE(IsWindow(handle));
    }
}

// Enter clicks the window's default button, and the button's click deletes the window around it.
TEST(WindowDeletion, AWindowDeletedByItsDefaultButtonIsLeftAlone) {
    TFreedObjectCanary<CFrameWindow> window;
    CFrameWindow &made = window.Make();
    made.Show(false);
    ASSERT_TRUE(made.Create(nullptr));
    HWND handle = made.GetHandle();
    Widgets::CButton button;
    ASSERT_TRUE(button.CreateInParent(*GetWidgetOfWindow(handle)));
    CLambdaCommand listener([&window] { window.Destroy(); });
    button.GetClickEvent().AddListener(listener);
    made.GetDefaultButtonManager().SetDefaultButton(&button);
    SendMessageA(handle, WM_KEYDOWN, VK_RETURN, 1);
    PumpMessages();
    ASSERT_TRUE(window.IsDestroyed());
    EXPECT_TRUE(window.IsUntouched()) << "the window was written to after its deletion";
    EXPECT_FALSE(IsWindow(handle));
    EXPECT_FALSE(button.IsCreated()) << "the button's window went with its parent";
}

// The modal loop of a window that a message of the loop deletes ends as for a destroyed window.
TEST(WindowDeletion, AModalRunEndsWhenAMessageDeletesTheWindow) {
    TFreedObjectCanary<CFrameWindow> window;
    CFrameWindow &made = window.Make();
    made.Show(false);
    ASSERT_TRUE(made.Create(nullptr));
    HWND handle = made.GetHandle();
    made.GetThreadInvoker().InvokeAsync(new CLambdaCommand([&window] {
                                            window.Destroy();
                                            // Ends the old loop, which knew no better, at once.
                                            PostQuitMessage(0);
                                        }),
                                        true);
    made.RunModal(false);
    ASSERT_TRUE(window.IsDestroyed());
    EXPECT_TRUE(window.IsUntouched()) << "the window was written to after its deletion";
    EXPECT_FALSE(IsWindow(handle));
    MSG message;
    PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

} // namespace WindowDeletionTest
