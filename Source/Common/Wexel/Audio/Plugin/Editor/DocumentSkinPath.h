#pragma once

#include "Wexel/Core/Containers/String.h"

#include <vector>

namespace Wexel::Audio::Plugin {

// Whether a skin file that a document names (a host's project, a preset) may be opened without the
// user choosing it: only when the path the file system uses for it (links and junctions followed,
// System::CheckDocumentFile) lies inside one of the skin folders. Network and device paths,
// relative paths, paths that climb out of the folders and links that lead out of them are
// refused; so is every path when no folder is known. A refused path gets the reason, in the
// user's words, in `reason`.
bool IsDocumentSkinAllowed(const char *skinPath, const std::vector<Core::CString> &skinFolders, Core::CString &reason);

} // namespace Wexel::Audio::Plugin
