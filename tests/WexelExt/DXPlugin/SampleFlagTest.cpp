#include "WexelExt/DXPlugin/SampleFlag.h"

#include "Platform/DXiHost/SampleFlag.h"
#include "Support/DXPluginTestSupport.h"

#include <gtest/gtest.h>

namespace SampleFlagTest {

using DXPluginTest::CTestSample;
using WexelExt::DXPlugin::ReadSampleFlag;
using WexelExt::DXPlugin::WriteSampleFlag;

namespace {

// A host's sample that keeps the flag.
class CFlaggedSample : public CTestSample, public IHostSampleFlag {
public:
    CFlaggedSample() : CTestSample(16) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
        if (IsEqualIID(iid, IID_IHostSampleFlag)) {
            *out = static_cast<IHostSampleFlag *>(this);
            AddRef();
            return S_OK;
        }
        return CTestSample::QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return CTestSample::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return CTestSample::Release(); }
    HRESULT STDMETHODCALLTYPE GetFlag(DWORD *value) override {
        *value = flag;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetFlag(DWORD value) override {
        flag = value;
        return S_OK;
    }

    DWORD flag = 7;
};

} // namespace

TEST(SampleFlagTest, FlagIsReadAndWrittenThroughTheHostsInterface) {
    CFlaggedSample sample;
    EXPECT_EQ(7u, ReadSampleFlag(&sample));
    WriteSampleFlag(&sample, 1);
    EXPECT_EQ(1u, sample.flag);
    EXPECT_EQ(1u, sample.refCount);
}

TEST(SampleFlagTest, SampleWithoutTheInterfaceHasNoFlag) {
    CTestSample sample(16);
    EXPECT_EQ(0u, ReadSampleFlag(&sample));
    WriteSampleFlag(&sample, 1);
    EXPECT_EQ(0u, ReadSampleFlag(&sample));
    EXPECT_EQ(0u, ReadSampleFlag(nullptr));
}

} // namespace SampleFlagTest
