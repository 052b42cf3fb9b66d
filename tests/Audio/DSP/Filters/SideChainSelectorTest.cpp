/*
 * Checks a filter whose channels form a main group followed by an auxiliary group of the same
 * width. With parameter 0 off, the auxiliary outputs receive a copy of the main inputs; with it
 * on, they receive the auxiliary inputs. The fixture creates the selector, wraps it in a block
 * driver and initialises it in Start, which has to come before Run or any use of the driver. Run
 * feeds one block of two samples and returns each output as a vector, so a routing reads as a list
 * such as L, R, L, R. The layout tests build their own selector and look at its buses, its
 * alternatives and its clone.
 */
#include "Wexel/Audio/DSP/Filters/SideChainSelector.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"

#include "Audio/DSP/Support/AllocationCounter.h"
#include "Audio/DSP/Support/BlockDriver.h"
#include "Audio/DSP/Support/TestStreams.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace SideChainSelectorTest {

using namespace Wexel::Audio::DSP;
using DSPTest::CBlockDriver;
using DSPTest::MakeStreams;
using DSPTest::Read;
using Wexel::Audio::DSP::Filters::CSideChainSelector;
using Wexel::Audio::DSP::Filters::CSideChainSelectorSetup;

using V = std::vector<float>;

namespace {

// Each signal has its own values, so a swapped or misrouted channel shows up as an unequal vector.
const V L = {1, 2}, R = {3, 4}, A = {5, 6}, B = {7, 8};

// The default of -1 leaves a two-channel selector at its full width of four streams; index 0 picks
// the one-channel alternative.
CFilterSetup FilterSetup(int32_t layout = -1) {
    CFilterSetup setup;
    setup.resetInputValues = true;
    setup.ioConfigurationIndex = layout;
    return setup;
}

// A selector over n main channels, initialised with its defaults.
class SideChainSelectorTest : public ::testing::Test {
protected:
    void Start(int channels, int32_t layout = -1) {
        m_selector = std::make_unique<CSideChainSelector>(CSideChainSelectorSetup{channels});
        m_driver = std::make_unique<CBlockDriver>(*m_selector);
        m_driver->Initialize(44100.0, FilterSetup(layout));
    }

    std::vector<V> Run(const std::vector<V> &channels) {
        auto inputs = MakeStreams(channels);
        // The outputs start at zero and are separate from the inputs, so a channel the filter
        // leaves unwritten would read as zeros. The block length is fixed at 2, the length every
        // signal passed in must have.
        auto outputs = MakeStreams(std::vector<V>(channels.size(), V(2, 0.0f)));
        m_driver->RunBlock(&inputs, outputs, 2);
        std::vector<V> result;
        for (int i = 0; i < outputs.GetCount(); ++i)
            result.push_back(Read(outputs[i]));
        return result;
    }

    // Declared before the driver, so it is destroyed after the driver that was built on it.
    std::unique_ptr<CSideChainSelector> m_selector;
    std::unique_ptr<CBlockDriver> m_driver;
};

} // namespace

TEST_F(SideChainSelectorTest, OffCopiesTheMainSignalIntoTheAuxiliaryChannels) {
    Start(2);
    EXPECT_EQ(std::vector<V>({L, R, L, R}), Run({L, R, A, B}));
}

TEST_F(SideChainSelectorTest, OnPassesTheExternalSideChainThrough) {
    Start(2);
    m_driver->SetParam(0, 1.0);
    // Makes the switch hold before the first block; without it that block would still copy the
    // main signal.
    m_driver->ApplyNow();
    EXPECT_EQ(std::vector<V>({L, R, A, B}), Run({L, R, A, B}));
}

TEST_F(SideChainSelectorTest, ChangeInsideABlockTakesEffectFromTheNextBlock) {
    Start(2);
    m_driver->SetParam(0, 1.0);
    // The value set above is still pending when this block starts, so the old routing holds for
    // all its samples. The step back to off below is delayed by one block in the same way.
    EXPECT_EQ(std::vector<V>({L, R, L, R}), Run({L, R, A, B}));
    EXPECT_EQ(std::vector<V>({L, R, A, B}), Run({L, R, A, B}));
    m_driver->SetParam(0, 0.0);
    EXPECT_EQ(std::vector<V>({L, R, A, B}), Run({L, R, A, B}));
    EXPECT_EQ(std::vector<V>({L, R, L, R}), Run({L, R, A, B}));
}

TEST_F(SideChainSelectorTest, MonoLayoutOfAStereoSelectorCopiesTheFirstInputTwice) {
    // Index 0 is one main plus one auxiliary channel, hence two inputs. Input A is replaced by L
    // at the second output.
    Start(2, 0);
    ASSERT_EQ(2, m_selector->GetCurrentIOConfiguration()->GetInputs().GetCount());
    EXPECT_EQ(std::vector<V>({L, L}), Run({L, A}));
}

TEST_F(SideChainSelectorTest, InPlaceProcessingKeepsTheMainChannels) {
    Start(1);
    // One list serves as input and output: the main stream has to survive while the auxiliary
    // stream, which holds A, is overwritten with L.
    auto streams = MakeStreams({L, A});
    m_driver->RunBlock(&streams, streams, 2);
    EXPECT_EQ(L, Read(streams[0]));
    EXPECT_EQ(L, Read(streams[1]));
}

TEST_F(SideChainSelectorTest, ContextWithFewerStreamsThanTheLayoutIsServedAsFarAsItGoes) {
    Start(2);
    auto inputs = MakeStreams({L, R, A, B});
    // The layout has four outputs and the context three. The third is the first auxiliary channel
    // and still receives L; the copy of R has nowhere to go.
    auto outputs = MakeStreams({V(2), V(2), V(2)});
    m_driver->RunBlock(&inputs, outputs, 2);
    EXPECT_EQ(L, Read(outputs[0]));
    EXPECT_EQ(R, Read(outputs[1]));
    EXPECT_EQ(L, Read(outputs[2]));
}

TEST(SideChainSelectorLayoutTest, MainAndAuxBusesWithOneAlternativePerWidth) {
    CSideChainSelector stereo(CSideChainSelectorSetup{2});
    const IProcessInfo &info = *stereo.GetProcessInfo();
    EXPECT_EQ(4, info.GetInputs().GetCount());
    EXPECT_EQ(4, info.GetOutputs().GetCount());
    ASSERT_EQ(2, info.GetInputBuses().GetCount());
    EXPECT_STREQ("Main", info.GetInputBuses().GetAt(0).GetName());
    EXPECT_STREQ("Aux", info.GetOutputBuses().GetAt(1).GetName());
    EXPECT_EQ(2, info.GetOutputBuses().GetAt(1).GetFirstChannel());
    EXPECT_EQ(2, info.GetOutputBuses().GetAt(1).GetChannelsCount());
    ASSERT_EQ(2, info.GetIOConfigurations().GetCount());
    // Alternative k has k main channels and then k auxiliary ones: k = 2 gives four streams with
    // the Aux bus starting at channel 2.
    for (int k = 1; k <= 2; ++k) {
        const IIOConfiguration &layout = info.GetIOConfigurations().GetAt(k - 1);
        EXPECT_EQ(2 * k, layout.GetInputs().GetCount());
        EXPECT_EQ(2 * k, layout.GetOutputs().GetCount());
        EXPECT_STREQ("", layout.GetName());
        EXPECT_EQ(k, layout.GetInputBuses().GetAt(1).GetFirstChannel());
    }
    EXPECT_EQ(0, CSideChainSelector().GetProcessInfo()->GetIOConfigurations().GetCount());

    ASSERT_EQ(1, stereo.GetInputParamInfos().GetCount());
    EXPECT_STREQ("Side Chain", stereo.GetInputParamInfos().GetAt(0).GetName());
    EXPECT_EQ(0, stereo.GetInputParamInfos().GetAt(0).GetType());
    EXPECT_STREQ("Side Chain selector", stereo.GetProductInfo().GetProductName());
    EXPECT_EQ(13, stereo.GetProductInfo().GetCategory());
}

TEST(SideChainSelectorLayoutTest, CloneKeepsTheSwitch) {
    CSideChainSelector selector(CSideChainSelectorSetup{1});
    CBlockDriver driver(selector);
    driver.Initialize(44100.0, FilterSetup());
    driver.SetParam(0, 1.0);
    driver.ApplyNow();
    // The clone is processed without an initialisation or a parameter change of its own, so both
    // its readiness and the switch must come from the source.
    std::unique_ptr<IFilter> clone(selector.Clone());
    auto inputs = MakeStreams({L, A});
    auto outputs = MakeStreams({V(2), V(2)});
    CProcessContext context;
    context.inputs = &inputs;
    context.outputs = &outputs;
    context.samplesCount = 2;
    // Opened after the streams and the context exist, so the count covers Process and not the
    // preparation.
    DSPTest::CAllocationScope scope;
    clone->Process(context);
    EXPECT_EQ(0u, scope.GetCount());
    EXPECT_EQ(A, Read(outputs[1]));
}

} // namespace SideChainSelectorTest
