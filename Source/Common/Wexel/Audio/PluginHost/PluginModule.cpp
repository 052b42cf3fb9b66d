#include "Wexel/Audio/PluginHost/PluginModule.h"

#include "Wexel/Core/System/Windowing/ActivationContext.h"

#include <windows.h>

namespace Wexel::Audio::PluginHost {

HINSTANCE LoadPluginModule(const char *path) {
    if (!path || !*path)
        return nullptr;
    GUI::CScopedModuleActivationContext context;
    if (!context.IsActive())
        return nullptr;
    // A missing dependency or a broken file is a failed load, not a dialog box.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HINSTANCE module = LoadLibraryA(path);
    const DWORD error = GetLastError();
    SetErrorMode(previousMode);
    SetLastError(error);
    return module;
}

void FreePluginModule(HINSTANCE module) {
    if (module)
        FreeLibrary(module);
}

HINSTANCE ReferencePluginModule(HINSTANCE module) {
    HMODULE reference = nullptr;
    if (!module || !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(module),
                                       &reference))
        return nullptr;
    return reference;
}

void *GetPluginModuleExport(HINSTANCE module, const char *name) {
    if (!module || !name)
        return nullptr;
    return reinterpret_cast<void *>(GetProcAddress(module, name));
}

} // namespace Wexel::Audio::PluginHost
