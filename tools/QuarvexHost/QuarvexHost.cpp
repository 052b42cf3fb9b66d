// QuarvexHost: the project's command-line host of DirectX audio effects (usage: QuarvexHost help).
#include "QuarvexHost/CheckRunner.h"
#include "QuarvexHost/HostCommands.h"

#include <objbase.h>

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

} // namespace

int main(int argc, char **argv) {
    SetUnhandledExceptionFilter(ReportCrash);
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        std::cerr << "QuarvexHost: COM cannot be initialised\n";
        return QuarvexHost::kExitFailure;
    }
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const int result = QuarvexHost::RunHost(arguments, std::cout, std::cerr);
    std::cout.flush();
    CoUninitialize();
    return result;
}
