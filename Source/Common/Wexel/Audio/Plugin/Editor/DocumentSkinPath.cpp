#include "Wexel/Audio/Plugin/Editor/DocumentSkinPath.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace Wexel::Audio::Plugin {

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

bool IsInside(const std::string &path, const char *folder) {
    if (!folder || !*folder || IsNetworkOrDevicePath(folder) || !IsAbsoluteDrivePath(folder))
        return false;
    const std::string resolved = Resolve(folder);
    if (resolved.empty())
        return false;
    const std::string prefix = resolved.back() == '\\' ? resolved : resolved + "\\";
    return path.size() > prefix.size() && _strnicmp(path.c_str(), prefix.c_str(), prefix.size()) == 0;
}

bool Refuse(Core::CString &reason, const char *skinPath, const char *why) {
    reason = "The skin \"";
    reason.Append(skinPath);
    reason.Append("\" that the project or preset names was not opened: ");
    reason.Append(why);
    reason.Append(" The global skin is shown instead. Choose the skin with \"Load...\" to use it.");
    return false;
}

} // namespace

bool IsDocumentSkinAllowed(const char *skinPath, const std::vector<Core::CString> &skinFolders, Core::CString &reason) {
    reason.Clear();
    if (!skinPath || !*skinPath)
        return Refuse(reason, "", "no skin file is named.");
    if (IsNetworkOrDevicePath(skinPath))
        return Refuse(reason, skinPath, "skins on network or device paths are opened only when you choose them.");
    if (!IsAbsoluteDrivePath(skinPath))
        return Refuse(reason, skinPath, "the path is not a full path.");
    const std::string skin = Resolve(skinPath);
    if (skin.empty())
        return Refuse(reason, skinPath, "the path cannot be resolved.");
    for (const Core::CString &folder : skinFolders)
        if (IsInside(skin, folder.GetCString()))
            return true;
    return Refuse(reason, skinPath, "it lies outside the skin folders.");
}

} // namespace Wexel::Audio::Plugin
