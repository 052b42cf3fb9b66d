#pragma once

#include "Wexel/GUI/LightWidgets/LightWidgetHost.h"
#include "Wexel/GUI/OpenGL/OpenGLWidgetBase.h"

#include <memory>

namespace Wexel::Graphics {
class CGLCairoOverlay;
}

namespace Wexel::GUI::OpenGL {

// A light-widget host whose window is an OpenGL view: the same routing of input, focus, capture and
// hover as the ordinary host, while every paint clears the colour buffer and draws the whole tree
// with cairo over OpenGL (through an image uploaded as a texture: see CGLCairoOverlay). It draws
// no 3-D content of its own. Its window has no double clicks: its light widgets get two presses.
class CGLLightWidgetAdapter : public TLightWidgetHost<COpenGLWidgetBase> {
public:
    CGLLightWidgetAdapter(ILightWidget *root, bool owned);
    ~CGLLightWidgetAdapter() override;

protected:
    void OnContextCreated() override;
    void OnContextDestroying() override;
    void ResizeGL() override {}
    void PaintGL() override {}
    void PaintOverlay(const Core::C2DRectangle &client) override;

private:
    std::unique_ptr<Graphics::CGLCairoOverlay> m_overlay;
};

} // namespace Wexel::GUI::OpenGL
