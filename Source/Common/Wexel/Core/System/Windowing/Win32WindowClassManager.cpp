/*
 * Registers window classes through one registry object that both static calls share and that lives
 * until the module's static objects are destroyed. Registering and unregistering hold the same
 * lock during the system calls and run inside a module activation context. A class enters the map
 * only after the system accepted it, and leaves it when unregistering succeeds or fails for a
 * reason other than windows that still exist.
 */
#include "Wexel/Core/System/Windowing/Win32WindowClassManager.h"

#include <windows.h>

#include <map>
#include <string>

#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Windowing/ActivationContext.h"

namespace Wexel::GUI {
namespace {

// The classes registered by this module, with the instance they were registered for.
class CRegisteredClasses {
public:
    CRegisteredClasses(const CRegisteredClasses &) = delete;
    CRegisteredClasses &operator=(const CRegisteredClasses &) = delete;
    CRegisteredClasses() = default;
    ~CRegisteredClasses() { UnregisterAll(); }

    bool Register(const WNDCLASSEXA &windowClass) {
        // The name must be a string and not a class atom, because its text is copied into the
        // map's key.
        if (!windowClass.lpszClassName)
            return false;
        Core::CAutoLock guard(&m_lock);
        if (m_classes.count(windowClass.lpszClassName))
            return true;
        CScopedModuleActivationContext context;
        if (!context.IsActive() || !RegisterClassExA(&windowClass))
            return false;
        m_classes[windowClass.lpszClassName] = windowClass.hInstance;
        return true;
    }

    void UnregisterAll() {
        Core::CAutoLock guard(&m_lock);
        for (auto entry = m_classes.begin(); entry != m_classes.end();) {
            // The error code is read directly after the failed call, before the context's
            // destructor can make a system call that replaces it.
            CScopedModuleActivationContext context;
            // A class that still has windows stays registered, and listed, until they are gone.
            if (UnregisterClassA(entry->first.c_str(), entry->second) || GetLastError() != ERROR_CLASS_HAS_WINDOWS)
                entry = m_classes.erase(entry);
            else
                ++entry;
        }
    }

private:
    System::CCriticalSection m_lock;
    std::map<std::string, HINSTANCE> m_classes;
};

CRegisteredClasses &GetRegisteredClasses() {
    static CRegisteredClasses classes;
    return classes;
}

} // namespace

bool CWin32WindowClassManager::Register(const WNDCLASSEXA &windowClass) {
    return GetRegisteredClasses().Register(windowClass);
}

void CWin32WindowClassManager::UnregisterAll() {
    GetRegisteredClasses().UnregisterAll();
}

} // namespace Wexel::GUI
