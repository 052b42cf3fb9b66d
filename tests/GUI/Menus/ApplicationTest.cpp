/*
 * Drives the application object through its shortcut table, its message loop, its main window and
 * main menu, and the RunApplication entry point. Shortcuts are tried by calling ExecuteAccelerator
 * directly and by posting key messages that Run must turn into commands. The quit tests destroy
 * windows and then look for WM_QUIT in the thread's own queue. The tests run on one thread and
 * share its message queue, its keyboard state and the current application, so each one has to
 * consume the quit message it causes and put back what it changes.
 */
#include "Wexel/GUI/Menus/Application.h"
#include "Wexel/GUI/Menus/Menu.h"
#include "Wexel/GUI/Windows/Window.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/DataModel/Objects/Action.h"

#include "GUI/Support/TestWindows.h"
#include "Support/LambdaCommand.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace ApplicationTest {

using namespace Wexel::GUI;
using Wexel::DataModel::Objects::CAction;
using WexelTest::CLambdaCommand;

// Ends a loop that misses its own end: after the limit another thread posts a quit message with
// the exit code 99, so that the loop returns false instead of never.
class CLoopLimit {
public:
    // The thread id is taken here, because inside the lambda GetCurrentThreadId would name the
    // helper thread, whose queue nobody reads. The limit is in milliseconds, so the default is ten
    // seconds.
    explicit CLoopLimit(DWORD limit = 10000) : m_done(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        const DWORD thread = GetCurrentThreadId();
        m_thread = std::thread([this, thread, limit] {
            // Only a timeout posts. When the destructor sets the event first, the wait returns
            // another value and no stray WM_QUIT is left to end a later loop.
            if (WaitForSingleObject(m_done, limit) == WAIT_TIMEOUT)
                PostThreadMessageA(thread, WM_QUIT, 99, 0);
        });
    }
    // The helper thread holds this pointer and the destructor closes the event, so there must be
    // exactly one object for each event.
    CLoopLimit(const CLoopLimit &) = delete;
    CLoopLimit &operator=(const CLoopLimit &) = delete;
    // The order matters: joining before the event is set would wait out the whole limit, and
    // closing the handle before the join would take it away from a thread that may still be
    // waiting on it.
    ~CLoopLimit() {
        SetEvent(m_done);
        m_thread.join();
        CloseHandle(m_done);
    }

private:
    HANDLE m_done;
    std::thread m_thread;
};

// Looks without waiting and removes what it finds, so a second call answers only for quit messages
// posted since the first.
bool TakeQuitMessage() {
    MSG message;
    return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

// A hidden main window: a hidden top-level window costs the display little.
class CHiddenWindow : public CFrameWindow {
public:
    // Show(false) comes before Create so that the native window is never visible, not even
    // briefly. EXPECT is used because the ASSERT macros return from their function, which a
    // constructor does not allow.
    CHiddenWindow() {
        Show(false);
        EXPECT_TRUE(Create(nullptr));
    }
};

class CNamedAction : public CAction {
public:
    CNamedAction(const char *name, std::function<void()> run) : CAction(new CLambdaCommand(std::move(run)), true) {
        GetInfoRecord().SetName(name);
    }
};

// Ids count up from 16200 and belong to a shortcut until it is removed. Were they positions in the
// table, removing 's' would make 16201 run 'Q' instead of 'o'.
TEST(Application, AShortcutKeepsItsIdWhenAnotherIsRemoved) {
    CApplication application;
    std::vector<char> ran;
    CLambdaCommand save([&ran] { ran.push_back('s'); });
    CLambdaCommand open([&ran] { ran.push_back('o'); });
    CLambdaCommand quit([&ran] { ran.push_back('Q'); });
    CLambdaCommand added([&ran] { ran.push_back('n'); });
    EXPECT_EQ(16200, application.AddAccelerator('s', &save));
    EXPECT_EQ(16201, application.AddAccelerator('o', &open));
    EXPECT_EQ(16202, application.AddAccelerator('Q', &quit));
    application.RemoveAccelerator(16200);
    // Removing an id twice, or one that was never given out, must change nothing; the cases below
    // would show a lost neighbour.
    application.RemoveAccelerator(16200);
    application.RemoveAccelerator(12);

    // The ids cover one below the range, the removed one, the two that remain and one past the
    // last.
    struct CCase {
        int id;
        bool runs;
        char command;
    } const cases[] = {{16199, false, 0}, {16200, false, 0}, {16201, true, 'o'}, {16202, true, 'Q'}, {16203, false, 0}};
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.id);
        ran.clear();
        EXPECT_EQ(test.runs, application.ExecuteAccelerator(test.id));
        EXPECT_EQ(test.runs ? std::vector<char>{test.command} : std::vector<char>{}, ran);
    }
    // There is room for four entries although two are expected, so that a surplus entry would show
    // in the count.
    ACCEL entries[4] = {};
    ASSERT_EQ(2, CopyAcceleratorTableA(application.GetAcceleratorTable(), entries, 4));
    // A lower-case letter stands for Ctrl alone and an upper-case one for Ctrl+Shift. Virtual-key
    // codes of letters are the capitals, so 'o' is stored as 'O' without FSHIFT.
    EXPECT_EQ(FVIRTKEY | FCONTROL, entries[0].fVirt);
    EXPECT_EQ('O', entries[0].key);
    EXPECT_EQ(16201, entries[0].cmd);
    EXPECT_EQ(FVIRTKEY | FSHIFT | FCONTROL, entries[1].fVirt);
    EXPECT_EQ('Q', entries[1].key);
    EXPECT_EQ(16202, entries[1].cmd);

    // The gap left at 16200 is filled before the numbering goes on to 16203.
    EXPECT_EQ(16200, application.AddAccelerator('n', &added)) << "the free id is taken again";
    ran.clear();
    EXPECT_TRUE(application.ExecuteAccelerator(16200));
    EXPECT_EQ(std::vector<char>{'n'}, ran);
    // The shortcuts go in a different order from their ids; after the last one the table is null,
    // not an empty table.
    application.RemoveAccelerator(16201);
    application.RemoveAccelerator(16202);
    application.RemoveAccelerator(16200);
    EXPECT_EQ(nullptr, application.GetAcceleratorTable());
}

// Save is registered first and then removed with its menu, so the ids of Open and Quit both lie
// above a gap. Ctrl+O and Ctrl+Q must still reach their own actions and Ctrl+S must reach none.
TEST(Application, ShortcutsTypedInTheLoopRunTheirOwnItemsAfterAnotherItemWentAway) {
    CApplication application;
    CHiddenWindow window;
    application.SetMainWindow(&window);
    int saved = 0, opened = 0, quitted = 0;
    CNamedAction save("Save", [&saved] { ++saved; });
    CNamedAction open("Open", [&opened] { ++opened; });
    CNamedAction quit("Quit", [&] {
        ++quitted;
        application.Quit();
    });
    // The menus borrow the actions: they go first.
    std::unique_ptr<IMenu> menu(application.CreateMainMenu(nullptr, nullptr, 0));
    auto *recent = new CMenu("Recent");
    recent->AddCommandItem(&save, false, "s");
    menu->AddCommandItem(&open, false, "o");
    menu->AddCommandItem(&quit, false, "q");
    menu->AddSubMenu(recent, true);
    application.SetMainMenu(menu.get());
    // The sub-menu stays in the main menu; only its item and the item's shortcut go.
    recent->RemoveAllItems(false);

    BYTE keys[256], pressed[256];
    // Posted key messages do not change the keyboard state, and accelerator translation reads Ctrl
    // from there. Ctrl is therefore marked as down by hand, 0x80 being the bit for a pressed key.
    GetKeyboardState(keys);
    memcpy(pressed, keys, sizeof keys);
    pressed[VK_CONTROL] = 0x80;
    SetKeyboardState(pressed);
    // 'Q' is last because it ends the loop; the keys before it have to be handled first.
    for (WPARAM key : {'O', 'S', 'Q'})
        PostMessageA(window.GetHandle(), WM_KEYDOWN, key, 1);
    bool ended;
    {
        CLoopLimit limit;
        ended = application.Run();
    }
    // Without this, later tests on this thread would see Ctrl held down.
    SetKeyboardState(keys);
    EXPECT_TRUE(ended) << "Ctrl+Q ran nothing, or the wrong command";
    EXPECT_EQ(1, opened);
    EXPECT_EQ(0, saved);
    EXPECT_EQ(1, quitted);
    EXPECT_EQ(nullptr, GetMenu(window.GetHandle())) << "quitting detaches the menu";
}

TEST(Application, TheQuitCommandFollowsTheMainWindow) {
    struct CCase {
        const char *name;
        std::function<void(CApplication &, IWindow &, IWindow &)> setUp;
        bool firstQuits;
        bool secondQuits;
    } const cases[] = {
        {"the main window",
         [](CApplication &application, IWindow &first, IWindow &) { application.SetMainWindow(&first); }, true, false},
        {"a replaced main window",
         [](CApplication &application, IWindow &first, IWindow &second) {
             application.SetMainWindow(&first);
             application.SetMainWindow(&second);
         },
         false, true},
        {"no longer quitting",
         [](CApplication &application, IWindow &first, IWindow &) {
             application.SetMainWindow(&first);
             application.SetQuitOnMainWindowDestroy(false);
         },
         false, false},
        {"not quitting when it became the main window",
         [](CApplication &application, IWindow &first, IWindow &) {
             // The setting in force when the window is destroyed is the one that counts, so
             // switching it back on after SetMainWindow is enough.
             application.SetQuitOnMainWindowDestroy(false);
             application.SetMainWindow(&first);
             application.SetQuitOnMainWindowDestroy(true);
         },
         true, false},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        CApplication application;
        // Declared after the application, so both windows go before it when the case ends.
        CHiddenWindow first, second;
        test.setUp(application, first, second);
        first.Destroy();
        EXPECT_EQ(test.firstQuits, TakeQuitMessage());
        second.Destroy();
        EXPECT_EQ(test.secondQuits, TakeQuitMessage());
    }
}

// Here the application goes first, the reverse of the other tests, and the window must be left
// with nothing that still posts a quit message.
TEST(Application, AMainWindowThatOutlivesTheApplicationQuitsNothing) {
    CHiddenWindow window;
    {
        CApplication application;
        EXPECT_EQ(&application, GetCurrentApplication());
        application.SetMainWindow(&window);
    }
    EXPECT_EQ(nullptr, GetCurrentApplication());
    window.Destroy();
    EXPECT_FALSE(TakeQuitMessage());
}

TEST(Application, DestroyingTheMainWindowEndsTheLoopWithTrueAndLeavesTheMenuAlive) {
    CApplication application;
    EXPECT_FALSE(application.Run()) << "no main window";
    CHiddenWindow window;
    application.SetMainWindow(&window);
    std::unique_ptr<IMenu> menu(application.CreateMainMenu(nullptr, nullptr, 0));
    EXPECT_STREQ("MainMenu", menu->GetTitle());
    menu->AddItem("File", nullptr);
    application.SetMainMenu(menu.get());
    HMENU during = nullptr;
    // The command is queued now and runs inside the loop, the only time the menu bar can be seen
    // attached. The handle is read before Destroy, since the window is gone afterwards.
    window.GetThreadInvoker().InvokeAsync(new CLambdaCommand([&] {
                                              during = GetMenu(window.GetHandle());
                                              window.Destroy();
                                          }),
                                          true);
    bool ended;
    {
        CLoopLimit limit;
        ended = application.Run();
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(menu->GetHandle(), during) << "the main menu is the window's menu bar while the loop runs";
    // Windows destroys the menu bar of a window together with the window, so the handle survives
    // only if the menu was detached in time.
    EXPECT_TRUE(IsMenu(menu->GetHandle()));
    EXPECT_EQ(1, GetMenuItemCount(menu->GetHandle()));
}

class CCountedObject : public Wexel::Core::IDestroy {
public:
    explicit CCountedObject(int &deletions) : m_deletions(deletions) {}
    ~CCountedObject() override { ++m_deletions; }

private:
    int &m_deletions;
};

// With ownership 0 the count stays 0 after the menu is deleted and the test deletes both objects
// itself; with 1 both are already gone and the count is 2.
TEST(Application, CreateMainMenuDeletesTheObjectsOnlyWhenGivenThem) {
    CApplication application;
    for (int ownership : {0, 1}) {
        int deletions = 0;
        CCountedObject *first = new CCountedObject(deletions);
        CCountedObject *second = new CCountedObject(deletions);
        delete application.CreateMainMenu(first, second, ownership);
        EXPECT_EQ(ownership ? 2 : 0, deletions);
        if (!ownership) {
            delete first;
            delete second;
        }
    }
}

class CClient : public IApplicationClient {
public:
    // Returning false makes initialization fail, yet the exit code must still be asked for and the
    // client still handed to destroy.
    bool Initialize(IApplication &application) override {
        m_current = GetCurrentApplication() == dynamic_cast<CApplication *>(&application);
        return false;
    }
    int GetExitCode() override { return 7; }
    bool m_current = false;
    bool m_destroyed = false;
};

// The client lives on the stack, so destroy only sets a flag. The last call passes a null
// argument, which create returns as a null client; destroy would write through it, so it must not
// be called then.
TEST(Application, RunApplicationHandsTheClientItsApplicationAndReturnsTheExitCode) {
    CClient client;
    auto create = [](void *argument) -> IApplicationClient * { return static_cast<CClient *>(argument); };
    auto destroy = [](IApplicationClient *made) { static_cast<CClient *>(made)->m_destroyed = true; };
    EXPECT_EQ(7, RunApplication(create, destroy, &client));
    EXPECT_TRUE(client.m_current);
    EXPECT_TRUE(client.m_destroyed);
    EXPECT_EQ(nullptr, GetCurrentApplication());
    EXPECT_EQ(0, RunApplication(create, destroy, nullptr)) << "no client";
}

} // namespace ApplicationTest
