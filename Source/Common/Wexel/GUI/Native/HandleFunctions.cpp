/*
 * Routes an operation on a bare window handle either to the toolkit object behind it or to a
 * native helper. The widget functions look the handle up with HandleWidgetOf and the top-level
 * window functions with HandleWindowOf; a null result selects the native branch. The remaining
 * functions forward directly, without a lookup. Nothing is cached here: each call that needs the
 * object looks it up again, so a handle whose object has gone is judged by what the lookup says at
 * that moment.
 */
#include "Wexel/GUI/Native/HandleFunctions.h"

#include "Wexel/GUI/Native/NativeWindow.h"
#include "Wexel/GUI/Native/SystemCursors.h"
#include "Wexel/GUI/Native/SystemServices.h"
#include "Wexel/GUI/Widgets/WidgetBase.h"
#include "Wexel/GUI/Windows/WindowBase.h"

#include <windows.h>

namespace Wexel::GUI {

namespace {

// Null means that the handle has no widget, which callers treat as a plain native window and not
// as an error.
IWidget *HandleWidgetOf(HWND handle) {
    return CWidgetBase::FromHandle(handle);
}

// The counterpart for top-level windows. The two lookups are separate, so a function must use the
// one that matches the interface it calls.
IWindow *HandleWindowOf(HWND handle) {
    return WindowFromHandle(handle);
}

} // namespace

// The native branch moves the handle as a child window, unlike MoveWindowBy, which treats it as a
// top-level one.
void MoveWidgetBy(HWND handle, const Core::C2DVector &offset) {
    if (IWidget *widget = HandleWidgetOf(handle))
        widget->Move(offset);
    else
        MoveNativeChildBy(handle, offset);
}

// For a plain window the size is applied to the client area, as in SetWindowClientSize.
void SetWidgetSize(HWND handle, const Core::C2DSize &size) {
    if (IWidget *widget = HandleWidgetOf(handle))
        widget->SetSize(size);
    else
        SetNativeClientSize(handle, size);
}

void ShowWidget(HWND handle, bool show) {
    if (IWidget *widget = HandleWidgetOf(handle))
        widget->Show(show);
    else
        ShowNativeWindow(handle, show);
}

void EnableWidget(HWND handle, bool enable) {
    if (IWidget *widget = HandleWidgetOf(handle))
        widget->Enable(enable);
    else
        EnableNativeWindow(handle, enable);
}

// A widget is destroyed through its own Destroy, and the widget pointer is not used again after
// that call.
void DestroyWidget(HWND handle) {
    if (IWidget *widget = HandleWidgetOf(handle))
        widget->Destroy();
    else
        DestroyNativeWindow(handle);
}

void BringWidgetToFront(HWND handle) {
    if (IWidget *widget = HandleWidgetOf(handle))
        widget->BringToFront();
    else
        BringNativeWindowToTop(handle);
}

void FocusWidget(HWND handle) {
    // The leading colons name the Win32 function, which can only focus a window attached to the
    // calling thread's message queue.
    if (IWidget *widget = HandleWidgetOf(handle))
        widget->SetFocus(true);
    else
        ::SetFocus(handle);
}

void SetWidgetParent(HWND handle, HWND parent) {
    IWidget *widget = HandleWidgetOf(handle);
    IWidget *parentWidget = HandleWidgetOf(parent);
    // With a widget on one side and a plain window on the other, the native branch is taken for
    // both, and neither widget's methods are called.
    if (widget && parentWidget)
        widget->SetParentWidget(parentWidget);
    else
        SetNativeParent(handle, parent);
}

bool IsWidgetVisible(HWND handle) {
    IWidget *widget = HandleWidgetOf(handle);
    return widget ? widget->IsVisible() : IsNativeWindowVisible(handle);
}

// The widget answers whether it is transparent, so its answer is inverted. The fallback is a
// constant; IsWindowOpaque asks the native window instead.
bool IsWidgetOpaque(HWND handle) {
    IWidget *widget = HandleWidgetOf(handle);
    return widget ? !widget->IsTransparent() : true;
}

Core::C2DSize GetWidgetSize(HWND handle) {
    if (IWidget *widget = HandleWidgetOf(handle)) {
        // The widget delivers its size through an out parameter, hence the local variable.
        Core::C2DSize size;
        widget->GetSize(size);
        return size;
    }
    return GetNativeSize(handle);
}

Core::C2DSize GetWidgetClientSize(HWND handle) {
    IWidget *widget = HandleWidgetOf(handle);
    return widget ? widget->GetClientSize() : GetNativeClientSize(handle);
}

Core::C2DRectangle GetWidgetClientRectangle(HWND handle) {
    IWidget *widget = HandleWidgetOf(handle);
    return widget ? widget->GetClientRectangle() : GetNativeClientRectangle(handle);
}

Core::C2DPoint GetWidgetPosition(HWND handle) {
    IWidget *widget = HandleWidgetOf(handle);
    return widget ? widget->GetPosition() : GetNativePosition(handle);
}

Core::C2DPoint GetWidgetPositionInParent(HWND handle) {
    IWidget *widget = HandleWidgetOf(handle);
    return widget ? widget->GetPositionInParent() : GetNativePositionInParent(handle);
}

Core::C2DPoint GetWidgetScreenPosition(HWND handle) {
    IWidget *widget = HandleWidgetOf(handle);
    return widget ? widget->GetScreenPosition() : GetNativeScreenPosition(handle);
}

// The fallback is the top-level window that contains the handle, whereas GetWindowOwner falls back
// to the native owner.
HWND GetWidgetOwnerHandle(HWND handle) {
    IWidget *widget = HandleWidgetOf(handle);
    return widget ? widget->GetOwnerHandle() : GetNativeTopLevelWindow(handle);
}

bool WidgetHasFocus(HWND handle) {
    IWidget *widget = HandleWidgetOf(handle);
    return widget ? widget->HasFocus() : GetNativeFocus(handle);
}

bool WidgetHitTest(HWND handle, const Core::C2DPoint &point) {
    IWidget *widget = HandleWidgetOf(handle);
    return widget ? widget->HitTest(point) : NativeHitTest(handle, point);
}

void MoveWindowBy(HWND handle, const Core::C2DVector &offset) {
    if (IWindow *window = HandleWindowOf(handle))
        window->Move(offset);
    else
        MoveNativeWindowBy(handle, offset);
}

void SetWindowPosition(HWND handle, const Core::C2DPoint &position) {
    if (IWindow *window = HandleWindowOf(handle))
        window->SetPosition(position);
    else
        MoveNativeWindowTo(handle, position);
}

// Differs from ShowWidget in the lookup alone; the native branch is the same.
void ShowWindowObject(HWND handle, bool show) {
    if (IWindow *window = HandleWindowOf(handle))
        window->Show(show);
    else
        ShowNativeWindow(handle, show);
}

void SetWindowOpacity(HWND handle, float opacity) {
    if (IWindow *window = HandleWindowOf(handle))
        window->SetOpacity(opacity);
    else
        SetNativeOpacity(handle, opacity);
}

bool IsWindowObjectVisible(HWND handle) {
    IWindow *window = HandleWindowOf(handle);
    return window ? window->IsVisible() : IsNativeWindowVisible(handle);
}

bool IsWindowOpaque(HWND handle) {
    IWindow *window = HandleWindowOf(handle);
    return window ? !window->IsTransparent() : IsNativeWindowOpaque(handle);
}

// The result can be the handle of a plain window, so code that needs an object must look it up
// itself.
HWND GetWindowOwner(HWND handle) {
    IWindow *window = HandleWindowOf(handle);
    return window ? window->GetOwnerHandle() : GetNativeOwner(handle);
}

void SetWindowOwner(HWND handle, HWND owner) {
    if (IWindow *window = HandleWindowOf(handle))
        window->SetOwner(owner);
    else
        SetNativeOwner(handle, owner);
}

// The caller's string receives the title in both branches.
void GetWindowTitle(HWND handle, Core::CString &title) {
    if (IWindow *window = HandleWindowOf(handle))
        title = window->GetTitle();
    else
        GetNativeWindowText(handle, title);
}

// From here on handles are passed straight to the native helpers, even when they belong to a
// widget or window of the toolkit.
void PlaceWindowAbove(HWND handle, HWND other) {
    PlaceNativeWindowAbove(handle, other);
}

// Converts in place: the caller's point is overwritten, so keep a copy if the screen coordinates
// are still needed.
void HandleScreenToClient(HWND handle, Core::C2DPoint &point) {
    NativeScreenToClient(handle, point);
}

// The reverse conversion, also written back into the caller's point.
void HandleClientToScreen(HWND handle, Core::C2DPoint &point) {
    NativeClientToScreen(handle, point);
}

HWND GetParentHandle(HWND handle) {
    return GetNativeParent(handle);
}

void SetWindowOuterSize(HWND handle, const Core::C2DSize &size) {
    SetNativeWindowSize(handle, size);
}

// The same native call as the fallback of SetWidgetSize, but made without asking a widget first.
void SetWindowClientSize(HWND handle, const Core::C2DSize &size) {
    SetNativeClientSize(handle, size);
}

// Unlike DestroyWidget, this does not go through the widget's Destroy, even if the handle has one.
void DestroyWindowHandle(HWND handle) {
    DestroyNativeWindow(handle);
}

Core::C2DSize GetWindowOuterSize(HWND handle) {
    return GetNativeWindowSize(handle);
}

Core::C2DPoint GetWindowOuterPosition(HWND handle) {
    return GetNativeWindowPosition(handle);
}

HWND GetActivePopup() {
    return GetActivePopupWindow();
}

// Gives back a position only; the caller keeps the rectangle's size and moves the window itself.
Core::C2DPoint FitRectangleOnScreen(const Core::C2DRectangle &rectangle) {
    return FitOnVirtualScreen(rectangle);
}

// The three message functions differ in their icon alone. No button flag is given and MB_OK is
// zero, so each box has a single OK button.
int ShowInfoMessage(HWND owner, const char *text, const char *caption) {
    return IsolationAwareMessageBox(owner, text, caption, MB_ICONINFORMATION);
}

int ShowWarningMessage(HWND owner, const char *text, const char *caption) {
    return IsolationAwareMessageBox(owner, text, caption, MB_ICONWARNING);
}

int ShowErrorMessage(HWND owner, const char *text, const char *caption) {
    return IsolationAwareMessageBox(owner, text, caption, MB_ICONERROR);
}

// Returns the current cursor's handle without making a copy, or null when there is no cursor.
HCURSOR GetCursorHandle() {
    return GetCursor();
}

void SetCursorHandle(HCURSOR cursor) {
    SetNativeCursor(cursor);
}

Core::C2DPoint GetMouseCursorPosition() {
    return GetNativeCursorPosition();
}

HCURSOR LoadCursorFromFileName(const char *path) {
    return LoadCursorFile(path);
}

HCURSOR GetSystemCursor(int kind) {
    return GetSystemCursorHandle(kind);
}

// The index goes unchanged to the helper, and the colour comes back as the toolkit's own type
// instead of a COLORREF.
Graphics::CRGBColor GetSystemColor(int index) {
    return GetSystemColorOf(index);
}

} // namespace Wexel::GUI
