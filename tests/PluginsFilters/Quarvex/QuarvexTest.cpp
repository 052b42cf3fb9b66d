/*
 * Runs the whole effect chain, in its mono and stereo builds, on generated audio and checks the
 * sound, the switching of its stages, its curves and its meters. Most tests go through CChainRun,
 * which owns a chain and a block driver: a test sets parameters by name, lets them take effect at
 * once with ApplyNow or during the next block, then runs channels cut into blocks of 256 samples.
 * Input channels are ordered main first, side chain after, and outputs are compared with the main
 * ones. Output levels and curves need a refresh call before they reflect the latest state.
 */
#include "PluginsFilters/Quarvex/Quarvex.h"

#include "Audio/DSP/Support/AllocationCounter.h"
#include "Audio/DSP/Support/BlockDriver.h"
#include "Audio/DSP/Support/TestStreams.h"

#include "Wexel/Audio/DSP/FilterBypassManager.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace QuarvexTest {

using namespace PluginsFilters;
using DSPTest::CBlockDriver;
using Wexel::Audio::DSP::CDynamicAudioStreams;
using Wexel::Audio::DSP::CFilterSetup;
using Wexel::Audio::DSP::CProcessContext;
using Wexel::Audio::DSP::IFilter;
using Wexel::Audio::DSP::IIOConfiguration;

using V = std::vector<float>;

namespace {

// Stages of the chain and of each equaliser, in processing order.
enum EStage {
    // These values are passed to GetItem, so their order must match the order in which the chain
    // holds its stages. A stage added in the middle shifts the numbers after it.
    kInputGain,
    kInputMeter,
    kSelectorExternal,
    kSelectorInput,
    kGate,
    kSelectorGate,
    kCompressor,
    kMakeupGain,
    kMakeupMeter,
    kSelectorComp,
    kPreEqualiser,
    kSelectorPreamp,
    kCore,
    kPostCoreGain,
    kPostCoreMeter,
    kPostEqualiser,
    kOutputGain,
    kLimiter,
    kOutputMeter,
    // Not a stage, but the upper bound for the loop over the chain's stages.
    kStagesCount
};
enum EEqualiserStage { kLowCut, kLowShelf, kPeak1, kPeak2, kPeak3, kHighShelf, kHighCut, kComb, kEqGain, kAnalyser };

// Output curves.
enum ECurve { kPreEqCurve = 0, kPrePeak2Curve = 4, kPostEqCurve = 15, kPostPeak2Curve = 19 };

// A deterministic generator: the same seed gives the same samples, so separate runs can be
// compared bit by bit. The upper 24 bits of the seed fit a float exactly and map to -1 up to just
// below 1 before the amplitude scales them. Unsigned overflow in the step wraps by definition.
V Noise(int count, float amplitude, unsigned seed) {
    V values(count);
    for (float &v : values) {
        seed = seed * 1664525u + 1013904223u;
        v = amplitude * ((seed >> 8) / float(1 << 24) * 2.0f - 1.0f);
    }
    return values;
}

// Compares the stored bits because == treats -0 and +0 as equal, and the denormal test has to tell
// them apart.
bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// One chain of either build, set up with its defaults, its parameters written by name and its
// audio run block by block, main channels then side-chain channels.
class CChainRun {
public:
    explicit CChainRun(int channels, double sampleRate = 44100.0, int32_t configuration = -1)
        : m_chain(channels == 2 ? std::make_unique<CStereoQuarvex>() : std::make_unique<CQuarvex>(channels)),
          m_driver(*m_chain) {
        Initialize(sampleRate, configuration);
    }

    // The layout is read only after the driver has set the chain up, since the chosen
    // configuration decides how many channels there are. The default of -1 selects none of the
    // listed layouts by index.
    void Initialize(double sampleRate, int32_t configuration = -1) {
        CFilterSetup setup;
        setup.resetInputValues = true;
        setup.maxBlockSize = BlockSize;
        setup.ioConfigurationIndex = configuration;
        m_driver.Initialize(sampleRate, setup);
        const IIOConfiguration *layout = m_chain->GetCurrentIOConfiguration();
        m_inputs = layout->GetInputs().GetCount();
        m_outputs = layout->GetOutputs().GetCount();
    }

    CQuarvex &Chain() { return *m_chain; }

    // Finds a parameter by its exact name. An unknown name records a test failure and returns 0,
    // so the run continues on parameter 0 with the test already marked as failed. The C string
    // comparison allocates nothing, which matters to the allocation test.
    int Index(const char *name) const {
        const auto &infos = m_chain->GetInputParamInfos();
        for (int i = 0; i < infos.GetCount(); ++i)
            if (std::strcmp(infos.GetAt(i).GetName(), name) == 0)
                return i;
        ADD_FAILURE() << "no parameter " << name;
        return 0;
    }
    // Only hands the value to the driver. Without ApplyNow the change is carried by the next block
    // that RunBlock processes, which is how tests hear a switch or a fade in progress.
    void Set(const char *name, double value) { m_driver.SetParam(Index(name), value); }
    void SetToMaximum(const char *name) { Set(name, m_chain->GetInputParamInfos().GetAt(Index(name)).GetMax()); }
    void ApplyNow() { m_driver.ApplyNow(); }

    // Runs every input channel through Process, whatever its level; returns the output channels.
    std::vector<V> Run(const std::vector<V> &inputs) {
        // The first channel sets the length for all, so every channel must be at least that long.
        // The last block may be short: 4410 samples make 17 blocks of 256 and one of 58.
        const int length = static_cast<int>(inputs[0].size());
        std::vector<V> outputs(m_outputs, V(length));
        for (int start = 0; start < length; start += BlockSize) {
            const int n = std::min(BlockSize, length - start);
            std::vector<V> slices;
            for (int c = 0; c < m_inputs; ++c)
                slices.emplace_back(inputs[c].begin() + start, inputs[c].begin() + start + n);
            const CDynamicAudioStreams in = DSPTest::MakeStreams(slices);
            CDynamicAudioStreams out = DSPTest::MakeStreams(std::vector<V>(m_outputs, V(n)));
            RunBlock(in, out, n);
            for (int c = 0; c < m_outputs; ++c) {
                const V samples = DSPTest::Raw(out[c]);
                std::copy(samples.begin(), samples.end(), outputs[c].begin() + start);
            }
        }
        return outputs;
    }

    // A block through the chain, or through a bypass manager around it when one is given.
    void RunBlock(const CDynamicAudioStreams &in, CDynamicAudioStreams &out, int n,
                  Wexel::Audio::DSP::CFilterBypassManager *bypass = nullptr) {
        auto &changes = m_driver.GetChanges();
        CProcessContext context;
        context.inputs = &in;
        context.outputs = &out;
        context.samplesCount = n;
        // Remembered in a local because it is needed again after processing. The variations must
        // be computed for this block's length before the filter reads them, and the properties are
        // swapped only afterwards, as the context still points at them during Process.
        const bool changed = changes.GetEndProperties().IsAnyDirty();
        if (changed) {
            changes.ComputeVariations(n);
            context.changes = &changes;
        }
        if (bypass)
            bypass->Process(context);
        else
            m_chain->Process(context);
        if (changed)
            changes.SwapProperties();
    }

    // Refreshes the output parameters before reading, so the value belongs to the latest block. An
    // unknown name records a failure and returns 0.
    double Output(const char *name) {
        m_chain->UpdateOutputParams();
        const auto &infos = m_chain->GetOutputParamInfos();
        for (int i = 0; i < infos.GetCount(); ++i)
            if (std::string(infos.GetAt(i).GetName()) == name)
                return m_chain->GetOutputParamsValues().GetValue(i);
        ADD_FAILURE() << "no output " << name;
        return 0.0;
    }

    // Reads the curve as last refreshed; the caller runs UpdateOutputData first when it needs the
    // current state.
    double Curve(int curve, double frequency) const {
        return m_chain->GetOutputCurves().GetValue(curve).Compute(frequency);
    }

    int Inputs() const { return m_inputs; }

    static constexpr int BlockSize = 256;

private:
    // Must stay declared before m_driver: members are built in declaration order, and the driver's
    // constructor receives this chain by reference.
    std::unique_ptr<CQuarvex> m_chain;
    CBlockDriver m_driver;
    int m_inputs = 0;
    int m_outputs = 0;
};

// Independent noise on every input channel.
std::vector<V> NoiseInputs(int channels, int length, float amplitude) {
    std::vector<V> inputs;
    for (int c = 0; c < channels; ++c)
        inputs.push_back(Noise(length, amplitude, 17u + 31u * c));
    return inputs;
}

// Every output sample from `from` on equals the input of its channel.
void ExpectTransparent(const std::vector<V> &inputs, const std::vector<V> &outputs, int from) {
    // Output c is compared with input c, which works because the main channels come first.
    // Counting the differences gives one message per channel instead of one per sample.
    for (size_t c = 0; c < outputs.size(); ++c) {
        int differing = 0;
        for (size_t k = from; k < outputs[c].size(); ++k)
            differing += SameBits(outputs[c][k], inputs[c][k]) ? 0 : 1;
        EXPECT_EQ(differing, 0) << "channel " << c;
    }
}

// fmax returns the other operand when one is NaN, so NaN samples do not show up in the result.
// Tests that may meet them assert AllFinite first.
float Largest(const std::vector<V> &channels, int from = 0) {
    float largest = 0.0f;
    for (const V &channel : channels)
        for (size_t k = from; k < channel.size(); ++k)
            largest = std::fmax(largest, std::fabs(channel[k]));
    return largest;
}

bool AllFinite(const std::vector<V> &channels) {
    for (const V &channel : channels)
        for (float v : channel)
            if (!std::isfinite(v))
                return false;
    return true;
}

// A stage without a bypass manager counts as not bypassed; HasSwitch tells that case from a stage
// that is switched on. The cast to a reference throws std::bad_cast when the filter is not an
// aggregate.
bool IsBypassed(IFilter &filter, int stage) {
    const auto &item = dynamic_cast<Wexel::Audio::DSP::CAggregateFilter &>(filter).GetItem(stage);
    return item.bypassManager && item.bypassManager->IsBypassed();
}

bool HasSwitch(IFilter &filter, int stage) {
    return static_cast<bool>(dynamic_cast<Wexel::Audio::DSP::CAggregateFilter &>(filter).GetItem(stage).bypassManager);
}

IFilter &Stage(CQuarvex &chain, int stage) {
    return *chain.GetItem(stage).GetFilter();
}

// The instantiation prefix names the parameterised suite MonoAndStereo/QuarvexChain, apart from
// the plain TEST cases that use the same suite name.
class QuarvexChain : public ::testing::TestWithParam<int> {};

INSTANTIATE_TEST_SUITE_P(MonoAndStereo, QuarvexChain, ::testing::Values(1, 2));

// A tenth of a second at 44.1 kHz: every bypass fade of the chain is over.
constexpr int Settled = 4410;

} // namespace

TEST(QuarvexChain, MonoBuildTakesItsInputAndSideChainOnly) {
    CQuarvex chain(1);
    const auto &info = *chain.GetProcessInfo();
    EXPECT_EQ(info.GetInputs().GetCount(), 2);
    EXPECT_EQ(info.GetOutputs().GetCount(), 1);
    ASSERT_EQ(info.GetInputBuses().GetCount(), 2);
    EXPECT_STREQ(info.GetInputBuses().GetAt(0).GetName(), "");
    EXPECT_EQ(info.GetInputBuses().GetAt(0).GetChannelsCount(), 1);
    EXPECT_STREQ(info.GetInputBuses().GetAt(1).GetName(), "Side Chain");
    EXPECT_EQ(info.GetInputBuses().GetAt(1).GetFirstChannel(), 1);
    ASSERT_EQ(info.GetOutputBuses().GetCount(), 1);
    EXPECT_STREQ(info.GetOutputBuses().GetAt(0).GetName(), "Output");
    EXPECT_EQ(info.GetIOConfigurations().GetCount(), 0);
}

TEST(QuarvexChain, StereoBuildAlsoRunsOnOneChannelAndWithoutSideChain) {
    CStereoQuarvex chain;
    const auto &info = *chain.GetProcessInfo();
    EXPECT_EQ(info.GetInputs().GetCount(), 4);
    EXPECT_EQ(info.GetOutputs().GetCount(), 2);
    ASSERT_EQ(info.GetInputBuses().GetCount(), 2);
    EXPECT_EQ(info.GetInputBuses().GetAt(1).GetFirstChannel(), 2);
    EXPECT_STREQ(info.GetInputBuses().GetAt(1).GetName(), "Side Chain");

    // In every row the main bus has as many channels as the output, so the side chain starts at
    // that number: channel 1 in the first row, 2 in the third. The first and last rows both take
    // two inputs, and only the side-chain flag tells them apart.
    const struct {
        int inputs, outputs;
        bool sideChain;
    } expected[] = {{2, 1, true}, {1, 1, false}, {4, 2, true}, {2, 2, false}};
    const auto &layouts = info.GetIOConfigurations();
    // Asserted because the loop below reads four layouts by index.
    ASSERT_EQ(layouts.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const IIOConfiguration &layout = layouts.GetAt(i);
        EXPECT_STREQ(layout.GetName(), "");
        EXPECT_EQ(layout.GetInputs().GetCount(), expected[i].inputs);
        EXPECT_EQ(layout.GetOutputs().GetCount(), expected[i].outputs);
        const auto &buses = layout.GetInputBuses();
        const bool sideChain = buses.GetCount() == 2 && std::string(buses.GetAt(1).GetName()) == "Side Chain";
        EXPECT_EQ(sideChain, expected[i].sideChain);
        if (sideChain) {
            EXPECT_EQ(buses.GetAt(0).GetChannelsCount(), expected[i].outputs);
            EXPECT_EQ(buses.GetAt(1).GetFirstChannel(), expected[i].outputs);
        }
        ASSERT_EQ(layout.GetOutputBuses().GetCount(), 1);
        EXPECT_STREQ(layout.GetOutputBuses().GetAt(0).GetName(), "Output");
    }
}

// A caller that hands the main channels without the side chain's gets that block skipped,
// its outputs silent; the chain runs again once it is handed every stream.
TEST_P(QuarvexChain, ABlockWithoutTheSideChainStreamsIsSkippedWithSilentOutputs) {
    const int channels = GetParam();
    CChainRun run(channels);
    ASSERT_EQ(run.Inputs(), 2 * channels);
    const int n = CChainRun::BlockSize;
    const std::vector<V> inputs = NoiseInputs(run.Inputs(), n, 0.5f);
    const CDynamicAudioStreams main = DSPTest::MakeStreams(std::vector<V>(inputs.begin(), inputs.begin() + channels));
    // The outputs start at -99, so leftover buffer content cannot pass for silence.
    CDynamicAudioStreams out = DSPTest::MakeStreams(std::vector<V>(channels, V(n, -99.0f)));
    run.RunBlock(main, out, n);
    for (int c = 0; c < channels; ++c)
        EXPECT_EQ(DSPTest::Read(out[c]), V(n, 0.0f)) << "channel " << c;
    EXPECT_GT(Largest(run.Run(inputs)), 0.0f);
}

TEST_P(QuarvexChain, IsSampleExactAtItsDefaultsOnceTheFadesAreOver) {
    CChainRun run(GetParam());
    // Three times the settling time: the first 4410 samples may still be fading and are left out,
    // the other 8820 must match bit for bit.
    const std::vector<V> inputs = NoiseInputs(run.Inputs(), 3 * Settled, 1.0f);
    ExpectTransparent(inputs, run.Run(inputs), Settled);
}

TEST(QuarvexChain, StereoBuildIsSampleExactInEveryLayout) {
    // Takes in the default selection, -1, as well as the four listed layouts. Inputs() differs
    // between them, so the noise is made afresh for each.
    for (int32_t layout = -1; layout < 4; ++layout) {
        SCOPED_TRACE(layout);
        CChainRun run(2, 44100.0, layout);
        const std::vector<V> inputs = NoiseInputs(run.Inputs(), 3 * Settled, 1.0f);
        ExpectTransparent(inputs, run.Run(inputs), Settled);
    }
}

TEST_P(QuarvexChain, TurnsDenormalInputIntoPositiveZero) {
    CChainRun run(GetParam());
    // Fills the chain with ordinary audio first, so that the tiny samples reach filters that have
    // been working.
    run.Run(NoiseInputs(run.Inputs(), Settled, 0.5f));
    const float tiny = 1e-40f;
    ASSERT_EQ(std::fpclassify(tiny), FP_SUBNORMAL);
    std::vector<V> inputs(run.Inputs(), V(2048));
    // Alternating signs matter: flushing a negative denormal could leave -0, which SameBits
    // rejects. The first 1024 samples, four blocks, are not checked, as the earlier noise may
    // still be dying away in them.
    for (V &channel : inputs)
        for (size_t k = 0; k < channel.size(); ++k)
            channel[k] = k % 2 ? tiny : -tiny;
    const std::vector<V> outputs = run.Run(inputs);
    for (const V &channel : outputs)
        for (size_t k = 1024; k < channel.size(); ++k)
            ASSERT_TRUE(SameBits(channel[k], 0.0f)) << k << ": " << channel[k];
}

// The plug-in fades the whole chain out through a bypass manager when the host switches it off. A
// ringing tail that has decayed to tiny normal values, weighted by that fade, comes out as zeros
// where it would be denormal.
TEST_P(QuarvexChain, TailFadedOutByTheBypassLeavesNoDenormal) {
    CChainRun run(GetParam());
    run.Set("Post Enable", 1);
    // A peak only 0.01 octave wide with 12 dB of boost rings for a long time, which makes the slow
    // decay that the test needs.
    run.Set("Post P2 Frequency", 10000);
    run.Set("Post P2 Bandwidth", 0.01);
    run.Set("Post P2 Gain", 12);
    run.ApplyNow();
    run.Run(NoiseInputs(run.Inputs(), Settled, 0.5f));
    const std::vector<V> zeros(run.Inputs(), V(CChainRun::BlockSize));
    float tail = 1.0f;
    // Stops at the first block whose peak is 1e-35 or less, and after 1000 blocks at the latest.
    // The peak must still be above 1e-36: the smallest normal float is about 1.2e-38, so a fade
    // weight of roughly a thousandth to a hundredth is what takes such a tail into the denormal
    // range.
    for (int block = 0; block < 1000 && tail > 1e-35f; ++block)
        tail = Largest(run.Run(zeros));
    ASSERT_LE(tail, 1e-35f);
    ASSERT_GT(tail, 1e-36f) << "the ringing reaches the fade";

    Wexel::Audio::DSP::CFilterBypassManager bypass;
    bypass.Initialize(run.Chain(), 44100.0, CChainRun::BlockSize);
    bypass.SetFadeTime(20.0);
    bypass.SetBypass(true);
    const CDynamicAudioStreams in = DSPTest::MakeStreams(zeros);
    int denormal = 0;
    for (int block = 0; block < 4; ++block) {
        CDynamicAudioStreams out = DSPTest::MakeStreams(std::vector<V>(GetParam(), V(CChainRun::BlockSize)));
        CProcessContext context;
        context.inputs = &in;
        context.outputs = &out;
        context.samplesCount = CChainRun::BlockSize;
        bypass.Process(context);
        for (int c = 0; c < GetParam(); ++c)
            for (float v : DSPTest::Raw(out[c]))
                denormal += std::fpclassify(v) == FP_SUBNORMAL;
    }
    EXPECT_EQ(denormal, 0);
}

// The host's bypass fades the whole effect in and out while the stages keep their switches: with
// every gain at its maximum the limiter holds full scale through every fade, while the values
// change in every block.
TEST_P(QuarvexChain, TheLimiterHoldsFullScaleWhileTheWholeEffectFadesInAndOut) {
    CChainRun run(GetParam());
    for (const char *gain : {"In Gain", "Makeup Gain", "Pre Gain", "Post Gain", "Out Gain"})
        run.SetToMaximum(gain);
    run.Set("Pre Enable", 1);
    run.Set("Post Enable", 1);
    run.Set("Limiter", 1);
    run.ApplyNow();
    Wexel::Audio::DSP::CFilterBypassManager bypass;
    bypass.Initialize(run.Chain(), 44100.0, CChainRun::BlockSize);
    bypass.SetFadeTime(20.0);
    const std::vector<V> noise = NoiseInputs(run.Inputs(), CChainRun::BlockSize, 0.5f);
    const CDynamicAudioStreams in = DSPTest::MakeStreams(noise);
    float peak = 0.0f;
    float bypassedPeak = 0.0f;
    for (int block = 0; block < 120; ++block) {
        // Flips the bypass every 12 blocks: on at 0, 24, 48 and so on, off at 12, 36, 60. Over 120
        // blocks that makes five changes each way.
        if (block % 12 == 0)
            bypass.SetBypass(block % 24 == 0);
        // Alternates between 1100 and 1000, so the properties are dirty in every block and each
        // fade is processed along with parameter changes.
        run.Set("Pre P1 Frequency", block % 2 ? 1000.0 : 1100.0);
        CDynamicAudioStreams out = DSPTest::MakeStreams(std::vector<V>(GetParam(), V(CChainRun::BlockSize)));
        run.RunBlock(in, out, CChainRun::BlockSize, &bypass);
        // Blocks that are bypassed and in state 2 are measured apart. They may not exceed 0.5, the
        // amplitude of the noise, while the others are held to the limiter's full scale of 1.
        float &blockPeak = bypass.IsBypassed() && bypass.GetState() == 2 ? bypassedPeak : peak;
        for (int c = 0; c < GetParam(); ++c)
            for (float v : DSPTest::Raw(out[c]))
                blockPeak = std::max(blockPeak, std::fabs(v));
    }
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.9f) << "the gains drive the limiter";
    EXPECT_LE(bypassedPeak, 0.5f);
}

TEST_P(QuarvexChain, SwitchesEachStageByItsRule) {
    CChainRun run(GetParam());
    CQuarvex &chain = run.Chain();
    IFilter &pre = Stage(chain, kPreEqualiser);
    IFilter &post = Stage(chain, kPostEqualiser);

    // These stages have no bypass manager at all, so no parameter can take them out of the chain.
    const std::vector<int> always = {kInputGain, kInputMeter, kMakeupGain, kMakeupMeter, kOutputGain, kOutputMeter};
    for (int stage : always)
        EXPECT_FALSE(HasSwitch(chain, stage)) << stage;
    EXPECT_FALSE(HasSwitch(pre, kEqGain));

    // At the defaults only the input tap, the equalisers, the core with its gain and meter and the
    // limiter run; in the equalisers only the gain and the meter.
    const std::vector<int> offByDefault = {kSelectorExternal, kGate,         kSelectorGate,
                                           kCompressor,       kSelectorComp, kSelectorPreamp};
    for (int stage = 0; stage < kStagesCount; ++stage) {
        if (!HasSwitch(chain, stage))
            continue;
        const bool off = std::find(offByDefault.begin(), offByDefault.end(), stage) != offByDefault.end();
        EXPECT_EQ(IsBypassed(chain, stage), off) << stage;
    }
    for (int stage = kLowCut; stage <= kAnalyser; ++stage) {
        if (stage == kEqGain)
            continue;
        EXPECT_TRUE(IsBypassed(pre, stage)) << stage;
        EXPECT_TRUE(IsBypassed(post, stage)) << stage;
    }

    // Each rule moves one parameter away from its neutral value and expects its stage to come in.
    // The settings pile up, as nothing is reset between rules.
    const struct {
        const char *param;
        double value;
        IFilter *filter;
        int stage;
    } rules[] = {
        {"G Ratio", 2, &chain, kGate},         {"C Ratio", 0.5, &chain, kCompressor},
        {"Pre LC Slope", 4, &pre, kLowCut},    {"Pre LS Gain", -3, &pre, kLowShelf},
        {"Pre P1 Gain", 1, &pre, kPeak1},      {"Pre P2 Gain", 1, &pre, kPeak2},
        {"Post P3 Gain", 1, &post, kPeak3},    {"Post HS Gain", 1, &post, kHighShelf},
        {"Post HC Slope", 1, &post, kHighCut}, {"Post Comb Mix", -50, &post, kComb},
        {"Pre Analysis", 1, &pre, kAnalyser},  {"Post Analysis", 1, &post, kAnalyser},
    };
    for (const auto &rule : rules) {
        SCOPED_TRACE(rule.param);
        run.Set(rule.param, rule.value);
        run.ApplyNow();
        EXPECT_FALSE(IsBypassed(*rule.filter, rule.stage));
    }
    // The first equaliser's low cut and the second one's comb were brought in above, so their
    // counterparts staying out shows that a setting reaches only the equaliser its prefix names.
    EXPECT_TRUE(IsBypassed(post, kLowCut));
    EXPECT_TRUE(IsBypassed(pre, kComb));

    // One selector per source, after the stage it taps.
    const int selectors[] = {kSelectorInput, kSelectorGate, kSelectorComp, kSelectorPreamp, kSelectorExternal};
    for (int source = 0; source < 5; ++source) {
        run.Set("Side Chain", source);
        run.ApplyNow();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(IsBypassed(chain, selectors[i]), i != source) << source << " " << i;
    }

    for (const char *name : {"Pre Enable", "Post Enable", "Limiter"}) {
        run.Set(name, 0);
        run.ApplyNow();
    }
    EXPECT_TRUE(IsBypassed(chain, kPreEqualiser));
    EXPECT_TRUE(IsBypassed(chain, kPostEqualiser));
    EXPECT_TRUE(IsBypassed(chain, kLimiter));
    // Switching off both equalisers and the limiter leaves the core in, since it follows "Ravage",
    // which is still at its default.
    EXPECT_FALSE(IsBypassed(chain, kCore));
}

TEST_P(QuarvexChain, RavageOffTakesOutTheCoreWithItsGainAndMeter) {
    CChainRun run(GetParam());
    run.Set("Drive", 11);
    run.Set("Gain", -12);
    run.ApplyNow();
    const std::vector<V> inputs = NoiseInputs(run.Inputs(), 2 * Settled, 0.9f);
    const std::vector<V> driven = run.Run(inputs);
    // First proves that the core alters the sound with these settings, with more than half of the
    // settled samples changed. Otherwise the transparency check at the end would say nothing about
    // the switch.
    int differing = 0;
    for (int k = Settled; k < 2 * Settled; ++k)
        differing += driven[0][k] != inputs[0][k];
    EXPECT_GT(differing, Settled / 2);

    // Set without ApplyNow, so the fade runs inside the next call and its first 4410 samples are
    // skipped. Drive and the -12 dB of "Gain" stay set, hence a bit-exact result also proves that
    // the gain stage left with the core.
    run.Set("Ravage", 0);
    const std::vector<V> outputs = run.Run(inputs);
    EXPECT_TRUE(IsBypassed(run.Chain(), kCore));
    EXPECT_TRUE(IsBypassed(run.Chain(), kPostCoreGain));
    EXPECT_TRUE(IsBypassed(run.Chain(), kPostCoreMeter));
    ExpectTransparent(inputs, outputs, Settled);
}

TEST_P(QuarvexChain, SideChainSourceCrossFadesTheKeyOnly) {
    CChainRun run(GetParam());
    run.Set("Dyn Attack", 0);
    run.Set("Dyn Release", 0);
    run.ApplyNow();
    const int n = GetParam();
    // The main channels hold a constant 0.5 and the side chain 0.1, so the level output names its
    // source: about 50 % for the input, about 10 % for the external key.
    std::vector<V> inputs(2 * n, V(Settled));
    for (int c = 0; c < n; ++c) {
        inputs[c] = V(Settled, 0.5f);
        inputs[n + c] = V(Settled, 0.1f);
    }
    ExpectTransparent(inputs, run.Run(inputs), 0);
    EXPECT_NEAR(run.Output("Dyn Level"), 50.0, 1.0);

    run.Set("Side Chain", 4);
    // Exactly one block, short enough to stop within the cross-fade, so the level must lie
    // strictly between the two sources. The audio has to match from sample 0 even here, because
    // only the key is being faded.
    std::vector<V> fading = inputs;
    for (V &channel : fading)
        channel.resize(256);
    ExpectTransparent(fading, run.Run(fading), 0);
    const double midway = run.Output("Dyn Level");
    EXPECT_GT(midway, 11.0);
    EXPECT_LT(midway, 49.0);

    ExpectTransparent(inputs, run.Run(inputs), 0);
    EXPECT_NEAR(run.Output("Dyn Level"), 10.0, 1.0);
}

TEST_P(QuarvexChain, LimiterKeepsAHotInputWithinFullScale) {
    CChainRun run(GetParam());
    // 24 dB is a factor of about 15.8, so full-scale noise goes far above 1. With the limiter off
    // the peak must exceed 4, which shows that it was the limiter that held it before.
    run.Set("In Gain", 24);
    run.ApplyNow();
    const std::vector<V> inputs = NoiseInputs(run.Inputs(), 2 * Settled, 1.0f);
    EXPECT_LE(Largest(run.Run(inputs)), 1.0f);

    run.Set("Limiter", 0);
    EXPECT_GT(Largest(run.Run(inputs), Settled), 4.0f);
}

// The tail the effect reports is the time its audio takes to decay after the input stopped, not
// the fall of its meters (ten seconds each) or of its dynamics' and limiter's gains: with the
// longest releases, a ringing comb and a driven core, every sample after the tail is silent and
// the tail stays within two and a half seconds, the core's two and the combs' delays.
TEST_P(QuarvexChain, TheTailIsTheTimeItsAudioTakesToDecay) {
    const struct {
        const char *label;
        std::vector<std::pair<const char *, double>> settings;
    } cases[] = {
        {"defaults", {}},
        {"longest releases, every stage in",
         {{"G Ratio", 2}, {"G Release", 1000}, {"C Ratio", 0.5}, {"C Release", 1000}, {"Pre Analysis", 1},
          {"Post Analysis", 1}, {"Drive", 8}, {"Dyn Release", 5000}}},
        {"comb ringing at its lowest frequency",
         {{"Post Comb Mix", 100}, {"Post Comb Frequency", 20}, {"Drive", 4}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        CChainRun run(GetParam());
        for (const auto &setting : c.settings)
            run.Set(setting.first, setting.second);
        run.ApplyNow();
        run.Run(NoiseInputs(run.Inputs(), 44100, 0.5f));
        // Counted in samples. The upper bound, 5 * 44100 / 2 = 110250, is two and a half seconds.
        const int32_t tail = run.Chain().GetTailLength();
        EXPECT_GE(tail, 0);
        EXPECT_LE(tail, 5 * 44100 / 2);

        const int n = CChainRun::BlockSize;
        // Index of the last sample above 1e-9 since the input stopped, or -1 when there is none.
        // It must be below the tail, so a tail of 0 passes only if the very first sample is
        // already quiet.
        int lastAudible = -1;
        // Goes on for a second past the reported tail, in whole blocks, to catch audio that
        // outlasts it.
        for (int start = 0; start < tail + 44100; start += n) {
            CDynamicAudioStreams out = DSPTest::MakeStreams(std::vector<V>(GetParam(), V(n, -99.0f)));
            CProcessContext context;
            context.outputs = &out;
            context.samplesCount = n;
            run.Chain().ProcessSilence(context);
            for (int ch = 0; ch < GetParam(); ++ch) {
                const V samples = DSPTest::Read(out[ch], n);
                for (int k = 0; k < n; ++k)
                    if (std::fabs(samples[k]) > 1e-9f)
                        lastAudible = start + k;
            }
        }
        EXPECT_LT(lastAudible, tail) << "audio past the reported tail";
    }
}

// A host passes what a broken plug-in upstream made: an infinite or NaN sample, in a main or a
// side-chain channel, sounds as silence at that sample, whichever stages run, and leaves no stage
// poisoned (an equaliser's filters took one NaN in for 12.8 s of NaN output, limiter on).
TEST_P(QuarvexChain, NonFiniteInputSamplesSoundAsSilence) {
    using Setting = std::pair<const char *, double>;
    const struct {
        const char *label;
        std::vector<Setting> settings;
    } cases[] = {
        {"defaults", {}},
        {"equaliser peaks and shelves", {{"Pre P2 Gain", 9}, {"Pre LS Gain", -6}, {"Post HS Gain", 6}}},
        {"equaliser cuts and comb", {{"Post LC Slope", 4}, {"Post HC Slope", 8}, {"Pre Comb Mix", 60}}},
        {"gate and compressor", {{"G Ratio", 4}, {"C Ratio", 0.25}, {"Side Chain", 2}}},
        {"external side chain, driven core", {{"Side Chain", 4}, {"Drive", 8}, {"Oversample", 2}}},
        {"analysers, limiter off", {{"Pre Analysis", 1}, {"Post Analysis", 1}, {"Limiter", 0}}},
    };
    const float values[] = {std::nanf(""), INFINITY, -INFINITY};
    const int length = 3 * Settled;
    for (const auto &c : cases) {
        // Channel 0 is the first main channel and GetParam() the first side-chain channel: 1 in
        // mono, 2 in stereo.
        for (int channel : {0, GetParam()}) {
            for (float value : values) {
                SCOPED_TRACE(std::string(c.label) + ", channel " + std::to_string(channel) + ", " +
                             std::to_string(value));
                std::vector<std::vector<V>> outputs;
                // Runs the same noise through two fresh chains: one gets 0 at the chosen sample,
                // the other the non-finite value. Equal outputs mean that the value was treated as
                // silence and left nothing behind in any stage.
                for (bool poisoned : {false, true}) {
                    CChainRun run(GetParam());
                    for (const Setting &setting : c.settings)
                        run.Set(setting.first, setting.second);
                    run.ApplyNow();
                    std::vector<V> inputs = NoiseInputs(run.Inputs(), length, 0.5f);
                    // Sample 4417 is the 66th of its block, 17 * 256 + 65, so ordinary samples
                    // surround it within the same block.
                    inputs[channel][Settled + 7] = poisoned ? value : 0.0f;
                    outputs.push_back(run.Run(inputs));
                }
                ASSERT_TRUE(AllFinite(outputs[1]));
                // Compared inside EXPECT_TRUE, so a failure prints the short message and not
                // thousands of samples.
                EXPECT_TRUE(outputs[1] == outputs[0]) << "not as a silent sample";
            }
        }
    }
}

// A finite input that a stage's gain takes past the largest float: the block comes out silent,
// every stage starts afresh, and the next blocks sound again, within full scale with the limiter.
TEST_P(QuarvexChain, AnOverflowInsideTheChainSilencesTheBlockAndStartsAfresh) {
    for (bool limiter : {true, false}) {
        SCOPED_TRACE(limiter ? "limiter on" : "limiter off");
        CChainRun run(GetParam());
        run.SetToMaximum("In Gain");
        run.Set("Pre Enable", 1);
        run.Set("Pre P1 Gain", 12);
        run.Set("Limiter", limiter ? 1 : 0);
        run.ApplyNow();
        run.Run(NoiseInputs(run.Inputs(), Settled, 0.5f));
        std::vector<V> huge = NoiseInputs(run.Inputs(), CChainRun::BlockSize, 0.5f);
        // The sample itself is finite, so a check of the input alone lets it through. The input
        // gain's maximum of 40 dB multiplies it by 100, which is beyond the float range.
        huge[0][100] = std::numeric_limits<float>::max();
        const std::vector<V> overflowed = run.Run(huge);
        ASSERT_TRUE(AllFinite(overflowed));
        // The whole block must be zero, including the 100 samples ahead of the huge one.
        EXPECT_EQ(Largest(overflowed), 0.0f);
        const std::vector<V> after = run.Run(NoiseInputs(run.Inputs(), Settled, 0.5f));
        ASSERT_TRUE(AllFinite(after));
        EXPECT_GT(Largest(after), 0.1f);
        if (limiter) {
            EXPECT_LE(Largest(after), 1.0f);
        }
    }
}

TEST_P(QuarvexChain, StaysFiniteAtLowRatesWithEveryFrequencyAtItsTop) {
    for (double rate : {22050.0, 32000.0}) {
        SCOPED_TRACE(rate);
        CChainRun run(GetParam(), rate);
        const auto &infos = run.Chain().GetInputParamInfos();
        // Picks out the frequencies by their unit, with a null unit read as "". The equalisers'
        // maximum of 22000 Hz lies above half of either rate, 11025 and 16000 Hz.
        for (int i = 0; i < infos.GetCount(); ++i)
            if (std::string(infos.GetAt(i).GetUnit() ? infos.GetAt(i).GetUnit() : "") == "Hz")
                run.Set(infos.GetAt(i).GetName(), infos.GetAt(i).GetMax());
        for (const char *eq : {"Pre ", "Post "}) {
            for (const char *gain : {"LS Gain", "P1 Gain", "P2 Gain", "P3 Gain", "HS Gain"})
                run.Set((std::string(eq) + gain).c_str(), 12);
            for (const char *slope : {"LC Slope", "HC Slope"})
                run.Set((std::string(eq) + slope).c_str(), 20);
            run.Set((std::string(eq) + "Comb Mix").c_str(), 100);
            run.Set((std::string(eq) + "Analysis").c_str(), 1);
        }
        run.Set("Shift Amount", 100);
        run.Set("Oversample", 2);
        run.Set("Drive", 5);
        // One second of full-scale noise. No ApplyNow was called, so all of these settings arrive
        // together as changes in the first block.
        const std::vector<V> outputs = run.Run(NoiseInputs(run.Inputs(), static_cast<int>(rate), 1.0f));
        EXPECT_TRUE(AllFinite(outputs));
        EXPECT_LE(Largest(outputs), 1.0f);
        run.Chain().UpdateOutputData();
        for (double f : {20.0, 1000.0, 10000.0}) {
            EXPECT_TRUE(std::isfinite(run.Curve(kPreEqCurve, f))) << f;
            EXPECT_TRUE(std::isfinite(run.Curve(kPostEqCurve, f))) << f;
        }
    }
}

// Also before the first output refresh: the curves never show the frequency itself.
TEST_P(QuarvexChain, EqualiserCurvesReadZeroDecibelsAtTheDefaults) {
    CChainRun run(GetParam());
    for (int refresh = 0; refresh < 2; ++refresh) {
        SCOPED_TRACE(refresh);
        // Steps by a factor of 1.5 from 20 Hz, which gives 18 points up to about 19.7 kHz. The
        // first pass reads the curves before any refresh, the second after one.
        for (double f = 20.0; f <= 22000.0; f *= 1.5) {
            EXPECT_NEAR(run.Curve(kPreEqCurve, f), 0.0, 1e-9) << f;
            EXPECT_NEAR(run.Curve(kPostEqCurve, f), 0.0, 1e-9) << f;
        }
        run.Chain().UpdateOutputData();
    }
}

TEST_P(QuarvexChain, EqualiserCurveSumsItsStagesAndIsFlaggedWhenOneChanges) {
    CChainRun run(GetParam());
    CQuarvex &chain = run.Chain();
    chain.UpdateOutputData();
    auto &flags = chain.GetOutputCurvesDirtyStates();
    // Clears the flags after a first refresh; a second one with nothing changed in between must
    // leave the curve unflagged, or a display would redraw for nothing.
    flags.GetAt(kPreEqCurve).ClearDirty();
    flags.GetAt(kPostEqCurve).ClearDirty();
    chain.UpdateOutputData();
    EXPECT_FALSE(flags.GetAt(kPreEqCurve).IsDirty());

    run.Set("Pre P1 Gain", 6);
    run.Set("Pre Gain", -2);
    run.ApplyNow();
    chain.UpdateOutputData();
    EXPECT_TRUE(flags.GetAt(kPreEqCurve).IsDirty());
    EXPECT_FALSE(flags.GetAt(kPostEqCurve).IsDirty());
    // 250 Hz is the default centre of P1, so its 6 dB and the equaliser's -2 dB add up to 4. At 20
    // kHz the peak no longer contributes and -2 remains.
    EXPECT_NEAR(run.Curve(kPreEqCurve, 250.0), 4.0, 0.01);
    EXPECT_NEAR(run.Curve(kPreEqCurve, 20000.0), -2.0, 0.01);
    EXPECT_NEAR(run.Curve(kPostEqCurve, 250.0), 0.0, 1e-9);
}

TEST_P(QuarvexChain, PeakFrequencyReachesOnlyItsOwnEqualiserAndBand) {
    CChainRun run(GetParam());
    for (const char *gain :
         {"Pre P1 Gain", "Pre P2 Gain", "Pre P3 Gain", "Post P1 Gain", "Post P2 Gain", "Post P3 Gain"})
        run.Set(gain, 12);
    run.Set("Pre P2 Frequency", 5000);
    run.ApplyNow();
    run.Chain().UpdateOutputData();
    // The neighbouring indices are the curves of P1 and P3, still at their defaults of 250 and
    // 1000 Hz, and the second equaliser's P2 stays at 500 Hz. A frequency sent to another band or
    // equaliser would move one of these peaks.
    EXPECT_NEAR(run.Curve(kPrePeak2Curve, 5000.0), 12.0, 0.01);
    EXPECT_LT(run.Curve(kPrePeak2Curve, 500.0), 1.0);
    EXPECT_NEAR(run.Curve(kPrePeak2Curve - 1, 250.0), 12.0, 0.01);
    EXPECT_NEAR(run.Curve(kPrePeak2Curve + 1, 1000.0), 12.0, 0.01);
    EXPECT_NEAR(run.Curve(kPostPeak2Curve, 500.0), 12.0, 0.01);
    EXPECT_LT(run.Curve(kPostPeak2Curve, 5000.0), 1.0);
}

TEST_P(QuarvexChain, ACloneRunsLikeItsSource) {
    auto source = GetParam() == 2 ? std::make_unique<CStereoQuarvex>() : std::make_unique<CQuarvex>(1);
    // Cloned before the source is set up, so both start from the same state and each then gets its
    // own driver and settings.
    std::unique_ptr<IFilter> clone(source->Clone());
    std::vector<std::vector<V>> outputs;
    for (IFilter *filter : {static_cast<IFilter *>(source.get()), clone.get()}) {
        CBlockDriver driver(*filter);
        CFilterSetup setup;
        setup.resetInputValues = true;
        setup.maxBlockSize = 256;
        driver.Initialize(44100.0, setup);
        const int inputs = filter->GetCurrentIOConfiguration()->GetInputs().GetCount();
        const auto &infos = filter->GetInputParamInfos();
        for (int i = 0; i < infos.GetCount(); ++i) {
            const std::string name = infos.GetAt(i).GetName();
            // Side Chain takes 4, the external source, and the other three take 6. They are left
            // pending, so the first block carries the change in both filters.
            if (name == "Drive" || name == "Pre P2 Gain" || name == "Side Chain" || name == "Dyn Range")
                driver.SetParam(i, name == "Side Chain" ? 4 : 6);
        }
        const std::vector<V> in = NoiseInputs(inputs, 256, 0.7f);
        const CDynamicAudioStreams streams = DSPTest::MakeStreams(in);
        // Half of the inputs belong to the side chain, so the number of outputs is inputs / 2.
        CDynamicAudioStreams out = DSPTest::MakeStreams(std::vector<V>(inputs / 2, V(256)));
        std::vector<V> result;
        for (int block = 0; block < 8; ++block) {
            driver.RunBlock(&streams, out, 256);
            for (int c = 0; c < out.GetCount(); ++c)
                result.push_back(DSPTest::Raw(out[c]));
        }
        outputs.push_back(result);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
}

// The meters, histograms and waveform feed only the display: whether they run changes no sample,
// at 1x and with oversampling, and a display that connects again finds them at rest.
TEST_P(QuarvexChain, TheDisplaysOutputsChangeNoSampleAndStartFromRestWhenReconnected) {
    const int half = 4 * CChainRun::BlockSize;
    const std::vector<V> first = NoiseInputs(CChainRun(GetParam()).Inputs(), half, 0.8f);
    // The second half is the first played backwards: different audio at the same level, made
    // without another generator run.
    std::vector<V> second = first;
    for (V &channel : second)
        std::reverse(channel.begin(), channel.end());
    for (const double oversample : {0.0, 2.0}) {
        std::vector<std::vector<V>> outputs;
        for (const bool stays : {true, false}) {
            CChainRun run(GetParam());
            run.Set("Drive", 6);
            run.Set("Oversample", oversample);
            std::vector<V> output = run.Run(first);
            // Both runs are identical up to here. Only the run with stays at false processes the
            // second half disconnected, and its output must still equal that of the other.
            run.Chain().SetDisplayConnected(stays);
            EXPECT_EQ(stays, run.Chain().IsDisplayConnected());
            const std::vector<V> rest = run.Run(second);
            for (size_t c = 0; c < output.size(); ++c)
                output[c].insert(output[c].end(), rest[c].begin(), rest[c].end());
            outputs.push_back(output);
            if (stays)
                continue;
            // Connects again without running a block, so whatever the meters and curves show now
            // is their resting state and not fresh audio.
            run.Chain().SetDisplayConnected(true);
            run.Chain().UpdateOutputParams();
            const auto &levels = run.Chain().GetSecondaryOutputParamsValues();
            for (int i = 0; i < levels.GetCount(); ++i) {
                const std::string name = run.Chain().GetSecondaryOutputParamInfos().GetAt(i).GetName();
                if (name.find("Peak") != std::string::npos) {
                    EXPECT_EQ(-60.0, levels.GetValue(i)) << name;
                }
            }
            run.Chain().UpdateOutputData();
            for (int curve = 0; curve < run.Chain().GetOutputCurves().GetCount(); ++curve) {
                const std::string name = run.Chain().GetOutputCurveInfos().GetAt(curve).GetName();
                // Only these three curves are expected to be empty at rest; the others are passed
                // over.
                if (name != "Input Waveform" && name != "Input Values" && name != "Output Values")
                    continue;
                for (const double x : {-0.15, -0.05, 0.0})
                    EXPECT_EQ(0.0, run.Chain().GetOutputCurves().GetValue(curve).Compute(x)) << name << " " << x;
            }
        }
        EXPECT_EQ(outputs[0], outputs[1]) << "oversample " << oversample;
    }
}

TEST_P(QuarvexChain, ProcessesChangingBlocksWithoutAllocating) {
    CChainRun run(GetParam());
    for (const char *name : {"Pre P1 Gain", "Post LC Slope", "G Ratio", "C Ratio", "Pre Analysis"})
        run.Set(name, 2);
    run.Set("Drive", 4);
    run.Set("Oversample", 2);
    run.Set("Decimation", 3);
    run.ApplyNow();
    const int n = CChainRun::BlockSize;
    const CDynamicAudioStreams in = DSPTest::MakeStreams(NoiseInputs(run.Inputs(), n, 0.8f));
    CDynamicAudioStreams out = DSPTest::MakeStreams(std::vector<V>(GetParam(), V(n)));
    // Lets the first changes and the fades pass before counting starts. The streams are also made
    // before the scope, so their buffers are not counted.
    for (int block = 0; block < 20; ++block)
        run.RunBlock(in, out, n);

    DSPTest::CAllocationScope scope;
    for (int block = 0; block < 40; ++block) {
        run.Set("In Gain", block % 12);
        run.Set("Side Chain", block % 5);
        run.Set("Drive", block % 7);
        run.Set("Pre P2 Frequency", 100 * (block + 1));
        // Off in blocks 0, 9, 18, 27 and 36 and on in the rest, so the core is switched out and
        // back in repeatedly while the other values change in the same blocks.
        run.Set("Ravage", block % 9 != 0);
        run.RunBlock(in, out, n);
    }
    EXPECT_EQ(scope.GetCount(), 0u);
}

} // namespace QuarvexTest
