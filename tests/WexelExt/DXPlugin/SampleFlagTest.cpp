/*
 * Checks that a flag is read from and written to a media sample through an optional host
 * interface, with 0 as the answer when the interface is absent.
 */
#include "WexelExt/DXPlugin/SampleFlag.h"

#include "Support/DXPluginTestSupport.h"

#include <gtest/gtest.h>

namespace SampleFlagTest {

using DXPluginTest::CFlaggedSample;
using DXPluginTest::CTestSample;
using WexelExt::DXPlugin::ReadSampleFlag;
using WexelExt::DXPlugin::WriteSampleFlag;

TEST(SampleFlagTest, FlagIsReadAndWrittenThroughTheHostsInterface) {
    CFlaggedSample sample(16);
    sample.flag = 7;
    EXPECT_EQ(7u, ReadSampleFlag(&sample));
    WriteSampleFlag(&sample, 1);
    EXPECT_EQ(1u, sample.flag);
    // The count is back at 1, so each access released the interface it obtained.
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
