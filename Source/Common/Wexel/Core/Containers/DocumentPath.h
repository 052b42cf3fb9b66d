#pragma once

#include "Wexel/Core/Containers/String.h"

#include <string>

namespace Wexel {
namespace CoreUtilities {

// Paths as documents (skins, model files) write them: Windows paths with backslashes, kept as
// written apart from their separators, so that "." and ".." reach the file system untouched. The
// native (non-Windows) build also takes a path that starts with one separator as absolute, and
// turns backslashes into slashes when it opens a file.

// Every "/" becomes "\" and every run of backslashes becomes one, except a run at the very start,
// of which two remain (a network path).
void NormalizeDocumentPath(Core::CString &path);
// A network path ("\\server...") or a drive path ("X:\..."); natively also "\..." (the root).
bool IsAbsoluteDocumentPath(const char *path);
// The value normalised; a relative value is joined to the base folder first (a backslash between
// them unless the folder is empty or ends with one).
Core::CString ResolveDocumentPath(const char *value, const char *baseFolder);
// The path up to and including its last backslash; empty when it has none.
Core::CString GetDocumentFolder(const char *path);
// Inserts the suffix just before the last "." of the path; a path without "." stays as it is.
void InsertFileNameSuffix(Core::CString &path, const char *suffix);
// Every "\" becomes "/"; the count of them.
int32_t ToForwardSlashes(Core::CString &path);
// The path inside the base folder becomes relative to it (true) when its normalised form starts
// with the normalised folder followed by a backslash; otherwise it stays as it is (false).
bool MakeRelativeDocumentPath(Core::CString &path, const char *baseFolder);
// The path in the form the C run-time opens: as it is on Windows, with slashes natively.
std::string ToNativePath(const char *path);
// One text for every spelling of a file that the reader must not open twice at once: "." and ".."
// resolved, and on Windows without letter case.
std::string GetDocumentPathIdentity(const char *path);

} // namespace CoreUtilities
} // namespace Wexel
