#include "QuarvexHost/PluginLocator.h"

#include "ScalingFilter.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <strmif.h>
#include <uuids.h>

#include <atomic>
#include <thread>

namespace PluginLocatorTest {

// A filter of the mapper's ordinary category, registered and removed again and again, as another
// program registers its filters: its name sorts before every other filter's.
const CLSID kPassingFilter = {0x00000001, 0x5EB3, 0x4C1D, {0x9A, 0x11, 0x3E, 0x27, 0x61, 0x0B, 0x58, 0xC4}};

// A filter registered all along is found by its name while other filters of its category come and
// go: the mapper's list of them shifts under the lookup.
TEST(PluginLocator, ANameIsFoundWhileOtherFiltersComeAndGo) {
    std::atomic<bool> done{false};
    std::thread other([&done] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        IFilterMapper2 *mapper = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                       reinterpret_cast<void **>(&mapper)))) {
            REGFILTER2 record{};
            record.dwVersion = 1;
            record.dwMerit = MERIT_DO_NOT_USE;
            while (!done) {
                mapper->RegisterFilter(kPassingFilter, L"wexel passing filter", nullptr, &CLSID_LegacyAmFilterCategory,
                                       nullptr, &record);
                mapper->UnregisterFilter(&CLSID_LegacyAmFilterCategory, nullptr, kPassingFilter);
            }
            mapper->Release();
        }
        CoUninitialize();
    });
    const std::wstring wide = QuarvexHostTest::kScalingFilterName;
    const std::string name(wide.begin(), wide.end());
    int missed = 0;
    std::string error;
    for (int k = 0; k < 60; ++k) {
        CLSID clsid = GUID_NULL;
        std::string why;
        if (!QuarvexHost::CPluginLocator::Find(name, &clsid, &why)) {
            ++missed;
            error = why;
        } else {
            EXPECT_TRUE(IsEqualCLSID(QuarvexHostTest::CLSID_ScalingFilter, clsid));
        }
    }
    done = true;
    other.join();
    EXPECT_EQ(0, missed) << error;
}

} // namespace PluginLocatorTest
