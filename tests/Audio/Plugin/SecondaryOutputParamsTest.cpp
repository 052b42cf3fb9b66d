// The editor's parameters over the DSP's secondary output values.
#include "Wexel/Audio/Plugin/SecondaryOutputParams.h"

#include "Audio/DSP/Support/StubFilter.h"

#include <gtest/gtest.h>

namespace SecondaryOutputParamsTest {

using Wexel::Audio::Plugin::CSecondaryOutputParams;

namespace {

TEST(SecondaryOutputParams, OneParameterPerRecordAtItsDefault) {
    DSPTest::CStubFilter dsp(2, 2);
    dsp.AddOutputParam("Level L", true);
    dsp.AddOutputParam("Level R", true);
    CSecondaryOutputParams params(dsp.GetSecondaryOutputParamInfos());
    ASSERT_EQ(2, params.GetCount());
    EXPECT_STREQ("Level R", params.GetAt(1).GetInfo().GetName());
    // Different addresses for the same record show that the parameter keeps a record of its own
    // instead of pointing into the DSP's list.
    EXPECT_NE(&dsp.GetSecondaryOutputParamInfos().GetAt(1), &params.GetAt(1).GetInfo());
    EXPECT_EQ(dsp.GetSecondaryOutputParamInfos().GetAt(0).GetDefault(), params.GetAt(0).GetValue());

    // A write past the range is clamped: 2.0 reads back as 1.0.
    params[1].SetValue(2.0);
    EXPECT_EQ(1.0, params.GetAt(1).GetValue());
    // Both records were added with true, so the DSP's other output list is empty and gives no
    // parameters.
    EXPECT_EQ(0, CSecondaryOutputParams(dsp.GetOutputParamInfos()).GetCount());
}

} // namespace

} // namespace SecondaryOutputParamsTest
