#pragma once

#include "Wexel/Core/Containers/String.h"

#include <string>

namespace Wexel {
namespace CoreUtilities {

// Helpers on 8-bit Windows paths with backslash separators.

// Appends a name, inserting a backslash unless the path is empty or already ends with one.
void AppendToPath(Core::CString &path, const char *name);
// Turns "/" into "\", drops empty and "." components and resolves ".." against the component
// before it; ".." that has nothing to go back over is kept. A trailing backslash stays.
void NormalizePath(Core::CString &path);
// The path normalised as NormalizePath does; empty for null.
std::string NormalizedPath(const char *path);
// Appends a backslash to a non-empty path that does not end with one.
void AddTrailingBackslash(Core::CString &path);
// Removes every backslash at the end of the path.
void RemoveTrailingBackslashes(Core::CString &path);
// Normalises the path and removes its last component. A path with nothing left to remove (empty,
// a root, a single relative name or one ending in "..") gets "\.." appended instead.
void GoToParentFolder(Core::CString &path);

// The last non-empty component: a trailing backslash is skipped ("C:\a\" gives "a").
Core::CString GetFileName(const char *path);
// The path up to and including its last backslash; empty when it has none.
Core::CString GetFolderPath(const char *path);
// The path from its last dot to the end, dot included; empty when there is no dot.
Core::CString GetFileExtension(const char *path);
// The last component up to its last dot; the whole component when it has none.
Core::CString GetFileNameWithoutExtension(const char *path);
// The path before its last dot (a dot of a folder's name counts); the whole path when it has none.
Core::CString RemoveFileExtension(const char *path);
// A path inside the base folder becomes relative to it (true); letter case is ignored and both are
// normalised for the comparison. Any other path is left as it was (false).
bool MakeRelativePath(Core::CString &path, const char *baseFolder);
// True for a drive path ("C:\...") and a network path ("\\server..."); separators either way.
bool IsAbsolutePath(const char *path);
// A relative path becomes the normalised base folder joined with it (true); an absolute one is left
// as it was (false). An empty base leaves the path as it was.
bool MakeAbsolutePath(Core::CString &path, const char *baseFolder);

} // namespace CoreUtilities
} // namespace Wexel
