// A program that ends as the host does and is interrupted at its very end: it replaces its output
// (the one argument) through the run's record, returns from main, and once the statics made during
// the run are destroyed and the heap has reused what they freed, the system's Ctrl-C routine runs
// on a thread of its own, as it does for a console control event.
#include "QuarvexHost/Interruption.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The routine the system starts a thread at for a console control event (kernelbase exports it).
using TControlRoutine = DWORD(WINAPI *)(void *);

// Registered before anything of the run exists: it runs after everything the run made is destroyed.
void InterruptAtTheVeryEnd() {
    // Blocks of the sizes the run's record freed, filled, so that a read of the record finds these.
    for (int k = 0; k < 256; ++k) {
        new std::string(64, '#');
        new std::vector<std::string>(2);
    }
    const auto routine = reinterpret_cast<TControlRoutine>(
        reinterpret_cast<void *>(GetProcAddress(GetModuleHandleW(L"kernelbase.dll"), "CtrlRoutine")));
    if (!routine) {
        std::_Exit(3);
    }
    const HANDLE thread = CreateThread(nullptr, 0, routine, reinterpret_cast<void *>(CTRL_C_EVENT), 0, nullptr);
    // The handler ends the process; one that returned leaves it to end with the program's own code.
    WaitForSingleObject(thread, 30000);
}

// A fault in the handler ends the program with its code, not in Wine's debugger.
LONG WINAPI EndOnFault(EXCEPTION_POINTERS *exception) {
    TerminateProcess(GetCurrentProcess(), exception->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

int main(int argc, char **argv) {
    SetUnhandledExceptionFilter(EndOnFault);
    std::atexit(InterruptAtTheVeryEnd);
    if (argc != 2) {
        return 2;
    }
    QuarvexHost::EndRunOnInterrupt();
    QuarvexHost::SetRunOutputs({argv[1]});
    QuarvexHost::CPendingFile output;
    std::string error;
    if (!output.Open(argv[1], &error) || !output.Write({1, 2, 3}, &error)) {
        return 1;
    }
    QuarvexHost::COutputsReplacement replacement;
    return replacement.Commit(output, &error) ? 0 : 1;
}
