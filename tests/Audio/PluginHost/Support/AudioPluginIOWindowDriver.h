#pragma once
// Drives the audio I/O window of a hosted plug-in from a test's dialog thread: its lists found in
// the order they show, an item chosen as the user's click chooses it.

#include <windows.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace AudioPluginIOWindowDriver {

const char *const DialogClass = "::_Wexel_GUI_DialogWindowClass64_";

// The drop-down lists of the window, top to bottom, then left to right.
inline std::vector<HWND> Lists(HWND window) {
    std::vector<HWND> lists;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM found) {
            char name[32] = {};
            GetClassNameA(child, name, sizeof name);
            if (std::string(name) == "ComboBox")
                reinterpret_cast<std::vector<HWND> *>(found)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&lists));
    auto place = [](HWND list) {
        RECT rect = {};
        GetWindowRect(list, &rect);
        return std::make_pair(rect.top, rect.left);
    };
    std::sort(lists.begin(), lists.end(), [&](HWND a, HWND b) { return place(a) < place(b); });
    return lists;
}

// Selects the item of the list and tells its parent, as a choice of the user does.
inline void Choose(HWND list, int item) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(list, CB_SETCURSEL, WPARAM(item), 0, SMTO_NORMAL, 5000, &result);
    SendMessageTimeoutA(GetParent(list), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list),
                        SMTO_NORMAL, 5000, &result);
}

} // namespace AudioPluginIOWindowDriver
