#include "Support/UnhandledExceptionReport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>

namespace WexelTest {

namespace {

LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;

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
    const testing::TestInfo *test = testing::UnitTest::GetInstance()->current_test_info();
    const int length = std::snprintf(
        line, sizeof line, "\nunhandled exception 0x%08lx at %s+0x%llx on thread %lu, in test %s.%s\n",
        static_cast<unsigned long>(record.ExceptionCode), module, static_cast<unsigned long long>(offset),
        static_cast<unsigned long>(GetCurrentThreadId()), test ? test->test_suite_name() : "(none)",
        test ? test->name() : "(none)");
    DWORD written = 0;
    if (length > 0)
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
    // Ended here: Wine's debugger, started otherwise, can keep the program waiting for ever.
    TerminateProcess(GetCurrentProcess(), record.ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;
}

} // namespace

void ReportUnhandledExceptions() {
    previousFilter = SetUnhandledExceptionFilter(&Report);
}

} // namespace WexelTest
