// The plug-in's parameter list: "Bypass" first, then the DSP's input parameters.
#include "Wexel/Audio/Plugin/PluginParamInfos.h"

#include "Audio/DSP/Support/StubFilter.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include <gtest/gtest.h>

#include <string>

namespace PluginParamInfosTest {

using Wexel::Audio::Plugin::CPluginParamInfos;
using Wexel::DataModel::Objects::IConstParamInfo;

namespace {

// ToText allocates the text and leaves it to the caller, who frees it with delete[]. A null result
// reads as an empty string.
std::string Text(const IConstParamInfo &info, double value) {
    char *text = nullptr;
    info.GetValueToText().ToText(value, &text);
    std::string result = text ? text : "";
    delete[] text;
    return result;
}

TEST(PluginParamInfos, BypassComesBeforeTheDSPsParameters) {
    DSPTest::CStubFilter dsp(2, 2, {"Drive", "Tone", "Mix"});
    CPluginParamInfos infos(dsp.GetInputParamInfos());
    ASSERT_EQ(4, infos.GetCount());
    EXPECT_STREQ("Bypass", infos.GetAt(0).GetName());
    // Addresses are compared, not names: the list refers to the DSP's own infos instead of copying
    // them, and DSP parameter k stands at k + 1, so "Mix" moves from 2 to 3.
    EXPECT_EQ(&infos.GetBypassInfo(), &infos.GetAt(0));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(&dsp.GetInputParamInfos().GetAt(k), &infos.GetAt(k + 1));
    EXPECT_STREQ("Mix", infos.GetAt(3).GetName());
}

TEST(PluginParamInfos, BypassIsAnOffOnSwitchThatStartsOff) {
    DSPTest::CStubFilter dsp(1, 1);
    CPluginParamInfos infos(dsp.GetInputParamInfos());
    // This DSP has no named parameters, so the one entry is the bypass itself, which exists
    // whatever the DSP offers.
    ASSERT_EQ(1, infos.GetCount());
    const IConstParamInfo &bypass = infos.GetAt(0);
    EXPECT_EQ(0, bypass.GetType());
    EXPECT_EQ(0.0, bypass.GetMin());
    EXPECT_EQ(1.0, bypass.GetMax());
    EXPECT_EQ(0.0, bypass.GetDefault());
    EXPECT_EQ("Off", Text(bypass, 0.0));
    EXPECT_EQ("On", Text(bypass, 1.0));
    EXPECT_EQ(1.0, bypass.GetPositionMapper().ValueToPosition(1.0));
}

} // namespace

} // namespace PluginParamInfosTest
