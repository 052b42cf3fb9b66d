#include "QuarvexHost/PluginLocator.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <strmif.h>
#include <uuids.h>

#include <atomic>
#include <thread>

namespace PluginLocatorTest {

// Filters of the mapper's ordinary category that sort after every other filter of the test prefix,
// so that their coming and going moves no other program's filters: the one looked for, and one
// before it that comes and goes, as another program registers and removes its filters.
const CLSID kSoughtFilter = {0xFFFFFFF0, 0x5EB3, 0x4C1D, {0x9A, 0x11, 0x3E, 0x27, 0x61, 0x0B, 0x58, 0xC4}};
const wchar_t *const kSoughtName = L"Wexel Sought Test Filter";
const CLSID kPassingFilter = {0xFFFFFFE0, 0x5EB3, 0x4C1D, {0x9A, 0x11, 0x3E, 0x27, 0x61, 0x0B, 0x58, 0xC4}};

HRESULT Register(IFilterMapper2 *mapper, const CLSID &clsid, const wchar_t *name) {
    REGFILTER2 record{};
    record.dwVersion = 1;
    record.dwMerit = MERIT_DO_NOT_USE;
    return mapper->RegisterFilter(clsid, name, nullptr, &CLSID_LegacyAmFilterCategory, nullptr, &record);
}

IFilterMapper2 *Mapper() {
    IFilterMapper2 *mapper = nullptr;
    CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                     reinterpret_cast<void **>(&mapper));
    return mapper;
}

// A filter registered all along is found by its name while another filter of its category, which
// sorts before it, comes and goes: the mapper's list shifts under the lookup.
TEST(PluginLocator, ANameIsFoundWhileOtherFiltersComeAndGo) {
    IFilterMapper2 *mapper = Mapper();
    ASSERT_NE(nullptr, mapper);
    ASSERT_EQ(S_OK, Register(mapper, kSoughtFilter, kSoughtName));
    std::atomic<bool> done{false};
    std::thread other([&done] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (IFilterMapper2 *passing = Mapper()) {
            while (!done) {
                Register(passing, kPassingFilter, L"Wexel Passing Test Filter");
                passing->UnregisterFilter(&CLSID_LegacyAmFilterCategory, nullptr, kPassingFilter);
            }
            passing->Release();
        }
        CoUninitialize();
    });
    const std::wstring wide = kSoughtName;
    int missed = 0;
    std::string error;
    for (int k = 0; k < 60; ++k) {
        CLSID clsid = GUID_NULL;
        std::string why;
        if (!QuarvexHost::CPluginLocator::Find(std::string(wide.begin(), wide.end()), &clsid, &why)) {
            ++missed;
            error = why;
        } else {
            EXPECT_TRUE(IsEqualCLSID(kSoughtFilter, clsid));
        }
    }
    done = true;
    other.join();
    EXPECT_EQ(S_OK, mapper->UnregisterFilter(&CLSID_LegacyAmFilterCategory, nullptr, kSoughtFilter));
    mapper->Release();
    EXPECT_EQ(0, missed) << error;
}

} // namespace PluginLocatorTest
