/*
 * Checks a chain that runs its filters in order over a set of lanes: each stage reads and writes
 * the first lanes, and the lanes it does not produce are carried on to the next. The chain adds up
 * latency and tail, hands parameters to its stages, and on a silent block asks each stage for
 * output until one gives some. Stub filters record their calls and values, while a plain gain
 * without records is used where heap use is counted. Initialize prepares the internal buffers, so
 * blocks within the announced size need no allocation.
 */
#include "Audio/DSP/Support/AllocationCounter.h"
#include "Audio/DSP/Support/StubFilter.h"
#include "Audio/DSP/Support/TestStreams.h"

#include "Wexel/Audio/DSP/FilterChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace FilterChainTest {

using namespace Wexel::Audio::DSP;
using DSPTest::CStubFilter;

namespace {

// Opens up the building methods so that the tests can assemble chains. A negative input count
// leaves the chain's default layout in place.
class CTestChain : public CFilterChain {
public:
    CTestChain(int inputs, int outputs) {
        if (inputs >= 0)
            SetProcessInfo(CProcessInfo(inputs, outputs));
    }
    using CAggregateFilter::AddBypassParam;
    using CAggregateFilter::AddFilter;
    using CAggregateFilter::ExposeInputParam;
    using CAggregateFilter::SetSilentWithInput;
};

// A gain that allocates nothing and records nothing.
class CPlainGain : public CStubFilter {
public:
    using CStubFilter::CStubFilter;

    void Process(const CProcessContext &context) override {
        const int32_t n = context.samplesCount;
        for (int c = 0; c < context.outputs->GetCount(); ++c) {
            // Outputs beyond the input count take the first input, so a mono source can feed
            // several outputs.
            const IAudioStream &in = context.inputs->GetAt(c < context.inputs->GetCount() ? c : 0);
            IAudioStream &out = context.outputs->GetAt(c);
            if (in.IsSilent()) {
                ClearStream(out, n);
                continue;
            }
            const float *source = in.GetConstSamples();
            const int32_t inStride = in.GetStride();
            float *target = out.GetSamples();
            // Each sample is read before its own place is written, so this also works when input
            // and output are the same stream.
            for (int32_t k = 0; k < n; ++k)
                target[k * out.GetStride()] = source[k * inStride] * gain;
        }
    }
    bool ProcessSilence(const CProcessContext &context) override {
        ClearStreams(*context.outputs);
        // False says that no output was produced, so the chain goes on treating the block as
        // silent for the next stage.
        return false;
    }
    // The stub keeps records of the values it gets, which could allocate; ignoring them keeps the
    // heap count about the chain alone.
    void SetInputValues(const IConstFilterProperties &) override {}
};

CFilterSetup MakeSetup(int32_t maxBlock) {
    CFilterSetup setup;
    setup.maxBlockSize = maxBlock;
    return setup;
}

// Bundles the streams and context of one block. The context points at the members, so a copy of
// this struct would still refer to the streams of the first one.
struct CBlock {
    CDynamicAudioStreams inputs;
    CDynamicAudioStreams outputs;
    CProcessContext context;

    CBlock(const std::vector<std::vector<float>> &in, int outputsCount) : inputs(DSPTest::MakeStreams(in)) {
        // The first channel sets the block length, so all channels must be equally long.
        const size_t n = in.empty() ? 0 : in[0].size();
        outputs = DSPTest::MakeStreams(std::vector<std::vector<float>>(outputsCount, std::vector<float>(n, -99.0f)));
        context.inputs = &inputs;
        context.outputs = &outputs;
        context.samplesCount = static_cast<int32_t>(n);
    }
    std::vector<float> Out(int channel) const { return DSPTest::Read(outputs.GetAt(channel), context.samplesCount); }
};

} // namespace

TEST(FilterChain, ASideChainInputIsCarriedPastTheFirstStage) {
    CStubFilter gain(1, 1), mixer(2, 1);
    gain.gain = 2.0f;
    mixer.mixInputs = true;
    CTestChain chain(2, 1);
    // The false argument leaves ownership with the test: the stages are locals, declared before
    // the chain so that they outlive it.
    chain.AddFilter(&gain, false);
    chain.AddFilter(&mixer, false);
    chain.Initialize(44100.0, MakeSetup(64));
    EXPECT_EQ(chain.GetLanesCount(), 2);

    CBlock block({{1, 2, 3}, {10, 20, 30}}, 1);
    chain.Process(block.context);
    EXPECT_EQ(gain.lastInputsCount, 1);
    EXPECT_EQ(mixer.lastInputsCount, 2);
    EXPECT_EQ(mixer.lastOutputsCount, 1);
    // The gain doubles lane 0 and leaves lane 1 alone, then the mixer adds them: 1 * 2 + 10 = 12.
    EXPECT_EQ(block.Out(0), (std::vector<float>{12, 24, 36}));
}

TEST(FilterChain, LanesAStageDoesNotProduceCarryTheInputAndLaterStagesWorkInPlace) {
    CStubFilter left(1, 1), both(2, 2);
    left.gain = 2.0f;
    both.gain = 3.0f;
    CTestChain chain(2, 2);
    chain.AddFilter(&left, false);
    chain.AddFilter(&both, false);
    chain.Initialize(44100.0, MakeSetup(64));

    CBlock block({{1, 2}, {5, 6}}, 2);
    chain.Process(block.context);
    // Lane 0 passes both stages, 1 * 2 * 3 = 6. Lane 1 skips the first and is only tripled, 5 * 3
    // = 15.
    EXPECT_EQ(block.Out(0), (std::vector<float>{6, 12}));
    EXPECT_EQ(block.Out(1), (std::vector<float>{15, 18}));

    // The caller's own streams in place.
    CDynamicAudioStreams streams = DSPTest::MakeStreams({{1, 2}, {5, 6}});
    // Input and output are now the same streams, so carrying a lane over must not overwrite
    // samples that a stage still has to read.
    CProcessContext context;
    context.inputs = &streams;
    context.outputs = &streams;
    context.samplesCount = 2;
    chain.Process(context);
    EXPECT_EQ(DSPTest::Read(streams.GetAt(0)), (std::vector<float>{6, 12}));
    EXPECT_EQ(DSPTest::Read(streams.GetAt(1)), (std::vector<float>{15, 18}));
}

// The tail is the time the chain's audio takes to decay: a stage declared silent with its input
// (a meter, whose tail is the fall of what it shows) adds nothing to it, even when endless, and
// a copy of the chain keeps the declarations.
TEST(FilterChain, LatencyAndTailAreSummedOverTheStagesWhoseAudioOutlivesTheirInput) {
    struct Case {
        std::vector<int32_t> latencies;
        std::vector<int32_t> tails;
        std::vector<bool> silentWithInput;
        int32_t latency;
        int32_t tail;
    };
    // One endless tail of -1 makes the whole sum endless. In the fourth case the middle stage is
    // left out, 88200 + 30 = 88230, and the last sum stays at INT32_MAX where a plain addition
    // would overflow.
    const Case cases[] = {
        {{0, 64, 32}, {0, 100, 20}, {false, false, false}, 96, 120},
        {{10, 0, 0}, {5, -1, 7}, {false, false, false}, 10, -1},
        {{}, {}, {}, 0, 0},
        {{0, 0, 0}, {88200, 441000, 30}, {false, true, false}, 0, 88230},
        {{0, 16}, {-1, 5}, {true, false}, 16, 5},
        {{0, 0}, {441000, 441000}, {true, true}, 0, 0},
        {{0, 0}, {INT32_MAX, 10}, {false, false}, 0, INT32_MAX},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.tails));
        // The vector has its final size before the first AddFilter, because the chain keeps
        // pointers to its elements and growth would move them.
        std::vector<CStubFilter> stages(c.latencies.size(), CStubFilter(1, 1));
        CTestChain chain(1, 1);
        for (size_t j = 0; j < stages.size(); ++j) {
            stages[j].latency = c.latencies[j];
            stages[j].tail = c.tails[j];
            chain.AddFilter(&stages[j], false);
            if (c.silentWithInput[j])
                chain.SetSilentWithInput();
        }
        EXPECT_EQ(chain.GetLatency(), c.latency);
        EXPECT_EQ(chain.GetTailLength(), c.tail);
        const std::unique_ptr<IFilter> copy(chain.Clone());
        EXPECT_EQ(copy->GetTailLength(), c.tail);
    }
}

TEST(FilterChain, ABypassedStageKeepsTheChainsLatency) {
    CStubFilter a(1, 1), b(1, 1);
    a.latency = 64;
    b.latency = 32;
    CTestChain chain(1, 1);
    chain.AddFilter(&a, false);
    // Like the other calls that follow AddFilter, this concerns the stage just added. Its
    // parameter becomes the chain's number 0.
    chain.AddBypassParam("A", true);
    chain.AddFilter(&b, false);
    chain.Initialize(44100.0, MakeSetup(64));
    CFilterProperties values;
    values.SetCounts(chain);
    // The parameter says whether the stage is on, so 0 bypasses it. The flag is needed too, since
    // values without one are not passed on.
    values.GetParamsValues().SetValue(0, 0.0);
    values.GetDirtyStates(kParamValues).GetAt(0).SetDirty();
    chain.SetInputValues(values);
    EXPECT_TRUE(chain.GetItem(0).bypassManager->IsBypassed());
    // The manager delays the dry signal by the stage's 64 samples, so the total stays 64 + 32 =
    // 96.
    EXPECT_EQ(chain.GetLatency(), 96);
}

TEST(FilterChain, SilenceRunsUntilAStageProducesOutputThenProcessesTheRest) {
    CStubFilter a(1, 1), b(1, 1), c(1, 1);
    CTestChain chain(2, 1);
    chain.AddFilter(&a, false);
    chain.AddFilter(&b, false);
    chain.AddFilter(&c, false);
    chain.Initialize(44100.0, MakeSetup(8));

    CDynamicAudioStreams outputs = DSPTest::MakeStreams({std::vector<float>(8, -99.0f)});
    CProcessContext context;
    // No inputs are given even though the chain has two; silence needs only outputs.
    context.outputs = &outputs;
    context.samplesCount = 8;
    EXPECT_FALSE(chain.ProcessSilence(context));
    // No stage gives output, so each is asked exactly once.
    EXPECT_EQ(a.silenceCalls + b.silenceCalls + c.silenceCalls, 3);
    EXPECT_TRUE(outputs.GetAt(0).IsSilent());

    b.producesOnSilence = true;
    EXPECT_TRUE(chain.ProcessSilence(context));
    EXPECT_EQ(a.silenceCalls, 2);
    EXPECT_EQ(b.silenceCalls, 2);
    // Its only silent call is from the first block. Once b has produced output, c gets an ordinary
    // Process with that output as its input.
    EXPECT_EQ(c.silenceCalls, 1);
    EXPECT_EQ(c.processCalls, 1);
    EXPECT_EQ(c.lastInputsCount, 1);
}

TEST(FilterChain, ABlockLongerThanTheInitialSizeGrowsTheInternalBuffers) {
    CStubFilter gain(1, 1), mixer(2, 1);
    mixer.mixInputs = true;
    CTestChain chain(2, 1);
    chain.AddFilter(&gain, false);
    chain.AddFilter(&mixer, false);
    // With -1 no block size is announced, so the buffers can only get their size from the block
    // itself.
    chain.Initialize(44100.0, MakeSetup(-1));
    std::vector<float> main(300, 1.0f), side(300);
    for (int k = 0; k < 300; ++k)
        side[k] = static_cast<float>(k);
    CBlock block({main, side}, 1);
    chain.Process(block.context);
    const std::vector<float> out = block.Out(0);
    // Both inputs must come through whole: lane 0 is 1 throughout and the side chain counts up, so
    // a cut or shifted buffer shows at the sample where it happens.
    for (int k = 0; k < 300; ++k)
        ASSERT_EQ(out[k], 1.0f + k) << k;
}

TEST(FilterChain, ACloneProcessesAfterItsOwnInitialize) {
    CTestChain chain(2, 1);
    auto *gain = new CStubFilter(1, 1);
    gain->gain = 4.0f;
    auto *mixer = new CStubFilter(2, 1);
    mixer->mixInputs = true;
    // True hands the filter over to the chain, which then deletes it. The raw pointers stay usable
    // here only while the chain lives.
    chain.AddFilter(gain, true);
    chain.AddFilter(mixer, true);
    chain.Initialize(44100.0, MakeSetup(16));
    std::unique_ptr<IFilter> copy(chain.Clone());
    copy->Initialize(44100.0, MakeSetup(16));
    CBlock block({{1, 1}, {2, 3}}, 1);
    copy->Process(block.context);
    // The clone has copied the gain of 4 and the mixing flag: 1 * 4 + 2 = 6 and 1 * 4 + 3 = 7.
    EXPECT_EQ(block.Out(0), (std::vector<float>{6, 7}));
    // The first chain's filter was not called, so the clone runs stages of its own.
    EXPECT_EQ(gain->processCalls, 0);
}

TEST(FilterChain, BlocksAllocateNothingOnceInitialized) {
    CPlainGain gain(1, 1, {"Gain", "Mix", "Drive"}), mixer(2, 1, {"Balance"});
    CTestChain chain(2, 1);
    chain.AddFilter(&gain, false);
    chain.AddBypassParam("On", true);
    // Chain parameters are numbered in the order they are added: 0 is the bypass switch, 1 the
    // gain's "Mix", and 2 will be the mixer's "Balance".
    chain.ExposeInputParam(1, nullptr, nullptr);
    chain.AddFilter(&mixer, false);
    chain.ExposeInputParam(0, nullptr, nullptr);
    chain.Initialize(44100.0, MakeSetup(32));

    CFilterPropertiesVariations changes;
    changes.InitFromFilter(chain, 2);
    // Parameter 0 at 0 switches the first stage out during the counted blocks, so the bypass code
    // is covered as well as the parameter hand-over.
    changes.GetEnd().GetParamsValues().SetValue(0, 0.0);
    changes.GetEnd().GetDirtyStates(kParamValues).GetAt(0).SetDirty();
    changes.GetEnd().GetParamsValues().SetValue(2, 0.5);
    changes.GetEnd().GetDirtyStates(kParamValues).GetAt(2).SetDirty();
    changes.ComputeVariations(32);
    CBlock block({std::vector<float>(32, 1.0f), std::vector<float>(32, 1.0f)}, 1);
    CDynamicAudioStreams silentOutputs = DSPTest::MakeStreams({std::vector<float>(32, 0.0f)});
    CProcessContext silent;
    silent.outputs = &silentOutputs;
    silent.samplesCount = 32;

    // Streams, contexts and variations are all built before this point, so only the chain's own
    // work is counted.
    DSPTest::CAllocationScope scope;
    chain.Process(block.context);
    block.context.changes = &changes;
    for (int i = 0; i < 4; ++i)
        chain.Process(block.context);
    chain.ProcessSilence(silent);
    silent.changes = &changes;
    chain.ProcessSilence(silent);
    EXPECT_EQ(scope.GetCount(), 0u);
    // Confirms that the change really reached the stage; otherwise a chain that ignored its values
    // would pass the count too.
    EXPECT_TRUE(chain.GetItem(0).bypassManager->IsBypassed());
}

// A caller that hands fewer streams than the layout has (a side chain left out, an output
// missing) gets the block skipped: no stage runs, the outputs it handed are silent, and the
// stages still take the block's end values.
TEST(FilterChain, AShortStreamListSkipsTheBlockWithSilentOutputsAndKeepsItsValues) {
    const struct Case {
        const char *name;
        bool silence;
        int inputs;
        int outputs;
    } cases[] = {
        {"side chain left out", false, 2, 2},        {"one side-chain stream", false, 3, 2},
        {"an output missing", false, 4, 1},          {"no streams", false, 0, 0},
        {"silence, an output missing", true, -1, 1},
    };
    const int32_t n = 16;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CStubFilter gain(2, 2, {"Gain"}), mixer(4, 2);
        mixer.mixInputs = true;
        // The mixer would produce output if it were asked, so the false result for silence shows
        // that it was not run.
        mixer.producesOnSilence = true;
        CTestChain chain(4, 2);
        chain.AddFilter(&gain, false);
        chain.ExposeInputParam(0, nullptr, nullptr);
        chain.AddFilter(&mixer, false);
        chain.Initialize(44100.0, MakeSetup(n));

        CFilterPropertiesVariations changes;
        changes.InitFromFilter(chain, 2);
        changes.GetEnd().GetParamsValues().SetValue(0, 0.75);
        changes.GetEnd().GetDirtyStates(kParamValues).GetAt(0).SetDirty();
        changes.ComputeVariations(n);
        // An input count of -1 stands for no input list at all. It still needs a valid vector size
        // here, and the context then gets a null pointer.
        CDynamicAudioStreams inputs =
            DSPTest::MakeStreams(std::vector<std::vector<float>>(std::max(c.inputs, 0), std::vector<float>(n, 1.0f)));
        CDynamicAudioStreams outputs =
            DSPTest::MakeStreams(std::vector<std::vector<float>>(c.outputs, std::vector<float>(n, -99.0f)));
        CProcessContext context;
        context.inputs = c.inputs < 0 ? nullptr : &inputs;
        context.outputs = &outputs;
        context.samplesCount = n;
        context.changes = &changes;

        DSPTest::CAllocationScope scope;
        if (c.silence)
            EXPECT_FALSE(chain.ProcessSilence(context));
        else
            chain.Process(context);
        EXPECT_EQ(scope.GetCount(), 0u);
        EXPECT_EQ(gain.processCalls + gain.silenceCalls + mixer.processCalls + mixer.silenceCalls, 0);
        for (int k = 0; k < c.outputs; ++k)
            EXPECT_EQ(DSPTest::Read(outputs.GetAt(k)), std::vector<float>(n, 0.0f)) << "output " << k;
        // The skip must not lose parameter changes: the first stage has the end value together
        // with its flag, as after a block that ran.
        ASSERT_EQ(gain.values.size(), 1u);
        EXPECT_EQ(gain.values[0], 0.75);
        EXPECT_TRUE(gain.flags[0]);
    }
}

TEST(FilterChain, TheAllocationCountSeesHeapAllocations) {
    DSPTest::CAllocationScope scope;
    std::unique_ptr<std::vector<float>> samples(new std::vector<float>(16));
    // One allocation is for the vector object and one for its 16 floats. This guards the tests
    // that expect 0, which would also pass with a counter that sees nothing.
    EXPECT_EQ(scope.GetCount(), 2u);
}

} // namespace FilterChainTest
