/*
 * Makes the module's manifest context current on the calling thread while a scope object lives,
 * and creates windows inside such a scope. The context handle is made on first use and shared by
 * later scopes; each scope keeps only the cookie of its own activation, which its destructor hands
 * back.
 */
#include "Wexel/Core/System/Windowing/ActivationContext.h"

#include <windows.h>

#include "Wexel/Core/System/ModuleInfo.h"

namespace Wexel::GUI {
namespace {

// The module's manifest context, made once; INVALID_HANDLE_VALUE when the module carries none.
HANDLE GetModuleContext() {
    static const HANDLE context = [] {
        ACTCTXA description = {};
        description.cbSize = sizeof description;
        description.dwFlags = ACTCTX_FLAG_HMODULE_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID;
        description.hModule = System::CModuleInfo().GetInstance();
        description.lpResourceName = MAKEINTRESOURCEA(2);
        return CreateActCtxA(&description);
    }();
    return context;
}

} // namespace

CScopedModuleActivationContext::CScopedModuleActivationContext() {
    HANDLE context = GetModuleContext();
    // No context counts as active with a zero cookie, so windows are still created and the
    // destructor has nothing to undo.
    if (context == INVALID_HANDLE_VALUE) {
        m_active = true;
        return;
    }
    ULONG_PTR cookie = 0;
    m_active = ActivateActCtx(context, &cookie) != FALSE;
    m_cookie = m_active ? cookie : 0;
}

CScopedModuleActivationContext::~CScopedModuleActivationContext() {
    if (m_cookie)
        DeactivateActCtx(0, m_cookie);
}

HWND IsolationAwareCreateWindowExA(unsigned long exStyle, const char *className, const char *windowName,
                                   unsigned long style, int x, int y, int width, int height, HWND parent, HMENU menu,
                                   HINSTANCE instance, void *parameter) {
    // Lives until the function returns, so the context is still active while CreateWindowExA runs.
    CScopedModuleActivationContext context;
    if (!context.IsActive())
        return nullptr;
    return CreateWindowExA(exStyle, className, windowName, style, x, y, width, height, parent, menu, instance,
                           parameter);
}

} // namespace Wexel::GUI
