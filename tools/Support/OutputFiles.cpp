/*
 * Tells whether two paths reach one file, and words the refusals that follow. Under Windows the
 * full paths are compared as text first and the files' identities second; elsewhere the identity
 * comes first and the text is the fallback. Either way, names of files that do not exist yet can
 * only match by their text.
 */
#include "Support/OutputFiles.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <system_error>

namespace ToolSupport {

#ifdef _WIN32

namespace {

std::wstring FullPath(const std::wstring &path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    // Without a full path the name is compared as it was given.
    if (size == 0)
        return path;
    // The first call counts the terminating null, the second does not: for C:\a they return 5 and
    // 4, and the resize drops the extra character.
    std::wstring full(size, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    full.resize(length < size ? length : 0);
    return full;
}

// The volume and file index of an existing file; false when it cannot be opened.
bool FileIdentity(const std::wstring &path, BY_HANDLE_FILE_INFORMATION *information) {
    // Access 0 asks for no right to the contents, and sharing everything lets a file open
    // elsewhere be looked at too. The backup flag is what lets a folder be opened.
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool known = GetFileInformationByHandle(file, information) != 0;
    CloseHandle(file);
    return known;
}

} // namespace

bool SameFile(const std::filesystem::path &a, const std::filesystem::path &b) {
    const std::wstring fullA = FullPath(a.native());
    const std::wstring fullB = FullPath(b.native());
    if (CompareStringOrdinal(fullA.c_str(), -1, fullB.c_str(), -1, TRUE) == CSTR_EQUAL)
        return true;
    BY_HANDLE_FILE_INFORMATION first{}, second{};
    // A file index is unique only within its volume, so the serial number has to match as well.
    return FileIdentity(fullA, &first) && FileIdentity(fullB, &second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

std::filesystem::path PathOfNarrowName(const std::string &name) {
    // The length is passed explicitly, so no terminating null is counted or stored. An empty name
    // gives size 0 and an empty path.
    const int size = MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), wide.data(), size);
    return wide;
}

#else

// The device and inode of files that exist; the full path without "." and ".." of names, such as
// two outputs, that do not yet.
bool SameFile(const std::filesystem::path &a, const std::filesystem::path &b) {
    std::error_code error;
    // A missing file sets error rather than throwing, and the comparison goes on by name.
    if (std::filesystem::equivalent(a, b, error))
        return true;
    std::error_code errorA, errorB;
    // From one folder, out/../a.wav and a.wav both normalize to the same text; symbolic links are
    // not resolved here.
    const std::filesystem::path fullA = std::filesystem::absolute(a, errorA).lexically_normal();
    const std::filesystem::path fullB = std::filesystem::absolute(b, errorB).lexically_normal();
    return !errorA && !errorB && fullA == fullB;
}

std::filesystem::path PathOfNarrowName(const std::string &name) {
    return name;
}

#endif

std::string SameFileRefusal(const std::string &role, const std::string &path, const std::string &otherRole,
                            const std::string &otherPath, bool otherIsOutput) {
    // The other path is shown only when its spelling differs: "the output ./a.wav is the input
    // (a.wav) itself", but "the output a.wav is the input itself".
    return role + " " + path + " is " + otherRole + " " + (otherPath == path ? std::string() : "(" + otherPath + ") ") +
           (otherIsOutput ? "as well: give each output a name of its own"
                          : "itself: give the output another name (an input is never overwritten)");
}

std::string DiskFullReason() {
    return "the disk is full: make room on its drive, or write the file to another drive";
}

} // namespace ToolSupport
