#pragma once

#include "Wexel/Core/Containers/String.h"

namespace Wexel {
namespace CoreUtilities {

// Helpers on 8-bit Windows paths with backslash separators.

// Appends a name, inserting a backslash unless the path is empty or already ends with one.
void AppendToPath(Core::CString &path, const char *name);
// Turns "/" into "\", drops empty and "." components and resolves ".." against the component
// before it; ".." that has nothing to go back over is kept. A trailing backslash stays.
void NormalizePath(Core::CString &path);
// Appends a backslash to a non-empty path that does not end with one.
void AddTrailingBackslash(Core::CString &path);
// Normalises the path and removes its last component. A path with nothing left to remove (empty,
// a root, a single relative name or one ending in "..") gets "\.." appended instead.
void GoToParentFolder(Core::CString &path);

} // namespace CoreUtilities
} // namespace Wexel
