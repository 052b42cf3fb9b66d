#pragma once

#include "Wexel/Core/Containers/String.h"

namespace Wexel::Audio::PluginHost {

// Whether a module that a document names (a saved state, a preset file, the clipboard) may be
// loaded without the user choosing it: only when the path the file system uses for it (links and
// junctions followed, System::CheckDocumentFile) lies inside the plug-ins folder. Network and
// device paths, relative paths, paths that climb out of the folder and links that lead out of it
// are refused; so is every path when the folder is unknown.
// A refused path gets the reason, in the user's words, in `reason`.
bool IsDocumentModuleAllowed(const char *modulePath, const char *pluginsFolder, Core::CString &reason);

} // namespace Wexel::Audio::PluginHost
