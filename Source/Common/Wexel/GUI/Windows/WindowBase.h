#pragma once

#include "Wexel/GUI/Widgets/GUITimerProvider.h"
#include "Wexel/GUI/Widgets/WindowThreadInvoker.h"
#include "Wexel/GUI/Windows/WindowRoot.h"

namespace Wexel::GUI {

// A top-level window bound to its native window: the window's procedure is replaced, the object is
// kept in the window's property, and every message runs through a pre-processing (Enter presses
// the default button, Escape closes when asked, a hiding close, timers, invoker requests), the
// virtual dispatch and a post-processing that feeds the events. It owns the window's timers and
// its thread invoker. The object survives its window and may make a new one. GUI thread only.
class CWindowBase : public CWindowRoot {
public:
    CWindowBase();
    // Re-enables the owner, restores the window's procedure and destroys the window.
    ~CWindowBase() override;

    // The window's own handling of a message: here the default processing.
    virtual void DispatchNativeEvent(const INativeEvent &event);
    // The whole path of one message of the window; the event's result goes back to the system.
    virtual void OnNativeEvent(const INativeEvent &event);

    System::ITimerProvider &GetTimerProvider() override { return m_timers; }
    System::IThreadInvoker &GetThreadInvoker() override { return m_invoker; }

    // Binds a window: replaces its procedure (keeping the first one it had), sets the property and
    // the invoker's window; a window without content gets its own widget as content.
    void Attach(HWND__ *window);
    // Undoes Attach; pending requests of the invoker are deleted unrun.
    void Detach();

    // The window object bound to a window through its property; null for other windows.
    static CWindowBase *FromHandle(HWND__ *window);

private:
    // Returns whether the message is dispatched; sets the event to notify afterwards.
    bool PreProcess(const INativeEvent &event, Core::CEventProvider *&notify);
    void PostProcess(const INativeEvent &event, Core::CEventProvider *notify);
    // Lets go of the content while it stands for this very window.
    void ReleaseContent();

    TGUIWin32TimerProvider<IWindow> m_timers;
    CWin32WindowThreadInvoker m_invoker;
};

// The window object of a window of the toolkit; null for any other window.
IWindow *WindowFromHandle(HWND__ *window);

} // namespace Wexel::GUI
