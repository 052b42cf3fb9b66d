/*
 * Takes a filter DLL through its COM life in one process: load, self-registration, creation by
 * class id, unload query and unregistration. The order matters, since creation relies on the
 * registry entries and the last creation has to fail once they are gone.
 */
#include "TestFilters.h"

#include <gtest/gtest.h>

#include <strmif.h>

namespace ModuleTest {

namespace {

template <typename Function> Function Export(HMODULE module, const char *name) {
    return reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(module, name)));
}

using ServerFunction = HRESULT(__stdcall *)();

} // namespace

// The filter DLL is registered as regsvr32 does it, created by COM from its registration, and
// unregistered again.
TEST(ModuleTest, RegisteredFilterDllIsCreatedThroughCOM) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HMODULE module = LoadLibraryA("DirectShowModule.dll");
    ASSERT_NE(nullptr, module);
    ASSERT_EQ(S_OK, Export<ServerFunction>(module, "DllRegisterServer")());

    IBaseFilter *filter = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(DirectShowBaseTest::CLSID_HalvingFilter, nullptr, CLSCTX_INPROC_SERVER,
                                     IID_IBaseFilter, reinterpret_cast<void **>(&filter)));
    CLSID clsid = GUID_NULL;
    EXPECT_EQ(S_OK, filter->GetClassID(&clsid));
    EXPECT_TRUE(IsEqualCLSID(DirectShowBaseTest::CLSID_HalvingFilter, clsid));
    // FindPin hands out a counted reference, which is given back before the unload query so that
    // it cannot keep the filter or its module in use.
    IPin *input = nullptr;
    EXPECT_EQ(S_OK, filter->FindPin(L"Input", &input));
    input->Release();
    auto canUnload = Export<ServerFunction>(module, "DllCanUnloadNow");
    EXPECT_EQ(S_FALSE, canUnload()) << "a filter of the module lives";
    filter->Release();
    EXPECT_EQ(S_OK, canUnload());

    ASSERT_EQ(S_OK, Export<ServerFunction>(module, "DllUnregisterServer")());
    // The DLL is still loaded at this point, so the error shows that COM no longer finds the class
    // id in the registry.
    EXPECT_EQ(REGDB_E_CLASSNOTREG,
              CoCreateInstance(DirectShowBaseTest::CLSID_HalvingFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void **>(&filter)));
    FreeLibrary(module);
    CoUninitialize();
}

} // namespace ModuleTest
