#pragma once

#include "Wexel/Core/Containers/String.h"

#include <vector>

namespace Wexel::Audio::Plugin {

// Whether a skin file that a document names (a host's project, a preset) may be opened without the
// user choosing it: only when the path, resolved ("." and ".." taken out, made absolute), lies
// inside one of the resolved skin folders. Network and device paths, relative paths and paths that
// climb out of the folders are refused; so is every path when no folder is known. A refused path
// gets the reason, in the user's words, in `reason`.
bool IsDocumentSkinAllowed(const char *skinPath, const std::vector<Core::CString> &skinFolders, Core::CString &reason);

} // namespace Wexel::Audio::Plugin
