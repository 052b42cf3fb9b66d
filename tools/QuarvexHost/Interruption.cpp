#include "QuarvexHost/Interruption.h"

#include "QuarvexHost/HostCommands.h"

#include <windows.h>

#include <mutex>

namespace QuarvexHost {

namespace {

struct SRun {
    // Held by the handler until the process ends, and by a replacement of the outputs.
    std::mutex lock;
    std::vector<std::string> outputs;
    bool replaced = false;
};

SRun &Run() {
    static SRun run;
    return run;
}

// "a", "a and b".
std::string Names(const std::vector<std::string> &paths) {
    std::string names;
    for (size_t k = 0; k < paths.size(); ++k) {
        names += (k == 0 ? "" : k + 1 == paths.size() ? " and " : ", ") + paths[k];
    }
    return names;
}

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI OnInterrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
        return FALSE;
    }
    SRun &run = Run();
    run.lock.lock();
    std::string line = "QuarvexHost: stopped by an interrupt";
    if (run.replaced) {
        line += " once it had written " + Names(run.outputs);
    } else if (!run.outputs.empty()) {
        line += ": " + Names(run.outputs) + (run.outputs.size() == 1 ? " is left as it was" : " are left as they were");
    }
    line += "\n";
    // Straight to the handle, and no flush of the standard output (unbuffered, it holds nothing): the
    // run-time's streams take a lock that the stopped thread may hold, blocked writing to a full pipe.
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    TerminateProcess(GetCurrentProcess(), kExitInterrupted);
    return TRUE;
}

} // namespace

void EndRunOnInterrupt() {
    SetConsoleCtrlHandler(OnInterrupt, TRUE);
}

void SetRunOutputs(std::vector<std::string> paths) {
    SRun &run = Run();
    const std::lock_guard<std::mutex> hold(run.lock);
    run.outputs = std::move(paths);
    run.replaced = false;
}

COutputsReplacement::COutputsReplacement() {
    Run().lock.lock();
}

COutputsReplacement::~COutputsReplacement() {
    Run().lock.unlock();
}

void COutputsReplacement::Done() {
    Run().replaced = true;
}

} // namespace QuarvexHost
