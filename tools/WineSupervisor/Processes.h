#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace WineSupervisor {

// Milliseconds of the monotonic clock.
int64_t Now();

// The signals the supervisor handles, blocked from the first instruction of main and read through a
// descriptor, so that one that comes at any moment is seen at the next wait: SIGINT, SIGTERM and
// SIGHUP (each an interrupt of the run, unless ignored when the supervisor started, as in a shell's
// background job) and SIGCHLD. SIGPIPE is ignored: a closed output is an error of a write.
class CSignals {
public:
    CSignals();
    CSignals(const CSignals &) = delete;
    CSignals &operator=(const CSignals &) = delete;

    int Descriptor() const { return m_descriptor; }
    // Reads what came; reaps every child that ended.
    void Read();
    bool Interrupted() const { return m_interrupted; }
    // The exit status (as waitpid gives it) of an ended child, once reaped.
    bool Ended(pid_t child, int *status) const;
    // Waits up to milliseconds for a signal.
    void Wait(int milliseconds);

    // A child's dispositions and mask as the supervisor's caller gave them.
    void RestoreInChild() const;

private:
    void Reap();

    int m_descriptor = -1;
    bool m_interrupted = false;
    std::map<pid_t, int> m_ended;
    std::vector<int> m_ignoredAtStart;
};

// How a child starts: its command (looked up in PATH when it has no slash), its outputs (-1:
// /dev/null), a descriptor it gets as its number 3, and where it runs: a session of its own (away
// from the terminal's signals), or a process group of its own.
struct SChild {
    std::vector<std::string> command;
    int output = -1;
    int errors = -1;
    int third = -1;
    bool ownSession = false;
    bool ownGroup = false;
    // The signal the child gets should the supervisor end without ending it (0: none).
    int deathSignal = 0;
};

// Starts the child; false with the reason (the system's) when it could not run its command.
bool Start(const SChild &child, const CSignals &signals, pid_t *pid, std::string *error);

// Every process that descends from this one, the ended ones that wait to be reaped left out.
std::vector<pid_t> Descendants();

// Whether the process holds a POSIX lock of a file (/proc/locks).
bool HoldsLock(pid_t process);

} // namespace WineSupervisor
