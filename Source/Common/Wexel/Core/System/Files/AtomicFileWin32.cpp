#include "Wexel/Core/System/Files/AtomicFile.h"
#include "Wexel/Core/System/Files/DeleteOnClose.h"

#include <windows.h>

#include <cerrno>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

namespace Wexel::System::AtomicFilePlatform {

namespace {

// The attributes that make a file's kind and that a new file can take; read-only is refused
// before, and the others (compressed, encrypted, sparse) belong to the file system.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::string SystemMessage(DWORD error) {
    char *text = nullptr;
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<char *>(&text), 0, nullptr);
    std::string message = length && text ? std::string(text, length) : "error " + std::to_string(error);
    LocalFree(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}

// A final path as the system gives it: "\\?\C:\..." or "\\?\UNC\host\share\...".
std::string WithoutLongPathPrefix(const std::string &path) {
    if (path.rfind("\\\\?\\UNC\\", 0) == 0)
        return "\\\\" + path.substr(8);
    if (path.rfind("\\\\?\\", 0) == 0)
        return path.substr(4);
    return path;
}

// The C library's number for a failure of a file call, as its own open gives it.
int ErrnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_TOO_MANY_OPEN_FILES:
        return EMFILE;
    default:
        return EINVAL;
    }
}

// Whether another program has the file open: a file that nobody holds open can be opened for
// itself alone.
bool IsHeldOpen(const char *path) {
    HANDLE file = CreateFileA(path, DELETE, 0, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_SHARING_VIOLATION;
    CloseHandle(file);
    return false;
}

} // namespace

unsigned long CurrentProcessId() {
    return GetCurrentProcessId();
}

// The system follows every link and junction on the way when it opens the file; the handle's final
// path is where they lead (under Wine, also a link made on the Unix side of a drive).
std::string FollowLinks(const char *path) {
    HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_CANT_RESOLVE_FILENAME ? std::string() : std::string(path);
    char final[MAX_PATH * 4];
    const DWORD length = GetFinalPathNameByHandleA(file, final, sizeof final, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(file);
    if (length == 0 || length >= sizeof final)
        return path;
    return WithoutLongPathPrefix(std::string(final, length));
}

CFileKind KindOf(const char *path) {
    CFileKind kind;
    const DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return kind;
    kind.exists = true;
    kind.folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    kind.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    kind.bits = attributes & kKeptAttributes;
    return kind;
}

// The system opens the file with the right to delete it, which the mark needs: the C library's own
// open asks for none, and a second handle would need the first to share its deletion.
std::FILE *CreateNewFile(const char *path, bool text, bool) {
    const HANDLE handle = CreateFileA(path, GENERIC_WRITE | DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        errno = ErrnoOf(GetLastError());
        return nullptr;
    }
    // Without the mark (a file system that has no such thing) the writer still removes the file on
    // every way out that runs its code.
    SetDeleteOnClose(handle, true);
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | (text ? _O_TEXT : _O_BINARY));
    if (descriptor < 0) {
        CloseHandle(handle);
        return nullptr;
    }
    std::FILE *file = _fdopen(descriptor, text ? "w" : "wb");
    if (!file)
        _close(descriptor);
    return file;
}

bool KeepOnClose(std::FILE *file) {
    if (SetDeleteOnClose(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))), false))
        return true;
    errno = ErrnoOf(GetLastError());
    return false;
}

bool GiveKind(const char *path, const CFileKind &kind) {
    return kind.bits == 0 || SetFileAttributesA(path, kind.bits) != 0;
}

bool SyncToDisk(std::FILE *file) {
    return _commit(_fileno(file)) == 0;
}

// MoveFileEx replaces an existing target in one step on the same volume (the temporary file lies
// beside it), where the C library's rename refuses an existing target. A target that another
// program holds open (as the C library opens every file, without sharing its deletion) cannot be
// replaced until it is closed: the system says so by a sharing violation or by access denied,
// which is otherwise for good (the file's rights, a mapped file): waiting would not mend that.
EReplaced ReplaceTarget(const char *source, const char *target, std::string &reason) {
    const auto attempt = [&] {
        if (MoveFileExA(source, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return EAttempt::kDone;
        const DWORD error = GetLastError();
        reason = SystemMessage(error);
        return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? EAttempt::kInUse
               : error == ERROR_ACCESS_DENIED                                   ? EAttempt::kDenied
                                                                                : EAttempt::kFailed;
    };
    return ReplaceTellingDenials(attempt, [target] { return IsHeldOpen(target); });
}

// The free space of the folder that holds the file, as the system gives it for the file's final path.
bool HasNoRoomLeft(std::FILE *file) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetFinalPathNameByHandleW(handle, path, MAX_PATH * 4, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (length == 0 || length >= MAX_PATH * 4)
        return false;
    std::wstring folder(path, length);
    folder.erase(folder.find_last_of(L'\\') + 1);
    ULARGE_INTEGER available{};
    return GetDiskFreeSpaceExW(folder.c_str(), &available, nullptr, nullptr) && available.QuadPart == 0;
}

// MOVEFILE_WRITE_THROUGH returns only when the rename is on the disk; a folder cannot be flushed
// without administrator rights here.
void SyncFolderOf(const char *) {}

} // namespace Wexel::System::AtomicFilePlatform

namespace Wexel::System {

// The C library sets ENOSPC for ERROR_DISK_FULL and leaves the system's own code as it was.
bool LastFailureWasDiskFull() {
    const DWORD error = GetLastError();
    return errno == ENOSPC || error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

} // namespace Wexel::System
