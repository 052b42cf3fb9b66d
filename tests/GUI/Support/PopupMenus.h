#pragma once
// What a popup menu shows a user, read from another thread while it is open.

#include "GUI/Support/DialogDriver.h"

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace GUITest {

struct CMenuItems {
    std::vector<std::string> labels;
    int checked = -1; // the index of the checked item
};

// The items of the open popup menu window (class "#32768").
inline CMenuItems ReadPopupMenu(HWND menuWindow) {
    CMenuItems items;
    DWORD_PTR result = 0;
    SendMessageTimeoutA(menuWindow, MN_GETHMENU, 0, 0, SMTO_NORMAL, 5000, &result);
    HMENU menu = reinterpret_cast<HMENU>(result);
    for (int item = 0; menu && item < GetMenuItemCount(menu); ++item) {
        char label[128] = {};
        GetMenuStringA(menu, UINT(item), label, sizeof label, MF_BYPOSITION);
        items.labels.push_back(label);
        if (GetMenuState(menu, UINT(item), MF_BYPOSITION) & MF_CHECKED)
            items.checked = item;
    }
    return items;
}

// The visible popup menu window (class "#32768") of the thread, other than the one given; polls up
// to the limit (0: looks once). Another program on the display may have a popup menu open too,
// which a search of the whole desktop could find first.
inline HWND WaitForThreadPopup(DWORD thread, HWND other = nullptr, DWORD limit = 5000) {
    struct CSearch {
        HWND other, found;
    } search = {other, nullptr};
    const DWORD start = GetTickCount();
    for (;;) {
        EnumThreadWindows(
            thread,
            [](HWND candidate, LPARAM data) -> BOOL {
                auto *search = reinterpret_cast<CSearch *>(data);
                char name[64] = {};
                GetClassNameA(candidate, name, sizeof name);
                if (candidate == search->other || std::string(name) != "#32768" || !IsWindowVisible(candidate))
                    return TRUE;
                search->found = candidate;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found || GetTickCount() - start >= limit)
            return search.found;
        Sleep(20);
    }
}

// The position of the menu's highlighted item, -1 when none is.
inline int HighlightedPopupItem(HMENU menu) {
    for (int item = 0; menu && item < GetMenuItemCount(menu); ++item)
        if (GetMenuState(menu, UINT(item), MF_BYPOSITION) & MF_HILITE)
            return item;
    return -1;
}

// Moves the highlight of the open menu to the item at the position with Down and Up keys posted to
// a window of the menu's thread, one key at a time: the next key is posted only once the last one
// has put the highlight on another item. The menu takes the highlight off the old item before it
// puts it on the new one, so "no item" seen in between is not where a key left it; a key posted
// then would move the highlight past the item before Enter. False when the highlight did not get
// there.
inline bool MovePopupHighlight(HWND keyWindow, HMENU menu, int position) {
    for (int step = 0; step < 100 && menu; ++step) {
        const int current = HighlightedPopupItem(menu);
        if (current == position)
            return true;
        PostMessageA(keyWindow, WM_KEYDOWN, current < position ? VK_DOWN : VK_UP, 1);
        PostMessageA(keyWindow, WM_KEYUP, current < position ? VK_DOWN : VK_UP, 0xC0000001);
        for (int wait = 0; wait < 1000; ++wait) {
            const int now = HighlightedPopupItem(menu);
            if (now >= 0 && now != current)
                break;
            Sleep(10);
        }
    }
    return false;
}

// Chooses the item at the position of the open popup menu window with the keyboard, as a user
// would, the keys posted to a window of the menu's thread: moves the highlight until it stands on
// the item (whatever item the menu highlighted when it opened), then presses Enter; a highlight
// that did not get there closes the menu instead, so that no other item is chosen.
inline void ChoosePopupItem(HWND keyWindow, HWND menuWindow, int position) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(menuWindow, MN_GETHMENU, 0, 0, SMTO_NORMAL, 5000, &result);
    const bool there = MovePopupHighlight(keyWindow, reinterpret_cast<HMENU>(result), position);
    PostMessageA(keyWindow, WM_KEYDOWN, there ? VK_RETURN : VK_ESCAPE, 1);
}

// Closes the open popup menu with Escape, posted to a window of the menu's thread.
inline void DismissPopupMenu(HWND keyWindow) {
    PostMessageA(keyWindow, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageA(keyWindow, WM_KEYUP, VK_ESCAPE, 0xC0000001);
}

// Runs open on this thread, which shows a popup menu and returns once it has closed (a click on a
// menu button, a menu action), while a second thread waits for the menu window of this thread and
// hands it to use (to read it, save its picture, choose an item or dismiss it); a menu still open
// after that is cancelled through keyWindow. False when no menu of this thread showed.
inline bool DrivePopupMenu(HWND keyWindow, const std::function<void(HWND menuWindow)> &use,
                           const std::function<void()> &open) {
    const DWORD thread = GetCurrentThreadId();
    bool shown = false;
    std::thread driver([&] {
        HWND menuWindow = WaitForThreadPopup(thread);
        shown = menuWindow != nullptr;
        if (shown)
            use(menuWindow);
        if (!CDialogDriver::WaitUntil([thread] { return !WaitForThreadPopup(thread, nullptr, 0); }))
            PostMessageA(keyWindow, WM_CANCELMODE, 0, 0);
    });
    open();
    driver.join();
    return shown;
}

} // namespace GUITest
