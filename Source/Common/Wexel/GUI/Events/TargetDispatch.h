#pragma once

namespace Wexel::GUI {

class IKeyboardTarget;
class INativeEvent;
class IObject;
class IWidgetEventsTarget;

// What windows and native widgets alike do with a message for their events and keyboard targets;
// each one's DispatchNativeEvent adds its own work around these.

// WM_CREATE: the events target's verdict, also made the message's result (0, or -1, which fails the
// creation).
bool DispatchCreate(const INativeEvent &event, IWidgetEventsTarget &target);
// WM_SETFOCUS, WM_KILLFOCUS and WM_HOTKEY to the keyboard target, WM_ENABLE to the events target.
void DispatchFocusEnableOrHotKey(const INativeEvent &event, IWidgetEventsTarget &events, IKeyboardTarget &keys);
// WM_GETDLGCODE: a keyboard target other than the built-in one wants every key. False, with nothing
// answered, for the built-in one: the default procedure answers then.
bool DispatchDialogCode(const INativeEvent &event, IKeyboardTarget &target, const IKeyboardTarget &builtIn);
// WM_KEYDOWN, WM_CHAR and WM_KEYUP to the owner's keyboard target; false when it does not accept
// the key, which the caller hands on. True also when the question deleted the owner: nothing is left
// to hand the key on then.
bool DispatchKey(const INativeEvent &event, IKeyboardTarget &target, IObject &owner);

} // namespace Wexel::GUI
