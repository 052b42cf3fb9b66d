/*
 * Keeps a widget's state in members and mirrors it to the window while there is a handle. Enable,
 * Show and SetOpacity compare with the stored value first and notify listeners only on a real
 * change. Size and position work the other way once a window exists: the getters measure it and
 * overwrite the stored values, which then serve as a cache. Child windows are measured and sized
 * by their outer rectangle, top-level ones by their client area.
 */
#include "Wexel/GUI/Widgets/WidgetRoot.h"

#include <windows.h>

#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/Graphics/Resources/Cursor.h"

namespace Wexel::GUI {
namespace {

// Runs one of the deferred halves of Show and Enable with its value.
class CApplyCommand : public Core::ICommand {
public:
    using Function = void (CWidgetRoot::*)(bool);
    CApplyCommand(CWidgetRoot *widget, Function function, bool value)
        : m_widget(widget), m_function(function), m_value(value) {}
    void Execute() override { (m_widget->*m_function)(m_value); }

private:
    // Not owned, so a queued command must run or be discarded before the widget is deleted.
    CWidgetRoot *m_widget;
    Function m_function;
    bool m_value;
};

// The z-order is not frozen here, in spite of the name: callers restack the window with it, while
// its position, size, activation and owner's order stay as they are.
constexpr UINT KeepPlaceAndOrder = SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE;
constexpr UINT ResizeOnly = SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE;

Core::C2DPoint TopLeft(HWND window) {
    RECT rectangle = {};
    GetWindowRect(window, &rectangle);
    return Core::C2DPoint(rectangle.left, rectangle.top);
}

Core::C2DSize SizeOf(const RECT &rectangle) {
    return Core::C2DSize(rectangle.right - rectangle.left, rectangle.bottom - rectangle.top);
}

std::int32_t ReadUnset(std::int32_t coordinate) {
    return coordinate == CWidgetRoot::UnsetCoordinate ? 0 : coordinate;
}

} // namespace

CWidgetRoot::CWidgetRoot() = default;

CWidgetRoot::~CWidgetRoot() {
    // Listeners run while the handle and the members of this class are still usable, but the
    // derived parts of the object are already gone.
    m_objectDestroyed.Notify();
    m_handle = nullptr;
    // This is the widget's own copy, as SetCursor stores a clone.
    delete m_cursor;
}

bool CWidgetRoot::IsChild() const {
    return m_handle && (GetWindowLongA(m_handle, GWL_STYLE) & WS_CHILD);
}

Core::C2DSize CWidgetRoot::GetStoredSize() const {
    return Core::C2DSize(ReadUnset(m_size.width), ReadUnset(m_size.height));
}

void CWidgetRoot::Enable(bool enable) {
    if (enable == m_enabled)
        return;
    m_enabled = enable;
    if (m_handle) {
        ApplyEnable(enable);
        // The command carries its value instead of reading m_enabled when it runs: Enable(false)
        // followed by Enable(true) replays both in turn and ends enabled. Passing true hands the
        // command to the invoker to delete.
        GetThreadInvoker().InvokeAsync(new CApplyCommand(this, &CWidgetRoot::ApplyEnable, enable), true);
    }
    m_enableChanged.Notify();
}

void CWidgetRoot::ApplyEnable(bool enable) {
    // The window may have gone between queueing and running.
    if (!m_handle)
        return;
    EnableWindow(m_handle, enable);
    InvalidateAll();
}

void CWidgetRoot::GetSize(Core::C2DSize &size) const {
    if (!m_handle) {
        size = GetStoredSize();
        return;
    }
    RECT rectangle = {};
    if (IsChild())
        GetWindowRect(m_handle, &rectangle);
    else
        GetClientRect(m_handle, &rectangle);
    // The cache is mutable so that this const getter can refresh it.
    m_size = SizeOf(rectangle);
    size = m_size;
}

void CWidgetRoot::SetSize(const Core::C2DSize &size) {
    m_size = size;
    if (!m_handle)
        return;
    Core::C2DSize current;
    GetSize(current);
    if (current == size)
        return;
    if (IsChild()) {
        SetWindowPos(m_handle, nullptr, 0, 0, size.width, size.height, ResizeOnly);
        return;
    }
    // The wanted size is the client area's, so the frame is added around it. With borders of 8 and
    // a caption of 31, 400 by 300 becomes a rectangle from -8,-31 to 408,308, an outer size of 416
    // by 339.
    RECT outer = {0, 0, size.width, size.height};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongA(m_handle, GWL_STYLE)), GetMenu(m_handle) != nullptr,
                       static_cast<DWORD>(GetWindowLongA(m_handle, GWL_EXSTYLE)));
    const Core::C2DSize outerSize = SizeOf(outer);
    SetWindowPos(m_handle, nullptr, 0, 0, outerSize.width, outerSize.height, ResizeOnly);
}

HWND CWidgetRoot::GetOwnerHandle() {
    HWND window = m_handle;
    while (window && (GetWindowLongA(window, GWL_STYLE) & WS_CHILD))
        window = GetParent(window);
    return window;
}

void CWidgetRoot::Show(bool show) {
    if (show == m_shown)
        return;
    m_shown = show;
    // The window changes only when the command runs, so listeners notified below may still find
    // IsVisible reporting the old state.
    if (m_handle)
        GetThreadInvoker().InvokeAsync(new CApplyCommand(this, &CWidgetRoot::ApplyShow, show), true);
    m_showChanged.Notify();
}

void CWidgetRoot::ApplyShow(bool show) {
    if (!m_handle)
        return;
    // InvalidateAll does nothing for an invisible window, so it has to come before hiding and
    // after showing.
    if (!show)
        InvalidateAll();
    ShowWindow(m_handle, show ? SW_SHOWNORMAL : SW_HIDE);
    if (show)
        InvalidateAll();
}

bool CWidgetRoot::IsVisible() {
    // The system also requires every ancestor to be visible, so this can be false while IsShown is
    // true.
    return IsWindowVisible(m_handle) == TRUE;
}

void CWidgetRoot::SetPosition(const Core::C2DPoint &position) {
    m_position = position;
    const Core::C2DPoint current = GetPosition();
    if (position != current && IsChild()) {
        RECT rectangle = {};
        GetWindowRect(m_handle, &rectangle);
        const Core::C2DSize size = SizeOf(rectangle);
        MoveWindow(m_handle, position.x, position.y, size.width, size.height, TRUE);
    }
    // GetPosition has replaced m_position with the measured place, so the requested one is stored
    // again.
    m_position = position;
}

void CWidgetRoot::Move(const Core::C2DVector &offset) {
    if (!m_handle) {
        m_position += offset;
        return;
    }
    if (!IsChild() || offset == Core::C2DVector())
        return;
    RECT rectangle = {};
    GetWindowRect(m_handle, &rectangle);
    // MoveWindow takes a child's place in its parent's client coordinates. A window at screen
    // 210,120 under a client origin of 200,100, moved by 5,5, goes to 15,25.
    POINT topLeft = {rectangle.left, rectangle.top};
    if (HWND parent = GetParent(m_handle))
        ScreenToClient(parent, &topLeft);
    const Core::C2DSize size = SizeOf(rectangle);
    MoveWindow(m_handle, topLeft.x + offset.x, topLeft.y + offset.y, size.width, size.height, TRUE);
}

Core::C2DPoint CWidgetRoot::GetPosition() {
    if (!m_handle)
        return m_position;
    Core::C2DPoint position;
    HWND parent = GetParent(m_handle);
    // A child is measured from its parent's outer corner, frame included: 210,120 in a parent at
    // 200,100 gives 10,20. A top-level window reports the default point; GetScreenPosition tells
    // where it really is.
    if (IsChild() && parent) {
        const Core::C2DPoint own = TopLeft(m_handle), parents = TopLeft(parent);
        position = Core::C2DPoint(own.x - parents.x, own.y - parents.y);
    }
    m_position = position;
    return position;
}

void CWidgetRoot::BringToFront() {
    SetWindowPos(m_handle, HWND_TOP, 0, 0, 0, 0, KeepPlaceAndOrder);
}

void CWidgetRoot::SetFocus(bool focus) {
    if (focus)
        ::SetFocus(m_handle);
    else if (m_handle && ::GetFocus() == m_handle)
        ::SetFocus(nullptr);
}

bool CWidgetRoot::HasFocus() {
    return m_handle && ::GetFocus() == m_handle;
}

void CWidgetRoot::SetOpacity(float opacity) {
    opacity = opacity < 0.0f ? 0.0f : opacity > 1.0f ? 1.0f : opacity;
    // This runs before the comparison with m_opacity, so repeating the stored value still applies
    // it to a window created in the meantime.
    if (m_handle && !IsChild()) {
        // The cast truncates: 0.5 gives 127 and 0.999 gives 254, both layered, while 1.0 gives 255
        // and drops the layered style.
        const int alpha = static_cast<int>(opacity * 255.0f);
        const LONG extended = GetWindowLongA(m_handle, GWL_EXSTYLE);
        if (alpha > 254) {
            SetWindowLongA(m_handle, GWL_EXSTYLE, extended & ~WS_EX_LAYERED);
        } else {
            // The style must be set first, as the alpha can only be given to a layered window.
            SetWindowLongA(m_handle, GWL_EXSTYLE, extended | WS_EX_LAYERED);
            SetLayeredWindowAttributes(m_handle, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
        }
    }
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    InvalidateAll();
    m_opacityChanged.Notify();
}

bool CWidgetRoot::HitTest(const Core::C2DPoint &point) {
    if (!m_handle)
        return false;
    return SendMessageA(m_handle, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)) != HTTRANSPARENT;
}

void CWidgetRoot::InvalidateAll() {
    if (m_handle && IsVisible())
        Invalidate(GetClientRectangle());
}

void CWidgetRoot::SetCursor(ICursor *cursor) {
    delete m_cursor;
    m_cursor = cursor ? cursor->Clone() : nullptr;
}

// The window's destruction runs the widget's handlers, which may delete it.
void CWidgetRoot::Destroy() {
    if (!m_handle)
        return;
    const Core::CDeletionWatch::CScope alive(m_deletionWatch);
    DestroyWindow(m_handle);
    // The scope lives on the stack and can be asked even when this object is gone; m_handle may be
    // touched only if it is not.
    if (!alive.IsDeleted())
        m_handle = nullptr;
}

Core::C2DSize CWidgetRoot::GetClientSize() {
    if (!m_handle)
        return GetStoredSize();
    RECT client = {};
    GetClientRect(m_handle, &client);
    return SizeOf(client);
}

Core::C2DRectangle CWidgetRoot::GetClientRectangle() {
    if (!m_handle)
        return Core::C2DRectangle(0, 0, m_size.width, m_size.height);
    const Core::C2DSize client = GetClientSize();
    if (!IsChild())
        return Core::C2DRectangle(Core::C2DPoint(), client);
    // A child's client area is given relative to the window's outer corner, so a border of 2
    // yields an origin of 2,2.
    POINT origin = {0, 0};
    ClientToScreen(m_handle, &origin);
    const Core::C2DPoint outer = TopLeft(m_handle);
    return Core::C2DRectangle(Core::C2DPoint(origin.x - outer.x, origin.y - outer.y), client);
}

IWidget *CWidgetRoot::GetParentWidget() {
    if (!IsChild())
        return nullptr;
    return GetWidgetOfWindow(GetParent(m_handle));
}

void CWidgetRoot::SetParentWidget(IWidget *parent) {
    if (IsChild())
        SetParent(m_handle, parent ? parent->GetHandle() : nullptr);
}

void CWidgetRoot::PlaceAbove(IWidget *other) {
    if (!other)
        return;
    // Inserting after the window above the other one lands directly on top of it. If the other is
    // already topmost, GetWindow returns null, which equals HWND_TOP.
    SetWindowPos(m_handle, GetWindow(other->GetHandle(), GW_HWNDPREV), 0, 0, 0, 0, KeepPlaceAndOrder);
}

Core::C2DPoint CWidgetRoot::GetPositionInParent() {
    if (!m_handle)
        return GetScreenPosition();
    RECT rectangle = {};
    GetWindowRect(m_handle, &rectangle);
    POINT topLeft = {rectangle.left, rectangle.top};
    if (HWND parent = GetParent(m_handle))
        ScreenToClient(parent, &topLeft);
    return Core::C2DPoint(topLeft.x, topLeft.y);
}

Core::C2DPoint CWidgetRoot::GetScreenPosition() {
    return m_handle ? TopLeft(m_handle) : m_position;
}

Core::IEventProvider &CWidgetRoot::GetOwnerChangedEvent() {
    // Taken afresh while nobody listens, so that a first listener starts from the present
    // top-level window and not from an outdated one.
    if (!m_ownerChanged.HasListeners())
        m_ownerHandle = GetOwnerHandle();
    return m_ownerChanged;
}

} // namespace Wexel::GUI
