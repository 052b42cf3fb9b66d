/*
 * Keeps the state of a top-level window (title, size, position, opacity, shown, enabled) in fields
 * that also hold while no native window exists. Setters store the value and, with a handle, pass
 * it to the window; several getters read the window and refresh the field. Showing and enabling go
 * through the thread invoker as commands, while the other changes are direct calls. The content
 * widget's size event drives FitToContent, and RunModal runs a nested message loop that EndModal
 * ends through a shared flag.
 */
#include "Wexel/GUI/Windows/WindowRoot.h"

#include "Wexel/Core/System/Sync/ModalWait.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/Widgets/WidgetInterfaces.h"

#include <windows.h>

#include <vector>

namespace Wexel::GUI {

namespace {

// The first set of flags lets a call change only the Z-order, the second only the size.
constexpr UINT WindowRootKeepPlace = SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE;
constexpr UINT WindowRootKeepPlaceAndOrder = SWP_NOOWNERZORDER | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE;

// Runs a window call later on the window's thread.
class CWindowCallCommand : public Core::ICommand {
public:
    // Holds the handle and not the window object, so running the command later does not touch the
    // object.
    CWindowCallCommand(HWND window, BOOL(WINAPI *call)(HWND, int), int argument)
        : m_window(window), m_call(call), m_argument(argument) {}
    void Execute() override { m_call(m_window, m_argument); }

private:
    HWND m_window;
    BOOL(WINAPI *m_call)(HWND, int);
    int m_argument;
};

BOOL WINAPI EnableWindowCall(HWND window, int enable) {
    return EnableWindow(window, enable);
}

// A coordinate still left to the system is reported as 0, as CW_USEDEFAULT is a marker and no
// usable size.
int ReadUnsetWindowCoordinate(int coordinate) {
    return coordinate == CW_USEDEFAULT ? 0 : coordinate;
}

} // namespace

CWindowRoot::CWindowRoot() : m_fitCommand(this, &CWindowRoot::FitToContent) {}

// CWindowBase's destructor has run by now and the native window is gone, so listeners of the
// delete event find an object without a window.
CWindowRoot::~CWindowRoot() {
    m_defaultButtons.RemoveAllButtons();
    m_deleteEvent.Notify();
    m_handle = nullptr;
}

void CWindowRoot::SetTopMost() {
    SetWindowPos(m_handle, HWND_TOPMOST, 0, 0, 0, 0, WindowRootKeepPlace);
}

void CWindowRoot::SetTitle(const char *title) {
    m_title = title;
    if (m_handle)
        SetWindowTextA(m_handle, m_title.GetCString());
}

const char *CWindowRoot::GetTitle() {
    // Read back from the window, so that text set there directly is seen too. The extra element is
    // for the terminating zero, and the returned pointer belongs to m_title, which a later call
    // may change.
    if (m_handle) {
        const int length = GetWindowTextLengthA(m_handle);
        std::vector<char> text(length + 1);
        GetWindowTextA(m_handle, text.data(), length + 1);
        m_title = text.data();
    }
    return m_title.GetCString();
}

void CWindowRoot::StopFollowingContent() {
    // The flag pairs each removal with one AddListener, so a second call does nothing.
    if (m_content && m_contentListener) {
        m_content->GetSizeChangedEvent().RemoveListener(m_fitCommand);
        m_contentListener = false;
    }
}

void CWindowRoot::SetContent(IWidget *widget, bool owned) {
    // Must come before the content is replaced, as the listener has to be removed from the old
    // widget.
    StopFollowingContent();
    m_content.Set(widget, owned ? 1 : 0);
    if (m_handle) {
        SetParent(widget->GetHandle(), m_handle);
        FitToContent();
    }
    widget->GetSizeChangedEvent().AddListener(m_fitCommand);
    m_contentListener = true;
}

void CWindowRoot::FitToContent() {
    if (!m_content || !m_handle)
        return;
    Core::C2DSize size;
    m_content->GetSize(size);
    // A child window is given the content's size as it is, without an allowance for a frame.
    if (GetWindowLongA(m_handle, GWL_STYLE) & WS_CHILD) {
        SetWindowPos(m_handle, nullptr, 0, 0, size.width, size.height, WindowRootKeepPlaceAndOrder);
        return;
    }
    // The rectangle grows outwards from the client area. With borders of 8 and a top of 31,
    // content of 300 by 200 gives (-8, -31, 308, 208), so the window becomes 316 by 239.
    RECT outer = {0, 0, size.width, size.height};
    AdjustWindowRectEx(&outer, GetWindowLongA(m_handle, GWL_STYLE), GetMenu(m_handle) != nullptr,
                       GetWindowLongA(m_handle, GWL_EXSTYLE));
    SetWindowPos(m_handle, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 WindowRootKeepPlaceAndOrder);
}

void CWindowRoot::SetOwner(HWND owner) {
    // For a top-level window this index sets the owner; SetParent would make it a child instead.
    SetWindowLongPtrA(m_handle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
}

// The loop ends when EndModal clears the flag, when the window is gone, or at a quit message,
// which is posted again for the loop that runs outside this one. The flag is tested before every
// wait, so that an EndModal made by the last message handled never leaves the loop waiting.
bool CWindowRoot::RunModal(bool disableOwner) {
    System::CModalWaitScope waiting;
    if (!waiting.IsAllowed()) {
        Show(false);
        return false;
    }
    // Kept in a local, because the owner can no longer be looked up once the loop has ended with
    // the window destroyed.
    HWND owner = GetWindow(m_handle, GW_OWNER);
    const bool handleOwner = owner && disableOwner;
    BOOL ownerWasEnabled = TRUE;
    if (handleOwner) {
        // The earlier state is put back afterwards, so an owner that was already disabled, for
        // instance by an outer modal run, stays disabled.
        ownerWasEnabled = IsWindowEnabled(owner);
        EnableWindow(owner, FALSE);
    }
    m_modal = true;
    bool quit = false;
    WPARAM exitCode = 0;
    // A message of the loop may delete the window object: the loop then ends as for a destroyed window.
    Core::CDeletionWatch::CScope alive(m_deletionWatch);
    // The watch is tested before the members, which must not be read once the object is deleted.
    while (!quit && !alive.IsDeleted() && m_handle && m_modal) {
        MSG message;
        // No window filter is given, so the thread's other windows keep getting their messages
        // during the modal run.
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
        } else if (message.message == WM_QUIT) {
            quit = true;
            exitCode = message.wParam;
        } else {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
    if (!alive.IsDeleted())
        m_modal = false;
    if (handleOwner) {
        EnableWindow(owner, ownerWasEnabled);
        ::SetFocus(owner);
    }
    if (quit)
        PostQuitMessage(static_cast<int>(exitCode));
    return true;
}

void CWindowRoot::SetOwnerDisabled(bool disabled) {
    // Only a change reaches the owner, so a call that releases an owner this window never disabled
    // leaves it as it is.
    if (disabled == m_ownerDisabled)
        return;
    m_ownerDisabled = disabled;
    if (HWND owner = GetWindow(m_handle, GW_OWNER))
        EnableWindow(owner, !disabled);
}

HWND CWindowRoot::GetOwnerHandle() {
    return GetWindow(m_handle, GW_OWNER);
}

void CWindowRoot::Show(bool show) {
    if (show == m_shown)
        return;
    // State and event change at once, while the native call waits in the invoker, so IsVisible may
    // still give the old answer. Without a window only the state is kept.
    m_shown = show;
    if (m_handle)
        GetThreadInvoker().InvokeAsync(new CWindowCallCommand(m_handle, ShowWindow, show ? SW_SHOWNORMAL : SW_HIDE),
                                       true);
    m_showChanged.Notify();
}

bool CWindowRoot::IsVisible() {
    return IsWindowVisible(m_handle) == TRUE;
}

void CWindowRoot::SetPosition(const Core::C2DPoint &position) {
    m_position = position;
    const Core::C2DPoint current = GetPosition();
    // GetPosition has just overwritten the field with the window's present position, so the wanted
    // one is stored again.
    m_position = position;
    if (current != position && m_handle) {
        // MoveWindow sets the size as well, so the present one is read and passed back unchanged.
        RECT window;
        GetWindowRect(m_handle, &window);
        MoveWindow(m_handle, position.x, position.y, window.right - window.left, window.bottom - window.top, TRUE);
    }
}

void CWindowRoot::Move(const Core::C2DVector &offset) {
    // Without a window the offset is added to the stored position, which the next window is
    // created with.
    if (!m_handle) {
        m_position += offset;
        return;
    }
    if (offset == Core::C2DVector())
        return;
    RECT window;
    GetWindowRect(m_handle, &window);
    MoveWindow(m_handle, window.left + offset.x, window.top + offset.y, window.right - window.left,
               window.bottom - window.top, TRUE);
}

Core::C2DPoint CWindowRoot::GetPosition() {
    if (m_handle) {
        RECT window;
        GetWindowRect(m_handle, &window);
        m_position = Core::C2DPoint(window.left, window.top);
    }
    return m_position;
}

void CWindowRoot::BringToFront() {
    SetWindowPos(m_handle, HWND_TOP, 0, 0, 0, 0, WindowRootKeepPlace);
}

bool CWindowRoot::IsTransparent() {
    return (GetWindowLongA(m_handle, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
}

void CWindowRoot::SetFocus(bool focus) {
    // Giving up the focus acts only when this window holds it, so it is not taken from another
    // one.
    if (focus)
        ::SetFocus(m_handle);
    else if (GetFocus() == m_handle)
        ::SetFocus(nullptr);
}

bool CWindowRoot::HasFocus() {
    return m_handle && GetFocus() == m_handle;
}

void CWindowRoot::ApplyOpacity() {
    if (!m_handle)
        return;
    // The fraction is cut off: 0.5 gives 127, and only an opacity of 1 reaches 255, where the
    // layered style is removed.
    const int alpha = static_cast<int>(m_opacity * 255.0f);
    const LONG extended = GetWindowLongA(m_handle, GWL_EXSTYLE);
    if (alpha >= 255) {
        SetWindowLongA(m_handle, GWL_EXSTYLE, extended & ~WS_EX_LAYERED);
        return;
    }
    // The style has to be set first, as the attributes can only be given to a layered window.
    SetWindowLongA(m_handle, GWL_EXSTYLE, extended | WS_EX_LAYERED);
    SetLayeredWindowAttributes(m_handle, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
}

void CWindowRoot::SetOpacity(float opacity) {
    opacity = opacity < 0.0f ? 0.0f : opacity > 1.0f ? 1.0f : opacity;
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    ApplyOpacity();
    m_opacityChanged.Notify();
}

void CWindowRoot::Enable(bool enable) {
    if (enable == m_enabled)
        return;
    // Stored before the command is queued, so CWindowBase sees no change when WM_ENABLE arrives
    // and leaves the notification to this method.
    m_enabled = enable;
    if (m_handle)
        GetThreadInvoker().InvokeAsync(new CWindowCallCommand(m_handle, EnableWindowCall, enable), true);
    m_enableChanged.Notify();
}

void CWindowRoot::GetSize(Core::C2DSize &size) const {
    if (m_handle) {
        RECT window;
        GetWindowRect(m_handle, &window);
        // Callers may pass m_size itself as the output, so the field is set first and then copied.
        // Without a window the field keeps CW_USEDEFAULT, and only the output shows 0.
        m_size = Core::C2DSize(window.right - window.left, window.bottom - window.top);
        size = m_size;
        return;
    }
    size = Core::C2DSize(ReadUnsetWindowCoordinate(m_size.width), ReadUnsetWindowCoordinate(m_size.height));
}

void CWindowRoot::SetSize(const Core::C2DSize &size) {
    m_size = size;
    if (!m_handle)
        return;
    Core::C2DSize current;
    GetSize(current);
    // GetSize has replaced the field with the window's present size, so the requested one is
    // stored again.
    m_size = size;
    if (current != size)
        SetWindowPos(m_handle, nullptr, 0, 0, size.width, size.height, WindowRootKeepPlaceAndOrder);
}

void CWindowRoot::Destroy() {
    // The messages of the destruction run inside this call and their handlers may delete the
    // object, so nothing may follow it here.
    if (m_handle)
        DestroyWindow(m_handle);
}

Core::C2DSize CWindowRoot::GetClientSize() {
    if (!m_handle)
        return Core::C2DSize(ReadUnsetWindowCoordinate(m_size.width), ReadUnsetWindowCoordinate(m_size.height));
    RECT client;
    GetClientRect(m_handle, &client);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    return Core::C2DSize(client.right, client.bottom);
}

Core::C2DRectangle CWindowRoot::GetClientRectangle() {
    if (!m_handle)
        return Core::C2DRectangle();
    RECT window;
    GetWindowRect(m_handle, &window);
    POINT origin = {0, 0};
    // Gives the client area's place within the window: with the window at (100, 100) and the
    // client origin at (108, 131) on the screen, the result starts at (8, 31).
    ClientToScreen(m_handle, &origin);
    const Core::C2DSize client = GetClientSize();
    return Core::C2DRectangle(origin.x - window.left, origin.y - window.top, client.width, client.height);
}

void CWindowRoot::CallDefaultProc(const INativeEvent &event) {
    // A handler may have detached the object during the message, and then there is no window to
    // pass it to.
    if (!m_handle || event.GetHandle() != m_handle) {
        event.SetResult(0);
        return;
    }
    event.SetResult(CallWindowProcA(m_previousProc ? reinterpret_cast<WNDPROC>(m_previousProc) : DefWindowProcA,
                                    m_handle, event.GetMessageId(), event.GetWParam(), event.GetLParam()));
}

} // namespace Wexel::GUI
