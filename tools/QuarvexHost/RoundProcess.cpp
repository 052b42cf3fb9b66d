/*
 * Starts a child process with its standard output on a pipe, cuts what arrives into lines for the
 * callback and tells in words how the process ended. Run does all of this on the caller's thread,
 * in one loop that alternates between peeking at the pipe and a short wait on the process. The
 * loop ends when the pipe breaks, when the process has exited and the pipe is empty, or when the
 * silence lasts too long.
 */
#include "QuarvexHost/RoundProcess.h"

#include "QuarvexHost/PluginLocator.h"

#include <windows.h>

#include <chrono>
#include <cstdio>

namespace QuarvexHost {

namespace {

// Code 3 gives "exit code 3"; an access violation gives "exit code 0xC0000005", the form in which
// such codes are known.
std::string EndingOf(DWORD code) {
    char text[48];
    std::snprintf(text, sizeof text, code > 255 ? "exit code 0x%08lX" : "exit code %lu",
                  static_cast<unsigned long>(code));
    return text;
}

// An inheritable copy of one of this process's standard handles, or null.
HANDLE InheritableCopy(DWORD which) {
    // The caller's own handle keeps its inheritance setting, since only the copy is made
    // inheritable; Run closes the copy once the child has it.
    const HANDLE handle = GetStdHandle(which);
    HANDLE copy = nullptr;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        !DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS)) {
        return nullptr;
    }
    return copy;
}

} // namespace

std::string CRoundProcess::OwnProgram() {
    WCHAR path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A path that does not fit is cut and reported with the full buffer length, so a length of
    // MAX_PATH counts as a failure.
    return length > 0 && length < MAX_PATH ? ToUtf8(path) : std::string();
}

std::string CRoundProcess::Argument(const std::string &text) {
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (const char c : text) {
        if (c == '"') {
            // The backslashes before a quote are already in the output, so as many again plus one
            // for the quote are added: one backslash and a quote become three backslashes and a
            // quote.
            quoted.append(backslashes + 1, '\\');
        }
        backslashes = c == '\\' ? backslashes + 1 : 0;
        quoted += c;
    }
    // Backslashes at the end stand before the closing quote and must be doubled, or the last one
    // would escape it.
    return quoted.append(backslashes, '\\') + "\"";
}

std::string CRoundProcess::Run(const TLine &line, double silenceSeconds) const {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    HANDLE reading = nullptr;
    HANDLE writing = nullptr;
    if (!CreatePipe(&reading, &writing, &inherited, 0)) {
        return "not started: no pipe for its output";
    }
    // The child must not inherit the reading end, which belongs to this process alone.
    SetHandleInformation(reading, HANDLE_FLAG_INHERIT, 0);
    const HANDLE errors = InheritableCopy(STD_ERROR_HANDLE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writing;
    startup.hStdError = errors ? errors : writing;
    startup.hStdInput = nullptr;
    // CreateProcessW may write into the command line, so it needs a buffer of its own that can be
    // changed.
    std::wstring command = FromUtf8("\"" + m_program + "\" " + m_arguments);
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    // Taken before the handles are closed, as those calls may replace the error.
    const DWORD startError = GetLastError();
    // While this process held a writing end the pipe would not break when the child's end closes.
    CloseHandle(writing);
    if (errors) {
        CloseHandle(errors);
    }
    if (!started) {
        CloseHandle(reading);
        return "not started: " + DescribeResult(HRESULT_FROM_WIN32(startError));
    }
    CloseHandle(process.hThread);

    // The pipe is polled rather than read until it breaks: a helper process the program starts may
    // inherit and hold its end.
    std::string pending;
    std::string ending;
    auto lastOutput = std::chrono::steady_clock::now();
    bool exited = false;
    for (;;) {
        DWORD available = 0;
        const bool open = PeekNamedPipe(reading, nullptr, 0, nullptr, &available, nullptr) != 0;
        if (open && available > 0) {
            std::string chunk(available, '\0');
            DWORD read = 0;
            if (ReadFile(reading, chunk.data(), available, &read, nullptr) && read > 0) {
                pending.append(chunk, 0, read);
                lastOutput = std::chrono::steady_clock::now();
                for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
                    std::string text = pending.substr(0, end);
                    pending.erase(0, end + 1);
                    if (!text.empty() && text.back() == '\r') {
                        text.pop_back();
                    }
                    line(text);
                }
            }
            continue;
        }
        if (!open || exited) {
            break;
        }
        // The wait is also the pause between two looks at the pipe. After an exit the loop goes
        // round again, so output written just before it is still read.
        exited = WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0;
        const double silent = std::chrono::duration<double>(std::chrono::steady_clock::now() - lastOutput).count();
        if (!exited && silent > silenceSeconds) {
            TerminateProcess(process.hProcess, 1);
            WaitForSingleObject(process.hProcess, 10000);
            char text[64];
            std::snprintf(text, sizeof text, "killed after %.0f s without output", silent);
            ending = text;
            break;
        }
    }
    if (!pending.empty()) {
        line(pending);
    }
    CloseHandle(reading);
    // Only a kill for silence has set ending by now. The pipe can break before the process exits,
    // so its exit is awaited for up to 30 s before the code is read.
    if (ending.empty()) {
        DWORD code = 0;
        if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 1);
            ending = "killed when it did not exit after its output ended";
        } else {
            GetExitCodeProcess(process.hProcess, &code);
            ending = EndingOf(code);
        }
    }
    CloseHandle(process.hProcess);
    return ending;
}

} // namespace QuarvexHost
