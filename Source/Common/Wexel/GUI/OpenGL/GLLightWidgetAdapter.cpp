/*
 * Paints a light-widget tree into an OpenGL window through a cairo overlay. The overlay lives
 * exactly between the context's creation and destruction callbacks, and painting without one
 * leaves just a cleared window.
 */
#include "Wexel/GUI/OpenGL/GLLightWidgetAdapter.h"

#include "Wexel/Graphics/Cairo/CairoDrawSurface.h"
#include "Wexel/Graphics/Drawable/2DGraphics.h"
#include "Wexel/Graphics/OpenGL/GLCairoOverlay.h"

#include <GL/glew.h>
#include <cairo.h>

namespace Wexel::GUI::OpenGL {

CGLLightWidgetAdapter::CGLLightWidgetAdapter(ILightWidget *root, bool owned) : TLightWidgetHost(root, owned, true) {}

CGLLightWidgetAdapter::~CGLLightWidgetAdapter() {
    // The window, and with it the overlay in its context, before the tree.
    Destroy();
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
    Graphics::I2DGraphics &tree = GetRoot().GetRecursiveGraphics();
    Core::C2DSize size;
    tree.GetSize(size);
    cairo_t *context = m_overlay->CreateContext(size.width, size.height);
    if (!context)
        return;
    {
        // The local reference is dropped at once, so drawing relies on the one the surface holds.
        // The block ends that surface before Present shows the image.
        Graphics::CairoDrawSurface surface(context);
        cairo_destroy(context);
        tree.Draw(surface);
    }
    m_overlay->Present(client.width, client.height);
}

} // namespace Wexel::GUI::OpenGL
