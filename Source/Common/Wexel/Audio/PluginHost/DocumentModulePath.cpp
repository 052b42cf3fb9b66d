#include "Wexel/Audio/PluginHost/DocumentModulePath.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace Wexel::Audio::PluginHost {

namespace {

bool IsNetworkOrDevicePath(const char *path) {
    return (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
}

bool IsAbsoluteDrivePath(const char *path) {
    return ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':' &&
           (path[2] == '\\' || path[2] == '/');
}

// The absolute path with "." and ".." taken out and "/" turned into "\"; empty when it fails.
std::string Resolve(const char *path) {
    char buffer[MAX_PATH * 2];
    const DWORD length = GetFullPathNameA(path, sizeof buffer, buffer, nullptr);
    if (length == 0 || length >= sizeof buffer)
        return std::string();
    std::string resolved(buffer, length);
    while (resolved.size() > 3 && resolved.back() == '\\')
        resolved.pop_back();
    return resolved;
}

bool Refuse(Core::CString &reason, const char *modulePath, const char *why) {
    reason = "The plug-in module \"";
    reason.Append(modulePath);
    reason.Append("\" was not loaded: ");
    reason.Append(why);
    reason.Append(" Choose the module with \"Relocate...\" or load it again to use it.");
    return false;
}

} // namespace

bool IsDocumentModuleAllowed(const char *modulePath, const char *pluginsFolder, Core::CString &reason) {
    reason.Clear();
    if (!modulePath || !*modulePath)
        return Refuse(reason, "", "no module is named.");
    if (IsNetworkOrDevicePath(modulePath))
        return Refuse(reason, modulePath, "modules on network or device paths are loaded only when you choose them.");
    if (!IsAbsoluteDrivePath(modulePath))
        return Refuse(reason, modulePath, "the path is not a full path.");
    if (!pluginsFolder || !*pluginsFolder || IsNetworkOrDevicePath(pluginsFolder) ||
        !IsAbsoluteDrivePath(pluginsFolder))
        return Refuse(reason, modulePath, "no plug-ins folder is set.");
    const std::string module = Resolve(modulePath);
    const std::string folder = Resolve(pluginsFolder);
    if (module.empty() || folder.empty())
        return Refuse(reason, modulePath, "the path cannot be resolved.");
    const std::string prefix = folder.back() == '\\' ? folder : folder + "\\";
    if (module.size() <= prefix.size() || _strnicmp(module.c_str(), prefix.c_str(), prefix.size()) != 0) {
        std::string why = "it lies outside the plug-ins folder \"" + folder + "\".";
        return Refuse(reason, modulePath, why.c_str());
    }
    return true;
}

} // namespace Wexel::Audio::PluginHost
