#include "Wexel/Core/System/Files/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Wexel::System::AtomicFilePlatform {

namespace {

// As the system itself gives up on a path (ELOOP).
constexpr int kMostLinks = 40;

std::string FolderOf(const std::string &path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace

unsigned long CurrentProcessId() {
    return static_cast<unsigned long>(getpid());
}

std::string FollowLinks(const char *path) {
    std::string current = path;
    for (int links = 0; links <= kMostLinks; ++links) {
        struct stat status;
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
        char named[PATH_MAX];
        const ssize_t length = readlink(current.c_str(), named, sizeof named);
        if (length <= 0 || static_cast<std::size_t>(length) >= sizeof named)
            return std::string();
        const std::string next(named, static_cast<std::size_t>(length));
        current = next[0] == '/' ? next : FolderOf(current) + "/" + next;
    }
    return std::string();
}

// Read-only: no write permission for anybody, or none for this process (which a rename in a
// writable folder would not ask for).
CFileKind KindOf(const char *path) {
    CFileKind kind;
    struct stat status;
    if (stat(path, &status) != 0)
        return kind;
    kind.exists = true;
    kind.folder = S_ISDIR(status.st_mode);
    kind.readOnly = (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path, W_OK) != 0;
    kind.bits = status.st_mode & 07777;
    return kind;
}

std::FILE *CreateNewFile(const char *path, bool text, bool ownerOnly) {
    const int descriptor = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0666);
    if (descriptor < 0)
        return nullptr;
    std::FILE *file = fdopen(descriptor, text ? "w" : "wb");
    if (!file)
        close(descriptor);
    return file;
}

bool GiveKind(const char *path, const CFileKind &kind) {
    return chmod(path, static_cast<mode_t>(kind.bits)) == 0;
}

bool SyncToDisk(std::FILE *file) {
    return fsync(fileno(file)) == 0;
}

// A file that its process leaves open stays: the writer removes its temporary file on every way
// out that runs its code, and a killed process leaves it.
bool KeepOnClose(std::FILE *) {
    return true;
}

EReplaced ReplaceTarget(const char *source, const char *target, std::string &reason) {
    if (std::rename(source, target) == 0)
        return EReplaced::kDone;
    reason = std::string(std::strerror(errno)) + ".";
    return EReplaced::kFailed;
}

bool HasNoRoomLeft(std::FILE *file) {
    struct statvfs disk;
    return fstatvfs(fileno(file), &disk) == 0 && disk.f_bavail == 0;
}

void SyncFolderOf(const char *path) {
    const int folder = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    fsync(folder);
    close(folder);
}

} // namespace Wexel::System::AtomicFilePlatform

namespace Wexel::System {

bool LastFailureWasDiskFull() {
    return errno == ENOSPC || errno == EDQUOT;
}

} // namespace Wexel::System
