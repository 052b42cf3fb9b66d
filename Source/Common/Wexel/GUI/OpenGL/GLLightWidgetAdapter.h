#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Wexel/GUI/OpenGL/OpenGLWidgetBase.h"
#include "Wexel/GUI/Widgets/WidgetEventsTarget.h"

#include <memory>

namespace Wexel::Graphics {
class CGLCairoOverlay;
}

namespace Wexel::GUI::OpenGL {

// A light-widget host whose window is an OpenGL view: the same routing of input, focus, capture and
// hover as the ordinary host, while every paint clears the colour buffer and draws the whole tree
// with cairo over OpenGL (through an image uploaded as a texture: see CGLCairoOverlay). It draws
// no 3-D content of its own. Its window has no double clicks: its light widgets get two presses.
class CGLLightWidgetAdapter : public COpenGLWidgetBase, public CWidgetEventsTarget {
public:
    CGLLightWidgetAdapter(ILightWidget *root, bool owned);
    ~CGLLightWidgetAdapter() override;

    virtual ILightWidget *GetRootWidget() { return m_root.Get(); }
    // Drops the focus and the hovered widget and removes the root's children.
    void ClearWidgets();
    IInputManager &GetInputManager();
    ILightWidget *GetHoveredWidget();

    IWidgetEventsTarget &GetEventsTarget() override { return *this; }
    IMouseTarget &GetMouseTarget() override;
    IKeyboardTarget &GetKeyboardTarget() override;
    bool HitTestClient(const Core::C2DPoint &point) override;
    void SetFocusOnClick(bool focusOnClick) override;
    void SetCursor(ICursor *cursor) override;
    ICursor *GetCursor() override;
    void OnSize(const ISizeEvent &event) override;
    void OnEnable(const IEnableEvent &event) override;
    void OnDestroy(const IEvent &event) override;

protected:
    void OnContextCreated() override;
    void OnContextDestroying() override;
    void ResizeGL() override {}
    void PaintGL() override {}
    void PaintOverlay(const Core::C2DRectangle &client) override;

private:
    void OnRootResized();
    void OnRootEnabled();

    Core::TOwnership<ILightWidget> m_root;
    std::unique_ptr<CLightWidgetAdapter::CInputManager> m_inputManager;
    std::unique_ptr<CLightWidgetAdapter::CMouseTarget> m_mouseTarget;
    std::unique_ptr<CLightWidgetAdapter::CKeyboardTarget> m_keyboardTarget;
    Core::TCommand<CGLLightWidgetAdapter> m_resizeCommand;
    Core::TCommand<CGLLightWidgetAdapter> m_enableCommand;
    std::unique_ptr<Graphics::CGLCairoOverlay> m_overlay;
};

} // namespace Wexel::GUI::OpenGL
