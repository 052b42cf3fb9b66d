/*
 * Forwards widget and keyboard events to the owner's default window procedure by way of their
 * native event. Only the question whether a key is wanted takes more work: AcceptsKey asks the
 * control for its dialog code and AcceptsKeyCode decides from the returned flags.
 */
#include "Wexel/GUI/Widgets/NativeTargets.h"

#include <windows.h>

#include "Wexel/GUI/Events/Win32Events.h"
#include "Wexel/GUI/Widgets/WindowProc.h"

namespace Wexel::GUI {

void CNativeWidgetEventsHandler::OnSize(const ISizeEvent &event) {
    m_owner.CallDefaultProc(event.GetNativeEvent());
}

void CNativeWidgetEventsHandler::OnMove(const IPositionEvent &event) {
    m_owner.CallDefaultProc(event.GetNativeEvent());
}

void CNativeWidgetEventsHandler::OnEnable(const IEnableEvent &event) {
    m_owner.CallDefaultProc(event.GetNativeEvent());
}

void CNativeWidgetEventsHandler::OnOtherEvent(const IEvent &event) {
    m_owner.CallDefaultProc(event.GetNativeEvent());
}

bool CNativeWidgetEventsHandler::OnCreate(const IWindowCreateEvent &) {
    return true;
}

void CNativeWidgetEventsHandler::OnDestroy(const IEvent &event) {
    m_owner.CallDefaultProc(event.GetNativeEvent());
}

void CNativeWidgetEventsHandler::OnCustomEvent(const IEvent &) {}

void CNativeKeyboardTarget::OnKeyDown(const IKeyEvent &event) {
    m_owner.CallDefaultProc(event.GetNativeEvent());
}

void CNativeKeyboardTarget::OnKeyUp(const IKeyEvent &event) {
    m_owner.CallDefaultProc(event.GetNativeEvent());
}

void CNativeKeyboardTarget::OnHotKey(const IHotKeyEvent &event) {
    m_owner.CallDefaultProc(event.GetNativeEvent());
}

void CNativeKeyboardTarget::OnFocus(const IEvent &event) {
    m_owner.CallDefaultProc(event.GetNativeEvent());
}

void CNativeKeyboardTarget::OnFocusLost(const IEvent &event) {
    m_owner.CallDefaultProc(event.GetNativeEvent());
}

bool CNativeKeyboardTarget::AcceptsKey(const IKeyEvent &event) {
    const INativeEvent &key = event.GetNativeEvent();
    // A separate event carries the question, with the key in wParam as WM_GETDLGCODE expects, so
    // the result of the key's own event stays untouched.
    CWin32NativeEvent question(key.GetHandle(), WM_GETDLGCODE, key.GetWParam(), 0);
    m_owner.CallDefaultProc(question);
    return AcceptsKeyCode(event.GetKeyCode(), static_cast<unsigned int>(question.GetResult()));
}

// The flags are tried from the broadest to the narrowest. With DLGC_WANTARROWS alone, KeyLeft is
// accepted, while KeyTab and KeyEnter are refused.
bool CNativeKeyboardTarget::AcceptsKeyCode(int keyCode, unsigned int dialogCode) {
    if (dialogCode & DLGC_WANTALLKEYS)
        return true;
    // Controls with selectable text, such as edit fields, take nearly every key. Enter and Escape
    // are left to the window, and Tab is taken only on request: DLGC_HASSETSEL without
    // DLGC_WANTTAB accepts KeyUp but refuses KeyTab.
    if (dialogCode & DLGC_HASSETSEL) {
        switch (keyCode) {
        case KeyEnter:
        case KeyEscape:
            return false;
        case KeyTab:
            return (dialogCode & DLGC_WANTTAB) != 0;
        default:
            return true;
        }
    }
    switch (keyCode) {
    case KeyNone:
        return (dialogCode & DLGC_WANTCHARS) != 0;
    // Enter belongs to the default push button alone, whereas Space also works on ordinary push
    // buttons and radio buttons.
    case KeyEnter:
        return (dialogCode & DLGC_DEFPUSHBUTTON) != 0;
    case KeySpace:
        return (dialogCode & (DLGC_BUTTON | DLGC_RADIOBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON)) != 0;
    case KeyTab:
        return (dialogCode & DLGC_WANTTAB) != 0;
    case KeyUp:
    case KeyDown:
    case KeyLeft:
    case KeyRight:
        return (dialogCode & DLGC_WANTARROWS) != 0;
    // Any other key is refused here, even with DLGC_WANTCHARS, which counts only for KeyNone.
    default:
        return false;
    }
}

} // namespace Wexel::GUI
