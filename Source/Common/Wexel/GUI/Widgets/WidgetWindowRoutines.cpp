/*
 * Helpers that work on the windows behind widgets and convert between their coordinate systems.
 * Screen coordinates are the common ground: centring computes its result in them, and the sibling
 * repaint moves the rectangle into them, intersects it there and moves each overlap back into the
 * sibling's own coordinates.
 */
#include "Wexel/GUI/Widgets/WidgetWindowRoutines.h"

#include <windows.h>

#include "Wexel/GUI/Widgets/ObjectProperty.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

namespace Wexel::GUI {
namespace {

HWND TopLevelOf(HWND window) {
    while (window && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
        window = GetParent(window);
    return window;
}

} // namespace

void CenterWindow(IObject &window) {
    Core::C2DSize size;
    window.GetSize(size);
    Core::C2DPoint position;
    if (HWND owner = window.GetOwnerHandle()) {
        RECT rectangle;
        GetWindowRect(owner, &rectangle);
        // An owner at 100 that is 800 wide and a window 300 wide give 100 + 250 = 350.
        position.x = rectangle.left + (rectangle.right - rectangle.left - size.width) / 2;
        position.y = rectangle.top + (rectangle.bottom - rectangle.top - size.height) / 2;
    } else {
        position.x = (GetSystemMetrics(SM_CXSCREEN) - size.width) / 2;
        position.y = (GetSystemMetrics(SM_CYSCREEN) - size.height) / 2;
    }
    // A window larger than its owner or the screen can come out negative; clamping keeps its top
    // left corner at 0 or beyond.
    if (position.x < 0)
        position.x = 0;
    if (position.y < 0)
        position.y = 0;
    window.SetPosition(position);
}

void ScreenToWidget(IWidget &widget, Core::C2DPoint &point) {
    POINT native = {point.x, point.y};
    ScreenToClient(widget.GetHandle(), &native);
    point = Core::C2DPoint(native.x, native.y);
}

void WidgetToScreen(IWidget &widget, Core::C2DPoint &point) {
    POINT native = {point.x, point.y};
    ClientToScreen(widget.GetHandle(), &native);
    point = Core::C2DPoint(native.x, native.y);
}

HWND GetTopLevelWindow(IWidget &widget) {
    return TopLevelOf(widget.GetHandle());
}

bool IsWidgetWindow(HWND window) {
    return GetObjectProperty(window, GetWidgetPropertyName()) != nullptr;
}

bool IsInActiveWindow(IWidget &widget) {
    HWND topLevel = TopLevelOf(widget.GetHandle());
    return topLevel && topLevel == GetActiveWindow();
}

void InvalidateTransparentSiblingsAbove(IWidget &widget, const Core::C2DRectangle &rectangle) {
    HWND window = widget.GetHandle();
    if (!window)
        return;
    const Core::C2DPoint origin = widget.GetScreenPosition();
    RECT area = {rectangle.x + origin.x, rectangle.y + origin.y, rectangle.x + origin.x + rectangle.width,
                 rectangle.y + origin.y + rectangle.height};
    // GW_HWNDPREV climbs the z-order, so only siblings above the widget are visited.
    for (HWND sibling = GetWindow(window, GW_HWNDPREV); sibling; sibling = GetWindow(sibling, GW_HWNDPREV)) {
        // The property test comes before GetWidgetOfWindow, which would present a foreign window
        // through an adapter.
        if (!IsWindowVisible(sibling) || !IsWidgetWindow(sibling))
            continue;
        RECT siblingArea, overlap;
        GetWindowRect(sibling, &siblingArea);
        // Windows that merely touch at an edge have no overlap and are skipped.
        if (!IntersectRect(&overlap, &siblingArea, &area))
            continue;
        IWidget *above = GetWidgetOfWindow(sibling);
        if (!above || !above->IsTransparent())
            continue;
        // An overlap starting at screen x 250 over a sibling at 200 is repainted from its x 50.
        const Core::C2DPoint aboveOrigin = above->GetScreenPosition();
        above->InvalidateWindow(Core::C2DRectangle(overlap.left - aboveOrigin.x, overlap.top - aboveOrigin.y,
                                                   overlap.right - overlap.left, overlap.bottom - overlap.top),
                                false);
    }
}

} // namespace Wexel::GUI
