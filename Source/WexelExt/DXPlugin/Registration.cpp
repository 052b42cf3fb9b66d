/*
 * Registers and unregisters the filters of a plug-in module, and checks for their soft-synth keys.
 * Both directions run the base server registration first, then hold COM open while they go through
 * the templates, letting a filter instance do its own setup before its host keys are written or
 * deleted. The class identifier in braces names the host keys, so writing, deleting and checking
 * share one function to form it. The first host key that fails ends the loop, and what was written
 * or deleted before it stays that way.
 */
#include "WexelExt/DXPlugin/Registration.h"

#include "Platform/DirectShowBase/Module.h"

#include <strmif.h>

#include <cstring>
#include <string>

namespace WexelExt {
namespace DXPlugin {

using DirectShowBase::CFactoryTemplate;

namespace {

// Each prefix ends in a backslash because the identifier is appended to it directly.
const char *const kHostKeys[] = {"DXPlugins\\", "MfxSoftSynths\\"};

HRESULT LastError() {
    const DWORD error = GetLastError();
    // With an error code of zero HRESULT_FROM_WIN32 would give S_OK and the failure would pass for
    // success, hence E_FAIL.
    return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

// The class identifier in braces, upper case, as COM prints it.
bool ClassIDText(REFCLSID clsid, std::string &text) {
    // A class identifier in braces takes 38 characters, 39 with its terminator, so both buffers
    // hold it.
    WCHAR wide[40];
    char narrow[64];
    if (!StringFromGUID2(clsid, wide, 40) ||
        !WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr)) {
        return false;
    }
    text = narrow;
    return true;
}

HRESULT SetText(HKEY key, const char *name, const char *text) {
    // The size of REG_SZ data counts the terminator: a text of three characters is stored as four
    // bytes.
    const LONG error = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(text),
                                      static_cast<DWORD>(std::strlen(text) + 1));
    return HRESULT_FROM_WIN32(error);
}

// Creates a filter instance through COM and runs its own setup registration (failing to create
// one is no failure: the base unregistration may already have removed the class).
void RunInstanceSetup(const CFactoryTemplate &entry, bool registering) {
    if (!entry.createInstance) {
        return;
    }
    IAMovieSetup *setup = nullptr;
    if (SUCCEEDED(CoCreateInstance(*entry.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IAMovieSetup,
                                   reinterpret_cast<void **>(&setup)))) {
        if (registering) {
            setup->Register();
        } else {
            setup->Unregister();
        }
        setup->Release();
    }
}

// Holds COM initialised for the calls into the filters (regsvr32 has started it already).
class CComScope {
public:
    CComScope() : m_result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    CComScope(const CComScope &) = delete;
    CComScope &operator=(const CComScope &) = delete;
    ~CComScope() {
        // CoInitializeEx also succeeds, with S_FALSE, when the thread already runs COM in this
        // mode, and that call needs its CoUninitialize too. When it fails, for instance because
        // the thread uses another mode, there is nothing to balance.
        if (SUCCEEDED(m_result)) {
            CoUninitialize();
        }
    }

private:
    HRESULT m_result;
};

} // namespace

HRESULT WriteHostKeys(HKEY root, REFCLSID clsid, const WCHAR *name) {
    std::string id;
    char description[MAX_PATH];
    // Both texts are made before the first key is created, so a name too long for the buffer fails
    // without touching the registry.
    if (!ClassIDText(clsid, id) ||
        !WideCharToMultiByte(CP_ACP, 0, name ? name : L"", -1, description, sizeof description, nullptr, nullptr)) {
        return LastError();
    }
    for (const char *hostKey : kHostKeys) {
        HKEY key = nullptr;
        const LONG error = RegCreateKeyExA(root, (hostKey + id).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                                           nullptr, &key, nullptr);
        if (error != ERROR_SUCCESS) {
            return HRESULT_FROM_WIN32(error);
        }
        HRESULT result = SetText(key, "Description", description);
        if (SUCCEEDED(result)) {
            result = SetText(key, "HelpFilePath", "");
        }
        if (SUCCEEDED(result)) {
            result = SetText(key, "HelpFileTopic", "");
        }
        // Closed before the result is tested, so that a value that fails leaves no open handle.
        RegCloseKey(key);
        if (FAILED(result)) {
            return result;
        }
    }
    return S_OK;
}

// Works depth first, because RegDeleteKeyA refuses a key that still has sub-keys.
LONG DeleteKeyTree(HKEY parent, const char *name) {
    HKEY key = nullptr;
    LONG error = RegOpenKeyExA(parent, name, 0, KEY_ALL_ACCESS, &key);
    if (error != ERROR_SUCCESS) {
        return error;
    }
    char child[256];
    DWORD length = sizeof child;
    // Index 0 is asked for each time: deleting a child moves the next one to the front, and a
    // rising index would skip keys.
    while (RegEnumKeyExA(key, 0, child, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
        error = DeleteKeyTree(key, child);
        // Going on after a failure would find the same child at index 0 again and never end.
        if (error != ERROR_SUCCESS) {
            RegCloseKey(key);
            return error;
        }
        // The enumeration replaced length with that of the name it found; without the full size, a
        // longer name coming next would not fit and would end the loop early.
        length = sizeof child;
    }
    RegCloseKey(key);
    return RegDeleteKeyA(parent, name);
}

HRESULT DeleteHostKeys(HKEY root, REFCLSID clsid) {
    std::string id;
    if (!ClassIDText(clsid, id)) {
        return LastError();
    }
    for (const char *hostKey : kHostKeys) {
        const LONG error = DeleteKeyTree(root, (hostKey + id).c_str());
        // A missing first key must not keep the second from being deleted.
        if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND) {
            return HRESULT_FROM_WIN32(error);
        }
    }
    return S_OK;
}

HRESULT RegisterPluginServers(const CFactoryTemplate *templates, int count) {
    HRESULT result = DirectShowBase::RegisterServers(templates, count, true);
    if (FAILED(result)) {
        return result;
    }
    CComScope com;
    for (int i = 0; i < count && SUCCEEDED(result); ++i) {
        // A template without filterSetup gets the base registration only, neither instance setup
        // nor host keys.
        if (templates[i].filterSetup) {
            RunInstanceSetup(templates[i], true);
            result = WriteHostKeys(HKEY_CLASSES_ROOT, *templates[i].clsid, templates[i].name);
        }
    }
    return result;
}

HRESULT UnregisterPluginServers(const CFactoryTemplate *templates, int count) {
    HRESULT result = DirectShowBase::RegisterServers(templates, count, false);
    if (FAILED(result)) {
        return result;
    }
    CComScope com;
    // Runs for templates without filterSetup as well; they have no host keys from registration,
    // and missing keys count as deleted.
    for (int i = 0; i < count && SUCCEEDED(result); ++i) {
        RunInstanceSetup(templates[i], false);
        result = DeleteHostKeys(HKEY_CLASSES_ROOT, *templates[i].clsid);
    }
    return result;
}

bool AreSoftSynthKeysRegistered(const CFactoryTemplate *templates, int count) {
    for (int i = 0; i < count; ++i) {
        std::string id;
        // Registration writes no host keys for a template without filterSetup, so its missing key
        // must not make the answer false.
        if (!templates[i].filterSetup || !ClassIDText(*templates[i].clsid, id)) {
            continue;
        }
        HKEY key = nullptr;
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, ("MfxSoftSynths\\" + id).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
            return false;
        }
        RegCloseKey(key);
    }
    return true;
}

} // namespace DXPlugin
} // namespace WexelExt
