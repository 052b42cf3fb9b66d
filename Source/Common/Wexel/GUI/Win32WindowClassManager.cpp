/*
 * One set of registered class names serves all callers, under a lock held from the lookup to the
 * insert, so two threads cannot both try to register the same name.
 */
#include "Wexel/GUI/Win32WindowClassManager.h"

#include "Wexel/Core/System/Sync/AutoLock.h"

#include <windows.h>

#include <set>
#include <string>

#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/GUI/ActivationContext.h"

namespace Wexel::GUI {

bool CWin32WindowClassManager::Register(const WNDCLASSEXA &windowClass) {
    static System::CCriticalSection lock;
    static std::set<std::string> registered;
    if (!windowClass.lpszClassName)
        return false;
    Core::CAutoLock guard(&lock);
    if (registered.count(windowClass.lpszClassName))
        return true;
    CScopedModuleActivationContext context;
    if (!context.IsActive() || !RegisterClassExA(&windowClass))
        return false;
    // Reached only after a successful registration, so a name that failed is tried again by the
    // next call.
    registered.insert(windowClass.lpszClassName);
    return true;
}

} // namespace Wexel::GUI
