/*
 * Gives the base invoker its window: registers a class named after the module, creates an
 * invisible window of it and hands the handle to the base. Messages go to the base's handler first
 * and then to the default procedure.
 */
#include "Wexel/Core/System/Windowing/Win32ThreadInvoker.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "Wexel/Core/System/ModuleInfo.h"
#include "Wexel/Core/System/Windowing/ActivationContext.h"
#include "Wexel/Core/System/Windowing/Win32WindowClassManager.h"

namespace Wexel::GUI {
namespace {

LRESULT CALLBACK InvokerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CWin32ThreadInvokerBase::HandleWindowMessage(window, message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

const char *CWin32ThreadInvoker::GetWindowClassName() {
    static const std::string name = [] {
        char text[64];
        // The module's address keeps the names of two modules in one process apart, so each gets
        // its own window procedure.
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
    // An existing window stays as it is, even when another parent is given.
    if (GetWindow() && parent)
        return;
    if (!parent) {
        ReleaseWindow();
        return;
    }
    HINSTANCE instance = System::CModuleInfo().GetInstance();
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &InvokerWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = GetWindowClassName();
    CWin32WindowClassManager::Register(windowClass);
    // The creation parameter reaches the base in WM_NCCREATE, before this call returns. A failed
    // creation adopts null, and invocations then fail.
    AdoptWindow(IsolationAwareCreateWindowExA(0, GetWindowClassName(), "", WS_DISABLED, 0, 0, 0, 0, parent, nullptr,
                                              instance, GetWindowCreationParameter()));
}

} // namespace Wexel::GUI
