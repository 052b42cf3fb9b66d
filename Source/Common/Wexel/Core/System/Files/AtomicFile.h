#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace Wexel::System {

// Writes a file whole or not at all. Every file the framework writes (presets, settings, model
// files, pictures, hosted plug-ins' presets) goes through here: the content is written to a
// temporary file beside the target, flushed to the disk, then renamed over the target in one step,
// and the folder is flushed after the rename where the system lets a program do so. A failure
// anywhere (the writer's own, a writer that throws, a full disk, a target that cannot be replaced)
// removes the temporary file and leaves the target as it was; a reader of the target sees the old
// file or the new one, never a part of either.
//
// The target keeps its kind: a link is written through to the file it names (the link stays), and
// the new file takes the old one's attributes (hidden, system, archive) or, natively, its
// permission bits. A read-only target is refused and stays as it is: its user made it so. While
// another program holds the target open without letting it be replaced (a virus scanner, another
// plug-in instance reading its settings), the replacement is tried again for a while, unless a
// CReaderWaitScope says not to, and never past what the thread's own waits may take
// (System::COwnWaitLimit); a target that the system refuses though nobody holds it open (access
// denied: its rights, a mapped file) is not tried again.
//
// write gets the open temporary file and returns false on a failure of its own; what it writes is
// checked afterwards too. A text file is opened in the platform's text mode (line ends as the
// platform writes them). False when path is null or empty. On a failure, failure (when given)
// receives what failed, in a sentence that names the file, for the caller's message.
//
// A write that fails for want of space on the disk (a full disk, natively a full quota too) says so,
// with what to do: "The disk that holds <target> is full: make room on it, or save to another disk."
bool WriteFileAtomically(const char *path, const std::function<bool(std::FILE *)> &write, bool text = false,
                         std::string *failure = nullptr);

// Whether the file call that failed just now failed for want of space on its disk, as the C
// library's calls (errno ENOSPC, natively EDQUOT too) and, under Windows, the system's file
// functions (ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL) tell it. For a writer of its own that
// tells its user what to do; asked before any other call that may fail.
bool LastFailureWasDiskFull();
// The same of a write to an open file, which the disk tells too when the call does not: a write
// that the system cut short as the disk filled up fails in Wine's C library with EINVAL, and leaves
// no room on the disk.
bool WriteFailedForWantOfSpace(std::FILE *file);

// Whether the writes of the calling thread wait for another program to let go of their target
// while the scope is open: a write that no user asked for (a skin's timer that saves again and
// again) fails at once instead of holding its thread. Scopes nest; outside any, writes wait.
class CReaderWaitScope {
public:
    explicit CReaderWaitScope(bool wait);
    CReaderWaitScope(const CReaderWaitScope &) = delete;
    CReaderWaitScope &operator=(const CReaderWaitScope &) = delete;
    ~CReaderWaitScope();

private:
    bool m_previous;
};

namespace AtomicFilePlatform {

// What a file is besides its content, which the file that replaces it keeps: the system's
// attributes (hidden, system, archive) or, natively, the permission bits.
struct CFileKind {
    bool exists = false;
    bool folder = false;
    bool readOnly = false;
    unsigned long bits = 0;
};

enum class EReplaced { kDone, kInUse, kFailed };

// One try at replacing a file as the system answers it. kDenied: access denied, which a program
// that holds the target open causes as well as the target's rights or a mapping of it.
enum class EAttempt { kDone, kInUse, kDenied, kFailed };

// Tells what a denied replacement is: when another program holds the target open, it is in use
// (which may pass); when nobody does, the holder may have let go between the try and the question,
// and the replacement is tried once more, whose answer stands (denied again with nobody holding
// the target: refused for good).
EReplaced ReplaceTellingDenials(const std::function<EAttempt()> &attempt, const std::function<bool()> &heldOpen);

// The platform's half of the write. The calls on files set errno when they fail; ReplaceTarget
// says why itself.
unsigned long CurrentProcessId();
// The file that path names: links followed to the file they lead to; path itself when it names no
// link or nothing yet. Empty when the links never end.
std::string FollowLinks(const char *path);
CFileKind KindOf(const char *path);
// A new file that did not exist (none is opened through a link planted under its name), readable
// by its owner only when ownerOnly (it gets its target's kind before it replaces the target). Under
// Windows the system removes it with its last handle, however the process ends, until KeepOnClose.
std::FILE *CreateNewFile(const char *path, bool text, bool ownerOnly);
// The file outlives its handle: called once it is whole, before it is closed to replace its target.
bool KeepOnClose(std::FILE *file);
bool GiveKind(const char *path, const CFileKind &kind);
bool SyncToDisk(std::FILE *file);
// Replaces target by source in one step (moves source when target does not exist). kInUse: another
// program holds target open without letting it be replaced, which may pass.
EReplaced ReplaceTarget(const char *source, const char *target, std::string &reason);
// Flushes the folder of path, so that a rename in it survives a crash of the system.
void SyncFolderOf(const char *path);
// Whether the disk that holds the open file has no room left for a program of this user.
bool HasNoRoomLeft(std::FILE *file);

} // namespace AtomicFilePlatform

} // namespace Wexel::System
