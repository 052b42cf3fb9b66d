#include "Wexel/GUI/OpenGL/GLLightWidgetAdapter.h"

#include "Wexel/Graphics/Cairo/CairoDrawSurface.h"
#include "Wexel/Graphics/Drawable/2DGraphics.h"
#include "Wexel/Graphics/OpenGL/GLCairoOverlay.h"
#include "Wexel/GUI/LightWidgets/LightWidgetInput.h"

#include <GL/glew.h>
#include <cairo.h>

namespace Wexel::GUI::OpenGL {

CGLLightWidgetAdapter::CGLLightWidgetAdapter(ILightWidget *root, bool owned)
    : COpenGLWidgetBase(true), CWidgetEventsTarget(&CWidget::GetEventsTarget()), m_root(root, owned ? 1 : 0),
      m_inputManager(std::make_unique<CLightWidgetAdapter::CInputManager>(*this)),
      m_mouseTarget(std::make_unique<CLightWidgetAdapter::CMouseTarget>(*this, *root, *m_inputManager)),
      m_keyboardTarget(std::make_unique<CLightWidgetAdapter::CKeyboardTarget>(*m_inputManager)),
      m_resizeCommand(this, &CGLLightWidgetAdapter::OnRootResized),
      m_enableCommand(this, &CGLLightWidgetAdapter::OnRootEnabled) {
    m_inputManager->SetMouseTarget(m_mouseTarget.get());
    root->SetHost(this, m_inputManager.get());
    root->GetEnableChangedEvent().AddListener(m_enableCommand);
    root->GetGraphics().GetSizeChangedEvent().AddListener(m_resizeCommand);
    Core::C2DSize size;
    root->GetSize(size);
    SetSize(size);
    Enable(root->IsEnabled());
}

CGLLightWidgetAdapter::~CGLLightWidgetAdapter() {
    // The window, and with it the overlay in its context, before the tree.
    Destroy();
    m_root->GetEnableChangedEvent().RemoveListener(m_enableCommand);
    m_root->GetGraphics().GetSizeChangedEvent().RemoveListener(m_resizeCommand);
    m_root->SetParent(nullptr, true);
}

void CGLLightWidgetAdapter::OnRootResized() {
    Core::C2DSize size;
    m_root->GetSize(size);
    SetSize(size);
}

void CGLLightWidgetAdapter::OnRootEnabled() {
    Enable(m_root->IsEnabled());
}

IMouseTarget &CGLLightWidgetAdapter::GetMouseTarget() {
    return *m_mouseTarget;
}

IKeyboardTarget &CGLLightWidgetAdapter::GetKeyboardTarget() {
    return *m_keyboardTarget;
}

IInputManager &CGLLightWidgetAdapter::GetInputManager() {
    return *m_inputManager;
}

ILightWidget *CGLLightWidgetAdapter::GetHoveredWidget() {
    return m_mouseTarget->GetHovered();
}

bool CGLLightWidgetAdapter::HitTestClient(const Core::C2DPoint &point) {
    return IsFocusOnClick() && CLightWidgetAdapter::FindWidgetAt(m_root.Get(), point) != nullptr;
}

void CGLLightWidgetAdapter::SetFocusOnClick(bool focusOnClick) {
    m_root->SetFocusOnClick(focusOnClick);
    COpenGLWidgetBase::SetFocusOnClick(focusOnClick);
}

void CGLLightWidgetAdapter::SetCursor(ICursor *cursor) {
    if (m_root)
        m_root->SetCursor(cursor);
}

ICursor *CGLLightWidgetAdapter::GetCursor() {
    ILightWidget *hovered = m_mouseTarget->GetHovered();
    return hovered ? hovered->GetCursor() : nullptr;
}

void CGLLightWidgetAdapter::OnSize(const ISizeEvent &event) {
    m_root->GetGraphics().SetSize(event.GetSize());
    CWidgetEventsTarget::OnSize(event);
}

void CGLLightWidgetAdapter::OnEnable(const IEnableEvent &event) {
    m_root->Enable(event.IsEnabled());
    CWidgetEventsTarget::OnEnable(event);
}

void CGLLightWidgetAdapter::OnDestroy(const IEvent &event) {
    m_inputManager->SetFocusWidget(nullptr);
    m_mouseTarget->SetHovered(nullptr);
    CWidgetEventsTarget::OnDestroy(event);
}

void CGLLightWidgetAdapter::ClearWidgets() {
    m_inputManager->SetFocusWidget(nullptr);
    m_mouseTarget->SetHovered(nullptr);
    m_root->RemoveAllChildren();
}

void CGLLightWidgetAdapter::OnContextCreated() {
    m_overlay = std::make_unique<Graphics::CGLCairoOverlay>();
}

void CGLLightWidgetAdapter::OnContextDestroying() {
    m_overlay.reset();
}

void CGLLightWidgetAdapter::PaintOverlay(const Core::C2DRectangle &client) {
    glClear(GL_COLOR_BUFFER_BIT);
    if (!m_overlay)
        return;
    Graphics::I2DGraphics &tree = m_root->GetRecursiveGraphics();
    Core::C2DSize size;
    tree.GetSize(size);
    cairo_t *context = m_overlay->CreateContext(size.width, size.height);
    if (!context)
        return;
    {
        Graphics::CairoDrawSurface surface(context);
        cairo_destroy(context);
        tree.Draw(surface);
    }
    m_overlay->Present(client.width, client.height);
}

} // namespace Wexel::GUI::OpenGL
