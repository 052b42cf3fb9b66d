/*
 * Finds where a path really leads and decides from that whether a file named by a document may be
 * opened. GetFinalPath makes the path absolute, opens it or else the nearest parent that exists,
 * and puts the missing names back behind the final path of that parent. CheckDocumentFile refuses
 * by the text of the path first, and only then goes to the file system for the trusted folders. An
 * empty string means failure in every helper that returns a path, so callers must test for it.
 */
#include "Wexel/Core/System/Files/FinalPath.h"

#include <windows.h>

namespace Wexel::System {

namespace {

// The absolute path with "." and ".." taken out and "/" turned into "\"; empty when it fails.
std::string FullPath(const char *path) {
    std::string buffer(MAX_PATH, '\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = GetFullPathNameA(path, static_cast<DWORD>(buffer.size()), &buffer[0], nullptr);
        if (length == 0)
            return {};
        // On success the length leaves out the terminating null; when the buffer is too small it
        // includes it. A 300-character path first answers 301, the buffer grows to 301, and the
        // second call answers 300, which is below the size.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.assign(length, '\0');
    }
    return {};
}

enum class EOpened { kFinal, kMissing, kUnknown };

// The final path of an existing file or folder, as the system gives it for an open handle.
EOpened FinalPathOfExisting(const std::string &path, std::string &finalPath) {
    // Asking for no access rights is enough to query the path, and the backup flag is what lets
    // CreateFileA open a folder.
    const HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // Only a name that is not there lets the caller go on to the parent. Something that exists
        // but cannot be opened, for instance for lack of rights, must end the search, since it
        // could be a link leading elsewhere.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? EOpened::kMissing : EOpened::kUnknown;
    }
    std::string buffer(MAX_PATH, '\0');
    DWORD length = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        length = GetFinalPathNameByHandleA(file, &buffer[0], static_cast<DWORD>(buffer.size()),
                                           FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length == 0 || length < buffer.size())
            break;
        buffer.assign(length, '\0');
    }
    CloseHandle(file);
    // If the second answer was also too long, the buffer was just resized to that length, so the
    // two are equal and this test catches it.
    if (length == 0 || length >= buffer.size())
        return EOpened::kUnknown;
    buffer.resize(length);
    // The system answers in the long-path namespace: "\\?\C:\..." or "\\?\UNC\host\...".
    if (buffer.compare(0, 4, "\\\\?\\") == 0)
        buffer.erase(0, 4);
    if (!CoreUtilities::IsFullDrivePath(buffer.c_str()))
        return EOpened::kUnknown;
    finalPath = buffer;
    return EOpened::kFinal;
}

class CFileSystemResolver : public CoreUtilities::IFinalPathResolver {
public:
    std::string GetFinalPath(const char *path) const override { return System::GetFinalPath(path); }
};

} // namespace

std::string GetFinalPath(const char *path) {
    if (!path || !*path || CoreUtilities::IsNetworkOrDevicePath(path))
        return {};
    std::string existing = FullPath(path);
    // The full path of a name such as "x\NUL" is the device's.
    if (existing.empty() || CoreUtilities::IsNetworkOrDevicePath(existing.c_str()) ||
        !CoreUtilities::IsFullDrivePath(existing.c_str()))
        return {};
    // Stops at three characters to keep the backslash of a root such as "C:\".
    while (existing.size() > 3 && existing.back() == '\\')
        existing.pop_back();
    std::string rest;
    for (;;) {
        std::string finalPath;
        switch (FinalPathOfExisting(existing, finalPath)) {
        case EOpened::kFinal:
            if (rest.empty())
                return finalPath;
            return finalPath + (finalPath.back() == '\\' ? "" : "\\") + rest;
        case EOpened::kUnknown:
            return {};
        case EOpened::kMissing:
            break;
        }
        // Moves the last name from existing to rest. With only "C:\" present, "C:\a\b" gives rest
        // "b", then "a\b" with existing "C:\", and the result is "C:\a\b". A missing root leaves
        // an empty name and fails below.
        const std::string::size_type separator = existing.rfind('\\');
        if (separator == std::string::npos || separator < 2)
            return {};
        const std::string name = existing.substr(separator + 1);
        // What does not exist yet is created as written, less the dots and spaces Windows drops.
        if (name.empty() || name.back() == '.' || name.back() == ' ')
            return {};
        rest = rest.empty() ? name : name + "\\" + rest;
        existing.resize(separator == 2 ? 3 : separator);
    }
}

const CoreUtilities::IFinalPathResolver &GetFileSystemResolver() {
    static const CFileSystemResolver resolver;
    return resolver;
}

EDocumentFileFault CheckDocumentFile(const char *path, const std::vector<std::string> &trustedFolders) {
    if (!path || !*path)
        return EDocumentFileFault::kNoPath;
    if (CoreUtilities::IsNetworkOrDevicePath(path))
        return EDocumentFileFault::kNetworkOrDevice;
    if (!CoreUtilities::IsFullDrivePath(path))
        return EDocumentFileFault::kNotFullPath;
    bool anyFolder = false;
    for (const std::string &folder : trustedFolders) {
        // A folder that cannot be resolved is passed over, so it neither admits a file nor counts
        // as known.
        if (!CoreUtilities::IsFullDrivePath(folder.c_str()) || GetFinalPath(folder.c_str()).empty())
            continue;
        anyFolder = true;
        if (!CoreUtilities::GetFinalPathInsideFolder(GetFileSystemResolver(), path, folder.c_str()).empty())
            return EDocumentFileFault::kNone;
    }
    if (!anyFolder)
        return EDocumentFileFault::kNoFolder;
    // The file is refused either way; this only picks the reason.
    return GetFinalPath(path).empty() ? EDocumentFileFault::kUnresolved : EDocumentFileFault::kOutside;
}

} // namespace Wexel::System
