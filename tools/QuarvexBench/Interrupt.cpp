#include "QuarvexBench/Interrupt.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

namespace QuarvexBench {

namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<bool> g_interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

#ifdef _WIN32
// Runs on a thread of its own that the system starts for the event (Wine turns SIGINT into one).
BOOL WINAPI OnInterrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    g_interrupted = true;
    return TRUE;
}
#else
void OnInterrupt(int) {
    g_interrupted = true;
}
#endif

} // namespace

void StopOnInterrupt() {
#ifdef _WIN32
    SetConsoleCtrlHandler(OnInterrupt, TRUE);
#else
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM}) {
        // A signal ignored from the start (a shell's background job) stays so.
        struct sigaction before {};
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
            sigaction(signal, &action, nullptr);
    }
#endif
}

bool Interrupted() {
    return g_interrupted;
}

void NoteInterruptLine(const std::string &line) {
    const char *note = std::getenv("QUARVEXHOST_INTERRUPT_NOTE");
    if (note == nullptr || *note == '\0')
        return;
    // One write of the whole line: the supervisor takes the last whole line, should the process end
    // in the middle of it.
    if (std::FILE *file = std::fopen(note, "ab")) {
        const std::string text = line + "\n";
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
}

void NoteExitCode(int code) {
    NoteInterruptLine("exit " + std::to_string(code));
}

} // namespace QuarvexBench
