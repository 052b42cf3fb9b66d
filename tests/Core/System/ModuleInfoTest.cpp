// Module information: the module that contains an address, or the framework's own module.
#include "Wexel/Core/System/ModuleInfo.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace ModuleInfoTest {

using Wexel::System::CModuleInfo;

namespace {

TEST(ModuleInfo, FindsTheModuleContainingAnAddress) {
    EXPECT_EQ(GetModuleHandleA(nullptr), CModuleInfo().GetInstance());
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    EXPECT_EQ(kernel,
              CModuleInfo(reinterpret_cast<const void *>(GetProcAddress(kernel, "GetTickCount"))).GetInstance());
    int onTheStack = 0;
    EXPECT_EQ(nullptr, CModuleInfo(&onTheStack).GetInstance());
}

} // namespace

} // namespace ModuleInfoTest
