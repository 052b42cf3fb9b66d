#pragma once

#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/Input/KeyboardTarget.h"
#include "Wexel/GUI/Input/MouseTarget.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::GUI {

class CWidget;
class CLightMouseRouter;

// How a native widget that hosts a light-widget tree routes its input: the focus and capture of the
// tree, the mouse to the widget under the pointer, the one holding the capture or the focused one
// (in that widget's coordinates), and the keys to the focused one.

// The light widget that takes the mouse at the point (in the widget's coordinates): the topmost
// visible descendant whose rectangle holds it (its first column and row included, as its content
// sees them) and that is enabled, takes clicks and hits its content there; null when none does.
ILightWidget *FindLightWidgetAt(ILightWidget *widget, const Core::C2DPoint &point);

class CLightInputManager : public IInputManager {
public:
    explicit CLightInputManager(CWidget &host) : m_host(host) {}
    // The host's mouse router, which forgets a widget's hover with the manager.
    void SetMouseRouter(CLightMouseRouter *mouseRouter) { m_mouseRouter = mouseRouter; }

    ILightWidget *SetFocusWidget(ILightWidget *widget) override;
    ILightWidget *GetFocusWidget() override { return m_focus; }
    ILightWidget *SetCaptureWidget(ILightWidget *widget) override {
        ILightWidget *previous = m_capture;
        m_capture = widget;
        return previous;
    }
    ILightWidget *GetCaptureWidget() override { return m_capture; }
    bool IsCaptureWidget(ILightWidget *widget) override { return m_capture == widget; }
    void ForgetWidget(ILightWidget *widget) override;

private:
    CWidget &m_host;
    CLightMouseRouter *m_mouseRouter = nullptr;
    ILightWidget *m_focus = nullptr;
    ILightWidget *m_capture = nullptr;
};

// Every handler it calls may delete the widget it called, any other light widget, or the host, and
// the router with it (IObject): the router touches nothing of them afterwards and returns at once
// when the host or a widget it still needs is gone.
class CLightMouseRouter : public IMouseTarget {
public:
    CLightMouseRouter(CWidget &host, ILightWidget &root, IInputManager &manager)
        : m_host(host), m_root(root), m_manager(manager) {}

    void LeftDown(const IMouseEvent &event) override { Press(&IMouseTarget::LeftDown, event); }
    void LeftUp(const IMouseEvent &event) override { Release(&IMouseTarget::LeftUp, &IMouseTarget::LeftClick, event); }
    void LeftClick(const IMouseEvent &) override {}
    void LeftDoubleClick(const IMouseEvent &event) override {
        if (ILightWidget *widget = Hit(event))
            Send(*widget, &IMouseTarget::LeftDoubleClick, event);
    }
    void RightDown(const IMouseEvent &event) override { Press(&IMouseTarget::RightDown, event); }
    void RightUp(const IMouseEvent &event) override {
        Release(&IMouseTarget::RightUp, &IMouseTarget::RightClick, event);
    }
    void RightClick(const IMouseEvent &) override {}
    void RightDoubleClick(const IMouseEvent &event) override {
        if (ILightWidget *widget = CaptureOrHit(event))
            Send(*widget, &IMouseTarget::RightDoubleClick, event);
    }
    void Enter(const IMouseEvent &event) override {
        SetHovered(nullptr);
        if (ILightWidget *widget = Hit(event); widget && Send(*widget, &IMouseTarget::Enter, event))
            SetHovered(widget);
    }
    void Move(const IMouseEvent &event) override;
    void Hover(const IMouseEvent &event) override {
        if (ILightWidget *widget = Hit(event))
            Send(*widget, &IMouseTarget::Hover, event);
    }
    void Leave(const IEvent &event) override {
        if (ILightWidget *hovered = m_hovered) {
            SetHovered(nullptr);
            hovered->GetMouseTarget().Leave(event);
        }
    }
    void Drag(const IMouseEvent &event) override;
    void Wheel(const IMouseWheelEvent &event) override {
        if (ILightWidget *focus = m_manager.GetFocusWidget())
            focus->GetMouseTarget().Wheel(event);
    }

    ILightWidget *GetHovered() const { return m_hovered; }
    // The host's window shows the cursor of the widget under the pointer.
    void SetHovered(ILightWidget *widget);

private:
    using Operation = void (IMouseTarget::*)(const IMouseEvent &);

    ILightWidget *Hit(const IMouseEvent &event) { return FindLightWidgetAt(&m_root, event.GetPosition()); }
    ILightWidget *CaptureOrHit(const IMouseEvent &event) {
        ILightWidget *capture = m_manager.GetCaptureWidget();
        return capture ? capture : Hit(event);
    }
    // The operation in the widget's coordinates; true when the host and the widget outlived it.
    bool Send(ILightWidget &widget, Operation operation, const IMouseEvent &event);
    // The widget's Leave, the event as it is; true when the host and the widget the router goes on
    // with (none, the one that left or another) outlived it.
    bool SendLeave(ILightWidget &widget, const IEvent &event, ILightWidget *next);
    void Press(Operation operation, const IMouseEvent &event) {
        ILightWidget *widget = Hit(event);
        m_manager.SetCaptureWidget(widget);
        if (widget)
            Send(*widget, operation, event);
    }
    void Release(Operation release, Operation click, const IMouseEvent &event);

    CWidget &m_host;
    ILightWidget &m_root;
    IInputManager &m_manager;
    ILightWidget *m_hovered = nullptr;
};

class CLightKeyboardRouter : public IKeyboardTarget {
public:
    explicit CLightKeyboardRouter(IInputManager &manager) : m_manager(manager) {}

    void OnKeyDown(const IKeyEvent &event) override {
        if (ILightWidget *focus = m_manager.GetFocusWidget())
            focus->GetKeyboardTarget().OnKeyDown(event);
    }
    void OnKeyUp(const IKeyEvent &event) override {
        if (ILightWidget *focus = m_manager.GetFocusWidget())
            focus->GetKeyboardTarget().OnKeyUp(event);
    }
    void OnHotKey(const IHotKeyEvent &event) override {
        if (ILightWidget *focus = m_manager.GetFocusWidget())
            focus->GetKeyboardTarget().OnHotKey(event);
    }
    bool AcceptsKey(const IKeyEvent &event) override {
        ILightWidget *focus = m_manager.GetFocusWidget();
        return focus && focus->GetKeyboardTarget().AcceptsKey(event);
    }
    void OnFocus(const IEvent &event) override {
        if (ILightWidget *focus = m_manager.GetFocusWidget())
            focus->GetKeyboardTarget().OnFocus(event);
    }
    // The light focus is not kept across native focus changes.
    void OnFocusLost(const IEvent &) override {
        m_manager.SetCaptureWidget(nullptr);
        m_manager.SetFocusWidget(nullptr);
    }

private:
    IInputManager &m_manager;
};

} // namespace Wexel::GUI
