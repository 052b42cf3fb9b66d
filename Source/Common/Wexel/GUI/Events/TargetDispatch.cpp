/*
 * Hands native messages to a widget's events and keyboard targets, wrapping them in typed views
 * that decode the message on demand. Answers go back two ways: SetResult writes the message's own
 * result on the event, and the returned bool tells the caller how the dispatch ended.
 */
#include "Wexel/GUI/Events/TargetDispatch.h"

#include "Wexel/Core/Ownership/DeletionWatch.h"
#include "Wexel/GUI/Events/Win32Events.h"
#include "Wexel/GUI/Input/KeyboardTarget.h"
#include "Wexel/GUI/Widgets/Object.h"
#include "Wexel/GUI/Widgets/WidgetEventsTarget.h"

#include <windows.h>

namespace Wexel::GUI {

bool DispatchCreate(const INativeEvent &event, IWidgetEventsTarget &target) {
    const bool created = target.OnCreate(CWin32OpenEvent(event));
    event.SetResult(created ? 0 : -1);
    return created;
}

void DispatchFocusEnableOrHotKey(const INativeEvent &event, IWidgetEventsTarget &events, IKeyboardTarget &keys) {
    switch (event.GetMessageId()) {
    case WM_SETFOCUS:
        keys.OnFocus(Private::CEvent(event));
        return;
    case WM_KILLFOCUS:
        keys.OnFocusLost(Private::CEvent(event));
        return;
    case WM_ENABLE:
        events.OnEnable(CWin32EnableEvent(event));
        return;
    case WM_HOTKEY:
        keys.OnHotKey(CWin32HotKeyEvent(event));
        return;
    default:
        return;
    }
}

bool DispatchDialogCode(const INativeEvent &event, IKeyboardTarget &target, const IKeyboardTarget &builtIn) {
    if (&target == &builtIn)
        return false;
    event.SetResult(DLGC_WANTALLKEYS);
    return true;
}

bool DispatchKey(const INativeEvent &event, IKeyboardTarget &target, IObject &owner) {
    const CWin32KeyEvent key(event);
    // The scope must be open before AcceptsKey runs, because that call may delete the owner. The
    // deletion is tested before the answer is used, so the target is not called again after the
    // owner is gone.
    const Core::CDeletionWatch::CScope alive(owner.GetDeletionWatch());
    const bool accepted = target.AcceptsKey(key);
    if (alive.IsDeleted())
        return true;
    if (!accepted)
        return false;
    // WM_CHAR shares the OnKeyDown branch with WM_KEYDOWN; the key view tells the two apart by
    // message id.
    if (event.GetMessageId() == WM_KEYUP)
        target.OnKeyUp(key);
    else
        target.OnKeyDown(key);
    return true;
}

} // namespace Wexel::GUI
