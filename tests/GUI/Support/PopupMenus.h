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

} // namespace GUITest
