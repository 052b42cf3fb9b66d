#include "Wexel/Audio/PluginHost/PluginStoredPath.h"

#include "Wexel/Core/Containers/Path.h"

namespace Wexel::Audio::PluginHost {

Core::CString MakeStoredPluginPath(const char *modulePath, const char *pluginsFolder) {
    Core::CString path(modulePath ? modulePath : "");
    Core::CString folder(pluginsFolder ? pluginsFolder : "");
    CoreUtilities::NormalizePath(folder);
    CoreUtilities::AddTrailingBackslash(folder);
    if (!folder.IsEmpty() && path.GetLength() > folder.GetLength()) {
        Core::CString start;
        start.AssignLeft(path, folder.GetLength());
        if (start == folder) {
            Core::CString rest;
            rest.AssignSubString(path, folder.GetLength(), -1);
            path = rest;
        }
    }
    Core::CString stored = CoreUtilities::GetFolderPath(path.GetCString());
    stored.Append(CoreUtilities::GetFileNameWithoutExtension(path.GetCString()));
    stored.Replace("\\", "/");
    return stored;
}

Core::CString ResolveStoredPluginPath(const char *storedPath, const char *pluginsFolder, const char *extension) {
    Core::CString path(storedPath ? storedPath : "");
    CoreUtilities::NormalizePath(path);
    CoreUtilities::MakeAbsolutePath(path, pluginsFolder);
    path.Append(".");
    path.Append(extension);
    return path;
}

} // namespace Wexel::Audio::PluginHost
