/*
 * Checks the form of a path, resolves it to an absolute one and compares it with a folder, all
 * without opening the file. Both resolving functions clear their result first, so a refused path
 * leaves it empty. IsInsideFolder works on text and needs both arguments resolved that way.
 */
#include "Wexel/Core/System/Files/DocumentPath.h"

#include <windows.h>

#include <cstring>

namespace Wexel::System {

namespace {

// Either slash counts in either place. The second character is read only after a first slash, so
// an empty string is not read past its end.
bool IsNetworkOrDevicePath(const char *path) {
    return (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
}

// The slash after the colon is required: C:file would depend on the current folder of drive C.
bool IsAbsoluteDrivePath(const char *path) {
    return ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':' &&
           (path[2] == '\\' || path[2] == '/');
}

// The absolute path with "." and ".." taken out and "/" turned into "\"; empty when it fails.
std::string Resolve(const char *path) {
    char buffer[MAX_PATH * 2];
    const DWORD length = GetFullPathNameA(path, sizeof buffer, buffer, nullptr);
    // When the buffer is too small the system returns the size it needs, which is no length of a
    // result.
    if (length == 0 || length >= sizeof buffer)
        return std::string();
    std::string resolved(buffer, length);
    while (resolved.size() > 3 && resolved.back() == '\\')
        resolved.pop_back();
    return resolved;
}

} // namespace

EDocumentPathFault ResolveDocumentPath(const char *path, std::string &resolved) {
    resolved.clear();
    if (!path || !*path)
        return EDocumentPathFault::kNoPath;
    if (IsNetworkOrDevicePath(path))
        return EDocumentPathFault::kNetworkOrDevice;
    if (!IsAbsoluteDrivePath(path))
        return EDocumentPathFault::kNotFullPath;
    resolved = Resolve(path);
    return resolved.empty() ? EDocumentPathFault::kUnresolved : EDocumentPathFault::kNone;
}

bool ResolveTrustedFolder(const char *folder, std::string &resolved) {
    resolved.clear();
    if (!folder || !*folder || IsNetworkOrDevicePath(folder) || !IsAbsoluteDrivePath(folder))
        return false;
    resolved = Resolve(folder);
    return !resolved.empty();
}

bool IsInsideFolder(const std::string &resolvedPath, const std::string &resolvedFolder) {
    if (resolvedFolder.empty())
        return false;
    // The closing backslash keeps C:\Database\x out of C:\Data. The folder itself is not inside
    // either, as the path must be longer than the prefix.
    const std::string prefix = resolvedFolder.back() == '\\' ? resolvedFolder : resolvedFolder + "\\";
    return resolvedPath.size() > prefix.size() && _strnicmp(resolvedPath.c_str(), prefix.c_str(), prefix.size()) == 0;
}

} // namespace Wexel::System
