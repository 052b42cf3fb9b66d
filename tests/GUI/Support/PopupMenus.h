#pragma once
// What a popup menu shows a user, read from another thread while it is open.

#include <windows.h>

#include <string>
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

// Chooses the item at the position of the open popup menu window with the keyboard, as a user
// would, the keys posted to a window of the menu's thread: moves the highlight until it stands on
// the item (whatever item the menu highlighted when it opened), then presses Enter.
inline void ChoosePopupItem(HWND keyWindow, HWND menuWindow, int position) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(menuWindow, MN_GETHMENU, 0, 0, SMTO_NORMAL, 5000, &result);
    HMENU menu = reinterpret_cast<HMENU>(result);
    const auto highlighted = [menu] {
        for (int item = 0; menu && item < GetMenuItemCount(menu); ++item)
            if (GetMenuState(menu, UINT(item), MF_BYPOSITION) & MF_HILITE)
                return item;
        return -1;
    };
    for (int step = 0; step < 100 && menu; ++step) {
        const int current = highlighted();
        if (current == position)
            break;
        PostMessageA(keyWindow, WM_KEYDOWN, current < position ? VK_DOWN : VK_UP, 1);
        for (int wait = 0; wait < 50 && highlighted() == current; ++wait)
            Sleep(10);
    }
    PostMessageA(keyWindow, WM_KEYDOWN, VK_RETURN, 1);
}

} // namespace GUITest
