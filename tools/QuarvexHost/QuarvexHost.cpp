// QuarvexHost: the project's command-line host of DirectX audio effects (usage: QuarvexHost help).
#include "QuarvexHost/CheckRunner.h"
#include "QuarvexHost/HostCommands.h"
#include "QuarvexHost/Interruption.h"

#include "QuarvexHost/PluginLocator.h"

#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

// A plug-in that crashes the validator still gets its line: the check that was running fails.
LONG WINAPI ReportCrash(EXCEPTION_POINTERS *exception) {
    const std::string check = QuarvexHost::RunningCheckName();
    std::cout.flush();
    std::fprintf(stdout, "FAIL %s crashed with exception 0x%08lX\n", check.empty() ? "host" : check.c_str(),
                 static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode));
    std::fflush(stdout);
    return EXCEPTION_EXECUTE_HANDLER;
}

// The arguments as the wide-character command line holds them, in UTF-8: the narrow ones that the
// C run-time hands main are in the ANSI code page, which loses every character outside it.
std::vector<std::string> Arguments() {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int k = 1; wide && k < count; ++k) {
        arguments.push_back(QuarvexHost::ToUtf8(wide[k]));
    }
    LocalFree(wide);
    return arguments;
}

} // namespace

int main() {
    SetUnhandledExceptionFilter(ReportCrash);
    // Each line reaches a pipe (scripts/host.sh, a test) as it is printed: Windows' C run-time
    // keeps the output to a pipe until a block is full, and has no line buffering.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QuarvexHost::EndRunOnInterrupt();
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        std::cerr << "QuarvexHost: COM cannot be initialised\n";
        QuarvexHost::NoteExitCode(QuarvexHost::kExitFailure);
        return QuarvexHost::kExitFailure;
    }
    const int result = QuarvexHost::RunHost(Arguments(), std::cout, std::cerr);
    std::cout.flush();
    CoUninitialize();
    QuarvexHost::NoteExitCode(result);
    return result;
}
