/*
 * Makes a light-widget tree the painted content of a native widget.
 */
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"

#include "Wexel/Graphics/Drawable/2DGraphics.h"

namespace Wexel::GUI {

CLightWidgetAdapter::CLightWidgetAdapter(ILightWidget *root, bool owned) : TLightWidgetHost(root, owned) {
    SetBufferMode(2);
}

Graphics::I2DGraphics *CLightWidgetAdapter::GetContentGraphics() {
    // GetGraphics would give the root's own content without its children.
    return &GetRoot().GetRecursiveGraphics();
}

} // namespace Wexel::GUI
