#pragma once

#include "Wexel/Core/Containers/String.h"

namespace Wexel::Audio::PluginHost {

// The text under which a hosted plug-in's module is stored: relative to the plug-ins folder when
// it lies inside it, else absolute; without the module's extension; with "/" as separator. A
// module Effects\Delay.dll under the folder gives Effects/Delay.
Core::CString MakeStoredPluginPath(const char *modulePath, const char *pluginsFolder);

// The module path that a stored text names: normalised, made absolute against the plug-ins folder
// when relative, with "." and the extension appended. Only a description: nothing is loaded.
Core::CString ResolveStoredPluginPath(const char *storedPath, const char *pluginsFolder, const char *extension);

} // namespace Wexel::Audio::PluginHost
