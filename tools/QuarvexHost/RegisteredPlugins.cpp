/*
 * Lists the plug-ins by walking the subkeys of DXPlugins and looking each id up again under CLSID
 * for its module; a missing key or value leaves that text empty and does not end the listing.
 */
#include "QuarvexHost/RegisteredPlugins.h"

#include "QuarvexHost/PluginLocator.h"

#include <windows.h>

namespace QuarvexHost {

namespace {

// The text value of a key below the classes root; empty when there is none.
std::string ReadText(const std::wstring &keyName, const wchar_t *valueName) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, keyName.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return {};
    }
    wchar_t text[1024] = {};
    // One character is held back so that the zeroed text stays terminated even when the stored
    // value is not; a value longer than 2046 bytes fails the query and gives an empty text.
    DWORD size = sizeof text - sizeof(wchar_t);
    DWORD type = 0;
    const LONG error = RegQueryValueExW(key, valueName, nullptr, &type, reinterpret_cast<BYTE *>(text), &size);
    RegCloseKey(key);
    return error == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ) ? ToUtf8(text) : std::string();
}

} // namespace

std::vector<SRegisteredPlugin> RegisteredPlugins() {
    std::vector<SRegisteredPlugin> plugins;
    HKEY hostKey = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, L"DXPlugins", 0, KEY_READ, &hostKey) != ERROR_SUCCESS) {
        return plugins;
    }
    wchar_t id[256];
    DWORD length = 256;
    // RegEnumKeyExW overwrites length with the length of the name, so each step sets it back to
    // the buffer's 256.
    for (DWORD k = 0; RegEnumKeyExW(hostKey, k, id, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
         ++k, length = 256) {
        SRegisteredPlugin plugin;
        plugin.clsid = ToUtf8(id);
        plugin.name = ReadText(std::wstring(L"DXPlugins\\") + id, L"Description");
        plugin.module = ReadText(std::wstring(L"CLSID\\") + id + L"\\InprocServer32", nullptr);
        plugins.push_back(plugin);
    }
    RegCloseKey(hostKey);
    return plugins;
}

} // namespace QuarvexHost
