#pragma once
// The controls of a dialog's window tree, found by class or caption, as a test reads them.

#include "GUI/Support/DialogDriver.h"

#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace GUITest {

// The child windows of a window's tree of the class (the shown ones only, unless told otherwise),
// top to bottom, then left to right.
inline std::vector<HWND> ControlsOf(HWND parent, const char *className, bool shownOnly = true) {
    struct CSearch {
        const char *className;
        bool shownOnly;
        std::vector<HWND> found;
    } search{className, shownOnly, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM data) -> BOOL {
            auto *s = reinterpret_cast<CSearch *>(data);
            char name[32] = {};
            GetClassNameA(child, name, sizeof name);
            if (lstrcmpiA(name, s->className) == 0 && (!s->shownOnly || IsWindowVisible(child)))
                s->found.push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    const auto place = [](HWND window) {
        RECT rectangle = {};
        GetWindowRect(window, &rectangle);
        return std::make_pair(rectangle.top, rectangle.left);
    };
    std::sort(search.found.begin(), search.found.end(), [&](HWND a, HWND b) { return place(a) < place(b); });
    return search.found;
}

// The shown button of the caption in the window's tree; null when there is none.
inline HWND ButtonOf(HWND dialog, const char *caption) {
    for (HWND button : ControlsOf(dialog, "Button"))
        if (CDialogDriver::TextOf(button) == caption)
            return button;
    return nullptr;
}

} // namespace GUITest
