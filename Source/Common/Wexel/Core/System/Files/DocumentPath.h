#pragma once

#include <string>

namespace Wexel::System {

// The rule for a file that a document names (a saved state, a preset, the clipboard) and that is
// opened without the user choosing it: the path must be a full drive path, resolved ("." and ".."
// taken out, made absolute), inside a folder the product trusts. Network and device paths and
// relative paths are refused before anything looks at them.
enum class EDocumentPathFault { kNone, kNoPath, kNetworkOrDevice, kNotFullPath, kUnresolved };

// Resolves a path a document names into `resolved`; the fault that refuses it, or kNone.
EDocumentPathFault ResolveDocumentPath(const char *path, std::string &resolved);
// Resolves a trusted folder into `resolved`; false when it is unset, or no full drive path.
bool ResolveTrustedFolder(const char *folder, std::string &resolved);
// Whether a resolved path lies inside a resolved folder, below it (letter case aside).
bool IsInsideFolder(const std::string &resolvedPath, const std::string &resolvedFolder);

} // namespace Wexel::System
