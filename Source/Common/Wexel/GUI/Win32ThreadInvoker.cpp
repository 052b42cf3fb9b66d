/*
 * Runs requests on a window's thread by way of a hidden window of its own. SetParentWindow creates
 * that window with the invoker as creation parameter; the procedure keeps the pointer in the
 * window's user data and passes request messages to HandleRequest. Either side may go first, so
 * each cuts the link: the invoker clears the user data, and the dying window makes the invoker
 * forget its handle.
 */
#include "Wexel/GUI/Win32ThreadInvoker.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "Wexel/Core/System/ModuleInfo.h"
#include "Wexel/GUI/ActivationContext.h"
#include "Wexel/GUI/Win32WindowClassManager.h"

namespace Wexel::GUI {
namespace {

LRESULT CALLBACK InvokerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCTA *>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == CWin32ThreadInvokerBase::RequestMessage) {
        // The pointer is null before WM_CREATE and after the link is cut; such requests are not
        // handled.
        if (auto *invoker = reinterpret_cast<CWin32ThreadInvoker *>(GetWindowLongPtrA(window, GWLP_USERDATA)))
            invoker->HandleRequest(wParam, lParam);
    } else if (message == WM_NCDESTROY) {
        if (auto *invoker = reinterpret_cast<CWin32ThreadInvoker *>(GetWindowLongPtrA(window, GWLP_USERDATA))) {
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            invoker->ForgetWindow(window);
        }
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

const char *CWin32ThreadInvoker::GetWindowClassName() {
    // The module's address keeps the class names of several modules in one process apart. The
    // string is static, so the returned pointer stays valid.
    static const std::string name = [] {
        char text[64];
        std::snprintf(text, sizeof text, "%p", static_cast<void *>(System::CModuleInfo().GetInstance()));
        return std::string(text) + "::_Wexel_GUI_ThreadInvokerWindow64_";
    }();
    return name.c_str();
}

CWin32ThreadInvoker::CWin32ThreadInvoker(HWND parent) {
    SetParentWindow(parent);
}

CWin32ThreadInvoker::~CWin32ThreadInvoker() {
    SetParentWindow(nullptr);
}

void CWin32ThreadInvoker::SetParentWindow(HWND parent) {
    // An existing window is kept and not moved to the new parent.
    if (m_window && parent)
        return;
    if (!parent) {
        if (m_window) {
            // The procedure must not reach this invoker once it is going, even when the window
            // outlives it because it belongs to another thread.
            SetWindowLongPtrA(m_window, GWLP_USERDATA, 0);
            // DestroyWindow fails on another thread's window; the posted WM_CLOSE lets the default
            // procedure destroy it on its own thread.
            if (!DestroyWindow(m_window))
                PostMessageA(m_window, WM_CLOSE, 0, 0);
            // Reset here because ForgetWindow can no longer be reached through the cleared user
            // data.
            m_window = nullptr;
        }
        return;
    }
    HINSTANCE instance = System::CModuleInfo().GetInstance();
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &InvokerWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = GetWindowClassName();
    CWin32WindowClassManager::Register(windowClass);
    m_window = IsolationAwareCreateWindowExA(0, GetWindowClassName(), "", WS_DISABLED, 0, 0, 0, 0, parent, nullptr,
                                             instance, this);
}

void CWin32ThreadInvoker::ForgetWindow(HWND window) {
    if (m_window == window)
        m_window = nullptr;
}

} // namespace Wexel::GUI
