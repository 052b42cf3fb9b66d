/*
 * Starts child processes, collects their exit statuses and searches /proc for what descends from
 * this process or holds a lock. Blocked signals queue at one descriptor; reading it records an
 * interrupt and reaps ended children into a map, which callers then ask for a status. The signal
 * object must therefore exist before a child starts, and the child undoes its mask and
 * dispositions between fork and exec.
 */
#include "Processes.h"
#include "ReadWholeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace WineSupervisor {

namespace {

const int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t HandledSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kInterrupts) {
        sigaddset(&set, signal);
    }
    sigaddset(&set, SIGCHLD);
    return set;
}

} // namespace

int64_t Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole milliseconds, the rest cut off: 12 s and 345678901 ns give 12345.
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

CSignals::CSignals() {
    const sigset_t handled = HandledSet();
    // A signalfd yields only blocked signals; unblocked, a SIGINT would by default end the process
    // instead of waiting at the descriptor.
    sigprocmask(SIG_BLOCK, &handled, nullptr);
    signal(SIGPIPE, SIG_IGN);
    for (int number : kInterrupts) {
        struct sigaction current {};
        sigaction(number, nullptr, &current);
        if (current.sa_handler == SIG_IGN) {
            m_ignoredAtStart.push_back(number);
        }
    }
    m_descriptor = signalfd(-1, &handled, SFD_CLOEXEC | SFD_NONBLOCK);
}

void CSignals::Read() {
    signalfd_siginfo info{};
    while (read(m_descriptor, &info, sizeof info) == sizeof info) {
        if (info.ssi_signo != SIGCHLD) {
            m_interrupted = true;
        }
    }
    // Reaps whatever was read: pending SIGCHLDs merge, so three children ending together may show
    // as a single signal.
    Reap();
}

void CSignals::Reap() {
    int status = 0;
    pid_t child;
    while ((child = waitpid(-1, &status, WNOHANG)) > 0) {
        m_ended[child] = status;
    }
}

bool CSignals::Ended(pid_t child, int *status) const {
    const auto found = m_ended.find(child);
    if (found == m_ended.end()) {
        return false;
    }
    *status = found->second;
    return true;
}

void CSignals::Wait(int milliseconds) {
    pollfd wait{m_descriptor, POLLIN, 0};
    poll(&wait, 1, milliseconds < 0 ? 0 : milliseconds);
    Read();
}

// Exec keeps the signal mask and ignored signals, so without this a command would start with
// SIGINT blocked and SIGPIPE ignored.
void CSignals::RestoreInChild() const {
    signal(SIGPIPE, SIG_DFL);
    for (int number : kInterrupts) {
        bool ignored = false;
        for (int kept : m_ignoredAtStart) {
            ignored = ignored || kept == number;
        }
        signal(number, ignored ? SIG_IGN : SIG_DFL);
    }
    const sigset_t handled = HandledSet();
    sigprocmask(SIG_UNBLOCK, &handled, nullptr);
}

bool Start(const SChild &child, const CSignals &signals, pid_t *pid, std::string *error) {
    // The child tells why its command did not run through a pipe that its exec closes.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        *error = std::strerror(errno);
        return false;
    }
    std::vector<char *> arguments;
    for (const std::string &argument : child.command) {
        arguments.push_back(const_cast<char *>(argument.c_str()));
    }
    arguments.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t started = fork();
    if (started < 0) {
        *error = std::strerror(errno);
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (started == 0) {
        if (child.ownSession) {
            setsid();
        } else if (child.ownGroup) {
            setpgid(0, 0);
        }
        if (child.deathSignal != 0) {
            prctl(PR_SET_PDEATHSIG, child.deathSignal);
            // The parent may have ended before prctl, and then no signal comes; a parent id other
            // than the one taken before the fork shows it.
            if (getppid() != parent) {
                _exit(127);
            }
        }
        const int none = open("/dev/null", O_RDWR | O_CLOEXEC);
        // Moved to 10 or above, out of reach of the dup2 calls on 0 to 2. A descriptor that was 3
        // already would otherwise keep its close-on-exec flag, as dup2 onto itself changes
        // nothing.
        const int third = child.third >= 0 ? fcntl(child.third, F_DUPFD_CLOEXEC, 10) : -1;
        dup2(none, 0);
        dup2(child.output >= 0 ? child.output : none, 1);
        dup2(child.errors >= 0 ? child.errors : none, 2);
        if (third >= 0) {
            dup2(third, 3);
        }
        signals.RestoreInChild();
        execvp(arguments[0], arguments.data());
        const int failure = errno;
        (void)!write(report[1], &failure, sizeof failure);
        _exit(127);
    }
    // Set on both sides of the fork, so that the group exists whichever runs first and a kill of
    // -pid finds it once Start returns.
    if (child.ownGroup) {
        setpgid(started, started);
    }
    // While this copy of the write end is open, the read below would not see the end that a
    // successful exec causes.
    close(report[1]);
    int failure = 0;
    pollfd wait{report[0], POLLIN, 0};
    // The exec comes at once: the bound only guards against a child stopped before it.
    const bool answered = poll(&wait, 1, 10000) > 0;
    // A full int is the errno of a failed exec; 0 bytes mean that the pipe closed without a
    // report.
    const bool failed = answered && read(report[0], &failure, sizeof failure) == sizeof failure;
    close(report[0]);
    *pid = started;
    if (failed) {
        *error = std::strerror(failure);
        return false;
    }
    return true;
}

std::vector<pid_t> Descendants() {
    std::multimap<pid_t, pid_t> children;
    DIR *processes = opendir("/proc");
    if (processes == nullptr) {
        return {};
    }
    while (const dirent *entry = readdir(processes)) {
        char *end = nullptr;
        const long process = std::strtol(entry->d_name, &end, 10);
        if (*end != '\0' || process <= 0) {
            continue;
        }
        // A process that ends meanwhile is no descendant.
        std::string text;
        if (!ReadWholeFile("/proc/" + std::string(entry->d_name) + "/stat", &text)) {
            continue;
        }
        // pid (command) state ppid: the command may hold spaces and parentheses.
        const size_t close = text.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        // In "12 (a) b) S 7" the last parenthesis is the one after b, which leaves state S and
        // parent 7.
        std::istringstream fields(text.substr(close + 1));
        char state = 0;
        long parent = 0;
        fields >> state >> parent;
        if (state != 'Z' && state != 'X') {
            children.emplace(static_cast<pid_t>(parent), static_cast<pid_t>(process));
        }
    }
    closedir(processes);
    // Walks down from this process, a parent listed before its children: 11 and 12 under this one
    // and 13 under 11 give 11, 12, 13.
    std::vector<pid_t> found;
    std::vector<pid_t> queue{getpid()};
    while (!queue.empty()) {
        const pid_t parent = queue.back();
        queue.pop_back();
        const auto range = children.equal_range(parent);
        for (auto child = range.first; child != range.second; ++child) {
            found.push_back(child->second);
            queue.push_back(child->second);
        }
    }
    return found;
}

bool HoldsLock(pid_t process) {
    // "1: POSIX  ADVISORY  WRITE 1234 fe:00:5678 0 EOF"; a waiter's line has "->" after the number.
    std::string text;
    ReadWholeFile("/proc/locks", &text);
    std::istringstream locks(text);
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream fields(line);
        std::string number, kind, mode, access, holder;
        fields >> number >> kind >> mode >> access >> holder;
        // A waiter's "->" shifts the fields by one, so its kind is the arrow and its holder the
        // access word.
        if (kind != "->" && holder == std::to_string(process)) {
            return true;
        }
    }
    return false;
}

} // namespace WineSupervisor
