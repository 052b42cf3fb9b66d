#pragma once

#include <string>

namespace Wexel {
namespace CoreUtilities {

// Paths that a document from outside (a skin, its scripts) names for a file the framework writes
// for it: the framework chooses the folder, the document only a name inside it. Windows paths with
// backslashes; "/" counts as "\".

// The document's relative path joined to the folder and normalised; empty when the path is empty,
// absolute or rooted ("C:\", "C:x", "\\server", "\x"), climbs out of the folder (a ".." left after
// normalising), names a folder (a trailing "\"), or holds what Windows reads as other than a plain
// file name: a stream (":"), wildcards, reserved characters or control characters, a device
// ("NUL", "com1.png"), a name ending in a dot or a space.
std::string JoinInsideFolder(const char *folder, const char *path);
// True when the path lies below the folder, or is the folder itself when folderItself is set:
// both normalised, letter case ignored. A path or folder with a ".." left after normalising is in
// no folder.
bool IsInsideFolder(const char *path, const char *folder, bool folderItself = false);
// The path ending with "." and the extension (given without the dot): as it is when it ends so
// already (letter case ignored), else with them appended.
std::string WithFileExtension(const std::string &path, const char *extension);

} // namespace CoreUtilities
} // namespace Wexel
