#include "QuarvexHost/Interruption.h"

#include "QuarvexHost/HostCommands.h"

#include <windows.h>

#include <mutex>

namespace QuarvexHost {

namespace {

// How far an output's replacement of its file went.
enum class TOutputState { kLeftAsItWas, kBeingReplaced, kWritten };

struct SRun {
    // Held by the handler until the process ends, and by a replacement of the outputs.
    std::mutex lock;
    std::vector<std::string> outputs;
    std::vector<TOutputState> states;
};

SRun &Run() {
    // Never destroyed: the handler's thread may read it while the statics are destroyed after main
    // has returned.
    static SRun *const run = new SRun;
    return *run;
}

// "a", "a and b".
std::string Names(const std::vector<std::string> &paths) {
    std::string names;
    for (size_t k = 0; k < paths.size(); ++k) {
        names += (k == 0 ? "" : k + 1 == paths.size() ? " and " : ", ") + paths[k];
    }
    return names;
}

// The line for the run's state; the run's lock held.
std::string LineOf(const SRun &run) {
    std::string line = "QuarvexHost: stopped by an interrupt";
    if (run.outputs.empty()) {
        return line + ": every file is left as it was";
    }
    // One output at most is being replaced: they replace their files one after the other.
    std::vector<std::string> written, left;
    std::string changing;
    for (size_t k = 0; k < run.outputs.size(); ++k) {
        switch (run.states[k]) {
        case TOutputState::kWritten:
            written.push_back(run.outputs[k]);
            break;
        case TOutputState::kBeingReplaced:
            changing = run.outputs[k];
            break;
        case TOutputState::kLeftAsItWas:
            left.push_back(run.outputs[k]);
            break;
        }
    }
    if (!written.empty()) {
        line += " once it had written " + Names(written);
    }
    std::vector<std::string> others;
    if (!changing.empty()) {
        others.push_back(changing + " may be the old file or the new one");
    }
    if (!left.empty()) {
        others.push_back(Names(left) + (left.size() == 1 ? " is left as it was" : " are left as they were"));
    }
    for (size_t k = 0; k < others.size(); ++k) {
        line += (k == 0 ? ": " : "; ") + others[k];
    }
    return line;
}

// What a failed replacement leaves, after its reason: once another output has replaced its file,
// "; a.wav was written, b.state is left as it was" (the outputs after it are left as they were too);
// nothing while none has, when every file is left as it was.
std::string FilesAfterAFailure(const SRun &run) {
    std::vector<std::string> written, left;
    for (size_t k = 0; k < run.outputs.size(); ++k) {
        (run.states[k] == TOutputState::kWritten ? written : left).push_back(run.outputs[k]);
    }
    if (written.empty()) {
        return "";
    }
    return "; " + Names(written) + (written.size() == 1 ? " was written, " : " were written, ") + Names(left) +
           (left.size() == 1 ? " is left as it was" : " are left as they were");
}

// Adds the line to the note that the supervisor of the run reads should it have to end the process
// itself; the run's lock held. A note that cannot be written is left as it is: the supervisor then
// says less.
void WriteNoteLine(const std::string &line) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableW(L"QUARVEXHOST_INTERRUPT_NOTE", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return;
    }
    const HANDLE note = CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (note == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(note, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(note);
}

void WriteNote(const SRun &run) {
    WriteNoteLine(LineOf(run));
}

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI OnInterrupt(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
        return FALSE;
    }
    SRun &run = Run();
    run.lock.lock();
    const std::string line = LineOf(run) + "\n";
    // Straight to the handle, and no flush of the standard output (unbuffered, it holds nothing): the
    // run-time's streams take a lock that the stopped thread may hold, blocked writing to a full pipe.
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_ERROR_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    TerminateProcess(GetCurrentProcess(), kExitInterrupted);
    return TRUE;
}

} // namespace

void EndRunOnInterrupt() {
    SRun &run = Run();
    const std::lock_guard<std::mutex> hold(run.lock);
    SetConsoleCtrlHandler(OnInterrupt, TRUE);
    WriteNote(run);
}

void SetRunOutputs(std::vector<std::string> paths) {
    SRun &run = Run();
    const std::lock_guard<std::mutex> hold(run.lock);
    run.states.assign(paths.size(), TOutputState::kLeftAsItWas);
    run.outputs = std::move(paths);
    WriteNote(run);
}

void NoteExitCode(int code) {
    SRun &run = Run();
    const std::lock_guard<std::mutex> hold(run.lock);
    WriteNoteLine("exit " + std::to_string(code));
}

std::string InterruptedRunLine() {
    SRun &run = Run();
    const std::lock_guard<std::mutex> hold(run.lock);
    return LineOf(run);
}

COutputsReplacement::COutputsReplacement() {
    Run().lock.lock();
}

COutputsReplacement::~COutputsReplacement() {
    Run().lock.unlock();
}

bool COutputsReplacement::Commit(CPendingFile &output, std::string *error) {
    SRun &run = Run();
    size_t k = 0;
    while (k < run.outputs.size() && (run.outputs[k] != output.Path() || run.states[k] != TOutputState::kLeftAsItWas)) {
        ++k;
    }
    if (k == run.outputs.size()) {
        return output.Commit(error);
    }
    // The note says so before the file may change: a process ended meanwhile leaves it either way.
    run.states[k] = TOutputState::kBeingReplaced;
    WriteNote(run);
    const bool committed = output.Commit(error);
    run.states[k] = committed ? TOutputState::kWritten : TOutputState::kLeftAsItWas;
    WriteNote(run);
    if (!committed) {
        *error += FilesAfterAFailure(run);
    }
    return committed;
}

} // namespace QuarvexHost
