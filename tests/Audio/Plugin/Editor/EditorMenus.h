// The editor's popup menus as a user meets them, read through Win32 from a second thread while the
// GUI thread tracks them: the popup's window and its class, its menu handle (MN_GETHMENU) and the
// text and state of every item, sub-menus included; an item is chosen with the keyboard, as a user
// would, or the menu is closed with Escape.
#pragma once

#include "GUI/Support/DialogDriver.h"
#include "GUI/Support/PopupMenus.h"
#include "GUI/Support/WindowPictures.h"

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace EditorTest {

// One line per item: "---" for a separator, else "[x] " when checked, the label, " (grayed)" when
// disabled and " >" before a sub-menu's lines, which are indented by two spaces.
inline void DescribeMenu(HMENU menu, const std::string &indent, std::vector<std::string> &lines) {
    for (int item = 0; menu && item < GetMenuItemCount(menu); ++item) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU;
        GetMenuItemInfoA(menu, UINT(item), TRUE, &info);
        if (info.fType & MFT_SEPARATOR) {
            lines.push_back(indent + "---");
            continue;
        }
        char label[256] = {};
        GetMenuStringA(menu, UINT(item), label, sizeof label, MF_BYPOSITION);
        std::string line = indent + ((info.fState & MFS_CHECKED) ? "[x] " : "") + label;
        if (info.fState & MFS_DISABLED)
            line += " (grayed)";
        if (info.hSubMenu)
            line += " >";
        lines.push_back(line);
        if (info.hSubMenu)
            DescribeMenu(info.hSubMenu, indent + "  ", lines);
    }
}

// What a popup showed.
struct CShownMenu {
    std::string windowClass;
    std::vector<std::string> lines;
};

class CMenuUser {
public:
    // Runs `open` on this (the GUI) thread, which shows a popup menu owned by a window of this
    // thread and returns once it closed, while a second thread reads the popup, saves its picture
    // (GUI/<picture>.png) when named, and then chooses the item at the path of labels, or closes the
    // menu when the path is empty.
    static CShownMenu Use(const std::function<void()> &open, const std::vector<std::string> &path = {},
                          const std::string &picture = "") {
        CShownMenu shown;
        const DWORD thread = GetCurrentThreadId();
        std::thread user([&] {
            HWND window = GUITest::WaitForThreadPopup(thread, nullptr);
            if (!window)
                return;
            char className[64] = {};
            GetClassNameA(window, className, sizeof className);
            shown.windowClass = className;
            DWORD_PTR handle = 0;
            SendMessageTimeoutA(window, MN_GETHMENU, 0, 0, SMTO_NORMAL, 5000, &handle);
            HMENU menu = reinterpret_cast<HMENU>(handle);
            DescribeMenu(menu, "", shown.lines);
            if (!picture.empty())
                GUITest::CWindowPicture(window, picture);
            Choose(thread, window, menu, path);
            if (!GUITest::CDialogDriver::WaitUntil([&] { return !GUITest::WaitForThreadPopup(thread, nullptr, 0); }))
                Key(window, VK_ESCAPE);
        });
        open();
        user.join();
        return shown;
    }

private:
    // Keys reach the menu's loop through its thread's queue.
    static void Key(HWND window, WPARAM key) {
        PostMessageA(window, WM_KEYDOWN, key, 1);
        PostMessageA(window, WM_KEYUP, key, 0xC0000001);
        Sleep(40);
    }

    static int Find(HMENU menu, const std::string &label) {
        for (int item = 0; item < GetMenuItemCount(menu); ++item) {
            char text[256] = {};
            GetMenuStringA(menu, UINT(item), text, sizeof text, MF_BYPOSITION);
            if (label == text)
                return item;
        }
        return -1;
    }

    static void Choose(DWORD thread, HWND window, HMENU menu, const std::vector<std::string> &path) {
        if (path.empty()) {
            Key(window, VK_ESCAPE);
            return;
        }
        for (std::size_t level = 0; level < path.size(); ++level) {
            const int item = Find(menu, path[level]);
            if (item < 0)
                break;
            if (!GUITest::MovePopupHighlight(window, menu, item))
                break;
            if (level + 1 == path.size()) {
                Key(window, VK_RETURN);
                return;
            }
            Key(window, VK_RIGHT);
            // A sub-menu opened with the keyboard shows its window before it highlights its first
            // item: a key posted in between would be taken after that highlight, one item too far.
            HMENU subMenu = GetSubMenu(menu, item);
            GUITest::CDialogDriver::WaitUntil([&] {
                return GUITest::WaitForThreadPopup(thread, window, 0) != nullptr &&
                       GUITest::HighlightedPopupItem(subMenu) >= 0;
            });
            menu = subMenu;
        }
        Key(window, VK_ESCAPE);
    }
};

} // namespace EditorTest
