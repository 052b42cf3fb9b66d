/*
 * Binds an object to a native window and routes the window's messages through it. The window
 * procedure finds the object by a window property; pre-processing updates cached state and may
 * swallow the message, dispatch falls back to the previous procedure, and post-processing notifies
 * listeners. Handlers may delete the widget at many of these points, so deletion scopes are tested
 * before members are touched again. Invalidation works across windows: it goes down into
 * overlapping children and up through the parents to reach transparent siblings lying above.
 */
#include "Wexel/GUI/Widgets/WidgetBase.h"

#include <windows.h>

#include "Wexel/Core/System/UserGesture.h"
#include "Wexel/GUI/Events/Win32Events.h"
#include "Wexel/GUI/Widgets/ObjectProperty.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/GUI/Widgets/WidgetDrawer.h"
#include "Wexel/GUI/Widgets/WidgetIterator.h"
#include "Wexel/GUI/Widgets/WidgetWindowRoutines.h"
#include "Wexel/Graphics/Resources/Cursor.h"

namespace Wexel::GUI {
namespace {

// A parent hands a child control its own notifications, commands and colour requests as the
// message number plus this offset.
constexpr UINT ReflectionOffset = 48128;

// A window with no bound widget gets the default processing. The event lives on this stack frame,
// so its result can still be read when a handler has deleted the widget.
LRESULT CALLBACK WidgetWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWidgetBase *widget = CWidgetBase::FromHandle(window);
    if (!widget)
        return CallWindowProcA(DefWindowProcA, window, message, wParam, lParam);
    const System::CUserGestureScope gesture(System::CUserGestureScope::IsGestureMessage(message, wParam, lParam));
    CWin32NativeEvent event(window, message, wParam, lParam);
    widget->OnNativeEvent(event);
    return event.GetResult();
}

} // namespace

CWidgetBase::CWidgetBase() : m_timers(this), m_update(this, &CWidgetBase::Update) {
    m_size = Core::C2DSize(UnsetCoordinate, UnsetCoordinate);
    m_drawer = new CWidgetDrawer(*this);
}

CWidgetBase::~CWidgetBase() {
    HWND window = m_handle;
    if (window) {
        // The procedure is put back only while this one is still installed; if someone subclassed
        // the window later, writing here would cut their procedure out of the chain.
        if (GetWindowLongPtrA(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&WidgetWindowProc))
            SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProc));
        SetObjectProperty(window, GetWidgetPropertyName(), nullptr);
    }
    // Property and handle are cleared before DestroyWindow, so the messages sent during
    // destruction no longer find this half-destroyed object.
    m_handle = nullptr;
    m_invoker.SetWindow(nullptr);
    m_invoker.CancelAll();
    if (window)
        DestroyWindow(window);
    // The drawer's destructor removes its listener from this widget's opacity event, so it has to
    // run while the base class part still exists.
    delete m_drawer;
}

CWidgetBase *CWidgetBase::FromHandle(HWND window) {
    return static_cast<CWidgetBase *>(GetObjectProperty(window, GetWidgetPropertyName()));
}

CWidgetDrawer &CWidgetBase::GetDrawer() {
    return *m_drawer;
}

const CWidgetDrawer &CWidgetBase::GetDrawer() const {
    return *m_drawer;
}

// The flags leave out PRF_CHILDREN, so child windows are not printed along with this one, and
// PRF_CHECKVISIBLE makes a hidden window draw nothing.
void CWidgetBase::DrawTo(HDC dc) {
    if (m_handle && dc)
        SendMessageA(m_handle, WM_PRINT, reinterpret_cast<WPARAM>(dc),
                     PRF_CHECKVISIBLE | PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND);
}

bool CWidgetBase::SetContentOpacity(double) {
    return false;
}

void CWidgetBase::Attach(HWND window) {
    const auto previous = reinterpret_cast<WindowProcedure>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WidgetWindowProc)));
    SetObjectProperty(window, GetWidgetPropertyName(), this);
    // When the window already runs this procedure, the stored one is kept: saving WidgetWindowProc
    // as the previous procedure would make CallDefaultProc call itself without end.
    if (previous != reinterpret_cast<WindowProcedure>(&WidgetWindowProc))
        m_previousProc = previous;
    m_handle = window;
    m_invoker.SetWindow(window);
}

void CWidgetBase::Detach() {
    if (m_handle) {
        if (m_previousProc)
            SetWindowLongPtrA(m_handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProc));
        SetObjectProperty(m_handle, GetWidgetPropertyName(), nullptr);
    }
    m_handle = nullptr;
    m_invoker.SetWindow(nullptr);
    m_invoker.CancelAll();
}

Core::C2DPoint CWidgetBase::GetMousePosition() const {
    POINT position = {};
    GetCursorPos(&position);
    ScreenToClient(m_handle, &position);
    return Core::C2DPoint(position.x, position.y);
}

void CWidgetBase::CallDefaultProc(const INativeEvent &event) {
    // An event of another window, or one arriving after the binding ended, is answered with 0 and
    // not forwarded.
    if (!m_handle || event.GetHandle() != m_handle) {
        event.SetResult(0);
        return;
    }
    WNDPROC procedure = m_previousProc ? reinterpret_cast<WNDPROC>(m_previousProc) : &DefWindowProcA;
    event.SetResult(CallWindowProcA(procedure, m_handle, event.GetMessageId(), event.GetWParam(), event.GetLParam()));
}

// Every step may run handlers that delete the widget (IObject): the path ends with the first that did.
void CWidgetBase::OnNativeEvent(const INativeEvent &event) {
    Core::CDeletionWatch::CScope alive(m_deletionWatch);
    // The owner is looked up only when somebody listens, which spares every other widget that work
    // at each message.
    if (m_ownerChanged.HasListeners()) {
        HWND owner = GetOwnerHandle();
        if (owner != m_ownerHandle) {
            m_ownerHandle = owner;
            m_ownerChanged.Notify();
            if (alive.IsDeleted())
                return;
        }
    }
    bool enableChanged = false;
    const bool dispatch = PreProcess(event, enableChanged);
    if (alive.IsDeleted())
        return;
    if (dispatch) {
        DispatchNativeEvent(event);
        if (alive.IsDeleted())
            return;
    }
    PostProcess(event, enableChanged);
}

void CWidgetBase::DispatchNativeEvent(const INativeEvent &event) {
    CallDefaultProc(event);
}

bool CWidgetBase::PreProcess(const INativeEvent &event, bool &enableChanged) {
    const WPARAM wParam = event.GetWParam();
    const LPARAM lParam = event.GetLParam();
    switch (event.GetMessageId()) {
    case WM_DESTROY:
        // A posted update can no longer arrive through this window. Clearing the flag lets
        // deferred updates work again once the object is bound to a new window.
        m_invoker.SetWindow(nullptr);
        m_updatePosted = false;
        return true;
    case WM_MOVE:
        m_position = GetPosition();
        return true;
    case WM_SIZE:
        GetSize(m_size);
        return true;
    case WM_ENABLE:
        // A repeated WM_ENABLE with the state already held raises no event; the change is only
        // flagged here and notified after the dispatch.
        if ((wParam == 1) != m_enabled) {
            m_enabled = wParam == 1;
            enableChanged = true;
        }
        return true;
    case WM_SETCURSOR:
        // Without a cursor of its own the widget leaves the choice to the default processing. With
        // one, the result 1 ends the system's handling, and skipping the dispatch keeps the class
        // cursor from being set over it.
        if (!m_cursor)
            return true;
        if (HCURSOR cursor = m_cursor->GetHandle(); ::GetCursor() != cursor)
            ::SetCursor(cursor);
        event.SetResult(1);
        return false;
    case WM_NOTIFY:
        // The notification goes back to its sender under the shifted number: WM_NOTIFY is 78, so
        // the control receives 78 + 48128 = 48206.
        if (const auto *header = reinterpret_cast<const NMHDR *>(lParam); header && header->hwndFrom)
            event.SetResult(SendMessageA(header->hwndFrom, WM_NOTIFY + ReflectionOffset, wParam, lParam));
        return true;
    case WM_COMMAND:
        // Menu and accelerator commands carry no control handle and are not reflected.
        if (lParam)
            event.SetResult(
                SendMessageA(reinterpret_cast<HWND>(lParam), WM_COMMAND + ReflectionOffset, wParam, lParam));
        return true;
    case WM_TIMER:
        m_timers.RunTimer(wParam);
        return true;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
        HWND control = reinterpret_cast<HWND>(lParam);
        // Excluding the widget's own handle prevents sending to itself. The control's answer is
        // the brush, so the dispatch is skipped, as the default processing would overwrite it.
        if (!control || control == m_handle || !IsWidgetWindow(control))
            return true;
        event.SetResult(SendMessageA(control, event.GetMessageId() + ReflectionOffset, wParam, lParam));
        return false;
    }
    case WM_MOUSEMOVE: {
        // A child takes the focus on hover only inside the active window, so that moving the mouse
        // over a background window does not steal it. SetFocus runs handlers, hence the deletion
        // scope.
        if (m_autoFocus && (!IsChild() || IsInActiveWindow(*this))) {
            Core::CDeletionWatch::CScope alive(m_deletionWatch);
            SetFocus(true);
            if (alive.IsDeleted())
                return false;
        }
        // Windows drops a tracking request once it has reported the hover or the leave, so it is
        // renewed at each move.
        TRACKMOUSEEVENT track = {sizeof track, TME_HOVER | TME_LEAVE, m_handle, m_hoverTime};
        TrackMouseEvent(&track);
        return true;
    }
    case CWin32ThreadInvokerBase::RequestMessage:
        // A widget that overrides GetThreadInvoker does not use this invoker, and the message then
        // takes the normal path.
        if (&GetThreadInvoker() != &m_invoker || !m_invoker.HandleRequest(wParam, lParam))
            return true;
        event.SetResult(0);
        return false;
    default:
        return true;
    }
}

void CWidgetBase::PostProcess(const INativeEvent &event, bool enableChanged) {
    Core::CDeletionWatch::CScope alive(m_deletionWatch);
    if (enableChanged) {
        m_enableChanged.Notify();
        if (alive.IsDeleted())
            return;
    }
    switch (event.GetMessageId()) {
    case WM_CREATE:
        // Timers belong to a window, and the object can outlive one, so they are started again on
        // the new window.
        m_timers.RestartAll();
        break;
    case WM_DESTROY:
        m_windowDestroyed.Notify();
        break;
    case WM_MOVE:
        m_moved.Notify();
        break;
    case WM_SIZE:
        m_sizeChanged.Notify();
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_focusChanged.Notify();
        break;
    case WM_MOUSEHOVER:
        m_hover.Notify(CWin32PositionEvent(event).GetPosition());
        break;
    default:
        break;
    }
    if (alive.IsDeleted())
        return;
    const CWin32NativeEvent copy(event);
    // Comes after the specific events and also for messages that pre-processing swallowed.
    m_nativeEvent.Notify(copy);
    if (alive.IsDeleted())
        return;
    // WM_NCDESTROY is the last message of a window, so unbinding waits until the previous
    // procedure and the listeners have had it.
    if (event.GetMessageId() == WM_NCDESTROY) {
        Detach();
        m_ownerHandle = nullptr;
    }
}

void CWidgetBase::Invalidate(const Core::C2DRectangle &rectangle) {
    if (!m_handle || !IsVisible())
        return;
    InvalidateWindow(rectangle, false);
    const Core::C2DPoint origin = GetScreenPosition();
    IWidget *level = this;
    while (level && (GetWindowLongA(level->GetHandle(), GWL_STYLE) & WS_CHILD)) {
        const Core::C2DPoint levelOrigin = level->GetScreenPosition();
        Core::C2DRectangle inLevel = rectangle;
        // Moves the rectangle into the level's coordinates through screen positions: with this
        // widget at (110, 60) and the level at (100, 50), a rectangle at (5, 5) becomes (15, 15).
        // In the first round the level is the widget itself and the shift is zero.
        inLevel.Offset(Core::C2DVector(origin.x - levelOrigin.x, origin.y - levelOrigin.y));
        InvalidateTransparentSiblingsAbove(*level, inLevel);
        if (!IsWidgetWindow(GetParent(level->GetHandle())))
            break;
        level = level->GetParentWidget();
    }
}

void CWidgetBase::InvalidateWindow(const Core::C2DRectangle &rectangle, bool allChildren) {
    if (!m_handle)
        return;
    const RECT area = {rectangle.x, rectangle.y, rectangle.x + rectangle.width, rectangle.y + rectangle.height};
    if (!m_holdInvalidation) {
        // Children are left out here because the loop below decides for each one. The flag allows
        // one posted update at a time, so several invalidations before it runs share it.
        RedrawWindow(m_handle, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_NOCHILDREN);
        if (!m_updatePosted && m_deferredUpdate)
            m_updatePosted = m_invoker.InvokeAsync(&m_update, false);
    }
    for (HWND child = GetWindow(m_handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Only allChildren makes adapters for foreign windows; otherwise unbound children are
        // skipped.
        IWidget *widget = allChildren ? GetWidgetOfWindow(child) : FromHandle(child);
        if (!widget || !(allChildren || widget->IsTransparent()) || !widget->IsVisible())
            continue;
        const Core::C2DPoint position = widget->GetPositionInParent();
        Core::C2DSize size;
        widget->GetSize(size);
        // For a child at (50, 20) sized 100 x 40 and a rectangle of 80 x 30 at (0, 0), the overlap
        // is 30 x 10 at (50, 20), passed on as 30 x 10 at (0, 0) in the child's coordinates.
        Core::C2DRectangle overlap = Core::C2DRectangle::Intersection(Core::C2DRectangle(position, size), rectangle);
        if (overlap.IsEmpty())
            continue;
        overlap.Offset(Core::C2DVector(-position.x, -position.y));
        widget->InvalidateWindow(overlap, allChildren);
    }
}

void CWidgetBase::Update() {
    if (m_handle)
        UpdateWindow(m_handle);
    // Cleared after painting, so an invalidation made while painting posts no second update.
    m_updatePosted = false;
}

Containers::IIterator<IWidget> *CWidgetBase::CreateChildrenIterator() {
    return new CWidgetIterator(*this);
}

bool CWidgetBase::IsTabStop() {
    return (GetWindowLongA(m_handle, GWL_STYLE) & WS_TABSTOP) != 0;
}

void CWidgetBase::SetTabStop(bool tabStop) {
    if (!m_handle)
        return;
    const LONG style = GetWindowLongA(m_handle, GWL_STYLE);
    SetWindowLongA(m_handle, GWL_STYLE, tabStop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
}

} // namespace Wexel::GUI
