/*
 * Keeps the module handle and system version from process attach, and writes or removes the
 * registration of the classes in a template table. RegisterServers finds the module's path through
 * GetModuleInstance, then walks the table twice, once for the COM keys and once for the filter
 * mapper. Either walk stops at the first failure, and entries already written or removed stay that
 * way.
 */
#include "Platform/DirectShowBase/Module.h"

#include <winreg.h>

#include <string>

namespace DirectShowBase {

namespace {

HINSTANCE s_instance = nullptr;
DWORD s_osMajor = 0;
DWORD s_osMinor = 0;

std::wstring ClassKeyName(REFCLSID clsid) {
    // A GUID in braces takes 38 characters and a terminator, so 40 are enough.
    WCHAR text[40];
    StringFromGUID2(clsid, text, 40);
    return std::wstring(L"CLSID\\") + text;
}

LONG SetStringValue(HKEY key, const WCHAR *name, const std::wstring &value) {
    // The registry wants the size in bytes with the terminator: "Both" gives (4 + 1) * 2 = 10.
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
}

// Carries one status through the steps, so that a failure skips the remaining writes but still
// closes each key that was opened.
HRESULT RegisterServer(const CFactoryTemplate &factoryTemplate, const std::wstring &modulePath) {
    HKEY classKey = nullptr;
    LONG status = RegCreateKeyExW(HKEY_CLASSES_ROOT, ClassKeyName(*factoryTemplate.clsid).c_str(), 0, nullptr, 0,
                                  KEY_WRITE, nullptr, &classKey, nullptr);
    if (status != ERROR_SUCCESS) {
        return HRESULT_FROM_WIN32(status);
    }
    // A null value name sets the key's default value.
    status = SetStringValue(classKey, nullptr, factoryTemplate.name ? factoryTemplate.name : L"");
    HKEY serverKey = nullptr;
    if (status == ERROR_SUCCESS) {
        status = RegCreateKeyExW(classKey, L"InprocServer32", 0, nullptr, 0, KEY_WRITE, nullptr, &serverKey, nullptr);
    }
    if (status == ERROR_SUCCESS) {
        status = SetStringValue(serverKey, nullptr, modulePath);
        if (status == ERROR_SUCCESS) {
            status = SetStringValue(serverKey, L"ThreadingModel", L"Both");
        }
        RegCloseKey(serverKey);
    }
    RegCloseKey(classKey);
    return HRESULT_FROM_WIN32(status);
}

HRESULT UnregisterServer(const CFactoryTemplate &factoryTemplate) {
    // Deletes the whole tree because the class key has a subkey, which a plain key deletion would
    // refuse.
    const LONG status = RegDeleteTreeW(HKEY_CLASSES_ROOT, ClassKeyName(*factoryTemplate.clsid).c_str());
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? S_OK : HRESULT_FROM_WIN32(status);
}

} // namespace

BOOL ModuleEntry(HINSTANCE instance, DWORD reason, const CFactoryTemplate *templates, int count) {
    if (reason == DLL_PROCESS_ATTACH) {
        s_instance = instance;
        DisableThreadLibraryCalls(instance);
        OSVERSIONINFOW version{};
        // GetVersionExW fails unless the size is filled in first.
        version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        // On newer Windows the answer depends on the host program's manifest. If the call fails,
        // both numbers stay 0.
        if (GetVersionExW(&version)) {
#pragma GCC diagnostic pop
            s_osMajor = version.dwMajorVersion;
            s_osMinor = version.dwMinorVersion;
        }
    }
    if (reason == DLL_PROCESS_ATTACH || reason == DLL_PROCESS_DETACH) {
        for (int i = 0; i < count; ++i) {
            if (templates[i].init) {
                // Called with true at attach and false at detach. At attach the handle is already
                // stored, so the routine can use GetModuleInstance.
                templates[i].init(reason == DLL_PROCESS_ATTACH, templates[i].clsid);
            }
        }
    }
    return TRUE;
}

HINSTANCE GetModuleInstance() {
    if (!s_instance) {
        HMODULE module = nullptr;
        // The flag leaves the module's reference count alone; otherwise each call would add a
        // reference that nobody gives back.
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(&GetModuleInstance), &module);
        return module;
    }
    return s_instance;
}

DWORD GetOSMajorVersion() {
    return s_osMajor;
}

DWORD GetOSMinorVersion() {
    return s_osMinor;
}

HRESULT RegisterServers(const CFactoryTemplate *templates, int count, bool registering) {
    WCHAR path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(GetModuleInstance(), path, MAX_PATH);
    // A length of MAX_PATH means that the path was cut off, and a cut path must not reach the
    // registry.
    if (length == 0 || length >= MAX_PATH) {
        return E_FAIL;
    }
    // The filter mapper is a COM object: make sure COM is there (regsvr32 has started it already).
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HRESULT result = S_OK;
    if (registering) {
        for (int i = 0; i < count && SUCCEEDED(result); ++i) {
            result = RegisterServer(templates[i], path);
        }
        for (int i = 0; i < count && SUCCEEDED(result); ++i) {
            if (templates[i].filterSetup) {
                result = RegisterFilterWithMapper(*templates[i].filterSetup, true);
            }
        }
    } else {
        // Reverses the order of registering: mapper entries first, and the COM keys only if that
        // succeeded.
        for (int i = 0; i < count && SUCCEEDED(result); ++i) {
            if (templates[i].filterSetup) {
                result = RegisterFilterWithMapper(*templates[i].filterSetup, false);
            }
        }
        for (int i = 0; i < count && SUCCEEDED(result); ++i) {
            result = UnregisterServer(templates[i]);
        }
    }
    // Balances only a successful start. If the thread already runs in another apartment model the
    // start fails, but COM is usable all the same.
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return result;
}

} // namespace DirectShowBase
