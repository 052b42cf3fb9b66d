#pragma once

#include "Wexel/Core/Containers/ConfinedPath.h"

#include <string>
#include <vector>

namespace Wexel::System {

// The paths the file system really uses, for the path rules of Core/Containers/ConfinedPath.h:
// a link or a junction inside a folder may lead anywhere, so a path is judged by where it leads.

// The final path of a path (IFinalPathResolver::GetFinalPath): made absolute with "." and ".."
// resolved (Windows drops the dots and spaces that end the last name: "a." is "a"), the longest
// part that exists opened and asked for its final path (links and junctions followed), the rest
// appended as written. Empty for an empty, network or device path (refused before anything opens
// it), for a rest with a name that still ends in a dot or a space, and when the final path is no
// drive path (a link to a network share).
std::string GetFinalPath(const char *path);
// GetFinalPath as a resolver, for the portable code that places files.
const CoreUtilities::IFinalPathResolver &GetFileSystemResolver();

// Why a file that a document names (a host's project, a preset, a saved state, the clipboard) is
// not opened without the user choosing it.
enum class EDocumentFileFault {
    kNone,
    kNoPath,
    kNetworkOrDevice, // refused before any file-system call
    kNotFullPath,     // relative, or rooted without a drive
    kUnresolved,      // the file system cannot tell where it leads
    kNoFolder,        // no trusted folder is known
    kOutside,         // its final path lies in none of the trusted folders' final paths
};
// The rule for such a file: a full drive path, neither network nor device, whose final path lies
// inside the final path of one of the trusted folders.
EDocumentFileFault CheckDocumentFile(const char *path, const std::vector<std::string> &trustedFolders);

} // namespace Wexel::System
