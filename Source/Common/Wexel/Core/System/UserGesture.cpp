/*
 * Swaps the thread's gesture mark for a scope's lifetime and sorts window messages into those that
 * start a gesture, end it or inherit it. Scopes nest, since each puts back the mark it found.
 */
#include "Wexel/Core/System/UserGesture.h"

#include <windows.h>

namespace Wexel::System {

CUserGestureScope::CUserGestureScope(bool gesture) : m_previous(MarkUserGesture(gesture)) {}

CUserGestureScope::~CUserGestureScope() {
    MarkUserGesture(m_previous);
}

bool CUserGestureScope::IsGestureMessage(unsigned int message, std::uintptr_t wParam, std::intptr_t lParam) {
    // WM_MOUSEMOVE equals WM_MOUSEFIRST, so the strict comparison leaves plain moves to the switch
    // below.
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message > WM_MOUSEFIRST && message <= WM_MOUSELAST))
        return true;
    switch (message) {
    case WM_MOUSEMOVE:
        // A drag.
        return (wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) != 0 || IsUserGestureInProgress();
    case WM_COMMAND:
        // A menu's or a shortcut's; a control's notifications go on with what caused them.
        return lParam == 0 || IsUserGestureInProgress();
    case WM_CONTEXTMENU:
    case WM_MENUCOMMAND:
        return true;
    case WM_TIMER:
    case WM_PAINT:
        return false;
    default:
        return IsUserGestureInProgress();
    }
}

} // namespace Wexel::System
