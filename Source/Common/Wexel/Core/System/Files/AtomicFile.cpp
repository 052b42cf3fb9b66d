/*
 * Replaces a file by writing a temporary one beside it and putting that in the target's place once
 * its content is flushed, synced and closed, so a failure before then leaves the target as it was.
 * WriteFileAtomically runs the steps in order and turns each failure into text through Fail, while
 * CTemporaryFile cleans up on the way out. ReplaceWhenFree does the last step and tries again
 * while the target is in use, unless a CReaderWaitScope has turned waiting off for the thread.
 */
#include "Wexel/Core/System/Files/AtomicFile.h"

#include "Wexel/Core/System/Sync/OwnWait.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace Wexel::System {

namespace {

using namespace AtomicFilePlatform;

// How long a target that another program holds open is tried again: a reader of settings or a
// virus scanner lets go within this; a longer hold fails the write with its reason.
constexpr std::chrono::milliseconds kInUseRetryTime{2000};
// With this step the retry time allows about a hundred tries.
constexpr std::chrono::milliseconds kInUseRetryStep{20};

// One flag for each thread, so a CReaderWaitScope changes only the writes of its own thread.
thread_local bool t_waitForReaders = true;

// A name beside the target that no other write uses: the process and a count within it.
std::string TemporaryNameBeside(const std::string &path) {
    // The count is atomic, so writes on different threads get different names: the third name made
    // in process 412, for "a.xml", is "a.xml.412-3.tmp".
    static std::atomic<unsigned long> count{0};
    return path + "." + std::to_string(CurrentProcessId()) + "-" + std::to_string(++count) + ".tmp";
}

// The temporary file of one write: closed and removed on every way out of the write (a failure, a
// writer that throws) unless it became the target.
class CTemporaryFile {
public:
    CTemporaryFile(std::string path, std::FILE *file) : m_path(std::move(path)), m_file(file) {}
    CTemporaryFile(const CTemporaryFile &) = delete;
    CTemporaryFile &operator=(const CTemporaryFile &) = delete;
    ~CTemporaryFile() {
        // The file is closed first, since Windows does not remove a file that the C library still
        // holds open.
        Close();
        if (!m_placed)
            std::remove(m_path.c_str());
    }

    std::FILE *File() const { return m_file; }
    const char *Path() const { return m_path.c_str(); }
    bool Close() {
        std::FILE *file = m_file;
        // Cleared before closing, so that the destructor's call after an explicit Close finds
        // nothing to do; closing a stream twice is undefined.
        m_file = nullptr;
        return !file || std::fclose(file) == 0;
    }
    void Placed() { m_placed = true; }

private:
    std::string m_path;
    std::FILE *m_file;
    bool m_placed = false;
};

// The result is false in every case, so a caller can report and leave in one statement; failure
// may be null.
bool Fail(std::string *failure, const std::string &reason) {
    if (failure)
        *failure = reason;
    return false;
}

std::string ErrnoText() {
    // Successful calls need not clear errno, so callers set it to 0 before the step they report
    // on; otherwise an older error could be named.
    return errno ? std::strerror(errno) : "unknown error";
}

std::string DiskFull(const std::string &target) {
    return "The disk that holds " + target + " is full: make room on it, or save to another disk.";
}

EReplaced ReplaceWhenFree(const char *source, const char *target, std::string &reason) {
    const auto end = std::chrono::steady_clock::now() + kInUseRetryTime;
    // The first try is made whatever the flag says; with waiting off, a target in use is reported
    // after this one.
    EReplaced replaced = ReplaceTarget(source, target, reason);
    while (replaced == EReplaced::kInUse && t_waitForReaders && std::chrono::steady_clock::now() < end &&
           WaitOwnTime(kInUseRetryStep))
        replaced = ReplaceTarget(source, target, reason);
    return replaced;
}

} // namespace

bool WriteFailedForWantOfSpace(std::FILE *file) {
    return LastFailureWasDiskFull() || (file && HasNoRoomLeft(file));
}

EReplaced AtomicFilePlatform::ReplaceTellingDenials(const std::function<EAttempt()> &attempt,
                                                    const std::function<bool()> &heldOpen) {
    for (int tries = 1;; ++tries) {
        switch (attempt()) {
        case EAttempt::kDone:
            return EReplaced::kDone;
        case EAttempt::kInUse:
            return EReplaced::kInUse;
        case EAttempt::kFailed:
            return EReplaced::kFailed;
        case EAttempt::kDenied:
            // A denial alone does not tell a held file from a forbidden one, so heldOpen decides.
            if (heldOpen())
                return EReplaced::kInUse;
            // A denial with no holder found gets one more attempt, as the holder may have let go
            // in between; a second such denial is final.
            if (tries == 2)
                return EReplaced::kFailed;
            break;
        }
    }
}

// Keeps the former setting so that nested scopes restore it in turn; a scope must end on the
// thread it began on.
CReaderWaitScope::CReaderWaitScope(bool wait) : m_previous(t_waitForReaders) {
    t_waitForReaders = wait;
}

CReaderWaitScope::~CReaderWaitScope() {
    t_waitForReaders = m_previous;
}

bool WriteFileAtomically(const char *path, const std::function<bool(std::FILE *)> &write, bool text,
                         std::string *failure) {
    if (!path || !*path)
        return Fail(failure, "No file was named to save to.");
    const std::string target = FollowLinks(path);
    if (target.empty())
        return Fail(failure, std::string(path) + " is a link that leads to no file (too many links).");
    const CFileKind kind = KindOf(target.c_str());
    if (kind.folder)
        return Fail(failure, target + " is a folder.");
    if (kind.readOnly)
        return Fail(failure, target + " is read-only: it stays as it is.");

    const std::string temporaryName = TemporaryNameBeside(target);
    errno = 0;
    std::FILE *file = CreateNewFile(temporaryName.c_str(), text, kind.exists);
    if (!file)
        return Fail(failure, LastFailureWasDiskFull() ? DiskFull(target)
                                                      : "Cannot create " + temporaryName + ": " + ErrnoText() + ".");
    // From here on, each return and a throwing writer leave the removal to this object.
    CTemporaryFile temporary(temporaryName, file);
    errno = 0;
    // An empty function is refused, since calling it would throw.
    if (!write || !write(file))
        // A writer that gave up because its own write to the file failed for want of space.
        return Fail(failure, std::ferror(file) != 0 && WriteFailedForWantOfSpace(file)
                                 ? DiskFull(target)
                                 : "The content for " + target + " could not be made.");
    // Buffered data reaches the file only now: a full disk shows here at the latest.
    errno = 0;
    // The order matters: fflush hands the C library's buffer to the system before SyncToDisk runs,
    // and ferror catches an earlier failed write that the writer did not report.
    if (std::fflush(file) != 0 || std::ferror(file) != 0 || !SyncToDisk(file))
        return Fail(failure, WriteFailedForWantOfSpace(file)
                                 ? DiskFull(target)
                                 : "Cannot write " + temporaryName + ": " + ErrnoText() + ".");
    // This takes the open stream, so it has to come before Close.
    if (!KeepOnClose(file))
        return Fail(failure, "Cannot keep " + temporaryName + ": " + ErrnoText() + ".");
    // Closed explicitly because the destructor would drop the result, and a failed close must not
    // lead to a replacement.
    if (!temporary.Close())
        return Fail(failure, LastFailureWasDiskFull() ? DiskFull(target)
                                                      : "Cannot write " + temporaryName + ": " + ErrnoText() + ".");
    errno = 0;
    // The attributes are set while the file is still temporary, so a failure here leaves the
    // target untouched.
    if (kind.exists && !GiveKind(temporary.Path(), kind))
        return Fail(failure, "Cannot give " + temporaryName + " the attributes of " + target + ": " + ErrnoText() +
                                 ".");
    std::string reason;
    switch (ReplaceWhenFree(temporary.Path(), target.c_str(), reason)) {
    case EReplaced::kDone:
        // Without this the destructor would try to remove the temporary name after the
        // replacement. The folder sync that follows does not affect the result.
        temporary.Placed();
        SyncFolderOf(target.c_str());
        return true;
    case EReplaced::kInUse:
        return Fail(failure, target + " is in use by another program and could not be replaced: " + reason);
    case EReplaced::kFailed:
        break;
    }
    return Fail(failure, target + " could not be replaced: " + reason);
}

} // namespace Wexel::System
