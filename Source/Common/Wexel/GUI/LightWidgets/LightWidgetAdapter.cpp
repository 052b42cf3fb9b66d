#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"

#include "Wexel/Graphics/Drawable/2DGraphics.h"

#include <vector>

namespace Wexel::GUI {

namespace {

Core::C2DVector IntoLightWidget(ILightWidget &widget) {
    const Core::C2DPoint position = widget.GetPositionInHost();
    return Core::C2DVector(-position.x, -position.y);
}

bool LightWidgetHitsAt(ILightWidget &widget, const IMouseEvent &event) {
    Core::C2DPoint point = event.GetPosition();
    point += IntoLightWidget(widget);
    return widget.HitTest(point);
}

// A plain event carrying the host's message, for a Leave the pointer's move brought about.
class CLightLeaveEvent : public virtual IEvent {
public:
    explicit CLightLeaveEvent(const IEvent &event) : m_event(event.GetNativeEvent()) {}
    CLightLeaveEvent &operator=(const CLightLeaveEvent &) = delete;
    const INativeEvent &GetNativeEvent() const override { return m_event; }

private:
    const INativeEvent &m_event;
};

} // namespace

class CLightWidgetAdapter::CInputManager : public IInputManager {
public:
    CInputManager(CLightWidgetAdapter &host) : m_host(host) {}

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
    CLightWidgetAdapter &m_host;
    ILightWidget *m_focus = nullptr;
    ILightWidget *m_capture = nullptr;
};

class CLightWidgetAdapter::CMouseTarget : public IMouseTarget {
public:
    CMouseTarget(CLightWidgetAdapter &host, ILightWidget &root, IInputManager &manager)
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
        if (ILightWidget *widget = Hit(event)) {
            Send(*widget, &IMouseTarget::Enter, event);
            SetHovered(widget);
        }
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
    void SetHovered(ILightWidget *widget) {
        if (widget == m_hovered)
            return;
        m_hovered = widget;
        m_host.CWidget::SetCursor(widget ? widget->GetCursor() : nullptr);
    }

private:
    using Operation = void (IMouseTarget::*)(const IMouseEvent &);

    ILightWidget *Hit(const IMouseEvent &event) { return FindWidgetAt(&m_root, event.GetPosition()); }
    ILightWidget *CaptureOrHit(const IMouseEvent &event) {
        ILightWidget *capture = m_manager.GetCaptureWidget();
        return capture ? capture : Hit(event);
    }
    static void Send(ILightWidget &widget, Operation operation, const IMouseEvent &event) {
        const Private::CTranslatedMouseEvent translated(event, IntoLightWidget(widget));
        (widget.GetMouseTarget().*operation)(translated);
    }
    void Press(Operation operation, const IMouseEvent &event) {
        ILightWidget *widget = Hit(event);
        m_manager.SetCaptureWidget(widget);
        if (widget)
            Send(*widget, operation, event);
    }
    void Release(Operation release, Operation click, const IMouseEvent &event) {
        ILightWidget *capture = m_manager.GetCaptureWidget();
        ILightWidget *widget = capture ? capture : Hit(event);
        if (widget) {
            Send(*widget, release, event);
            if (capture == widget)
                Send(*widget, click, event);
        }
        if (!event.IsAnyButtonDown())
            m_manager.SetCaptureWidget(nullptr);
    }

    CLightWidgetAdapter &m_host;
    ILightWidget &m_root;
    IInputManager &m_manager;
    ILightWidget *m_hovered = nullptr;
};

// While a button is held only the widget that took the press follows the pointer; it gets Enter
// and Leave as the pointer crosses its own shape.
void CLightWidgetAdapter::CMouseTarget::Move(const IMouseEvent &event) {
    ILightWidget *capture = m_manager.GetCaptureWidget();
    ILightWidget *widget = capture ? capture : Hit(event);
    if (widget && widget == capture && widget->IsMouseInside() && !LightWidgetHitsAt(*widget, event)) {
        widget->GetMouseTarget().Leave(event);
        SetHovered(nullptr);
    }
    if (m_hovered && m_hovered != widget) {
        ILightWidget *hovered = m_hovered;
        SetHovered(nullptr);
        hovered->GetMouseTarget().Leave(CLightLeaveEvent(event));
    }
    if (!widget) {
        SetHovered(nullptr);
        return;
    }
    if (m_hovered == widget) {
        Send(*widget, &IMouseTarget::Move, event);
        return;
    }
    if (widget == capture && !LightWidgetHitsAt(*widget, event)) {
        Send(*widget, &IMouseTarget::Move, event);
        return;
    }
    SetHovered(widget);
    Send(*widget, &IMouseTarget::Enter, event);
}

void CLightWidgetAdapter::CMouseTarget::Drag(const IMouseEvent &event) {
    ILightWidget *widget = m_manager.GetCaptureWidget();
    if (!widget)
        return;
    if (!m_hovered && LightWidgetHitsAt(*widget, event)) {
        SetHovered(widget);
        Send(*widget, &IMouseTarget::Enter, event);
    }
    Send(*widget, &IMouseTarget::Drag, event);
    if (m_hovered && widget->IsMouseInside() && !LightWidgetHitsAt(*widget, event)) {
        widget->GetMouseTarget().Leave(event);
        SetHovered(nullptr);
    }
}

class CLightWidgetAdapter::CKeyboardTarget : public IKeyboardTarget {
public:
    explicit CKeyboardTarget(IInputManager &manager) : m_manager(manager) {}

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
        m_manager.SetFocusWidget(nullptr);
        m_manager.SetCaptureWidget(nullptr);
    }

private:
    IInputManager &m_manager;
};

ILightWidget *CLightWidgetAdapter::CInputManager::SetFocusWidget(ILightWidget *widget) {
    ILightWidget *previous = m_focus;
    m_focus = widget;
    const Private::CDummyEvent event;
    if (previous && previous != widget)
        previous->GetKeyboardTarget().OnFocusLost(event);
    if (m_host.HasFocus() == (widget != nullptr)) {
        if (widget)
            widget->GetKeyboardTarget().OnFocus(event);
    } else {
        m_host.SetFocus(widget != nullptr);
    }
    return previous;
}

void CLightWidgetAdapter::CInputManager::ForgetWidget(ILightWidget *widget) {
    if (m_focus == widget)
        m_focus = nullptr;
    if (m_capture == widget)
        m_capture = nullptr;
    if (m_host.m_mouseTarget && m_host.m_mouseTarget->GetHovered() == widget)
        m_host.m_mouseTarget->SetHovered(nullptr);
}

CLightWidgetAdapter::CLightWidgetAdapter(ILightWidget *root, bool owned)
    : CWidgetEventsTarget(&CWidget::GetEventsTarget()), m_root(root, owned ? 1 : 0),
      m_inputManager(std::make_unique<CInputManager>(*this)),
      m_mouseTarget(std::make_unique<CMouseTarget>(*this, *root, *m_inputManager)),
      m_keyboardTarget(std::make_unique<CKeyboardTarget>(*m_inputManager)),
      m_resizeCommand(this, &CLightWidgetAdapter::OnRootResized),
      m_enableCommand(this, &CLightWidgetAdapter::OnRootEnabled) {
    SetBufferMode(2);
    root->SetHost(this, m_inputManager.get());
    root->GetEnableChangedEvent().AddListener(m_enableCommand);
    root->GetGraphics().GetSizeChangedEvent().AddListener(m_resizeCommand);
    Core::C2DSize size;
    root->GetSize(size);
    SetSize(size);
    Enable(root->IsEnabled());
}

CLightWidgetAdapter::~CLightWidgetAdapter() {
    m_root->GetEnableChangedEvent().RemoveListener(m_enableCommand);
    m_root->GetGraphics().GetSizeChangedEvent().RemoveListener(m_resizeCommand);
    m_root->SetParent(nullptr, true);
}

void CLightWidgetAdapter::OnRootResized() {
    Core::C2DSize size;
    m_root->GetSize(size);
    SetSize(size);
}

void CLightWidgetAdapter::OnRootEnabled() {
    Enable(m_root->IsEnabled());
}

Graphics::I2DGraphics *CLightWidgetAdapter::GetContentGraphics() {
    return &m_root->GetRecursiveGraphics();
}

IMouseTarget &CLightWidgetAdapter::GetMouseTarget() {
    return *m_mouseTarget;
}

IKeyboardTarget &CLightWidgetAdapter::GetKeyboardTarget() {
    return *m_keyboardTarget;
}

IInputManager &CLightWidgetAdapter::GetInputManager() {
    return *m_inputManager;
}

ILightWidget *CLightWidgetAdapter::GetHoveredWidget() {
    return m_mouseTarget->GetHovered();
}

bool CLightWidgetAdapter::HitTestClient(const Core::C2DPoint &point) {
    return IsFocusOnClick() && FindWidgetAt(m_root.Get(), point) != nullptr;
}

void CLightWidgetAdapter::SetFocusOnClick(bool focusOnClick) {
    m_root->SetFocusOnClick(focusOnClick);
    CWidget::SetFocusOnClick(focusOnClick);
}

void CLightWidgetAdapter::SetCursor(ICursor *cursor) {
    if (m_root)
        m_root->SetCursor(cursor);
}

ICursor *CLightWidgetAdapter::GetCursor() {
    ILightWidget *hovered = m_mouseTarget->GetHovered();
    return hovered ? hovered->GetCursor() : nullptr;
}

void CLightWidgetAdapter::OnSize(const ISizeEvent &event) {
    m_root->GetGraphics().SetSize(event.GetSize());
    CWidgetEventsTarget::OnSize(event);
}

void CLightWidgetAdapter::OnEnable(const IEnableEvent &event) {
    m_root->Enable(event.IsEnabled());
    CWidgetEventsTarget::OnEnable(event);
}

void CLightWidgetAdapter::OnDestroy(const IEvent &event) {
    m_inputManager->SetFocusWidget(nullptr);
    m_mouseTarget->SetHovered(nullptr);
    CWidgetEventsTarget::OnDestroy(event);
}

void CLightWidgetAdapter::ClearWidgets() {
    m_inputManager->SetFocusWidget(nullptr);
    m_mouseTarget->SetHovered(nullptr);
    m_root->RemoveAllChildren();
}

ILightWidget *CLightWidgetAdapter::FindWidgetAt(ILightWidget *widget, const Core::C2DPoint &point) {
    if (!widget || !widget->IsVisible())
        return nullptr;
    std::vector<ILightWidget *> children;
    std::unique_ptr<Containers::IIterator<ILightWidget>> iterator(widget->CreateChildrenIterator());
    for (iterator->Reset(); !iterator->IsDone(); iterator->Next())
        children.push_back(&iterator->GetValue());
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!(*child)->IsVisible())
            continue;
        const Core::C2DPoint position = (*child)->GetPosition();
        Core::C2DSize size;
        (*child)->GetSize(size);
        if (position.x < point.x && point.x < position.x + size.width && position.y < point.y &&
            point.y < position.y + size.height) {
            if (ILightWidget *found = FindWidgetAt(*child, Core::C2DPoint(point.x - position.x, point.y - position.y)))
                return found;
        }
    }
    if (widget->IsEnabled() && widget->IsFocusOnClick() && widget->HitTest(point))
        return widget;
    return nullptr;
}

} // namespace Wexel::GUI
