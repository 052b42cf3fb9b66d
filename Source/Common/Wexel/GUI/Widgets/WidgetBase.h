#pragma once

#include <cstdint>

#include "Wexel/Core/Events/Command.h"
#include "Wexel/GUI/Widgets/GUITimerProvider.h"
#include "Wexel/GUI/Widgets/WidgetRoot.h"
#include "Wexel/GUI/Widgets/WindowThreadInvoker.h"

struct HDC__;

namespace Wexel::GUI {

class CWidgetDrawer;

// A native widget bound to its window: the window's procedure is replaced, the object is kept in
// the window's widget property, and every message runs through a fixed pre-processing, the
// virtual dispatch (DispatchNativeEvent) and a post-processing that feeds the events. It owns
// the widget's timers and its thread invoker over its own window. The object survives its window
// and may be bound to a new one. GUI thread only; other threads go through GetThreadInvoker.
class CWidgetBase : public CWidgetRoot {
public:
    CWidgetBase();
    // Restores the window's own procedure and destroys the window.
    ~CWidgetBase() override;

    virtual Core::IEventProvider &GetObjectDestroyedEvent() { return m_objectDestroyed; }
    virtual CWidgetDrawer &GetDrawer();
    virtual const CWidgetDrawer &GetDrawer() const;
    // Draws the widget into a device context (WM_PRINT of the window).
    virtual void DrawTo(HDC__ *dc);
    // Asks the content to apply the opacity itself; false when it cannot.
    virtual bool SetContentOpacity(double opacity);
    // The whole path of one message of the window; the event's result is returned to the system.
    virtual void OnNativeEvent(const INativeEvent &event);
    // The widget's own handling of a message: here the default processing.
    virtual void DispatchNativeEvent(const INativeEvent &event);

    // IWidgetBase
    void Invalidate(const Core::C2DRectangle &rectangle) override;
    // ISystemObject
    System::ITimerProvider &GetTimerProvider() override { return m_timers; }
    System::IThreadInvoker &GetThreadInvoker() override { return m_invoker; }
    // IWidget
    void InvalidateWindow(const Core::C2DRectangle &rectangle, bool allChildren) override;
    Containers::IIterator<IWidget> *CreateChildrenIterator() override;
    bool IsTabStop() override;
    void SetTabStop(bool tabStop) override;
    void SetDeferredUpdate(bool deferred) override { m_deferredUpdate = deferred; }
    // IWindowProc: the window's previous procedure, or DefWindowProcA.
    void CallDefaultProc(const INativeEvent &event) override;

    // Binds a window: replaces its procedure (keeping the first one it had), sets the property and
    // the invoker's window.
    void Attach(HWND__ *window);
    // Undoes Attach; pending requests of the invoker are deleted unrun.
    void Detach();
    // The mouse position in the window's client coordinates.
    Core::C2DPoint GetMousePosition() const;
    bool IsOnWidgetThread() const { return m_invoker.IsInvokerThread(); }

    // The widget bound to a window through its property; null for other windows.
    static CWidgetBase *FromHandle(HWND__ *window);

protected:
    using WindowProcedure = std::intptr_t (*)(HWND__ *, unsigned int, std::uintptr_t, std::intptr_t);

    // The previous procedure of the window, null before the first Attach.
    WindowProcedure m_previousProc = nullptr;
    // Invalidations only mark what the widget draws again (CWidget::PaintChangeNow): the window is
    // not asked to paint.
    bool m_holdInvalidation = false;

private:
    void Update();
    // Returns whether the message is dispatched; picks the enable event to notify.
    bool PreProcess(const INativeEvent &event, bool &enableChanged);
    void PostProcess(const INativeEvent &event, bool enableChanged);

    TGUIWin32TimerProvider<IWidget> m_timers;
    CWin32WindowThreadInvoker m_invoker;
    CWidgetDrawer *m_drawer = nullptr;
    std::uint32_t m_hoverTime = 0xFFFFFFFF;
    bool m_updatePosted = false;
    bool m_deferredUpdate = false;
    Core::TCommand<CWidgetBase> m_update;
};

} // namespace Wexel::GUI
