#include "Support/UnhandledExceptionReport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <exception>

namespace WexelTest {

namespace {

LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;
std::terminate_handler previousTerminate = nullptr;

// The test that runs, as "suite.name".
void CurrentTest(char *text, std::size_t size) {
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    std::snprintf(text, size, "%s.%s", test ? test->test_suite_name() : "(none)", test ? test->name() : "(none)");
}

void WriteError(const char *text, int length) {
    DWORD written = 0;
    if (length > 0)
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, static_cast<DWORD>(length), &written, nullptr);
}

// The module holding an address and the address's offset in it.
void ModuleOf(const void *address, char *name, DWORD size, uintptr_t &offset) {
    HMODULE module = nullptr;
    name[0] = '\0';
    offset = reinterpret_cast<uintptr_t>(address);
    if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCSTR>(address), &module) &&
        GetModuleFileNameA(module, name, size))
        offset -= reinterpret_cast<uintptr_t>(module);
    else
        std::snprintf(name, size, "no module");
}

// Runs on whatever stack is left (a stack overflow leaves a few pages): a fixed buffer, no allocation.
LONG WINAPI Report(EXCEPTION_POINTERS *pointers) {
    if (previousFilter && previousFilter(pointers) == EXCEPTION_CONTINUE_EXECUTION)
        return EXCEPTION_CONTINUE_EXECUTION;
    static char line[1024];
    static char module[MAX_PATH];
    const EXCEPTION_RECORD &record = *pointers->ExceptionRecord;
    uintptr_t offset = 0;
    ModuleOf(record.ExceptionAddress, module, sizeof module, offset);
    static char test[512];
    CurrentTest(test, sizeof test);
    WriteError(line, std::snprintf(line, sizeof line,
                                   "\nunhandled exception 0x%08lx at %s+0x%llx on thread %lu, in test %s\n",
                                   static_cast<unsigned long>(record.ExceptionCode), module,
                                   static_cast<unsigned long long>(offset),
                                   static_cast<unsigned long>(GetCurrentThreadId()), test));
    // Ended here: Wine's debugger, started otherwise, can keep the program waiting for ever.
    TerminateProcess(GetCurrentProcess(), record.ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

// A C++ exception that left a thread or a function that may not throw, or a thread object
// destroyed while it runs: the C runtime's abort says nothing on its way out.
[[noreturn]] void ReportTerminate() {
    static char line[1024];
    static char test[512];
    CurrentTest(test, sizeof test);
    WriteError(line, std::snprintf(line, sizeof line, "\nstd::terminate on thread %lu, in test %s\n",
                                   static_cast<unsigned long>(GetCurrentThreadId()), test));
    if (previousTerminate)
        previousTerminate();
    std::abort();
}

} // namespace

void ReportUnhandledExceptions() {
    previousFilter = SetUnhandledExceptionFilter(&Report);
    previousTerminate = std::set_terminate(&ReportTerminate);
}

} // namespace WexelTest
