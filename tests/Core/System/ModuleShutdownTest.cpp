// A DLL of the system services starts the process-wide services, shuts them down when the host
// asks whether it can unload, and then unloads without waiting for any thread under the loader
// lock, leaving neither a thread nor a window class behind.
#include "Support/SystemTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <tlhelp32.h>

#include <set>
#include <string>

namespace ModuleShutdownTest {

using SystemTest::WaitLimit;

namespace {

std::set<DWORD> ThreadsOfThisProcess() {
    std::set<DWORD> threads;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return threads;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId())
            threads.insert(entry.th32ThreadID);
    CloseHandle(snapshot);
    return threads;
}

// Threads that run now and did not before (threads of earlier tests may still be ending).
int CountNewThreads(const std::set<DWORD> &before) {
    int count = 0;
    for (DWORD thread : ThreadsOfThisProcess())
        count += before.count(thread) == 0;
    return count;
}

void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

struct FreeRequest {
    HMODULE module;
    BOOL freed;
};

DWORD WINAPI FreeOnThisThread(void *parameter) {
    auto *request = static_cast<FreeRequest *>(parameter);
    request->freed = FreeLibrary(request->module);
    return 0;
}

template <class F> F Export(HMODULE module, const char *name) {
    return reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(module, name)));
}

TEST(ModuleShutdown, DllShutsItsServicesDownAndUnloadsLeavingNoThreadNorClass) {
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, parent);
    const std::set<DWORD> threadsBefore = ThreadsOfThisProcess();
    ASSERT_FALSE(threadsBefore.empty());
    HMODULE module = LoadLibraryA("SystemModule.dll");
    ASSERT_NE(nullptr, module) << "error " << GetLastError();
    auto run = Export<int (*)(HWND)>(module, "SystemModuleRun");
    auto windowClass = Export<const char *(*)()>(module, "SystemModuleWindowClass");
    auto canUnloadNow = Export<HRESULT(__stdcall *)()>(module, "DllCanUnloadNow");
    ASSERT_TRUE(run && windowClass && canUnloadNow);

    ASSERT_EQ(1, run(parent));
    const std::string className = windowClass();
    // The invoker's window waits for this thread to destroy it: the module's code must stay.
    EXPECT_EQ(S_FALSE, canUnloadNow());
    PumpMessages();
    EXPECT_EQ(S_OK, canUnloadNow());
    EXPECT_EQ(0, CountNewThreads(threadsBefore));

    FreeRequest request{module, FALSE};
    HANDLE freeing = CreateThread(nullptr, 0, &FreeOnThisThread, &request, 0, nullptr);
    ASSERT_NE(nullptr, freeing);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(freeing, WaitLimit)) << "FreeLibrary did not return";
    CloseHandle(freeing);
    EXPECT_TRUE(request.freed);
    EXPECT_EQ(nullptr, GetModuleHandleA("SystemModule.dll"));
    WNDCLASSEXA info = {};
    info.cbSize = sizeof info;
    EXPECT_FALSE(GetClassInfoExA(module, className.c_str(), &info));
    EXPECT_EQ(0, CountNewThreads(threadsBefore));
    DestroyWindow(parent);
}

} // namespace

} // namespace ModuleShutdownTest
