/*
 * Translates between Win32 window calls and the toolkit's geometry types. Measurements start from
 * the outer rectangle in screen coordinates and are then shifted into the parent's client area or
 * the window's own frame, as the call needs. The WS_CHILD style picks the path in many places: a
 * child is sized by its outer rectangle and placed in its parent's client coordinates, while
 * another window is sized by its client area and placed on the screen. The null checks often rest
 * on IsChildWindow, which answers false for a null handle.
 */
#include "Wexel/GUI/Native/NativeWindow.h"

#include <windows.h>

#include <vector>

namespace Wexel::GUI {
namespace {

// SWP_NOMOVE makes the zero position passed with these flags irrelevant, and SWP_NOZORDER does the
// same for the null insert-after handle, which would otherwise mean HWND_TOP and raise the window.
constexpr UINT ResizeOnly = SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE;
// SWP_NOZORDER is left out on purpose here, since the insert-after handle is the one argument that
// counts.
constexpr UINT ReorderOnly = SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE;

RECT WindowRectangle(HWND window) {
    RECT rectangle = {};
    GetWindowRect(window, &rectangle);
    return rectangle;
}

Core::C2DSize SizeOf(const RECT &rectangle) {
    return Core::C2DSize(rectangle.right - rectangle.left, rectangle.bottom - rectangle.top);
}

// The client area relative to the window's outer top-left.
Core::C2DRectangle ClientInWindow(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    // The client origin goes through screen coordinates because GetClientRect reports its left and
    // top as 0. With the outer corner at (100, 100) and the client origin at (108, 131) on the
    // screen, the result starts at (8, 31).
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    const RECT outer = WindowRectangle(window);
    return Core::C2DRectangle(Core::C2DPoint(origin.x - outer.left, origin.y - outer.top), SizeOf(client));
}

} // namespace

bool IsChildWindow(HWND window) {
    return HasWindowStyleBits(window, WS_CHILD);
}

bool HasTabStop(HWND window) {
    return HasWindowStyleBits(window, WS_TABSTOP);
}

// Reads the screen position, converts it to the parent's client coordinates and adds the offset
// there, because MoveWindow places a child relative to its parent's client area. Skipping the
// conversion would shift the child by the parent's place on the screen.
void MoveNativeChildBy(HWND window, const Core::C2DVector &offset) {
    if (!IsChildWindow(window) || offset == Core::C2DVector())
        return;
    const RECT outer = WindowRectangle(window);
    POINT topLeft = {outer.left, outer.top};
    if (HWND parent = GetParent(window))
        ScreenToClient(parent, &topLeft);
    const Core::C2DSize size = SizeOf(outer);
    MoveWindow(window, topLeft.x + offset.x, topLeft.y + offset.y, size.width, size.height, TRUE);
}

// The position is in the parent's client coordinates, the same ones that GetNativePositionInParent
// returns, not those of GetNativePosition.
void MoveNativeChildTo(HWND window, const Core::C2DPoint &position) {
    if (!IsChildWindow(window))
        return;
    const Core::C2DSize size = SizeOf(WindowRectangle(window));
    MoveWindow(window, position.x, position.y, size.width, size.height, TRUE);
}

void SetNativeClientSize(HWND window, const Core::C2DSize &size) {
    if (!window)
        return;
    if (IsChildWindow(window)) {
        SetWindowPos(window, nullptr, 0, 0, size.width, size.height, ResizeOnly);
        return;
    }
    RECT outer = {0, 0, size.width, size.height};
    // Grows the wanted client rectangle by the frame, caption and menu that the current styles
    // imply. Left and top become negative: a 200 x 100 client with 8-pixel borders and 31 pixels
    // above gives (-8, -31, 208, 108), so the outer size is 216 x 139.
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), GetMenu(window) != nullptr,
                       static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    const Core::C2DSize outerSize = SizeOf(outer);
    SetWindowPos(window, nullptr, 0, 0, outerSize.width, outerSize.height, ResizeOnly);
}

// A null parent makes the desktop the new parent; SetParent leaves the WS_CHILD style as it was.
void SetNativeParent(HWND window, HWND parent) {
    if (window && IsChildWindow(window))
        SetParent(window, parent);
}

// SetWindowPos inserts a window below the one it is given, so the window just above the other is
// looked up first. If the other is already at the top, the lookup gives null, which is HWND_TOP,
// and the window goes to the top.
void PlaceNativeWindowAbove(HWND window, HWND other) {
    if (window)
        SetWindowPos(window, GetWindow(other, GW_HWNDPREV), 0, 0, 0, 0, ReorderOnly);
}

Core::C2DSize GetNativeSize(HWND window) {
    if (!window)
        return Core::C2DSize();
    if (IsChildWindow(window))
        return SizeOf(WindowRectangle(window));
    return GetNativeClientSize(window);
}

Core::C2DRectangle GetNativeClientRectangle(HWND window) {
    if (!window)
        return Core::C2DRectangle();
    if (IsChildWindow(window))
        return ClientInWindow(window);
    return Core::C2DRectangle(Core::C2DPoint(), GetNativeClientSize(window));
}

// Subtracts one outer corner from the other, so the parent's border and caption count. With the
// parent at (100, 100), its client origin at (108, 131) and the child at (118, 151), this gives
// (18, 51), while GetNativePositionInParent gives (10, 20).
Core::C2DPoint GetNativePosition(HWND window) {
    HWND parent = IsChildWindow(window) ? GetParent(window) : nullptr;
    if (!parent)
        return Core::C2DPoint();
    const RECT own = WindowRectangle(window), parents = WindowRectangle(parent);
    return Core::C2DPoint(own.left - parents.left, own.top - parents.top);
}

Core::C2DPoint GetNativePositionInParent(HWND window) {
    if (!window)
        return Core::C2DPoint();
    const RECT outer = WindowRectangle(window);
    POINT topLeft = {outer.left, outer.top};
    // Without a parent the point stays in screen coordinates. GetParent returns the owner of an
    // owned popup, so such a window is measured from its owner's client area.
    if (HWND parent = GetParent(window))
        ScreenToClient(parent, &topLeft);
    return Core::C2DPoint(topLeft.x, topLeft.y);
}

Core::C2DPoint GetNativeScreenPosition(HWND window) {
    if (!window)
        return Core::C2DPoint();
    const RECT outer = WindowRectangle(window);
    return Core::C2DPoint(outer.left, outer.top);
}

// The child test comes first because GetParent would return the owner for a popup window.
HWND GetNativeParent(HWND window) {
    return IsChildWindow(window) ? GetParent(window) : nullptr;
}

// Climbs until a window lacks WS_CHILD, so it stops at the top-level window and does not go on to
// its owner.
HWND GetNativeTopLevelWindow(HWND window) {
    while (window && IsChildWindow(window))
        window = GetParent(window);
    return window;
}

// GetFocus sees just the calling thread's focus, and focus in a child of the window does not
// count.
bool GetNativeFocus(HWND window) {
    return window && GetFocus() == window;
}

bool NativeHitTest(HWND window, const Core::C2DPoint &point) {
    if (!window)
        return false;
    return SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)) != HTTRANSPARENT;
}

void MoveNativeWindowBy(HWND window, const Core::C2DVector &offset) {
    if (!window || offset == Core::C2DVector())
        return;
    const RECT outer = WindowRectangle(window);
    const Core::C2DSize size = SizeOf(outer);
    MoveWindow(window, outer.left + offset.x, outer.top + offset.y, size.width, size.height, TRUE);
}

void MoveNativeWindowTo(HWND window, const Core::C2DPoint &position) {
    if (!window)
        return;
    const Core::C2DSize size = SizeOf(WindowRectangle(window));
    MoveWindow(window, position.x, position.y, size.width, size.height, TRUE);
}

void SetNativeWindowSize(HWND window, const Core::C2DSize &size) {
    if (window)
        SetWindowPos(window, nullptr, 0, 0, size.width, size.height, ResizeOnly);
}

void SetNativeOpacity(HWND window, float opacity) {
    if (!window)
        return;
    // The cast drops the fraction: 0.5 gives 127, 0.999 gives 254 and stays layered, 1.0 gives 255
    // and takes the opaque path. A negative opacity ends as alpha 0.
    const int alpha = static_cast<int>(opacity * 255.0f);
    if (alpha >= 255) {
        SetExtendedStyleBits(window, WS_EX_LAYERED, false);
        return;
    }
    // The style must be set first, as SetLayeredWindowAttributes fails on a window that is not
    // layered.
    SetExtendedStyleBits(window, WS_EX_LAYERED, true);
    SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(alpha < 0 ? 0 : alpha), LWA_ALPHA);
}

bool IsNativeWindowOpaque(HWND window) {
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) == 0;
}

Core::C2DSize GetNativeWindowSize(HWND window) {
    return window ? SizeOf(WindowRectangle(window)) : Core::C2DSize();
}

Core::C2DPoint GetNativeWindowPosition(HWND window) {
    return GetNativeScreenPosition(window);
}

Core::C2DRectangle GetNativeWindowClientRectangle(HWND window) {
    return window ? ClientInWindow(window) : Core::C2DRectangle();
}

HWND GetNativeOwner(HWND window) {
    return window ? GetWindow(window, GW_OWNER) : nullptr;
}

// On a top-level window GWLP_HWNDPARENT sets the owner, not a parent; a null owner leaves the
// window unowned.
void SetNativeOwner(HWND window, HWND owner) {
    if (window)
        SetWindowLongPtrA(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

// GetActiveWindow looks at the calling thread alone. With no popup open, the active window itself
// is returned.
HWND GetActivePopupWindow() {
    HWND active = GetActiveWindow();
    return active ? GetLastActivePopup(active) : nullptr;
}

Core::C2DPoint FitOnVirtualScreen(const Core::C2DRectangle &rectangle) {
    // The left and top can be negative when a monitor lies left of or above the primary one, so
    // the limits are built from them and not from zero.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // The smaller of screen and rectangle is halved. On a screen from 0 to 1920, a width of 400
    // keeps x between -200 and 1720; a width of 3000 counts as 1920 and keeps x between -960 and
    // 960.
    const int halfWidth = (width < rectangle.width ? width : rectangle.width) / 2;
    const int halfHeight = (height < rectangle.height ? height : rectangle.height) / 2;
    Core::C2DPoint position = rectangle.GetPosition();
    if (position.x + halfWidth < left)
        position.x = left - halfWidth;
    else if (position.x > left + width - halfWidth)
        position.x = left + width - halfWidth;
    if (position.y + halfHeight < top)
        position.y = top - halfHeight;
    else if (position.y > top + height - halfHeight)
        position.y = top + height - halfHeight;
    return position;
}

void ShowNativeWindow(HWND window, bool show) {
    // SW_SHOWNORMAL also activates the window and restores it if it is minimized or maximized.
    if (window)
        ShowWindow(window, show ? SW_SHOWNORMAL : SW_HIDE);
}

void EnableNativeWindow(HWND window, bool enable) {
    if (window)
        EnableWindow(window, enable);
}

void DestroyNativeWindow(HWND window) {
    // DestroyWindow takes the children and owned windows along and works only on the thread that
    // created the window.
    if (window)
        DestroyWindow(window);
}

void BringNativeWindowToTop(HWND window) {
    if (window)
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, ReorderOnly);
}

void SetNativeTopMost(HWND window) {
    if (window)
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, ReorderOnly);
}

void NativeScreenToClient(HWND window, Core::C2DPoint &point) {
    POINT native = {point.x, point.y};
    // The point is overwritten only after a successful conversion, so on a null handle or a
    // failure the caller keeps its input.
    if (window && ScreenToClient(window, &native))
        point = Core::C2DPoint(native.x, native.y);
}

void NativeClientToScreen(HWND window, Core::C2DPoint &point) {
    POINT native = {point.x, point.y};
    if (window && ClientToScreen(window, &native))
        point = Core::C2DPoint(native.x, native.y);
}

bool IsNativeWindowVisible(HWND window) {
    return IsWindowVisible(window) == TRUE;
}

Core::C2DSize GetNativeClientSize(HWND window) {
    RECT client = {};
    if (window)
        GetClientRect(window, &client);
    return SizeOf(client);
}

void SetNativeWindowText(HWND window, const char *text) {
    if (window)
        SetWindowTextA(window, text);
}

void GetNativeWindowText(HWND window, Core::TNCDynamicVector<char, Core::CExpGrowthStrategy> &text) {
    const int length = window ? GetWindowTextLengthA(window) : 0;
    if (length <= 0) {
        text = "";
        return;
    }
    // One byte more than the length, for the terminating null that GetWindowTextA writes.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    const int copied = GetWindowTextA(window, buffer.data(), length + 1);
    text.Assign("");
    // The copied count is used, since the length asked for earlier may be larger than the text
    // really is.
    text.Append(buffer.data(), copied < 0 ? 0 : copied);
}

void SetWindowStyleBits(HWND window, unsigned long bits, bool set) {
    if (!window)
        return;
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    SetWindowLongA(window, GWL_STYLE, set ? style | static_cast<LONG>(bits) : style & ~static_cast<LONG>(bits));
}

// True if one or more of the bits are set, not necessarily all. WS_CAPTION is WS_BORDER |
// WS_DLGFRAME, so a window with just WS_BORDER answers true for it.
bool HasWindowStyleBits(HWND window, unsigned long bits) {
    return window && (static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)) & bits) != 0;
}

void SetExtendedStyleBits(HWND window, unsigned long bits, bool set) {
    if (!window)
        return;
    const LONG style = GetWindowLongA(window, GWL_EXSTYLE);
    // Reads, changes and writes back the whole word, so the other extended styles survive.
    SetWindowLongA(window, GWL_EXSTYLE, set ? style | static_cast<LONG>(bits) : style & ~static_cast<LONG>(bits));
}

} // namespace Wexel::GUI
