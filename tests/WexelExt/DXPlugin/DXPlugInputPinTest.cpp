/*
 * Checks which audio types the effect's input pin takes when it is free, when it is connected and
 * when the output is connected as well. Each test brings a CPlugRig to the state it needs, hands
 * the pin media types built by AudioType, ExtensibleAudioType or Tagged, and compares the result
 * codes. A refusal reads differently by method: CheckMediaType returns VFW_E_TYPE_NOT_ACCEPTED,
 * QueryAccept returns S_FALSE. The last test calls the pin's connection steps by hand to see how a
 * changed input type affects the connected output.
 */
#include "WexelExt/DXPlugin/DXPlugInputPin.h"

#include "WexelExt/DXPlugin/MediaParams.h"
#include "Support/PlugRig.h"

#include <gtest/gtest.h>

#include <mmreg.h>
#include <vfwmsgs.h>

namespace DXPlugInputPinTest {

using DXPluginTest::AudioType;
using DXPluginTest::CPlugRig;
using DXPluginTest::ExtensibleAudioType;

namespace {

// Overwrites only the format tag of a type from AudioType, which makes combinations that AudioType
// does not give, such as 16-bit float.
DirectShowBase::CMediaType Tagged(WORD tag, int channels, int bits, ULONG formatLength = sizeof(WAVEFORMATEX)) {
    DirectShowBase::CMediaType type = AudioType(channels, bits);
    auto *format = reinterpret_cast<WAVEFORMATEX *>(type.Format());
    format->wFormatTag = tag;
    if (formatLength < sizeof(WAVEFORMATEX)) {
        // The copy is needed because SetFormat replaces the block that format points into. A
        // length of 16 cuts off the last field, cbSize, of the 18-byte structure; lengths of 18 or
        // more leave the block as it was.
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
    // AudioType with 32 bits is the float case, so 32-bit PCM has to come from Tagged. The
    // extensible tag in an 18-byte record must fail because the subformat that tells PCM from
    // float lies beyond those bytes.
    const CCase cases[] = {
        {"16-bit PCM", AudioType(2, 16), S_OK},
        {"8-bit PCM", AudioType(2, 8), S_OK},
        {"float", AudioType(2, 32), S_OK},
        {"16-bit extensible", ExtensibleAudioType(2, 16), S_OK},
        {"8-bit extensible", ExtensibleAudioType(2, 8), S_OK},
        {"extensible in an 18-byte record", Tagged(extensible, 2, 16), VFW_E_TYPE_NOT_ACCEPTED},
        {"24-bit PCM", AudioType(2, 24), VFW_E_TYPE_NOT_ACCEPTED},
        {"32-bit PCM", Tagged(WAVE_FORMAT_PCM, 2, 32), VFW_E_TYPE_NOT_ACCEPTED},
        {"16-bit float", Tagged(WAVE_FORMAT_IEEE_FLOAT, 2, 16), VFW_E_TYPE_NOT_ACCEPTED},
        {"32-bit extensible", ExtensibleAudioType(2, 32), VFW_E_TYPE_NOT_ACCEPTED},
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
    // 48000 differs from the rig's default rate, against which the tests below use it as the other
    // rate.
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
    // Another rate is refused because the output is already connected at the old one; 8-bit input
    // changes only the encoding, so it passes.
    const DirectShowBase::CMediaType otherRate = AudioType(2, 16, 48000);
    const DirectShowBase::CMediaType otherEncoding = AudioType(2, 8);
    EXPECT_EQ(VFW_E_TYPE_NOT_ACCEPTED, input.CheckMediaType(&otherRate));
    EXPECT_EQ(S_OK, input.CheckMediaType(&otherEncoding));
}

// Connected, the pin accepts (QueryAccept) only a type that a sample can bring while streaming:
// another encoding of the rate and channels the DSP was prepared for.
TEST(DXPlugInputPinTest, ConnectedAcceptsOnlyAnotherEncodingOfItsRateAndChannels) {
    struct CCase {
        const char *name;
        DirectShowBase::CMediaType type;
        HRESULT result;
    };
    const CCase cases[] = {
        {"the same type", AudioType(2, 16), S_OK},
        {"8-bit", AudioType(2, 8), S_OK},
        {"float", AudioType(2, 32), S_OK},
        {"16-bit extensible", ExtensibleAudioType(2, 16), S_OK},
        {"another rate", AudioType(2, 16, 48000), S_FALSE},
        {"another rate in float", AudioType(2, 32, 22050), S_FALSE},
        {"24-bit", AudioType(2, 24), S_FALSE},
    };
    // Both passes expect the same results: a connected input is bound to its own rate and channels
    // even before there is an output. Each pass builds a fresh rig.
    for (const bool outputConnected : {false, true}) {
        CPlugRig rig(2, 16);
        if (outputConnected)
            rig.Start(32);
        else
            ASSERT_EQ(S_OK, rig.ConnectInput());
        WexelExt::DXPlugin::CDXPlugInputPin &input = rig.plug->GetInputPin();
        for (const CCase &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (outputConnected ? ", output connected" : ""));
            EXPECT_EQ(c.result, input.QueryAccept(&c.type));
        }
    }
    // The rate refused by the connected pin above is accepted here, since nothing has been
    // prepared for a rate yet.
    CPlugRig unconnected(2, 16);
    const DirectShowBase::CMediaType otherRate = AudioType(2, 16, 48000);
    EXPECT_EQ(S_OK, unconnected.plug->GetInputPin().QueryAccept(&otherRate)) << "any type it would connect with";
    EXPECT_EQ(E_POINTER, unconnected.plug->GetInputPin().QueryAccept(nullptr));
}

TEST(DXPlugInputPinTest, InputThatNoLongerSuitsTheOutputAsksTheGraphToReconnectIt) {
    CPlugRig rig(2, 16);
    ASSERT_EQ(S_OK, rig.ConnectInput());
    ASSERT_EQ(S_OK, rig.ConnectOutput(AudioType(2, 16)));
    WexelExt::DXPlugin::CDXPlugInputPin &input = rig.plug->GetInputPin();
    // With matching types on both sides the call succeeds and needs no graph, which gives the
    // baseline for the failure below.
    EXPECT_EQ(S_OK, input.CompleteConnect(&rig.upstream->Pin()));
    const DirectShowBase::CMediaType otherRate = AudioType(2, 16, 48000);
    // Sets the type directly, without CheckMediaType, which would refuse another rate while the
    // output is connected.
    ASSERT_EQ(S_OK, input.SetMediaType(&otherRate));
    // The error shows that a reconnection was attempted: only that request needs the graph.
    EXPECT_EQ(VFW_E_NOT_IN_GRAPH, input.CompleteConnect(&rig.upstream->Pin())) << "the rig has no graph";
}

} // namespace DXPlugInputPinTest
