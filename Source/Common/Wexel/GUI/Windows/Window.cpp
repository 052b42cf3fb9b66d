/*
 * Turns a window object into a native window and sorts that window's messages into calls on the
 * event and keyboard targets. The create variants choose a class name and styles and meet in
 * CreateOfClass, which registers the class and passes the object as the creation parameter. At
 * WM_CREATE the class procedure attaches the object, and from then on the procedure set by Attach
 * receives the messages. They reach DispatchNativeEvent here through OnNativeEvent, and what it
 * does not sort goes to the base class.
 */
#include "Wexel/GUI/Windows/Window.h"

#include "Wexel/Core/System/ModuleInfo.h"
#include "Wexel/Core/System/Windowing/ActivationContext.h"
#include "Wexel/Core/System/Windowing/Win32WindowClassManager.h"
#include "Wexel/GUI/Events/TargetDispatch.h"
#include "Wexel/GUI/Events/Win32Events.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/GUI/Widgets/ObjectProperty.h"
#include "Wexel/GUI/Widgets/WidgetInterfaces.h"

#include <windows.h>
#include <shellapi.h>

namespace Wexel::GUI {

namespace {

constexpr unsigned long FrameWindowStyle = WS_CLIPCHILDREN | WS_OVERLAPPEDWINDOW;

// Messages sent before WM_CREATE, such as WM_NCCREATE, find no object yet and get the default
// processing. After Attach this procedure is the stored previous one and is called again for
// default processing; the FromHandle test then keeps a WM_CREATE from attaching the object twice.
LRESULT CALLBACK WindowClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE && lParam && !CWindowBase::FromHandle(window)) {
        // CreateOfClass passed the pointer as a CWindowBase *, so the way back from void * must
        // name that same type.
        auto *object = static_cast<CWindowBase *>(reinterpret_cast<CREATESTRUCTA *>(lParam)->lpCreateParams);
        if (object) {
            object->Attach(window);
            CWin32NativeEvent event(window, message, wParam, lParam);
            object->OnNativeEvent(event);
            return event.GetResult();
        }
    }
    return CallWindowProcA(DefWindowProcA, window, message, wParam, lParam);
}

// The host process's first icon in both sizes, the toolkit's module having none of its own.
struct CWindowClassIcons {
    HICON large = nullptr;
    HICON small = nullptr;
    CWindowClassIcons() {
        char path[MAX_PATH];
        // When the path cannot be read both handles stay null, and the classes are registered
        // without icons.
        if (GetModuleFileNameA(nullptr, path, sizeof path))
            ExtractIconExA(path, 0, &large, &small, 1);
    }
};

const CWindowClassIcons &WindowClassIcons() {
    // Extracted once and not destroyed, because the registered classes go on using the handles.
    static const CWindowClassIcons icons;
    return icons;
}

bool IsTabShiftDown() {
    // A held key sets the high bit of its state, while bit 0 is only the toggle: a toggled but
    // released key gives 0x0001, which the mask turns into 0.
    return ((GetKeyState(VK_LSHIFT) | GetKeyState(VK_RSHIFT)) & 0xFF80) != 0;
}

} // namespace

CWindow::CWindow() : m_eventsHandler(*this), m_keyboardTarget(*this) {}

bool CWindow::CreateChildCell(ILightWidget &parent) {
    IWidget *host = parent.GetHostObject();
    return host && CreateChildObject(*host);
}

bool CWindow::CreateChild(IWindow &parent) {
    return Create(parent.GetHandle());
}

bool CWindow::CreateChildObject(IWidget &parent) {
    return Create(parent.GetHandle());
}

bool CWindow::CreateFrameWindow(HWND owner, unsigned long extraStyle, unsigned long extendedStyle) {
    return CreateOfClass("::_Wexel_GUI_FrameWindowClass_", 0, COLOR_WINDOW, extraStyle | FrameWindowStyle,
                         extendedStyle, owner);
}

bool CWindow::CreateToolWindow(HWND owner) {
    return CreateFrameWindow(owner, 0, WS_EX_TOOLWINDOW);
}

bool CWindow::CreateDialogWindow(HWND owner, unsigned long extraStyle) {
    return CreateOfClass("::_Wexel_GUI_DialogWindowClass64_", 0, COLOR_BTNFACE, extraStyle | FrameWindowStyle,
                         WS_EX_TOOLWINDOW, owner);
}

// TitleBar works by leaving out WS_POPUP, since the system gives an overlapped window its title
// bar. Flags 0x23 (CloseBox, MinimizeBox, TitleBar) give WS_CLIPCHILDREN, WS_SYSMENU,
// WS_MINIMIZEBOX and WS_BORDER.
bool CWindow::CreateGenericWindow(HWND owner, int flags) {
    unsigned long style = WS_CLIPCHILDREN;
    if (flags & MinimizeBox)
        style |= WS_SYSMENU | WS_MINIMIZEBOX;
    if (flags & MaximizeBox)
        style |= WS_SYSMENU | WS_MAXIMIZEBOX;
    if (!(flags & Borderless))
        style |= WS_BORDER;
    if (flags & SystemMenu)
        style |= WS_SYSMENU;
    if (!(flags & TitleBar))
        style |= WS_POPUP;
    if (flags & Resizable)
        style |= WS_THICKFRAME;
    // CS_NOCLOSE is a style of the class and not of the window, and a name is registered only
    // once, so the two cases need two class names.
    const bool closeBox = (flags & CloseBox) != 0;
    return CreateOfClass(closeBox ? "::_Wexel_GUI_GenericWindowClass_" : "::_Wexel_GUI_GenericWindowClass_NoClose",
                         closeBox ? 0 : CS_NOCLOSE, COLOR_WINDOW, style, (flags & Floating) ? WS_EX_TOOLWINDOW : 0,
                         owner);
}

bool CWindow::CreateOfClass(const char *suffix, unsigned int classStyle, int background, unsigned long style,
                            unsigned long extendedStyle, HWND owner) {
    // Cleared before Destroy, so that replacing an existing window is not announced as a close by
    // the user.
    m_closedByUser = false;
    if (m_handle)
        Destroy();
    const char *className = GetModuleClassName(suffix);
    HINSTANCE instance = System::CModuleInfo().GetInstance();
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = WindowClassProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = WindowClassIcons().large;
    windowClass.hIconSm = WindowClassIcons().small;
    windowClass.hbrBackground = GetSysColorBrush(background);
    windowClass.lpszClassName = className;
    CWin32WindowClassManager::Register(windowClass);
    if (IsShown())
        style |= WS_VISIBLE;
    if (!IsEnabled())
        style |= WS_DISABLED;
    // The size is taken from m_size directly, because GetSize would turn CW_USEDEFAULT into 0 and
    // the system could no longer choose.
    const Core::C2DPoint position = GetPosition();
    HWND window =
        IsolationAwareCreateWindowExA(extendedStyle, className, nullptr, style, position.x, position.y, m_size.width,
                                      m_size.height, owner, nullptr, instance, static_cast<CWindowBase *>(this));
    if (!window)
        return false;
    // Title and opacity belong to the object and outlast a native window, so each new window is
    // given them again.
    SetWindowTextA(window, m_title.GetCString());
    ApplyOpacity();
    return true;
}

// The handlers may delete the window (IObject): nothing of it is touched after one did.
void CWindow::DispatchNativeEvent(const INativeEvent &event) {
    switch (event.GetMessageId()) {
    case WM_CREATE: {
        const Core::CDeletionWatch::CScope alive(m_deletionWatch);
        if (DispatchCreate(event, GetEventsTarget()) && !alive.IsDeleted())
            m_defaultButtons.SetDefaultButton(m_defaultButtons.GetDefaultButton());
        return;
    }
    case WM_DESTROY:
        GetEventsTarget().OnDestroy(Private::CEvent(event));
        return;
    case WM_MOVE:
        // Called for its side effect: it stores the window's present position in m_position before
        // the handler runs.
        GetPosition();
        GetEventsTarget().OnMove(CWin32PositionEvent(event));
        return;
    case WM_SIZE:
        GetSize(m_size);
        GetEventsTarget().OnSize(CWin32SizeEvent(event));
        return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_HOTKEY:
        DispatchFocusEnableOrHotKey(event, GetEventsTarget(), GetKeyboardTarget());
        return;
    case WM_GETDLGCODE:
        if (!DispatchDialogCode(event, GetKeyboardTarget(), m_keyboardTarget))
            CWindowBase::DispatchNativeEvent(event);
        return;
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_KEYUP:
        // Only the key-down of Tab moves the focus; its WM_CHAR and WM_KEYUP go to the keyboard
        // target like other keys.
        if (event.GetMessageId() == WM_KEYDOWN && CWin32KeyEvent(event).GetKeyCode() == KeyTab)
            MoveFocusByTab();
        else if (!DispatchKey(event, GetKeyboardTarget(), *this))
            ForwardKey(event);
        return;
    default:
        // Without a handle the object is no longer bound and the message is dropped, except
        // WM_NCDESTROY, whose base handling does the detaching.
        if (m_handle || event.GetMessageId() == WM_NCDESTROY)
            CWindowBase::DispatchNativeEvent(event);
        return;
    }
}

void CWindow::ForwardKey(const INativeEvent &event) {
    // Posted and not sent, so the owner handles the key from its queue after this message is done.
    if (HWND owner = GetOwnerHandle())
        PostMessageA(owner, event.GetMessageId(), event.GetWParam(), event.GetLParam());
    else
        CWindowBase::DispatchNativeEvent(event);
}

// Walks the siblings of the focused window (or the window's children) to the next enabled one with
// a tab stop; when the walk comes back to its start without one, the start gets the focus.
void CWindow::MoveFocusByTab() {
    const bool shift = IsTabShiftDown();
    // Plain Tab walks up the Z-order and Shift+Tab down. With siblings A, B, C from top to bottom,
    // Tab goes from B to A, and from A, which has nothing above it, around to C.
    const UINT step = shift ? GW_HWNDNEXT : GW_HWNDPREV;
    const UINT wrap = shift ? GW_HWNDFIRST : GW_HWNDLAST;
    HWND focus = GetFocus();
    HWND start = nullptr;
    if (focus == m_handle) {
        // When the window itself has the focus, the walk starts at its topmost child in both
        // directions.
        start = GetWindow(focus, GW_CHILD);
    } else if (focus) {
        start = GetWindow(focus, step);
        if (!start)
            start = GetWindow(focus, wrap);
    }
    HWND candidate = start;
    while (candidate && (!IsWindowEnabled(candidate) || !(GetWindowLongA(candidate, GWL_STYLE) & WS_TABSTOP))) {
        HWND next = GetWindow(candidate, step);
        if (!next)
            next = GetWindow(candidate, wrap);
        // A lone sibling wraps around to itself, so this test also ends that walk at its first
        // step.
        if (next == start) {
            candidate = start;
            break;
        }
        candidate = next;
    }
    if (candidate)
        ::SetFocus(candidate);
}

} // namespace Wexel::GUI
