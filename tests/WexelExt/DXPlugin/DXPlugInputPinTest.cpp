#include "WexelExt/DXPlugin/DXPlugInputPin.h"

#include "WexelExt/DXPlugin/MediaParams.h"
#include "Support/PlugRig.h"

#include <gtest/gtest.h>

#include <mmreg.h>
#include <vfwmsgs.h>

namespace DXPlugInputPinTest {

using DXPluginTest::AudioType;
using DXPluginTest::CPlugRig;

namespace {

DirectShowBase::CMediaType Tagged(WORD tag, int channels, int bits, ULONG formatLength = sizeof(WAVEFORMATEX)) {
    DirectShowBase::CMediaType type = AudioType(channels, bits);
    auto *format = reinterpret_cast<WAVEFORMATEX *>(type.Format());
    format->wFormatTag = tag;
    if (formatLength < sizeof(WAVEFORMATEX)) {
        const WAVEFORMATEX copy = *format;
        type.SetFormat(reinterpret_cast<const BYTE *>(&copy), formatLength);
    }
    return type;
}

} // namespace

TEST(DXPlugInputPinTest, TakesStereoPCMOfEightOrSixteenBitsAndFloatOnly) {
    CPlugRig rig;
    WexelExt::DXPlugin::CDXPlugInputPin &input = rig.plug->GetInputPin();
    const WORD extensible = 0xFFFE;
    struct CCase {
        const char *name;
        DirectShowBase::CMediaType type;
        HRESULT result;
    };
    const CCase cases[] = {
        {"16-bit PCM", AudioType(2, 16), S_OK},
        {"8-bit PCM", AudioType(2, 8), S_OK},
        {"float", AudioType(2, 32), S_OK},
        {"16-bit extensible", Tagged(extensible, 2, 16), S_OK},
        {"8-bit extensible", Tagged(extensible, 2, 8), S_OK},
        {"24-bit PCM", AudioType(2, 24), VFW_E_TYPE_NOT_ACCEPTED},
        {"32-bit PCM", Tagged(WAVE_FORMAT_PCM, 2, 32), VFW_E_TYPE_NOT_ACCEPTED},
        {"16-bit float", Tagged(WAVE_FORMAT_IEEE_FLOAT, 2, 16), VFW_E_TYPE_NOT_ACCEPTED},
        {"32-bit extensible", Tagged(extensible, 2, 32), VFW_E_TYPE_NOT_ACCEPTED},
        {"3 channels", AudioType(3, 16), VFW_E_TYPE_NOT_ACCEPTED},
        {"16-byte format block", Tagged(WAVE_FORMAT_PCM, 2, 16, 16), VFW_E_TYPE_NOT_ACCEPTED},
        {"mono, which the stereo DSP refuses", AudioType(1, 16), VFW_E_TYPE_NOT_ACCEPTED},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, input.CheckMediaType(&c.type));
    }
    EXPECT_EQ(E_POINTER, input.CheckMediaType(nullptr));
}

TEST(DXPlugInputPinTest, ConnectionSetsTheInputFormatAndTheAutomationRate) {
    CPlugRig rig(2, 16, 48000);
    ASSERT_EQ(S_OK, rig.ConnectInput());
    EXPECT_EQ(48000u, rig.plug->GetInputFormat()->nSamplesPerSec);
    EXPECT_EQ(16, rig.plug->GetInputFormat()->wBitsPerSample);
    EXPECT_EQ(48000, rig.plug->GetMediaParams()->GetSampleRate());
}

TEST(DXPlugInputPinTest, WithTheOutputConnectedTakesOnlyTypesThatSuitIt) {
    CPlugRig rig(2, 16);
    rig.Start(32);
    WexelExt::DXPlugin::CDXPlugInputPin &input = rig.plug->GetInputPin();
    const DirectShowBase::CMediaType otherRate = AudioType(2, 16, 48000);
    const DirectShowBase::CMediaType otherEncoding = AudioType(2, 8);
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, input.CheckMediaType(&otherRate));
    EXPECT_EQ(S_OK, input.CheckMediaType(&otherEncoding));
}

TEST(DXPlugInputPinTest, InputThatNoLongerSuitsTheOutputAsksTheGraphToReconnectIt) {
    CPlugRig rig(2, 16);
    ASSERT_EQ(S_OK, rig.ConnectInput());
    ASSERT_EQ(S_OK, rig.ConnectOutput(AudioType(2, 16)));
    WexelExt::DXPlugin::CDXPlugInputPin &input = rig.plug->GetInputPin();
    EXPECT_EQ(S_OK, input.CompleteConnect(&rig.upstream->Pin()));
    const DirectShowBase::CMediaType otherRate = AudioType(2, 16, 48000);
    ASSERT_EQ(S_OK, input.SetMediaType(&otherRate));
    EXPECT_EQ(VFW_E_NOT_IN_GRAPH, input.CompleteConnect(&rig.upstream->Pin())) << "the rig has no graph";
}

} // namespace DXPlugInputPinTest
