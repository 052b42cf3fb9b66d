/*
 * Routes a native host's mouse input and focus into its tree of light widgets. A press gives the
 * capture to the widget found by FindLightWidgetAt; moves and releases then go to that widget, or
 * to the one under the pointer when there is no capture, while a drag without a capture goes
 * nowhere. The manager keeps focus and capture, the router keeps the hover, and ForgetWidget
 * clears a widget from all three. Handlers may delete widgets or the host, so a call that has more
 * work after it runs under a deletion watch.
 */
#include "Wexel/GUI/LightWidgets/LightWidgetInput.h"

#include "Wexel/GUI/Widgets/Widget.h"

#include <memory>
#include <optional>
#include <vector>

namespace Wexel::GUI {

namespace {

// A mouse event seen from a light widget: the position moved into the widget's coordinates,
// everything else the host's event.
class CTranslatedMouseEvent : public virtual IMouseEvent {
public:
    // Keeps a reference to the host's event, so it must not outlive the call that delivers that
    // event. The offset is a copy: a handler that moves its widget still reads the same position
    // throughout.
    CTranslatedMouseEvent(const IMouseEvent &event, const Core::C2DVector &offset) : m_event(event), m_offset(offset) {}
    CTranslatedMouseEvent &operator=(const CTranslatedMouseEvent &) = delete;

    const INativeEvent &GetNativeEvent() const override { return m_event.GetNativeEvent(); }
    Core::C2DPoint GetPosition() const override {
        Core::C2DPoint position = m_event.GetPosition();
        position += m_offset;
        return position;
    }
    bool IsModifierDown(int modifier) const override { return m_event.IsModifierDown(modifier); }
    bool IsButtonDown(int button) const override { return m_event.IsButtonDown(button); }
    bool IsAnyButtonDown() const override { return m_event.IsAnyButtonDown(); }

private:
    const IMouseEvent &m_event;
    Core::C2DVector m_offset;
};

// A plain event carrying the host's message, for a Leave the pointer's move brought about.
class CLightLeaveEvent : public virtual IEvent {
public:
    explicit CLightLeaveEvent(const IEvent &event) : m_event(event.GetNativeEvent()) {}
    CLightLeaveEvent &operator=(const CLightLeaveEvent &) = delete;
    const INativeEvent &GetNativeEvent() const override { return m_event; }

private:
    const INativeEvent &m_event;
};

// The offset that turns host coordinates into the widget's. For a widget at (30, 20) in the host
// it is (-30, -20), so the host point (35, 22) becomes (5, 2).
Core::C2DVector IntoLightWidget(ILightWidget &widget) {
    const Core::C2DPoint position = widget.GetPositionInHost();
    return Core::C2DVector(-position.x, -position.y);
}

bool LightWidgetHitsAt(ILightWidget &widget, const IMouseEvent &event) {
    Core::C2DPoint point = event.GetPosition();
    point += IntoLightWidget(widget);
    return widget.HitTest(point);
}

// Watches the host, and the light widget the caller goes on with (if any), over a call into a light
// widget's handlers, which may delete either.
class CLightInputWatch {
public:
    // A null next leaves m_next empty, and Survived then depends on the host alone.
    CLightInputWatch(CWidget &host, ILightWidget *next) : m_host(host.GetDeletionWatch()) {
        if (next)
            m_next.emplace(next->GetDeletionWatch());
    }
    bool Survived() const { return !m_host.IsDeleted() && !(m_next && m_next->IsDeleted()); }

private:
    const Core::CDeletionWatch::CScope m_host;
    std::optional<Core::CDeletionWatch::CScope> m_next;
};

} // namespace

ILightWidget *FindLightWidgetAt(ILightWidget *widget, const Core::C2DPoint &point) {
    if (!widget || !widget->IsVisible())
        return nullptr;
    // The iterator is walked forwards, but the later children lie on top, so they are collected
    // first and then tried from last to first.
    std::vector<ILightWidget *> children;
    std::unique_ptr<Containers::IIterator<ILightWidget>> iterator(widget->CreateChildrenIterator());
    for (iterator->Reset(); !iterator->IsDone(); iterator->Next())
        children.push_back(&iterator->GetValue());
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!(*child)->IsVisible())
            continue;
        // A child at x 10 with width 20 holds x 10 to 29. The recursion gets the point relative to
        // the child: (15, 8) in the parent is (5, 3) in a child at (10, 5). When the child and its
        // descendants refuse the point, the search goes on with the siblings below.
        const Core::C2DPoint position = (*child)->GetPosition();
        Core::C2DSize size;
        (*child)->GetSize(size);
        // The child's rectangle holds its first column and row, not the pixels after its last.
        if (position.x <= point.x && point.x < position.x + size.width && position.y <= point.y &&
            point.y < position.y + size.height) {
            if (ILightWidget *found =
                    FindLightWidgetAt(*child, Core::C2DPoint(point.x - position.x, point.y - position.y)))
                return found;
        }
    }
    // Reached only when no child took the point. Enabled and focus-on-click are asked of this
    // widget alone, so a disabled container can still have children that take the mouse.
    if (widget->IsEnabled() && widget->IsFocusOnClick() && widget->HitTest(point))
        return widget;
    return nullptr;
}

// The widget losing the focus may delete the host (and this manager) or the widget gaining it.
ILightWidget *CLightInputManager::SetFocusWidget(ILightWidget *widget) {
    ILightWidget *previous = m_focus;
    // Stored before any handler runs, so that OnFocusLost and the host's own focus handling
    // already see the new focus widget.
    m_focus = widget;
    const CNullNativeEvent event;
    if (previous && previous != widget) {
        const CLightInputWatch watch(m_host, widget);
        previous->GetKeyboardTarget().OnFocusLost(event);
        if (!watch.Survived())
            return previous;
    }
    // When the host has the native focus and a widget is given, the widget is told directly; when
    // it has none and the widget is null, nothing is left to do. Otherwise the host's native focus
    // has to change first, and CLightKeyboardRouter::OnFocus passes a gained focus on to m_focus.
    if (m_host.HasFocus() == (widget != nullptr)) {
        if (widget)
            widget->GetKeyboardTarget().OnFocus(event);
    } else {
        m_host.SetFocus(widget != nullptr);
    }
    return previous;
}

// Drops the pointers without calling any of the widget's handlers, so it gives no OnFocusLost and
// no Leave.
void CLightInputManager::ForgetWidget(ILightWidget *widget) {
    if (m_focus == widget)
        m_focus = nullptr;
    if (m_capture == widget)
        m_capture = nullptr;
    if (m_mouseRouter && m_mouseRouter->GetHovered() == widget)
        m_mouseRouter->SetHovered(nullptr);
}

void CLightMouseRouter::SetHovered(ILightWidget *widget) {
    if (widget == m_hovered)
        return;
    m_hovered = widget;
    // The qualified call runs CWidget's own SetCursor even if the host's class overrides it. A
    // null widget passes a null cursor.
    m_host.CWidget::SetCursor(widget ? widget->GetCursor() : nullptr);
}

bool CLightMouseRouter::Send(ILightWidget &widget, Operation operation, const IMouseEvent &event) {
    const CLightInputWatch watch(m_host, &widget);
    // The offset is worked out before the handler runs, while the widget certainly exists.
    const CTranslatedMouseEvent translated(event, IntoLightWidget(widget));
    (widget.GetMouseTarget().*operation)(translated);
    return watch.Survived();
}

// The widget that gets the Leave is not watched itself; a caller that still needs it afterwards
// must pass it as next too.
bool CLightMouseRouter::SendLeave(ILightWidget &widget, const IEvent &event, ILightWidget *next) {
    const CLightInputWatch watch(m_host, next);
    widget.GetMouseTarget().Leave(event);
    return watch.Survived();
}

void CLightMouseRouter::Release(Operation release, Operation click, const IMouseEvent &event) {
    // Read once, before the handlers run, because they may change the capture.
    ILightWidget *capture = m_manager.GetCaptureWidget();
    ILightWidget *widget = capture ? capture : Hit(event);
    // A watch of the host alone, since Send also returns false when just the widget has gone, and
    // the capture must still be given up then.
    const CLightInputWatch host(m_host, nullptr);
    // The click follows the release only for the widget that held the capture. A widget merely
    // found under the pointer, with no press before it, gets the release alone.
    if (widget && Send(*widget, release, event) && capture == widget)
        Send(*widget, click, event);
    // With the left and right buttons both held, letting go of one keeps the capture; it ends with
    // the last button. The host is checked first because this router may be gone with it.
    if (host.Survived() && !event.IsAnyButtonDown())
        m_manager.SetCaptureWidget(nullptr);
}

// While a button is held only the widget that took the press follows the pointer; it gets Enter
// and Leave as the pointer crosses its own shape.
void CLightMouseRouter::Move(const IMouseEvent &event) {
    ILightWidget *capture = m_manager.GetCaptureWidget();
    ILightWidget *widget = capture ? capture : Hit(event);
    // The captured widget was left through its own shape. It is passed as next as well, because it
    // still gets the Move below.
    if (widget && widget == capture && widget->IsMouseInside() && !LightWidgetHitsAt(*widget, event)) {
        if (!SendLeave(*widget, event, widget))
            return;
        SetHovered(nullptr);
    }
    if (m_hovered && m_hovered != widget) {
        ILightWidget *hovered = m_hovered;
        // Cleared before the Leave, so that a handler which deletes the widget or comes back into
        // the router finds no stale hover.
        SetHovered(nullptr);
        if (!SendLeave(*hovered, CLightLeaveEvent(event), widget))
            return;
    }
    if (!widget) {
        SetHovered(nullptr);
        return;
    }
    if (m_hovered == widget) {
        Send(*widget, &IMouseTarget::Move, event);
        return;
    }
    // The captured widget follows the pointer outside its shape with plain Moves; Enter waits
    // until the pointer is back inside.
    if (widget == capture && !LightWidgetHitsAt(*widget, event)) {
        Send(*widget, &IMouseTarget::Move, event);
        return;
    }
    SetHovered(widget);
    Send(*widget, &IMouseTarget::Enter, event);
}

void CLightMouseRouter::Drag(const IMouseEvent &event) {
    ILightWidget *widget = m_manager.GetCaptureWidget();
    if (!widget)
        return;
    // The pointer came back into the captured widget during the drag: Enter goes out before the
    // Drag.
    if (!m_hovered && LightWidgetHitsAt(*widget, event)) {
        SetHovered(widget);
        if (!Send(*widget, &IMouseTarget::Enter, event))
            return;
    }
    if (!Send(*widget, &IMouseTarget::Drag, event))
        return;
    // Tested after the Drag, because its handler may have moved or reshaped the widget.
    if (m_hovered && widget->IsMouseInside() && !LightWidgetHitsAt(*widget, event) && SendLeave(*widget, event, widget))
        SetHovered(nullptr);
}

} // namespace Wexel::GUI
