#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"
#include "Wexel/Graphics/Surface/RGBColor.h"

struct HWND__;
struct HICON__;

namespace Wexel::GUI {

// Operations for code that holds only a window handle. When the handle belongs to a widget or a
// window of the toolkit the operation goes through that object, so that its stored state, its
// events and its thread rules stay right; otherwise the native operation acts on the window.

// Widgets.
void MoveWidgetBy(HWND__ *handle, const Core::C2DVector &offset);
void SetWidgetSize(HWND__ *handle, const Core::C2DSize &size);
void ShowWidget(HWND__ *handle, bool show);
void EnableWidget(HWND__ *handle, bool enable);
void DestroyWidget(HWND__ *handle);
void BringWidgetToFront(HWND__ *handle);
void FocusWidget(HWND__ *handle);
// Through the widgets only when both handles belong to widgets of the toolkit.
void SetWidgetParent(HWND__ *handle, HWND__ *parent);
bool IsWidgetVisible(HWND__ *handle);
// A window of no widget counts as opaque.
bool IsWidgetOpaque(HWND__ *handle);
Core::C2DSize GetWidgetSize(HWND__ *handle);
Core::C2DSize GetWidgetClientSize(HWND__ *handle);
Core::C2DRectangle GetWidgetClientRectangle(HWND__ *handle);
Core::C2DPoint GetWidgetPosition(HWND__ *handle);
Core::C2DPoint GetWidgetPositionInParent(HWND__ *handle);
Core::C2DPoint GetWidgetScreenPosition(HWND__ *handle);
HWND__ *GetWidgetOwnerHandle(HWND__ *handle);
bool WidgetHasFocus(HWND__ *handle);
// The point in screen coordinates.
bool WidgetHitTest(HWND__ *handle, const Core::C2DPoint &point);

// Top-level windows.
void MoveWindowBy(HWND__ *handle, const Core::C2DVector &offset);
void SetWindowPosition(HWND__ *handle, const Core::C2DPoint &position);
void ShowWindowObject(HWND__ *handle, bool show);
void SetWindowOpacity(HWND__ *handle, float opacity);
bool IsWindowObjectVisible(HWND__ *handle);
bool IsWindowOpaque(HWND__ *handle);
HWND__ *GetWindowOwner(HWND__ *handle);
void SetWindowOwner(HWND__ *handle, HWND__ *owner);
void GetWindowTitle(HWND__ *handle, Core::CString &title);

// Native operations without a lookup.
void PlaceWindowAbove(HWND__ *handle, HWND__ *other);
void HandleScreenToClient(HWND__ *handle, Core::C2DPoint &point);
void HandleClientToScreen(HWND__ *handle, Core::C2DPoint &point);
HWND__ *GetParentHandle(HWND__ *handle);
void SetWindowOuterSize(HWND__ *handle, const Core::C2DSize &size);
void SetWindowClientSize(HWND__ *handle, const Core::C2DSize &size);
void DestroyWindowHandle(HWND__ *handle);
Core::C2DSize GetWindowOuterSize(HWND__ *handle);
Core::C2DPoint GetWindowOuterPosition(HWND__ *handle);
HWND__ *GetActivePopup();
Core::C2DPoint FitRectangleOnScreen(const Core::C2DRectangle &rectangle);

// Message boxes, the mouse cursor and system colours.
int ShowInfoMessage(HWND__ *owner, const char *text, const char *caption);
int ShowWarningMessage(HWND__ *owner, const char *text, const char *caption);
int ShowErrorMessage(HWND__ *owner, const char *text, const char *caption);
HICON__ *GetCursorHandle();
void SetCursorHandle(HICON__ *cursor);
Core::C2DPoint GetMouseCursorPosition();
HICON__ *LoadCursorFromFileName(const char *path);
HICON__ *GetSystemCursor(int kind);
Graphics::CRGBColor GetSystemColor(int index);

} // namespace Wexel::GUI
