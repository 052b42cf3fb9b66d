// A DLL linked like the plug-in DLLs loads, runs its libraries from inside the DLL, and unloads.
#include <gtest/gtest.h>
#include <windows.h>

namespace ModuleTest {

namespace {

TEST(Module, StaticallyLinkedDllLoadsRunsAndUnloads) {
    HMODULE module = LoadLibraryA("ProbeModule.dll");
    ASSERT_NE(module, nullptr) << "error " << GetLastError();
    using ProbeRun = int (*)();
    auto run = reinterpret_cast<ProbeRun>(reinterpret_cast<void *>(GetProcAddress(module, "ProbeRun")));
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run(), 42);
    EXPECT_TRUE(FreeLibrary(module));
}

} // namespace

} // namespace ModuleTest
