/*
 * Binds a window object to a native window and leads each message through three stages. The
 * replaced procedure finds the object in the window's property and calls OnNativeEvent, where
 * PreProcess updates the stored state and may stop the message, DispatchNativeEvent handles it,
 * and PostProcess notifies the listeners. The deletion watch is tested between the stages, since
 * handlers may delete the object. Attach and Detach frame this path, and WM_NCDESTROY detaches the
 * object so that it can outlive its window.
 */
#include "Wexel/GUI/Windows/WindowBase.h"

#include "Wexel/Core/System/UserGesture.h"
#include "Wexel/GUI/Events/Win32Events.h"
#include "Wexel/GUI/Menus/Application.h"
#include "Wexel/GUI/Widgets/ObjectProperty.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/GUI/Widgets/WidgetInterfaces.h"

#include <windows.h>

namespace Wexel::GUI {

namespace {

LRESULT CALLBACK WindowBaseProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const System::CUserGestureScope gesture(System::CUserGestureScope::IsGestureMessage(message, wParam, lParam));
    // A shortcut of the current application's table.
    if ((message == WM_COMMAND || message == WM_SYSCOMMAND) && lParam == 0 && HIWORD(wParam) == 1) {
        // A zero lParam with a high word of 1 marks the command of an accelerator. One that the
        // application does not execute goes on to the window like other messages.
        if (CApplication *application = GetCurrentApplication()) {
            if (application->ExecuteAccelerator(LOWORD(wParam)))
                return 0;
        }
    }
    CWindowBase *object = CWindowBase::FromHandle(window);
    if (!object)
        return CallWindowProcA(DefWindowProcA, window, message, wParam, lParam);
    CWin32NativeEvent event(window, message, wParam, lParam);
    object->OnNativeEvent(event);
    return event.GetResult();
}

} // namespace

CWindowBase::CWindowBase() : m_timers(this) {
    // Until a size is set, the system chooses it when the window is created.
    m_size = Core::C2DSize(CW_USEDEFAULT, CW_USEDEFAULT);
}

CWindowBase::~CWindowBase() {
    m_modal = false;
    if (m_ownerDisabled) {
        m_ownerDisabled = false;
        // The owner can only be looked up while m_handle is set, so this comes before Detach.
        // Enabling it before the window goes also lets the system activate it next.
        if (HWND owner = GetWindow(m_handle, GW_OWNER))
            EnableWindow(owner, TRUE);
    }
    HWND window = m_handle;
    // Detached before DestroyWindow, so that the messages of the destruction no longer reach an
    // object that is being destroyed.
    Detach();
    if (window)
        DestroyWindow(window);
    // Detach lets go only of content that stands for the window itself; other content is released
    // here, after the window.
    m_content.Set(nullptr, 0);
}

CWindowBase *CWindowBase::FromHandle(HWND window) {
    return static_cast<CWindowBase *>(GetObjectProperty(window, GetWindowPropertyName()));
}

IWindow *WindowFromHandle(HWND window) {
    CWindowBase *object = CWindowBase::FromHandle(window);
    return object ? static_cast<IWindow *>(object) : nullptr;
}

void CWindowBase::Attach(HWND window) {
    IWidget *widget = GetWidgetOfWindow(window);
    // Done while m_handle is still unset, so SetContent only stores the widget and listens to it.
    // With a handle it would also call SetParent and resize the window.
    if (!m_content && widget)
        SetContent(widget, false);
    auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WindowBaseProcedure)));
    // Storing WindowBaseProcedure as its own predecessor would make the default processing call
    // itself without end.
    if (previous != WindowBaseProcedure)
        m_previousProc = reinterpret_cast<decltype(m_previousProc)>(previous);
    SetObjectProperty(window, GetWindowPropertyName(), this);
    m_handle = window;
    m_invoker.SetWindow(window);
}

void CWindowBase::ReleaseContent() {
    StopFollowingContent();
    if (m_content && m_content->GetHandle() == m_handle)
        m_content.Set(nullptr, 0);
}

void CWindowBase::Detach() {
    // Must come before m_handle is cleared, because ReleaseContent compares the content's handle
    // with it.
    if (m_content)
        ReleaseContent();
    if (m_handle) {
        SetWindowLongPtrA(m_handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProc));
        SetObjectProperty(m_handle, GetWindowPropertyName(), nullptr);
    }
    m_handle = nullptr;
    m_invoker.SetWindow(nullptr);
    m_invoker.CancelAll();
}

// Every step may run handlers that delete the window object (IObject): the path ends with the first
// that did.
void CWindowBase::OnNativeEvent(const INativeEvent &event) {
    const Core::CDeletionWatch::CScope alive(m_deletionWatch);
    Core::CEventProvider *notify = nullptr;
    const bool dispatch = PreProcess(event, notify);
    if (alive.IsDeleted())
        return;
    if (dispatch) {
        DispatchNativeEvent(event);
        if (alive.IsDeleted())
            return;
    }
    PostProcess(event, notify);
}

bool CWindowBase::PreProcess(const INativeEvent &event, Core::CEventProvider *&notify) {
    const WPARAM wParam = event.GetWParam();
    switch (event.GetMessageId()) {
    case WM_MOVE:
    case WM_SIZE: {
        GetSize(m_size);
        GetPosition();
        if (m_content) {
            RECT client;
            GetClientRect(m_handle, &client);
            m_content->SetSize(Core::C2DSize(client.right, client.bottom));
        }
        return true;
    }
    case WM_ENABLE: {
        const bool enabled = wParam == 1;
        // Enable stores the new state before its queued call runs, so the WM_ENABLE that follows
        // finds no difference and the listeners are not notified twice.
        if (enabled != m_enabled) {
            m_enabled = enabled;
            notify = &m_enableChanged;
        }
        return true;
    }
    case WM_CLOSE: {
        if (!m_hideOnClose)
            return true;
        // A result other than 0 makes PostProcess keep m_closedByUser, so a close by the user that
        // only hides the window still raises the close event.
        event.SetResult(1);
        const Core::CDeletionWatch::CScope alive(m_deletionWatch);
        EndModal();
        // Enabling the owner sends it messages whose handlers may delete this object, hence the
        // test before Show.
        SetOwnerDisabled(false);
        if (!alive.IsDeleted())
            Show(false);
        return false;
    }
    case WM_NCDESTROY:
        SetOwnerDisabled(false);
        if (m_content)
            ReleaseContent();
        return true;
    case WM_KEYDOWN: {
        const EKeyCode key = CWin32KeyEvent(event).GetKeyCode();
        if (key == KeyEnter) {
            if (IButton *button = m_defaultButtons.GetDefaultButton()) {
                // The handlers of the click may delete this object, so nothing of it is touched
                // before OnNativeEvent has tested the watch.
                button->Click();
                return false;
            }
        } else if (key == KeyEscape && m_closeOnEscape) {
            // Set before Destroy, because the WM_DESTROY sent during that call is what raises the
            // close event.
            m_closedByUser = true;
            Destroy();
            return false;
        }
        return true;
    }
    case WM_SYSCOMMAND:
        // The system uses the low four bits itself: 0xF063 masked gives 0xF060, which is SC_CLOSE.
        // The flag is set before the dispatch, whose default processing sends WM_CLOSE.
        m_closedByUser = (wParam & 0xFFF0) == SC_CLOSE;
        return true;
    case WM_TIMER:
        m_timers.RunTimer(wParam);
        return true;
    case CWin32ThreadInvokerBase::RequestMessage:
        if (m_invoker.HandleRequest(wParam, event.GetLParam())) {
            event.SetResult(0);
            return false;
        }
        return true;
    default:
        return true;
    }
}

void CWindowBase::DispatchNativeEvent(const INativeEvent &event) {
    if (event.GetMessageId() != WM_NCDESTROY) {
        CallDefaultProc(event);
        return;
    }
    // Both values are copied because Detach clears the handle and the next step the procedure. The
    // last message then goes to the previous procedure with the object already unbound.
    const auto previous = m_previousProc;
    HWND window = m_handle;
    Detach();
    m_previousProc = nullptr;
    event.SetResult(CallWindowProcA(previous ? reinterpret_cast<WNDPROC>(previous) : DefWindowProcA, window,
                                    event.GetMessageId(), event.GetWParam(), event.GetLParam()));
}

void CWindowBase::PostProcess(const INativeEvent &event, Core::CEventProvider *notify) {
    const Core::CDeletionWatch::CScope alive(m_deletionWatch);
    if (notify) {
        notify->Notify();
        if (alive.IsDeleted())
            return;
    }
    const CWin32NativeEvent copy(event);
    switch (event.GetMessageId()) {
    case WM_CREATE:
        // Native timers end with their window, so the object's timers are started again for the
        // new one.
        m_timers.RestartAll();
        break;
    case WM_MOVE:
        m_moveEvent.Notify();
        break;
    case WM_SIZE:
        m_sizeChanged.Notify();
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        m_focusChanged.Notify();
        break;
    case WM_CLOSE:
        // With result 0 a WM_DESTROY sent during the dispatch has already raised the close event,
        // or the window stayed open; either way the flag must not last.
        if (event.GetResult() == 0)
            m_closedByUser = false;
        [[fallthrough]];
    case WM_DESTROY:
        if (m_closedByUser) {
            m_closedByUser = false;
            m_closeEvent.Notify();
            if (alive.IsDeleted())
                return;
        }
        m_destroyEvent.Notify();
        break;
    default:
        break;
    }
    if (!alive.IsDeleted())
        m_nativeEvent.Notify(copy);
}

} // namespace Wexel::GUI
