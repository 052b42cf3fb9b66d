#pragma once

#include <string>

namespace Wexel {
namespace CoreUtilities {

// The rules for paths that something from outside names (a skin, its scripts, a saved state, a
// preset): Windows paths with backslashes, "/" counting as "\". These are the rules on the text;
// where the answer depends on the file system (links and junctions), the paths are first made
// final by an IFinalPathResolver (the system library's asks the file system, FinalPath.h) and the
// final paths are compared.

// A path that reaches beyond the local drives: a network path ("\\host\share", "//host"), the
// device and long-path namespaces ("\\.\", "\\?\", "\??\"), or a component that Windows opens as a
// device ("NUL", "com1.png", "COM¹"). Refused before any file-system call looks at it.
bool IsNetworkOrDevicePath(const char *path);
// True for a path that is neither a network nor a device path, and for a network path that lies
// below the network folder given as Windows resolves both: "\\host\share" is the root that ".."
// never leaves, host and share compared without letter case, only plain names below the folder.
// A folder that is no network path admits no network path.
bool IsLocalOrInsideNetworkFolder(const char *path, const char *folder);
// A drive path: a letter, a colon and a separator.
bool IsFullDrivePath(const char *path);
// The path normalised ("/" as "\", "." and ".." resolved) and in lower case: the text in which two
// spellings of one Windows path are equal.
std::string FoldedPath(const char *path);

// The document's relative path joined to the folder and normalised; empty when the path is empty,
// absolute or rooted ("C:\", "C:x", "\\server", "\x"), climbs out of the folder (a ".." left after
// normalising), names a folder (a trailing "\"), or holds what Windows reads as other than a plain
// file name: a stream (":"), wildcards, reserved characters or control characters, a device
// ("NUL", "com1.png", "LPT²"), a name ending in a dot or a space ("...", which Windows reads as
// "..").
std::string JoinInsideFolder(const char *folder, const char *path);
// True when the text of the path lies below the folder's, or is the folder itself when
// folderItself is set: both normalised, letter case ignored. A path or folder with a ".." left
// after normalising, or with a component Windows reads otherwise (one ending in a dot or a space,
// as "..." or ".. "), is in no folder. The text only: where the file system decides, compare
// final paths (GetFinalPathInsideFolder).
bool IsPathTextInsideFolder(const char *path, const char *folder, bool folderItself = false);
// The path ending with "." and the extension (given without the dot): as it is when it ends so
// already (letter case ignored), else with them appended.
std::string WithFileExtension(const std::string &path, const char *extension);

// How the file system resolves paths.
class IFinalPathResolver {
public:
    // The path that the file system uses for the path: absolute and normalised, with the links and
    // junctions of the part that exists followed and the rest appended as it is written. Empty when
    // it cannot tell, or when the path or where it leads is no local drive path.
    virtual std::string GetFinalPath(const char *path) const = 0;
    virtual ~IFinalPathResolver() = default;
};

// The final path of the path when it lies below the final path of the folder (or is it, when
// folderItself is set); empty otherwise. A network or device path is refused before the resolver
// sees it.
std::string GetFinalPathInsideFolder(const IFinalPathResolver &fileSystem, const char *path, const char *folder,
                                     bool folderItself = false);

} // namespace CoreUtilities
} // namespace Wexel
