#pragma once

#include "Wexel/GUI/Input/KeyboardTarget.h"
#include "Wexel/GUI/Widgets/WidgetEventsTarget.h"

namespace Wexel::GUI {

class IWindowProc;

// The built-in events target of a window or widget: hands every event to the native default
// processing, so that an object without handlers of its own behaves as a plain window.
class CNativeWidgetEventsHandler : public virtual IWidgetEventsTarget {
public:
    explicit CNativeWidgetEventsHandler(IWindowProc &owner) : m_owner(owner) {}
    CNativeWidgetEventsHandler &operator=(const CNativeWidgetEventsHandler &) = delete;

    void OnSize(const ISizeEvent &event) override;
    void OnMove(const IPositionEvent &event) override;
    void OnEnable(const IEnableEvent &event) override;
    void OnOtherEvent(const IEvent &event) override;
    // Lets the creation go on; the default processing runs for the message anyway.
    bool OnCreate(const IWindowCreateEvent &event) override;
    void OnDestroy(const IEvent &event) override;
    void OnCustomEvent(const IEvent &event) override;

private:
    IWindowProc &m_owner;
};

// The built-in keyboard target: keys go to the default processing, and a key is accepted when the
// native control asks for it (WM_GETDLGCODE).
class CNativeKeyboardTarget : public IKeyboardTarget {
public:
    explicit CNativeKeyboardTarget(IWindowProc &owner) : m_owner(owner) {}
    CNativeKeyboardTarget &operator=(const CNativeKeyboardTarget &) = delete;

    void OnKeyDown(const IKeyEvent &event) override;
    void OnKeyUp(const IKeyEvent &event) override;
    void OnHotKey(const IHotKeyEvent &event) override;
    bool AcceptsKey(const IKeyEvent &event) override;
    void OnFocus(const IEvent &event) override;
    void OnFocusLost(const IEvent &event) override;

    // Whether a control whose WM_GETDLGCODE answer is dialogCode takes the key.
    static bool AcceptsKeyCode(int keyCode, unsigned int dialogCode);

private:
    IWindowProc &m_owner;
};

} // namespace Wexel::GUI
