/*
 * Wraps the system's calls on files and folders: tests, times, copying, creating and removing,
 * shell folders, temporary names and opening through the shell. Copying and deleting a tree both
 * recurse through ForEachEntry, go on after an entry that fails and return false at the end if one
 * did. They differ on links to folders: copying follows them unless that would loop, deleting
 * removes the link alone. The functions that return char * hand over an array made with new[],
 * which the caller must release with delete[].
 */
#include "Wexel/Core/System/Files/FileSystem.h"

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/System/Files/DirectoryWalker.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/System/SystemVersion.h"

#include <windows.h>

#include <io.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#undef CopyFile
#undef DeleteFile

namespace Wexel {
namespace System {

namespace {

bool IsDotEntry(const char *name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// The attributes are those of the link itself, not of what it leads to.
bool IsLink(const char *path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

Core::CString JoinPath(const char *folder, const char *name) {
    Core::CString path(folder);
    CoreUtilities::AppendToPath(path, name);
    return path;
}

// Calls visit(walker, entry path) for every entry of the folder but "." and "..".
template <class Visit> void ForEachEntry(const char *folder, Visit visit) {
    // A folder that cannot be searched leaves the walker done at once, so visit is not called and
    // the caller sees no error.
    CDirectoryWalker walker(folder);
    for (walker.Reset(); !walker.IsDone(); walker.Next()) {
        const char *name = walker.GetValue();
        if (!IsDotEntry(name))
            visit(walker, JoinPath(folder, name));
    }
}

// Where a folder lies on its volume; a link gives the identity of the folder it leads to.
struct CFolderIdentity {
    // A file index is unique on its own volume only, so the serial number must be compared with
    // it.
    DWORD volume;
    DWORD indexHigh;
    DWORD indexLow;

    bool operator==(const CFolderIdentity &other) const {
        return volume == other.volume && indexHigh == other.indexHigh && indexLow == other.indexLow;
    }
};

bool IdentifyFolder(const char *path, CFolderIdentity &identity) {
    // The system opens a folder only with FILE_FLAG_BACKUP_SEMANTICS. As the flag for opening a
    // reparse point is left out, a link is followed.
    HANDLE folder = CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (folder == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION information;
    // Some file systems give no index (all zero): such folders cannot be told apart.
    const bool known = GetFileInformationByHandle(folder, &information) != 0 &&
                       (information.nFileIndexHigh != 0 || information.nFileIndexLow != 0);
    CloseHandle(folder);
    if (known)
        identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow};
    return known;
}

// The folders being copied and the folders copied into, from the outermost down: a link back to
// one of them, or a target inside its own source, would otherwise be copied into itself until
// the paths grow too long.
using CFoldersInCopy = std::vector<CFolderIdentity>;

// A folder that cannot be identified counts as not being in the copy, and is copied.
bool IsInCopy(const CFoldersInCopy &folders, const char *path) {
    CFolderIdentity identity;
    return IdentifyFolder(path, identity) && std::find(folders.begin(), folders.end(), identity) != folders.end();
}

void AddToCopy(CFoldersInCopy &folders, const char *path) {
    CFolderIdentity identity;
    if (IdentifyFolder(path, identity))
        folders.push_back(identity);
}

bool CopyFolderInto(const char *source, const char *target, CFoldersInCopy &inCopy) {
    if (!IsFolder(source) || target == nullptr)
        return false;
    // The answer is not looked at, since a folder that exists already is reported as an error; the
    // test below decides. The target must exist before AddToCopy can identify it.
    SHCreateDirectoryExA(nullptr, target, nullptr);
    if (!IsFolder(target))
        return false;

    const size_t outerCount = inCopy.size();
    AddToCopy(inCopy, source);
    // When C:\A is copied into C:\A\B, the walk of C:\A meets B, finds it in this list and leaves
    // it out.
    AddToCopy(inCopy, target);
    bool result = true;
    ForEachEntry(source, [&](const CDirectoryWalker &entry, const Core::CString &from) {
        const Core::CString to = JoinPath(target, entry.GetValue());
        // The copy stands before result in the condition, so it runs even after an earlier entry
        // failed. A folder left out because it is in the copy is no failure.
        if (!entry.IsDirectory())
            result = CopyFileA(from.GetCString(), to.GetCString(), FALSE) != 0 && result;
        else if (!IsInCopy(inCopy, from.GetCString()))
            result = CopyFolderInto(from.GetCString(), to.GetCString(), inCopy) && result;
    });
    // Only the folders on the way down stay listed: with two entries before the call and two
    // added, the list goes back to two. Otherwise a folder reached by two links side by side would
    // be copied for the first alone.
    inCopy.resize(outerCount);
    return result;
}

// True for "..", "..\" and "a\..", but not for "a..", where the dots are part of a name.
bool EndsWithParentReference(const Core::CString &path) {
    Core::CString text(path);
    if (text.GetLength() > 0 && text.GetCString()[text.GetLength() - 1] == '\\')
        text.Truncate(text.GetLength() - 1);
    const int32_t length = text.GetLength();
    return length >= 2 && std::strcmp(text.GetCString() + length - 2, "..") == 0 &&
           (length == 2 || text.GetCString()[length - 3] == '\\');
}

char *GetShellFolder(int folder) {
    // SHGetFolderPathA may write MAX_PATH characters, so kMaxPath must not be smaller.
    char *path = new char[kMaxPath];
    path[0] = 0;
    // The flag has the system create a missing folder. A failure gives an empty string, not null.
    if (FAILED(SHGetFolderPathA(nullptr, folder | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path)))
        path[0] = 0;
    return path;
}

} // namespace

bool FileExists(const char *path) {
    return path != nullptr && _access(path, 0) == 0;
}

bool IsFolder(const char *path) {
    return path != nullptr && PathIsDirectoryA(path) == FILE_ATTRIBUTE_DIRECTORY;
}

bool GetLastWriteTime(const char *path, uint64_t &time) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!path || !GetFileAttributesExA(path, GetFileExInfoStandard, &data))
        return false;
    // Counts steps of 100 nanoseconds since 1601 in UTC. The high half is widened before the
    // shift: a high half of 1 and a low half of 5 give 4294967301. On failure time is left as it
    // was.
    time = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return true;
}

// In the same unit and from the same start as GetLastWriteTime, so the two can be compared.
uint64_t GetSystemFileTime() {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return (static_cast<uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

bool CopyFile(const char *source, const char *target) {
    // FALSE lets the copy replace an existing target.
    return source != nullptr && target != nullptr && CopyFileA(source, target, FALSE) != 0;
}

bool CopyFolder(const char *source, const char *target) {
    CFoldersInCopy inCopy;
    return CopyFolderInto(source, target, inCopy);
}

bool CreateFolder(const char *path) {
    if (path == nullptr)
        return false;
    const int result = SHCreateDirectoryExA(nullptr, path, nullptr);
    // Being there already counts as success, so callers can ask for a folder each time they need
    // it.
    return result == ERROR_SUCCESS || result == ERROR_FILE_EXISTS || result == ERROR_ALREADY_EXISTS;
}

bool CreateFolderTree(const char *path) {
    if (path == nullptr)
        return false;
    if (FileExists(path))
        return true;
    Core::CString normalized(path);
    CoreUtilities::NormalizePath(normalized);
    CoreUtilities::AddTrailingBackslash(normalized);
    if (normalized.GetLength() == 0)
        return false;
    // The direct try comes first; only when it fails is the parent created, by recursion, and the
    // path tried again.
    if (CreateFolder(path))
        return true;

    Core::CString parent(normalized);
    CoreUtilities::GoToParentFolder(parent);
    // Above a root, or above a relative path, the parent only grows: nothing there can exist.
    if (EndsWithParentReference(parent) || parent.GetLength() >= normalized.GetLength() - 1)
        return false;
    return CreateFolderTree(parent.GetCString()) && CreateFolder(path);
}

bool DeleteFile(const char *path) {
    return path != nullptr && std::remove(path) == 0;
}

bool RemoveFolder(const char *path) {
    // The system removes only an empty folder, or a link to a folder, whose target stays.
    return path != nullptr && RemoveDirectoryA(path) != 0;
}

bool DeleteFolderTree(const char *path) {
    if (!IsFolder(path))
        return false;
    // A link to a folder is removed as a link: what it points to lies outside the tree.
    if (IsLink(path))
        return RemoveDirectoryA(path) != 0;

    bool result = true;
    ForEachEntry(path, [&](const CDirectoryWalker &entry, const Core::CString &entryPath) {
        // The walker already holds the entry's attributes, so a link is told here without asking
        // the system again, and its target is never entered.
        if (entry.IsDirectory() && entry.IsReparsePoint())
            result = RemoveDirectoryA(entryPath.GetCString()) != 0 && result;
        else if (entry.IsDirectory())
            result = DeleteFolderTree(entryPath.GetCString()) && result;
        else
            result = std::remove(entryPath.GetCString()) == 0 && result;
    });
    // Tried even after a failed entry; the folder is then not empty and stays, and the result is
    // false either way.
    return RemoveDirectoryA(path) != 0 && result;
}

bool OpenWithShell(const char *path, const char *application) {
    const char *file = path;
    Core::CString parameters;
    if (application != nullptr && application[0] != 0) {
        file = application;
        if (path != nullptr && path[0] != 0) {
            // The path is one parameter of the application, always quoted: a quote of its own
            // would end it and let the rest of the path become further arguments.
            if (std::strchr(path, '"'))
                return false;
            if (std::strcmp(application, "explorer.exe") == 0)
                parameters = "/select,";
            // With explorer.exe, C:\a b.txt becomes /select,"C:\a b.txt", which shows the file
            // selected in its folder instead of opening it.
            parameters.Append("\"");
            parameters.Append(path);
            parameters.Append("\"");
        }
    }
    ShellExecuteA(nullptr, "open", file, parameters.GetLength() > 0 ? parameters.GetCString() : nullptr, nullptr,
                  SW_SHOWNORMAL);
    // True says that the shell was asked, not that the program started.
    return true;
}

char *GetCommonAppDataFolder() {
    return GetShellFolder(CSIDL_COMMON_APPDATA);
}
char *GetUserAppDataFolder() {
    return GetShellFolder(CSIDL_APPDATA);
}
char *GetUserDocumentsFolder() {
    return GetShellFolder(CSIDL_PERSONAL);
}
char *GetProgramFilesFolder() {
    return GetShellFolder(CSIDL_PROGRAM_FILES);
}

char *GetProgramFiles64Folder() {
    // Null on a 32-bit system, unlike the empty string of a failed lookup, so a caller has to
    // expect both.
    return IsSystem64Bit() ? GetShellFolder(CSIDL_PROGRAM_FILES) : nullptr;
}

char *GetProgramFiles32Folder() {
    // A 32-bit system has a single program folder, which is then the one for 32-bit programs.
    return GetShellFolder(IsSystem64Bit() ? CSIDL_PROGRAM_FILESX86 : CSIDL_PROGRAM_FILES);
}

char *GetTempFolder() {
    const DWORD length = GetTempPathA(0, nullptr);
    if (length == 0)
        return nullptr;
    char *path = new char[length];
    const DWORD written = GetTempPathA(length, path);
    if (written == 0 || written >= length) {
        delete[] path;
        return nullptr;
    }
    return path;
}

bool CreateTempFileName(const char *prefix, char **path) {
    if (path == nullptr)
        return false;
    *path = nullptr;
    char *folder = GetTempFolder();
    if (folder == nullptr)
        return false;
    char *name = new char[kMaxPath];
    // With 0 as the number the system picks a free name and creates an empty file under it to
    // reserve it. On success the caller therefore has a file to delete as well as the string to
    // release.
    if (GetTempFileNameA(folder, prefix != nullptr ? prefix : "", 0, name) == 0) {
        delete[] name;
        name = nullptr;
    }
    delete[] folder;
    *path = name;
    return name != nullptr;
}

} // namespace System
} // namespace Wexel
