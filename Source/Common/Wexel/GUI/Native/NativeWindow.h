#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"

struct HWND__;

namespace Wexel::GUI {

// Stateless operations on native window handles, for the toolkit's own windows and for windows
// that belong to no toolkit object. A null handle makes each of them do nothing or answer zero.

// Child windows (WS_CHILD); other windows are left alone by the moves.
void MoveNativeChildBy(HWND__ *window, const Core::C2DVector &offset);
void MoveNativeChildTo(HWND__ *window, const Core::C2DPoint &position);
// A child window's outer size; another window's client size.
void SetNativeClientSize(HWND__ *window, const Core::C2DSize &size);
void SetNativeParent(HWND__ *window, HWND__ *parent);
// Directly above the other window in the z-order.
void PlaceNativeWindowAbove(HWND__ *window, HWND__ *other);
// A child window's outer size; another window's client size.
Core::C2DSize GetNativeSize(HWND__ *window);
// The client area, its position relative to the window's outer top-left for a child window and
// (0, 0) for another.
Core::C2DRectangle GetNativeClientRectangle(HWND__ *window);
// Relative to the parent's outer top-left; (0, 0) without a parent.
Core::C2DPoint GetNativePosition(HWND__ *window);
Core::C2DPoint GetNativePositionInParent(HWND__ *window);
Core::C2DPoint GetNativeScreenPosition(HWND__ *window);
HWND__ *GetNativeParent(HWND__ *window);
HWND__ *GetNativeTopLevelWindow(HWND__ *window);
bool GetNativeFocus(HWND__ *window);
// Whether the window takes the mouse at the screen point.
bool NativeHitTest(HWND__ *window, const Core::C2DPoint &point);

// Top-level windows.
void MoveNativeWindowBy(HWND__ *window, const Core::C2DVector &offset);
void MoveNativeWindowTo(HWND__ *window, const Core::C2DPoint &position);
// The outer size.
void SetNativeWindowSize(HWND__ *window, const Core::C2DSize &size);
// Below 1 the window becomes layered with that alpha; at 1 it is made opaque again.
void SetNativeOpacity(HWND__ *window, float opacity);
bool IsNativeWindowOpaque(HWND__ *window);
Core::C2DSize GetNativeWindowSize(HWND__ *window);
Core::C2DPoint GetNativeWindowPosition(HWND__ *window);
Core::C2DRectangle GetNativeWindowClientRectangle(HWND__ *window);
HWND__ *GetNativeOwner(HWND__ *window);
void SetNativeOwner(HWND__ *window, HWND__ *owner);
// The last active popup of the active window; null without an active window.
HWND__ *GetActivePopupWindow();
// Where to place the rectangle so that at least half of it (or half of the screen, for a larger
// rectangle) lies on the virtual screen.
Core::C2DPoint FitOnVirtualScreen(const Core::C2DRectangle &rectangle);

// Both kinds.
void ShowNativeWindow(HWND__ *window, bool show);
void EnableNativeWindow(HWND__ *window, bool enable);
void DestroyNativeWindow(HWND__ *window);
void BringNativeWindowToTop(HWND__ *window);
void SetNativeTopMost(HWND__ *window);
void NativeScreenToClient(HWND__ *window, Core::C2DPoint &point);
void NativeClientToScreen(HWND__ *window, Core::C2DPoint &point);
bool IsNativeWindowVisible(HWND__ *window);
Core::C2DSize GetNativeClientSize(HWND__ *window);
void SetNativeWindowText(HWND__ *window, const char *text);
void GetNativeWindowText(HWND__ *window, Core::TNCDynamicVector<char, Core::CExpGrowthStrategy> &text);
void SetWindowStyleBits(HWND__ *window, unsigned long bits, bool set);
bool HasWindowStyleBits(HWND__ *window, unsigned long bits);
void SetExtendedStyleBits(HWND__ *window, unsigned long bits, bool set);
bool IsChildWindow(HWND__ *window);
bool HasTabStop(HWND__ *window);

} // namespace Wexel::GUI
