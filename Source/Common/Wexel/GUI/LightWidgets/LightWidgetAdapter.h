#pragma once

#include "Wexel/GUI/LightWidgets/LightWidgetHost.h"
#include "Wexel/GUI/Widgets/Widget.h"

namespace Wexel::GUI {

// The native widget that shows a tree of light widgets: its content is the root's whole subtree,
// painted through a 32-bit offscreen, and it routes its window's mouse and keyboard input to the
// light widget under the pointer, the one holding the capture, or the focused one, in that
// widget's coordinates. Where no light widget takes the mouse the window lets it through.
class CLightWidgetAdapter : public TLightWidgetHost<CWidget> {
public:
    CLightWidgetAdapter(ILightWidget *root, bool owned);

    bool CreateInParent(IWidget &parent) override { return CreateChildWindow(parent, true, true, 0); }
    Graphics::I2DGraphics *GetContentGraphics() override;
};

} // namespace Wexel::GUI
