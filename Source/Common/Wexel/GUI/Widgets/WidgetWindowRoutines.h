#pragma once

#include "Wexel/Graphics/Geometry/2DGeometry.h"

struct HWND__;

namespace Wexel::GUI {

class IObject;
class IWidget;

// Places a top-level window over the middle of its owner, or of the screen without one, never at
// negative coordinates.
void CenterWindow(IObject &window);
void ScreenToWidget(IWidget &widget, Core::C2DPoint &point);
void WidgetToScreen(IWidget &widget, Core::C2DPoint &point);
// The first window without WS_CHILD from the widget's window upwards; null without one.
HWND__ *GetTopLevelWindow(IWidget &widget);
// Whether the window is a native widget of the toolkit.
bool IsWidgetWindow(HWND__ *window);
// Whether the widget's top-level window is the active window.
bool IsInActiveWindow(IWidget &widget);
// Repaints the part of the rectangle (widget coordinates) that each visible, transparent widget
// above the widget among its siblings covers.
void InvalidateTransparentSiblingsAbove(IWidget &widget, const Core::C2DRectangle &rectangle);

} // namespace Wexel::GUI
