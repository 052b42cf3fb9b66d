/*
 * Runs the drop-down dialog for real and checks what it returns and how it is laid out. Running it
 * blocks the test's thread, so a driver on a second thread waits for the window, plays the user
 * and is asked for its errors afterwards. The driver therefore has to be started before the dialog
 * runs. The helpers find the dialog's controls by window class and caption.
 */
#include "Wexel/GUI/Dialogs/DropDownDialog.h"

#include "GUI/Support/DialogDriver.h"
#include "GUI/Support/WindowPictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace DropDownDialogTest {

using GUITest::CDialogDriver;
using Wexel::GUI::Dialogs::CDropDownDialog;

const char *const DialogClass = "::_Wexel_GUI_DialogWindowClass64_";

// The first direct child that is a combo box, or null if there is none.
HWND ListOf(HWND dialog) {
    return FindWindowExA(dialog, nullptr, "ComboBox", nullptr);
}

HWND ButtonOf(HWND dialog, const char *caption) {
    return FindWindowExA(dialog, nullptr, "Button", caption);
}

// The child's rectangle in the dialog's client coordinates. A null source window means screen
// coordinates, and a RECT is converted as two points, its top left and bottom right corners.
RECT PlaceIn(HWND dialog, HWND child) {
    RECT place = {};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT *>(&place), 2);
    return place;
}

// The user's part, on the driver's thread once the dialog shows.
using CUser = std::function<void(CDialogDriver &, HWND dialog)>;

// The time limit keeps the driver's thread from hanging on a dialog that does not answer.
// CB_SETCURSEL sends the dialog no selection notice, so the choice is known only to the list
// itself.
void Choose(HWND dialog, int index) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(ListOf(dialog), CB_SETCURSEL, index, 0, SMTO_NORMAL, 5000, &result);
}

// Posted rather than sent, so the driver does not wait inside a click that closes the dialog.
void Click(HWND dialog, const char *caption) {
    PostMessageA(ButtonOf(dialog, caption), BM_CLICK, 0, 0);
}

// The two results are separate: Cancel after choosing entry 1 gives false but still 1, while
// Escape and the close box give -1. Ok on an empty list gives true with -1.
TEST(DropDownDialog, TheResultIsWhatTheUserChoseAndHowTheDialogEnded) {
    struct SCase {
        const char *name;
        std::vector<const char *> items;
        CUser user;
        bool ok;
        int selection;
    };
    const std::vector<const char *> plugins = {"Reverb", "Delay", "Chorus"};
    const SCase cases[] = {
        {"Ok at once takes the first entry", plugins, [](CDialogDriver &, HWND d) { Click(d, "Ok"); }, true, 0},
        {"Ok after choosing", plugins,
         [](CDialogDriver &, HWND d) {
             Choose(d, 2);
             Click(d, "Ok");
         },
         true, 2},
        {"Cancel tells what was chosen", plugins,
         [](CDialogDriver &, HWND d) {
             Choose(d, 1);
             Click(d, "Cancel");
         },
         false, 1},
        {"Enter presses Ok", plugins, [](CDialogDriver &, HWND d) { CDialogDriver::PressKey(d, VK_RETURN); }, true, 0},
        {"Escape cancels", plugins, [](CDialogDriver &, HWND d) { CDialogDriver::PressKey(d, VK_ESCAPE); }, false, -1},
        {"the close box cancels", plugins, [](CDialogDriver &, HWND d) { PostMessageA(d, WM_CLOSE, 0, 0); }, false, -1},
        {"Ok on an empty list", {}, [](CDialogDriver &, HWND d) { Click(d, "Ok"); }, true, -1},
    };
    for (const SCase &c : cases) {
        SCOPED_TRACE(c.name);
        CDropDownDialog dialog;
        for (const char *item : c.items)
            dialog.AddItem(item);
        dialog.SetPrompt("Choose the plug-in to load:");
        dialog.SetTitle("Plug-ins");
        // None of the expected values, so a run that leaves the selection unwritten fails.
        int selection = 99;
        bool ok;
        {
            const CUser user = c.user;
            // Started first, because Run returns only when the dialog has ended.
            CDialogDriver driver([user](CDialogDriver &driver) {
                if (HWND found = driver.WaitForDialog(nullptr, DialogClass)) {
                    user(driver, found);
                    driver.WaitUntilGone(found);
                }
            });
            ok = dialog.Run(selection);
            EXPECT_EQ("", driver.Finish());
        }
        EXPECT_EQ(c.ok, ok);
        EXPECT_EQ(c.selection, selection);
        // Running the dialog also has to destroy its window, whichever way it ended.
        EXPECT_FALSE(dialog.IsCreated());
    }
}

// The column: the prompt, the list over the full inner width, and the buttons at the right, all
// inside margins of 20 and 10 pixels; the owner is disabled while the dialog runs.
TEST(DropDownDialog, ContentIsLaidOutAsAColumnCentredOnTheOwner) {
    HWND owner = GUITest::CreateTopLevel(500, 400);
    CDropDownDialog dialog;
    dialog.AddItem("A plug-in with a rather long name");
    // A null text still counts as an entry; the list must hold two.
    dialog.AddItem(nullptr);
    dialog.SetPrompt("Choose the plug-in to load:");
    // Created ahead of Run so that the layout can be measured before any loop runs. Run later
    // takes over the same window.
    ASSERT_TRUE(dialog.Create(owner));
    dialog.SetTitle("Plug-ins");
    HWND window = dialog.GetHandle();
    EXPECT_EQ(owner, GetWindow(window, GW_OWNER));
    EXPECT_EQ(2, SendMessageA(ListOf(window), CB_GETCOUNT, 0, 0));
    EXPECT_EQ(0, SendMessageA(ListOf(window), CB_GETCURSEL, 0, 0));

    RECT client = {};
    GetClientRect(window, &client);
    const RECT list = PlaceIn(window, ListOf(window));
    const RECT ok = PlaceIn(window, ButtonOf(window, "Ok"));
    const RECT cancel = PlaceIn(window, ButtonOf(window, "Cancel"));
    // With a client width of 300, for example, the list spans 20 to 280, Cancel ends at 280, and
    // Ok ends 10 pixels left of where Cancel begins.
    EXPECT_EQ(20, list.left);
    EXPECT_EQ(client.right - 20, list.right);
    EXPECT_EQ(client.right - 20, cancel.right);
    EXPECT_EQ(cancel.left - 10, ok.right);
    EXPECT_EQ(ok.top, cancel.top);
    EXPECT_EQ(client.bottom - 10, cancel.bottom);
    EXPECT_GT(ok.top, list.bottom);

    RECT ownerPlace = {}, place = {};
    GetWindowRect(owner, &ownerPlace);
    GetWindowRect(window, &place);
    // Halving odd sums loses half a pixel, hence the tolerance of 1.
    EXPECT_NEAR((ownerPlace.left + ownerPlace.right) / 2, (place.left + place.right) / 2, 1);
    EXPECT_NEAR((ownerPlace.top + ownerPlace.bottom) / 2, (place.top + place.bottom) / 2, 1);
    GUITest::CWindowPicture picture(window, "DropDownDialog");

    // Starts as true, so the check below fails if the driver never finds the dialog.
    bool ownerEnabled = true;
    int selection = 0;
    {
        CDialogDriver driver([&ownerEnabled, owner](CDialogDriver &driver) {
            if (HWND found = driver.WaitForDialog(nullptr, DialogClass)) {
                // The dialog shows from its creation, before its loop runs: a message sent to it is
                // answered once the loop takes messages, after it disabled the owner.
                SendMessageTimeoutA(found, WM_NULL, 0, 0, SMTO_NORMAL, 10000, nullptr);
                ownerEnabled = IsWindowEnabled(owner) != FALSE;
                Click(found, "Cancel");
            }
        });
        EXPECT_FALSE(dialog.Run(selection));
        EXPECT_EQ("", driver.Finish());
    }
    EXPECT_FALSE(ownerEnabled);
    // Ending the dialog must give the owner back to the user.
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

} // namespace DropDownDialogTest
