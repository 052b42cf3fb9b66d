/*
 * Builds menus through the toolkit's classes and checks the result on the native side, reading
 * labels, states, ids and shortcuts back with Win32 calls. Choices are simulated by handing
 * HandleMenuCommand a made-up WM_MENUCOMMAND, except in the popup test, where a second thread
 * types keys into a real tracked menu. Counting actions and menus show what ran and what was
 * deleted. The flag passed when an action or sub-menu is added decides who deletes it, so objects
 * added with false are declared where they outlive their use by the menu.
 */
#include "Wexel/GUI/Menus/Menu.h"
#include "Wexel/GUI/Menus/Application.h"
#include "Wexel/DataModel/Objects/Action.h"

#include "GUI/Support/DialogDriver.h"
#include "GUI/Support/TestWindows.h"
#include "Support/LambdaCommand.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace MenuTest {

using namespace Wexel::GUI;
using Wexel::DataModel::Objects::CAction;
using WexelTest::CLambdaCommand;

// A named action that counts its runs and, when asked, its deletion.
class CCountedAction : public CAction {
public:
    // The command captures this, so it counts on this very object. The counter for deletions may
    // be null when a test does not care; otherwise it must outlive the action.
    explicit CCountedAction(const char *name, int *deletions = nullptr)
        : CAction(new CLambdaCommand([this] { ++m_runs; }), true), m_deletions(deletions) {
        GetInfoRecord().SetName(name);
    }
    ~CCountedAction() override {
        if (m_deletions)
            ++*m_deletions;
    }
    int m_runs = 0;

private:
    int *m_deletions;
};

// A menu that counts its deletion.
class CCountedMenu : public CMenu {
public:
    // Unlike the action's, this counter is not optional: the destructor writes through it
    // unchecked.
    CCountedMenu(const char *title, int *deletions) : CMenu(title), m_deletions(deletions) {}
    ~CCountedMenu() override { ++*m_deletions; }

private:
    int *m_deletions;
};

// The buffer starts zeroed, so a position without an item gives an empty string. Labels longer
// than 255 characters are cut.
std::string LabelAt(HMENU menu, int position) {
    char label[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), label, sizeof label, MF_BYPOSITION);
    return label;
}

// The state of a missing item reads as 0, the same as an enabled, unchecked one, so a test that
// expects no flags should know that the item exists.
UINT StateAt(HMENU menu, int position) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_FTYPE;
    GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info);
    return info.fState;
}

// GetMenuItemID would answer -1 for an item that opens a sub-menu, and one of the cases below has
// such an item; GetMenuItemInfo gives its real id. A missing item gives 0.
UINT IdAt(HMENU menu, int position) {
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_ID;
    GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info);
    return info.wID;
}

// No table means no shortcuts. The vector starts with room for 16 entries and is then cut to the
// number copied, so a larger table would be reported as 16.
std::vector<ACCEL> AcceleratorsOf(const CApplication &application) {
    std::vector<ACCEL> entries(16);
    HACCEL table = application.GetAcceleratorTable();
    entries.resize(table ? CopyAcceleratorTableA(table, entries.data(), static_cast<int>(entries.size())) : 0);
    return entries;
}

// WM_MENUCOMMAND names a choice by the item's position and its menu's handle, not by an id.
MSG MenuCommand(HMENU menu, int position) {
    MSG message = {};
    message.message = WM_MENUCOMMAND;
    message.wParam = static_cast<WPARAM>(position);
    message.lParam = reinterpret_cast<LPARAM>(menu);
    return message;
}

// Every case adds its item between a separator and a last item. Its position is therefore 1 and
// its native id 2, and the item after it shows that the numbering carries on.
TEST(Menu, LabelsShortcutsPositionsAndIds) {
    struct CCase {
        const char *name;
        bool application;
        std::function<int(CMenu &, CCountedAction &)> add;
        const char *label;
        // The shortcut registered with the application, if any.
        BYTE virtualFlags;
        // Zero means that no entry is expected in the table, even where the label shows a
        // shortcut. Only the first character of the text counts: "Save" gives S, and its capital
        // adds Shift.
        WORD key;
    } const cases[] = {
        {"an ampersand doubled", false,
         [](CMenu &menu, CCountedAction &) { return menu.AddItem("Save & Close", nullptr); }, "Save && Close", 0, 0},
        {"a plain item's shortcut only labels", true,
         [](CMenu &menu, CCountedAction &) { return menu.AddItem("Undo", "Z"); }, "Undo\tCtrl+Z", 0, 0},
        {"an item of neither text nor shortcut", false,
         [](CMenu &menu, CCountedAction &) { return menu.AddItem(nullptr, nullptr); }, "", 0, 0},
        {"a command item without an application", false,
         [](CMenu &menu, CCountedAction &action) { return menu.AddCommandItem(&action, false, "s"); }, "Save", 0, 0},
        {"a lower-case shortcut", true,
         [](CMenu &menu, CCountedAction &action) { return menu.AddCommandItem(&action, false, "s"); }, "Save\tCtrl+S",
         FVIRTKEY | FCONTROL, 'S'},
        {"an upper-case shortcut adds Shift", true,
         [](CMenu &menu, CCountedAction &action) { return menu.AddCommandItem(&action, false, "Save"); },
         "Save\tCtrl+Shift+S", FVIRTKEY | FSHIFT | FCONTROL, 'S'},
        {"a digit", true, [](CMenu &menu, CCountedAction &action) { return menu.AddCommandItem(&action, false, "1"); },
         "Save\tCtrl+1", FVIRTKEY | FCONTROL, '1'},
        {"an empty shortcut", true,
         [](CMenu &menu, CCountedAction &action) { return menu.AddCommandItem(&action, false, ""); }, "Save", 0, 0},
        {"a sub-menu's title", false,
         [](CMenu &menu, CCountedAction &) { return menu.AddSubMenu(new CMenu("File & Edit"), true); }, "File && Edit",
         0, 0},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        // Made before the action and the menu, so it is destroyed after them and is still there
        // when the menu goes. In the cases without an application a command item's label has no
        // shortcut text either.
        std::unique_ptr<CApplication> application(test.application ? new CApplication : nullptr);
        CCountedAction action("Save");
        CMenu menu("Menu");
        EXPECT_EQ(0, menu.AddSeparator());
        EXPECT_EQ(1, test.add(menu, action));
        EXPECT_EQ(2, menu.AddItem("Last", nullptr));
        EXPECT_EQ(test.label, LabelAt(menu.GetHandle(), 1));
        EXPECT_EQ(2u, IdAt(menu.GetHandle(), 1)) << "the native id is the position plus one";
        EXPECT_EQ(3u, IdAt(menu.GetHandle(), 2));
        if (application) {
            const std::vector<ACCEL> entries = AcceleratorsOf(*application);
            if (test.key) {
                ASSERT_EQ(1u, entries.size());
                EXPECT_EQ(test.virtualFlags, entries[0].fVirt);
                EXPECT_EQ(test.key, entries[0].key);
                // Each case has a fresh application, so its only shortcut gets the first id.
                EXPECT_EQ(CApplication::FirstAcceleratorId, entries[0].cmd);
            } else {
                EXPECT_TRUE(entries.empty());
            }
        }
    }
}

TEST(Menu, ACommandItemIsGrayedWhileItsActionIsDisabledUntilDisconnected) {
    CCountedAction enabled("Enabled");
    CCountedAction disabled("Disabled");
    // Disabled before it is added, so the item must take over the action's state on being added
    // and not only follow later changes.
    disabled.Enable(false);
    CMenu menu;
    menu.AddCommandItem(&enabled, false, nullptr);
    menu.AddCommandItem(&disabled, false, nullptr);
    HMENU handle = menu.GetHandle();
    EXPECT_FALSE(StateAt(handle, 0) & MFS_GRAYED);
    EXPECT_TRUE(StateAt(handle, 1) & MFS_GRAYED) << "grayed from the start";

    enabled.Enable(false);
    EXPECT_TRUE(StateAt(handle, 0) & MFS_GRAYED);
    enabled.Enable(true);
    EXPECT_FALSE(StateAt(handle, 0) & MFS_GRAYED);

    // The check mark is independent of the enabled state: this item is gray the whole time.
    EXPECT_TRUE(menu.CheckItem(1, true));
    EXPECT_TRUE(StateAt(handle, 1) & MFS_CHECKED);
    EXPECT_TRUE(menu.CheckItem(1, false));
    EXPECT_FALSE(StateAt(handle, 1) & MFS_CHECKED);
    EXPECT_FALSE(menu.EnableItem(5, true)) << "no item there";

    // The item keeps the state it had when it was cut off. The action was enabled then, so
    // disabling it now must leave the item as it is.
    menu.DisconnectItems(false);
    enabled.Enable(false);
    EXPECT_FALSE(StateAt(handle, 0) & MFS_GRAYED) << "a disconnected item no longer follows its action";
    EXPECT_EQ(&enabled, dynamic_cast<CAction *>(menu.GetItemCommand(0))) << "the item stays";
}

// The menus are nested three deep, and a choice in the innermost one has to travel up through both
// parents. The bottom menu holds a plain item at 0, a command item at 1 and a separator at 2.
TEST(Menu, AChoiceRunsTheActionAndNotifiesTheSubMenuThenTheMenusAbove) {
    CCountedAction action("Open");
    CMenu top("Top");
    auto *middle = new CMenu("Middle");
    auto *bottom = new CMenu("Bottom");
    std::vector<std::string> order;
    CLambdaCommand topChosen([&order] { order.push_back("top"); });
    CLambdaCommand middleChosen([&order] { order.push_back("middle"); });
    CLambdaCommand bottomChosen([&order] { order.push_back("bottom"); });
    top.GetItemChosenEvent().AddListener(topChosen);
    middle->GetItemChosenEvent().AddListener(middleChosen);
    bottom->GetItemChosenEvent().AddListener(bottomChosen);
    // The raw pointers stay usable after the menus are added, because the parents that own them
    // live until the test ends.
    bottom->AddItem("Plain", nullptr);
    bottom->AddCommandItem(&action, false, nullptr);
    bottom->AddSeparator();
    middle->AddSubMenu(bottom, true);
    top.AddSubMenu(middle, true);

    // The answer is the position of the chosen item, so 0 is a success and only -1 means that the
    // message was not handled.
    EXPECT_EQ(1, HandleMenuCommand(MenuCommand(bottom->GetHandle(), 1)));
    EXPECT_EQ(1, action.m_runs);
    EXPECT_EQ((std::vector<std::string>{"bottom", "middle", "top"}), order);

    order.clear();
    EXPECT_EQ(0, HandleMenuCommand(MenuCommand(bottom->GetHandle(), 0))) << "a plain item notifies too";
    EXPECT_EQ((std::vector<std::string>{"bottom", "middle", "top"}), order);

    // Made with Win32 alone, so the handle is valid but no menu object stands behind it.
    HMENU foreign = CreatePopupMenu();
    AppendMenuA(foreign, MF_STRING, 7, "Foreign");
    struct CNotOurs {
        const char *name;
        MSG message;
    } const notOurs[] = {
        {"another message",
         [&] {
             // Takes a message that worked above and changes only its type, so nothing else can be
             // the reason for the refusal.
             MSG message = MenuCommand(bottom->GetHandle(), 1);
             message.message = WM_COMMAND;
             return message;
         }()},
        {"a separator", MenuCommand(bottom->GetHandle(), 2)},
        {"no item there", MenuCommand(bottom->GetHandle(), 9)},
        {"a menu of no menu object", MenuCommand(foreign, 0)},
    };
    // Cleared once before the loop, so a notification from any of the cases would still be there
    // at the end.
    order.clear();
    for (const CNotOurs &test : notOurs)
        EXPECT_EQ(-1, HandleMenuCommand(test.message)) << test.name;
    EXPECT_EQ(1, action.m_runs);
    EXPECT_TRUE(order.empty());
    DestroyMenu(foreign);
    top.GetItemChosenEvent().RemoveListener(topChosen);
}

// The item disappears while its own command is running. HandleMenuCommand must still answer with
// the position 0, so it cannot depend on the item still being there once the command returns. The
// action itself is borrowed and survives.
TEST(Menu, AnActionThatEmptiesItsMenuIsSafe) {
    CMenu menu;
    CAction rebuild(new CLambdaCommand([&menu] { menu.RemoveAllItems(true); }), true);
    rebuild.GetInfoRecord().SetName("Refresh");
    menu.AddCommandItem(&rebuild, false, nullptr);
    EXPECT_EQ(0, HandleMenuCommand(MenuCommand(menu.GetHandle(), 0)));
    EXPECT_EQ(0, GetMenuItemCount(menu.GetHandle()));
}

// Owned objects are deleted in both modes, so the count is 2 either way. The difference shows in
// the borrowed sub-menu, whose single item is removed only when the call is recursive.
TEST(Menu, RemovingItemsDeletesWhatTheyOwnAndEmptiesSubMenusOnlyWhenRecursive) {
    for (bool recursive : {false, true}) {
        SCOPED_TRACE(recursive ? "recursive" : "not recursive");
        CApplication application;
        int deletions = 0;
        CMenu borrowed("Borrowed");
        borrowed.AddItem("Kept or not", nullptr);
        {
            // This inner scope ends the menu before the borrowed sub-menu is looked at.
            CMenu menu;
            menu.AddCommandItem(new CCountedAction("Owned", &deletions), true, "o");
            menu.AddSubMenu(new CCountedMenu("Owned menu", &deletions), true);
            menu.AddSubMenu(&borrowed, false);
            ASSERT_EQ(1u, AcceleratorsOf(application).size());
            menu.RemoveAllItems(recursive);
            EXPECT_EQ(0, GetMenuItemCount(menu.GetHandle()));
            EXPECT_EQ(2, deletions) << "the owned action and sub-menu";
            EXPECT_TRUE(AcceleratorsOf(application).empty()) << "the item's shortcut goes with it";
            EXPECT_FALSE(application.ExecuteAccelerator(CApplication::FirstAcceleratorId));
        }
        // DestroyMenu takes attached sub-menus along, so the borrowed handle lives on only if it
        // was detached before the menu went.
        EXPECT_TRUE(IsMenu(borrowed.GetHandle())) << "a borrowed sub-menu outlives the menu";
        EXPECT_EQ(recursive ? 0 : 1, GetMenuItemCount(borrowed.GetHandle()));
    }
}

// Tracks a popup menu of three items on the shared window while a second thread types the keys;
// after the time limit the second thread cancels the menu.
TEST(Menu, TrackingAPopupRunsTheItemPickedOrAnswersMinusOne) {
    // The first Down highlights the first item, so two of them reach position 1 and the expected
    // runs are 0, 1, 0. Escape picks nothing, which Track answers with -1.
    struct CCase {
        const char *name;
        std::vector<WPARAM> keys;
        int position;
        std::vector<int> runs;
    } const cases[] = {
        {"the second item", {VK_DOWN, VK_DOWN, VK_RETURN}, 1, {0, 1, 0}},
        {"the first item", {VK_DOWN, VK_RETURN}, 0, {1, 0, 0}},
        {"dismissed", {VK_ESCAPE}, -1, {0, 0, 0}},
    };
    HWND window = GUITest::SharedTopLevel();
    // A popup menu tracks properly only while its owner window is in the foreground.
    SetForegroundWindow(window);
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        CCountedAction first("First"), second("Second"), third("Third");
        CPopupMenu popup;
        popup.AddCommandItem(&first, false, nullptr);
        popup.AddCommandItem(&second, false, nullptr);
        popup.AddCommandItem(&third, false, nullptr);
        // The driver compares the menu window's thread with this id, so that a menu opened by
        // another program is not taken for the popup.
        const DWORD thread = GetCurrentThreadId();
        bool found = false;
        // Track blocks until the menu closes, so the keys have to come from another thread, which
        // is started first and waits for the menu window to show.
        std::thread driver([&] {
            found = GUITest::CDialogDriver::WaitUntil([thread] {
                HWND menu = FindWindowA("#32768", nullptr);
                return menu && IsWindowVisible(menu) && GetWindowThreadProcessId(menu, nullptr) == thread;
            });
            for (WPARAM key : test.keys) {
                PostMessageA(window, WM_KEYDOWN, key, 1);
                // The flags are those of a real key release: a repeat count of one, with the bits
                // for "was down" and "is being released" set.
                PostMessageA(window, WM_KEYUP, key, 0xC0000001);
                Sleep(50);
            }
            // If the menu is still up, Track would never return and the test would hang;
            // WM_CANCELMODE closes it.
            if (!GUITest::CDialogDriver::WaitUntil([] { return !IsWindowVisible(FindWindowA("#32768", nullptr)); }))
                PostMessageA(window, WM_CANCELMODE, 0, 0);
        });
        // The popup is placed in screen coordinates, so the point inside the window is converted
        // first.
        POINT origin = {20, 20};
        ClientToScreen(window, &origin);
        const int position = popup.Track(window, Wexel::Core::C2DPoint(origin.x, origin.y));
        // The driver writes found and uses this case's locals, so it must have ended before they
        // are read or destroyed.
        driver.join();
        EXPECT_TRUE(found) << "the popup never showed";
        EXPECT_EQ(test.position, position);
        EXPECT_EQ(test.runs, (std::vector<int>{first.m_runs, second.m_runs, third.m_runs}));
    }
}

} // namespace MenuTest
