#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Wexel/GUI/LightWidgets/LightWidgetInput.h"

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

void CLightWidgetAdapter::CMouseTarget::Send(ILightWidget &widget, Operation operation, const IMouseEvent &event) {
    const Private::CTranslatedMouseEvent translated(event, IntoLightWidget(widget));
    (widget.GetMouseTarget().*operation)(translated);
}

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
    if (m_mouseTarget && m_mouseTarget->GetHovered() == widget)
        m_mouseTarget->SetHovered(nullptr);
}

CLightWidgetAdapter::CLightWidgetAdapter(ILightWidget *root, bool owned)
    : CWidgetEventsTarget(&CWidget::GetEventsTarget()), m_root(root, owned ? 1 : 0),
      m_inputManager(std::make_unique<CInputManager>(*this)),
      m_mouseTarget(std::make_unique<CMouseTarget>(*this, *root, *m_inputManager)),
      m_keyboardTarget(std::make_unique<CKeyboardTarget>(*m_inputManager)),
      m_resizeCommand(this, &CLightWidgetAdapter::OnRootResized),
      m_enableCommand(this, &CLightWidgetAdapter::OnRootEnabled) {
    m_inputManager->SetMouseTarget(m_mouseTarget.get());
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
