#include "Run.h"

#include "LineEnds.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace WineSupervisor {

namespace {

// An interrupt is passed on to the program at once and every quarter of a second; a program still
// running a second after the first (Wine lost it, or hangs handling it) is ended with SIGKILL.
constexpr int kPassOnEvery = 250;
constexpr int kPassOnTimes = 4;
constexpr int kEndProgramAfter = 1000;
// Another run's turn in the prefix, or Wine programs outside the runs, are waited for this long.
constexpr int kTurnWait = 600000;
constexpr int kStartWait = 30000;
constexpr int kPrefixWait = 600000;
// Once the program has ended: what the outputs have not taken yet after an interrupt, and the end
// of each process of the session.
constexpr int kFlushAfterInterrupt = 500;
constexpr int kEndWait = 1000;
// The note's record of the exit code of a program that ended by itself: "exit N".
constexpr const char *kNotedExit = "exit ";

// One of the program's outputs on its way to the supervisor's.
struct SOutput {
    int from = -1;
    int to = -1;
    CLineEnds lineEnds;
    std::string pending;
    // The supervisor's output was closed by its reader: what comes is read and dropped.
    bool broken = false;
    bool printed = false;
    char last = '\n';
    // The start of the current line, up to the length of the program's interrupt line's start.
    std::string lineStart;
    bool saidInterruptLine = false;
};

enum class TStep { kReady, kInterrupted, kFailed };

bool ProcessRuns(pid_t process) {
    return kill(process, 0) == 0 || errno == EPERM;
}

class CRun {
public:
    CRun(const SRunPlan &plan, CSignals &signals) : m_plan(plan), m_signals(signals) {}
    ~CRun();
    int Go();

private:
    TStep TakeTurn();
    TStep StartDisplay();
    TStep StartServer();
    TStep MakePrefix();
    TStep StartProgram();
    void Follow();
    void Drain(SOutput &output);
    static void WritePending(SOutput &output);
    void Pass(SOutput &output, const char *text, size_t size);
    void Add(SOutput &output, const std::string &passed);
    void Flush();
    void EndSession();
    void EndProcesses(const std::vector<pid_t> &spared, int milliseconds);
    void EndChild(pid_t &child, int signal, int milliseconds);
    int Verdict();
    std::vector<std::string> NoteLines() const;
    TStep Fail(const std::string &reason, int code);
    TStep Wait(int milliseconds);

    const SRunPlan &m_plan;
    CSignals &m_signals;
    int m_lock = -1;
    int m_note = -1;
    pid_t m_display = -1;
    pid_t m_server = -1;
    pid_t m_program = -1;
    int m_programStatus = 0;
    bool m_started = false;
    int64_t m_interruptedAt = -1;
    bool m_killed = false;
    int m_code = 0;
    SOutput m_outputs[2];
};

CRun::~CRun() {
    for (SOutput &output : m_outputs) {
        if (output.from >= 0) {
            close(output.from);
        }
    }
    if (m_note >= 0) {
        close(m_note);
    }
    if (m_lock >= 0) {
        close(m_lock);
    }
}

TStep CRun::Fail(const std::string &reason, int code) {
    Say(2, m_plan.name + ": " + reason + "\n");
    m_code = code;
    return TStep::kFailed;
}

// Waits up to milliseconds, or until a signal.
TStep CRun::Wait(int milliseconds) {
    m_signals.Wait(milliseconds);
    return m_signals.Interrupted() ? TStep::kInterrupted : TStep::kReady;
}

// Runs of one prefix take turns: each holds the lock of a file in the prefix while it runs, so
// that its session's every program is its own.
TStep CRun::TakeTurn() {
    mkdir(m_plan.prefix.c_str(), 0755);
    const std::string path = m_plan.prefix + "/.wexel-run.lock";
    m_lock = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (m_lock < 0) {
        return Fail("cannot open " + path + ": " + std::strerror(errno) + ": the Wine prefix " + m_plan.prefix +
                        " must be a folder this user may write",
                    1);
    }
    const int64_t start = Now();
    bool said = false;
    while (flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
        if (!said) {
            Say(2, ">> waiting for another run in the Wine prefix " + m_plan.prefix +
                       " to end: the runs of one prefix take turns\n");
            said = true;
        }
        if (Now() - start > kTurnWait) {
            return Fail("another run has held the Wine prefix " + m_plan.prefix +
                            " for 10 minutes: run again once it has ended",
                        1);
        }
        if (Wait(50) == TStep::kInterrupted) {
            return TStep::kInterrupted;
        }
    }
    return m_signals.Interrupted() ? TStep::kInterrupted : TStep::kReady;
}

// A virtual display (Xvfb) in a session of its own, away from the terminal's Ctrl-C, which would
// end it before the programs on it; it writes its number once it takes clients.
TStep CRun::StartDisplay() {
    int number[2];
    if (pipe2(number, O_CLOEXEC) != 0) {
        return Fail(std::string("cannot make a pipe: ") + std::strerror(errno), 1);
    }
    SChild display;
    display.command = {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
    display.third = number[1];
    display.ownSession = true;
    display.deathSignal = SIGTERM;
    std::string error;
    const bool started = Start(display, m_signals, &m_display, &error);
    close(number[1]);
    std::string text;
    const int64_t start = Now();
    while (started && text.find('\n') == std::string::npos && Now() - start < kStartWait) {
        pollfd wait[2] = {{number[0], POLLIN, 0}, {m_signals.Descriptor(), POLLIN, 0}};
        poll(wait, 2, 100);
        m_signals.Read();
        if (m_signals.Interrupted()) {
            close(number[0]);
            return TStep::kInterrupted;
        }
        char buffer[32];
        const ssize_t got = (wait[0].revents & (POLLIN | POLLHUP)) != 0 ? read(number[0], buffer, sizeof buffer) : -1;
        if (got == 0) {
            break;
        }
        if (got > 0) {
            text.append(buffer, static_cast<size_t>(got));
        }
    }
    close(number[0]);
    if (text.find('\n') == std::string::npos) {
        return Fail("the editor needs a display, and a virtual one (Xvfb) did not start" +
                        (error.empty() ? std::string() : " (" + error + ")") +
                        ": install Xvfb (bash scripts/run.sh sets the machine up), or set DISPLAY to your X display",
                    1);
    }
    setenv("DISPLAY", (":" + text.substr(0, text.find('\n'))).c_str(), 1);
    return TStep::kReady;
}

// The session's wineserver, a child of the run's in a session of its own. It is ready once it
// holds its lock: a Wine program that starts a server of its own then finds it held, and joins
// this one. One that ends at once with exit code 2 found another server of the prefix running:
// Wine programs that no run started (a Wine command of the user's own); the run waits for them.
TStep CRun::StartServer() {
    SChild server;
    server.command = {m_plan.wineServer, "-f", "-p"};
    server.ownSession = true;
    // Should the supervisor end without ending it, the server ends its session (SIGINT ends every
    // program of it, and then the server).
    server.deathSignal = SIGINT;
    const int64_t start = Now();
    bool said = false;
    for (;;) {
        std::string error;
        if (!Start(server, m_signals, &m_server, &error)) {
            return Fail("cannot run Wine's server " + m_plan.wineServer + ": " + error +
                            ": bash scripts/run.sh sets the machine up",
                        1);
        }
        int status = 0;
        const int64_t started = Now();
        while (!m_signals.Ended(m_server, &status) && !HoldsLock(m_server)) {
            if (Now() - started > kStartWait) {
                return Fail("Wine's server " + m_plan.wineServer + " did not start within 30 s", 1);
            }
            if (Wait(5) == TStep::kInterrupted) {
                return TStep::kInterrupted;
            }
        }
        if (!m_signals.Ended(m_server, &status)) {
            return TStep::kReady;
        }
        m_server = -1;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 2) {
            return Fail("Wine's server " + m_plan.wineServer + " ended as it started (exit status " +
                            std::to_string(status) + ")",
                        1);
        }
        if (!said) {
            Say(2, ">> waiting for the Wine programs running in " + m_plan.prefix +
                       " to end: a run starts a Wine session of its own\n");
            said = true;
        }
        if (Now() - start > kTurnWait) {
            return Fail("Wine programs that no run of this checkout started have kept the Wine prefix " +
                            m_plan.prefix + " busy for 10 minutes: end them (WINEPREFIX=" + m_plan.prefix +
                            " wineserver -k) and run again",
                        1);
        }
        if (Wait(250) == TStep::kInterrupted) {
            return TStep::kInterrupted;
        }
    }
}

TStep CRun::MakePrefix() {
    struct stat registry {};
    if (stat((m_plan.prefix + "/system.reg").c_str(), &registry) == 0) {
        return TStep::kReady;
    }
    Say(2, ">> creating the Wine prefix " + m_plan.prefix + " (once, about 20 s)\n");
    SChild boot;
    boot.command = {m_plan.command[0], "wineboot", "--init"};
    boot.ownGroup = true;
    boot.deathSignal = SIGKILL;
    pid_t booting = -1;
    std::string error;
    if (!Start(boot, m_signals, &booting, &error)) {
        return Fail("cannot run Wine " + m_plan.command[0] + ": " + error + ": bash scripts/run.sh sets the machine up",
                    1);
    }
    const int64_t start = Now();
    int status = 0;
    while (!m_signals.Ended(booting, &status)) {
        if (Now() - start > kPrefixWait || Wait(100) == TStep::kInterrupted) {
            kill(-booting, SIGKILL);
            return m_signals.Interrupted() ? TStep::kInterrupted
                                           : Fail("Wine did not create the prefix " + m_plan.prefix +
                                                      " within 10 minutes",
                                                  1);
        }
    }
    return TStep::kReady;
}

TStep CRun::StartProgram() {
    if (m_plan.keepsNote) {
        // Unnamed from its creation: no file is left however the supervisor ends. The host opens it
        // by the supervisor's descriptor.
        const char *folder = std::getenv("TMPDIR");
        std::string where = folder != nullptr && *folder != '\0' ? folder : "/tmp";
        m_note = open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (m_note < 0) {
            std::string path = where + "/wexel-note.XXXXXX";
            m_note = mkostemp(&path[0], O_CLOEXEC);
            if (m_note >= 0) {
                unlink(path.c_str());
            }
        }
        if (m_note >= 0) {
            const std::string path = "Z:\\proc\\" + std::to_string(getpid()) + "\\fd\\" + std::to_string(m_note);
            setenv("QUARVEXHOST_INTERRUPT_NOTE", path.c_str(), 1);
        }
    }
    int pipes[2][2];
    for (int k = 0; k < 2; ++k) {
        if (pipe2(pipes[k], O_CLOEXEC) != 0) {
            return Fail(std::string("cannot make a pipe: ") + std::strerror(errno), 1);
        }
        m_outputs[k].from = pipes[k][0];
        m_outputs[k].to = k + 1;
        fcntl(pipes[k][0], F_SETFL, O_NONBLOCK);
    }
    SChild program;
    program.command = m_plan.command;
    program.output = pipes[0][1];
    program.errors = pipes[1][1];
    // Away from the terminal's Ctrl-C: the run passes an interrupt on itself, and counts it.
    program.ownGroup = true;
    program.deathSignal = SIGKILL;
    std::string error;
    const bool started = Start(program, m_signals, &m_program, &error);
    close(pipes[0][1]);
    close(pipes[1][1]);
    if (!started) {
        return Fail("cannot run Wine " + m_plan.command[0] + ": " + error + ": bash scripts/run.sh sets the machine up",
                    1);
    }
    m_started = true;
    return TStep::kReady;
}

void CRun::Pass(SOutput &output, const char *text, size_t size) {
    std::string passed;
    output.lineEnds.Pass(text, size, &passed);
    Add(output, passed);
}

void CRun::Add(SOutput &output, const std::string &passed) {
    const std::string interruptLine = m_plan.name + ": stopped by an interrupt";
    for (char c : passed) {
        if (output.lineStart.size() < interruptLine.size()) {
            output.lineStart.push_back(c);
            if (output.lineStart == interruptLine) {
                output.saidInterruptLine = true;
            }
        }
        if (c == '\n') {
            output.lineStart.clear();
        }
    }
    if (!passed.empty()) {
        output.printed = true;
        output.last = passed.back();
    }
    if (!output.broken) {
        output.pending += passed;
    }
}

// Writes what an output has pending, at most a pipe's atomic size: a pipe that has room takes it
// without blocking. An output whose reader went away takes nothing more.
void CRun::WritePending(SOutput &output) {
    const ssize_t put = write(output.to, output.pending.data(), std::min<size_t>(output.pending.size(), 4096));
    if (put > 0) {
        output.pending.erase(0, static_cast<size_t>(put));
    } else if (put < 0 && errno != EAGAIN && errno != EINTR) {
        output.broken = true;
        output.pending.clear();
    }
}

// Reads what the program left in the pipe once it has ended: Wine's helper processes may hold the
// pipe open long after, so the end is what there is, not the pipe's end.
void CRun::Drain(SOutput &output) {
    char buffer[65536];
    ssize_t got;
    while (output.from >= 0 && (got = read(output.from, buffer, sizeof buffer)) > 0) {
        Pass(output, buffer, static_cast<size_t>(got));
    }
    std::string last;
    output.lineEnds.Finish(&last);
    Add(output, last);
    if (output.from >= 0) {
        close(output.from);
        output.from = -1;
    }
}

// Waits on the program, its outputs and the signals together.
void CRun::Follow() {
    int passedOn = 0;
    char buffer[65536];
    while (!m_signals.Ended(m_program, &m_programStatus)) {
        pollfd wait[5];
        int count = 0;
        wait[count++] = {m_signals.Descriptor(), POLLIN, 0};
        int reading[2] = {-1, -1}, writing[2] = {-1, -1};
        for (int k = 0; k < 2; ++k) {
            SOutput &output = m_outputs[k];
            if (output.from >= 0 && output.pending.empty()) {
                reading[k] = count;
                wait[count++] = {output.from, POLLIN, 0};
            }
            if (!output.pending.empty()) {
                writing[k] = count;
                wait[count++] = {output.to, POLLOUT, 0};
            }
        }
        int timeout = 100;
        if (m_interruptedAt >= 0 && !m_killed) {
            const int64_t next = passedOn < kPassOnTimes ? m_interruptedAt + passedOn * kPassOnEvery
                                                         : m_interruptedAt + kEndProgramAfter;
            timeout = static_cast<int>(std::clamp<int64_t>(next - Now(), 0, 100));
        }
        poll(wait, static_cast<nfds_t>(count), timeout);
        m_signals.Read();
        if (m_signals.Ended(m_program, &m_programStatus)) {
            break;
        }
        if (m_signals.Interrupted() && m_interruptedAt < 0) {
            m_interruptedAt = Now();
        }
        if (m_interruptedAt >= 0 && !m_killed) {
            const int64_t now = Now();
            if (now >= m_interruptedAt + kEndProgramAfter) {
                kill(-m_program, SIGKILL);
                kill(m_program, SIGKILL);
                m_killed = true;
            } else if (passedOn < kPassOnTimes && now >= m_interruptedAt + passedOn * kPassOnEvery) {
                kill(m_program, SIGINT);
                ++passedOn;
            }
        }
        for (int k = 0; k < 2; ++k) {
            SOutput &output = m_outputs[k];
            if (reading[k] >= 0 && (wait[reading[k]].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                const ssize_t got = read(output.from, buffer, sizeof buffer);
                if (got > 0) {
                    Pass(output, buffer, static_cast<size_t>(got));
                } else if (got == 0) {
                    close(output.from);
                    output.from = -1;
                }
            }
            if (writing[k] >= 0 && (wait[writing[k]].revents & (POLLOUT | POLLERR | POLLHUP | POLLNVAL)) != 0) {
                WritePending(output);
            }
        }
    }
    for (SOutput &output : m_outputs) {
        Drain(output);
    }
}

// What the outputs have not taken yet: all of it, as the program printed it, unless an interrupt
// comes meanwhile.
void CRun::Flush() {
    int64_t giveUpAt = -1;
    for (;;) {
        pollfd wait[3];
        int count = 0;
        wait[count++] = {m_signals.Descriptor(), POLLIN, 0};
        int writing[2] = {-1, -1};
        for (int k = 0; k < 2; ++k) {
            if (!m_outputs[k].pending.empty() && !m_outputs[k].broken) {
                writing[k] = count;
                wait[count++] = {m_outputs[k].to, POLLOUT, 0};
            }
        }
        if (count == 1) {
            return;
        }
        if (m_signals.Interrupted() && giveUpAt < 0) {
            giveUpAt = Now() + kFlushAfterInterrupt;
        }
        if (giveUpAt >= 0 && Now() >= giveUpAt) {
            return;
        }
        poll(wait, static_cast<nfds_t>(count), 100);
        m_signals.Read();
        for (int k = 0; k < 2; ++k) {
            SOutput &output = m_outputs[k];
            if (writing[k] >= 0 && wait[writing[k]].revents != 0) {
                WritePending(output);
            }
        }
    }
}

// Ends every descendant but the spared ones with SIGKILL, and waits for them, bounded.
void CRun::EndProcesses(const std::vector<pid_t> &spared, int milliseconds) {
    const int64_t start = Now();
    for (;;) {
        bool left = false;
        for (pid_t process : Descendants()) {
            if (std::find(spared.begin(), spared.end(), process) == spared.end()) {
                kill(process, SIGKILL);
                left = true;
            }
        }
        if (!left || Now() - start > milliseconds) {
            return;
        }
        m_signals.Wait(10);
    }
}

void CRun::EndChild(pid_t &child, int signal, int milliseconds) {
    if (child < 0) {
        return;
    }
    int status = 0;
    kill(child, signal);
    const int64_t start = Now();
    while (!m_signals.Ended(child, &status) && Now() - start < milliseconds) {
        m_signals.Wait(10);
    }
    if (!m_signals.Ended(child, &status)) {
        kill(child, SIGKILL);
        while (!m_signals.Ended(child, &status) && Now() - start < 2 * milliseconds) {
            m_signals.Wait(10);
        }
    }
    child = -1;
}

// The session's programs first, then its server (SIGTERM: it writes the registry out and ends),
// then the display: a Wine program ended after its display would say that its X connection broke.
void CRun::EndSession() {
    if (m_plan.joinsSession) {
        if (m_program > 0 && ProcessRuns(m_program) && !m_signals.Ended(m_program, &m_programStatus)) {
            kill(-m_program, SIGKILL);
        }
        return;
    }
    EndProcesses({m_server, m_display}, kEndWait);
    EndChild(m_server, SIGTERM, kEndWait);
    EndProcesses({m_display}, kEndWait);
    EndChild(m_display, SIGTERM, kEndWait);
    EndProcesses({}, kEndWait);
}

// The note's whole lines: a line that the end of the process cut is not one.
std::vector<std::string> CRun::NoteLines() const {
    std::vector<std::string> lines;
    if (m_note < 0) {
        return lines;
    }
    std::string text;
    char buffer[4096];
    ssize_t got;
    off_t at = 0;
    while ((got = pread(m_note, buffer, sizeof buffer, at)) > 0) {
        text.append(buffer, static_cast<size_t>(got));
        at += got;
    }
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

bool IsNotedExit(const std::string &line) {
    return line.compare(0, std::strlen(kNotedExit), kNotedExit) == 0;
}

// The line an interrupt would have ended the program with: the note's last, but for the exit code
// it records once it ends by itself.
std::string InterruptLine(const std::vector<std::string> &note) {
    for (auto line = note.rbegin(); line != note.rend(); ++line) {
        if (!IsNotedExit(*line)) {
            return *line;
        }
    }
    return "";
}

// The exit code the program recorded as its last line once it had ended by itself ("exit N").
bool NotedExitCode(const std::vector<std::string> &note, int *code) {
    if (note.empty() || !IsNotedExit(note.back())) {
        return false;
    }
    char *end = nullptr;
    const long value = std::strtol(note.back().c_str() + std::strlen(kNotedExit), &end, 10);
    if (*end != '\0' || value < 0 || value > 255) {
        return false;
    }
    *code = static_cast<int>(value);
    return true;
}

int ExitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The program's own ending stands when no interrupt reached it while it ran, when it said it was
// interrupted, and when it ended by itself with its work printed (the interrupt never reached it).
// Else the run was stopped: the host's note says what it leaves as it was. Wine ends a program whose
// threads have all ended with SIGKILL when it has not left within half a second (a busy machine):
// its own exit code is then the one its note recorded, and a program that had said it was stopped
// by the interrupt was.
int CRun::Verdict() {
    const std::vector<std::string> note = NoteLines();
    int code = ExitCode(m_programStatus);
    bool ended = WIFEXITED(m_programStatus);
    if (!m_killed && WIFSIGNALED(m_programStatus) && WTERMSIG(m_programStatus) == SIGKILL && NotedExitCode(note, &code)) {
        ended = true;
    }
    const SOutput &errors = m_outputs[1];
    if (errors.saidInterruptLine) {
        return ended ? code : 130;
    }
    if (m_interruptedAt < 0) {
        return code;
    }
    const bool spoke = m_outputs[0].printed || errors.printed;
    if (!m_killed && ended && code < 128 && spoke) {
        return code;
    }
    std::string line = InterruptLine(note);
    if (line.empty()) {
        line = m_plan.keepsNote && m_note >= 0
                   ? m_plan.name + ": stopped by an interrupt before it began: every file is left as it was"
                   : m_plan.name + ": stopped by an interrupt";
    }
    // A line of its own after a last text without a line end.
    Say(2, (errors.printed && errors.last != '\n' ? "\n" : "") + line + "\n");
    return 130;
}

int CRun::Go() {
    if (!m_plan.joinsSession) {
        // Every process the session's programs start, and leave behind, is the run's to end.
        prctl(PR_SET_CHILD_SUBREAPER, 1);
    }
    TStep step = TStep::kReady;
    if (!m_plan.joinsSession) {
        step = TakeTurn();
        if (step == TStep::kReady && m_plan.ownDisplay) {
            step = StartDisplay();
        }
        if (step == TStep::kReady) {
            step = StartServer();
        }
        if (step == TStep::kReady) {
            step = MakePrefix();
        }
    }
    m_signals.Read();
    if (step == TStep::kReady && m_signals.Interrupted()) {
        step = TStep::kInterrupted;
    }
    if (step == TStep::kReady) {
        step = StartProgram();
    }
    if (step != TStep::kReady) {
        EndSession();
        if (step == TStep::kInterrupted) {
            Say(2, m_plan.name + ": stopped by an interrupt before it began: every file is left as it was\n");
            return 130;
        }
        return m_code;
    }
    Follow();
    Flush();
    EndSession();
    return Verdict();
}

} // namespace

void Say(int descriptor, const std::string &text, int milliseconds) {
    size_t done = 0;
    const int64_t start = Now();
    while (done < text.size() && Now() - start <= milliseconds) {
        pollfd wait{descriptor, POLLOUT, 0};
        if (poll(&wait, 1, 100) <= 0) {
            continue;
        }
        const ssize_t put = write(descriptor, text.data() + done, std::min<size_t>(text.size() - done, 4096));
        if (put < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        }
        done += put > 0 ? static_cast<size_t>(put) : 0;
    }
}

int Supervise(const SRunPlan &plan, CSignals &signals) {
    CRun run(plan, signals);
    return run.Go();
}

} // namespace WineSupervisor
