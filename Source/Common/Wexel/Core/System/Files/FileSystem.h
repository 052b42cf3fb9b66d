#pragma once

// The Win32 header names its ANSI functions through macros of the same names as two of ours.
#ifdef CopyFile
#undef CopyFile
#endif
#ifdef DeleteFile
#undef DeleteFile
#endif

#include <cstdint>

namespace Wexel {
namespace System {

// File-system services on 8-bit (ANSI code page) paths with backslash separators. Failures are
// reported by the results only.

// A file or a folder exists at the path.
bool FileExists(const char *path);
bool IsFolder(const char *path);

// The time of the last write to the file or folder (for a folder: the last time an entry was
// added, removed or renamed in it), in 100-nanosecond units since 1601; false when it cannot be
// read (the path does not exist).
bool GetLastWriteTime(const char *path, uint64_t &time);
// The system's time now, in the units of GetLastWriteTime.
uint64_t GetSystemFileTime();

// Replaces an existing target.
bool CopyFile(const char *source, const char *target);
// Copies every file and sub-folder; true only when everything was copied (a failure does not
// stop the copy of the rest). Links to folders are followed, except to a folder that the copy is
// already in (a link back up the tree, or the target inside its own source), which is skipped.
bool CopyFolder(const char *source, const char *target);

// Creates the folder and any missing parent; true when it exists afterwards.
bool CreateFolder(const char *path);
// As CreateFolder, going up the path one level at a time; false for a path under a root that
// does not exist.
bool CreateFolderTree(const char *path);

bool DeleteFile(const char *path);
// Removes an empty folder.
bool RemoveFolder(const char *path);
// Deletes the folder with everything in it; true only when everything was removed. Links and
// junctions inside the tree are removed themselves, never followed; a path that is itself a link
// to a folder removes only the link.
bool DeleteFolderTree(const char *path);

// Opens the path with its associated program, or with the given application, which gets the path
// as one quoted parameter; "explorer.exe" opens a window with the path selected. False, with
// nothing started, for a path holding a quote given to an application.
bool OpenWithShell(const char *path, const char *application);

// Well-known folders, created when missing: new arrays of kMaxPath characters that the caller
// frees with delete[]; empty when the system cannot tell.
const int kMaxPath = 260;
char *GetCommonAppDataFolder();
char *GetUserAppDataFolder();
char *GetUserDocumentsFolder();
char *GetProgramFilesFolder();
// Null on a 32-bit system.
char *GetProgramFiles64Folder();
char *GetProgramFiles32Folder();

// The temporary folder with a trailing backslash, in an array of the length the system asks
// for; null when it cannot be found.
char *GetTempFolder();
// Creates an empty file with a unique name in the temporary folder; *path receives its name (a
// new kMaxPath array, or null on failure).
bool CreateTempFileName(const char *prefix, char **path);

} // namespace System
} // namespace Wexel
