/*
 * Exercises the filter base class through a gain filter that logs each hook the base calls, so
 * most checks compare a list of hook names with the expected order. Initialize picks the channel
 * layout and clears the silence count, Process runs the audio hooks, and ProcessSilence counts
 * silent samples until the tail has passed and then skips. The later tests go through a block
 * driver, which hands the filter a start and an end set of values for a block. They check that a
 * change ramps across the block and that running blocks does not touch the heap.
 */
#include "Wexel/Audio/DSP/BaseCoreDSPFilter.h"

#include "Wexel/Audio/DSP/FilterProperties.h"
#include "Wexel/Audio/DSP/LegacyPresets.h"
#include "Wexel/Audio/DSP/Streams/EmptyStreams.h"

#include "Audio/DSP/Support/AllocationCounter.h"
#include "Audio/DSP/Support/BlockDriver.h"
#include "Audio/DSP/Support/TestFilter.h"
#include "Audio/DSP/Support/TestStreams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace BaseCoreDSPFilterTest {

using namespace Wexel::Audio::DSP;
using DSPTest::CBlockDriver;
using DSPTest::CGainTestFilter;
using DSPTest::MakeStreams;
using DSPTest::Raw;

using Log = std::vector<std::string>;
using V = std::vector<float>;

namespace {

// An index or channel count of -1 leaves the choice to the filter's layout; 0 is a real channel
// count and not a default.
CFilterSetup MakeSetup(bool resetInputValues = false, int32_t index = -1, int32_t inputs = -1, int32_t outputs = -1) {
    CFilterSetup setup;
    setup.resetInputValues = resetInputValues;
    setup.ioConfigurationIndex = index;
    setup.inputChannels = inputs;
    setup.outputChannels = outputs;
    return setup;
}

// Inputs are not set, which is what marks the block as silent. The context keeps only pointers, so
// the outputs and changes must outlive it.
CProcessContext SilentContext(CStreams &outputs, int32_t n, const IConstFilterPropertiesVariations *changes = nullptr) {
    CProcessContext context;
    context.outputs = &outputs;
    context.samplesCount = n;
    context.changes = changes;
    return context;
}

} // namespace

TEST(BaseCoreDSPFilterTest, InitializeStoresTheSetUpThenFeedsDefaultsThenResets) {
    CGainTestFilter filter;
    filter.Initialize(48000.0, MakeSetup(true));
    // The defaults arrive after OnInitialize has run and before OnReset, so a reset already sees
    // the values the filter will work with.
    EXPECT_EQ(Log({"OnInitialize", "OnInputParamsChanged:1", "OnReset"}), filter.log);
    EXPECT_EQ(1.0, filter.GetGain());

    // Without resetInputValues the filter keeps the values it has, and the parameter hook is not
    // called.
    filter.log.clear();
    filter.Initialize(48000.0, MakeSetup(false));
    EXPECT_EQ(Log({"OnInitialize", "OnReset"}), filter.log);
    filter.log.clear();
    filter.Reset();
    EXPECT_EQ(Log({"OnReset"}), filter.log);
}

TEST(BaseCoreDSPFilterTest, ChannelCountsComeFromTheLayoutAndNeverExceedIt) {
    struct Case {
        int32_t inputs, outputs;
        int32_t expectedInputs, expectedOutputs;
    };
    // The layout here is 2 in, 2 out. A request of 8 is cut to 2, a -1 takes the layout's 2, and
    // smaller counts, down to 0, are taken as asked.
    const Case cases[] = {{-1, -1, 2, 2}, {8, 8, 2, 2}, {1, -1, 1, 2}, {0, 1, 0, 1}};
    for (const Case &c : cases) {
        CGainTestFilter filter(2);
        filter.Initialize(44100.0, MakeSetup(false, -1, c.inputs, c.outputs));
        EXPECT_EQ(c.expectedInputs, filter.GetInputChannelsCount()) << c.inputs;
        EXPECT_EQ(c.expectedOutputs, filter.GetOutputChannelsCount()) << c.outputs;
    }
}

TEST(BaseCoreDSPFilterTest, LayoutIndexOutsideTheListSelectsTheMainLayoutOrTheDefault) {
    CGainTestFilter filter(2);
    // The process information serves as a layout itself, the main one, and also holds a list of
    // alternatives.
    CProcessInfo &info = filter.GetProcessInfoRecord();
    info.GetIOConfigurationList().SetSize(2, false);
    info.GetIOConfigurationList()[0] = CIOConfiguration(1, 1, "Mono");
    info.GetIOConfigurationList()[1] = CIOConfiguration(2, 2, "Stereo");
    struct Case {
        int32_t index;
        const IIOConfiguration *expected;
    };
    // Layouts are compared by address, so the list must not be resized once these pointers are
    // taken. Index 2 is one past the end and falls back just as -1 does.
    const Case cases[] = {
        {-1, &info}, {2, &info}, {0, &info.GetIOConfigurations().GetAt(0)}, {1, &info.GetIOConfigurations().GetAt(1)}};
    for (const Case &c : cases) {
        filter.Initialize(44100.0, MakeSetup(false, c.index));
        EXPECT_EQ(c.expected, filter.GetCurrentIOConfiguration()) << c.index;
    }
    filter.Initialize(44100.0, MakeSetup(false, 0));
    EXPECT_EQ(1, filter.GetInputChannelsCount());

    // With a default index set, -1 no longer means the main layout but entry 1 of the list.
    info.SetDefaultIOConfigurationIndex(1);
    filter.Initialize(44100.0, MakeSetup(false, -1));
    EXPECT_EQ(&info.GetIOConfigurations().GetAt(1), filter.GetCurrentIOConfiguration())
        << "a process information with its own default uses it";
}

TEST(BaseCoreDSPFilterTest, OnlyFlaggedParametersReachTheHook) {
    CGainTestFilter filter;
    filter.Initialize(44100.0, MakeSetup(false));
    filter.log.clear();
    CFilterProperties values;
    values.SetCount(kParamValues, 1, false);
    values.SetCount(kStringValues, 1, false);
    // Writing a value does not flag it. The first SetInputValues therefore carries a changed
    // number that the filter is not told about.
    values.GetParamsValues().SetValue(0, 2.0);
    values.GetDirtyStates(kStringValues).GetAt(0).SetDirty();
    filter.SetInputValues(values);
    EXPECT_TRUE(filter.log.empty()) << "only a string was flagged";
    values.GetDirtyStates(kParamValues).GetAt(0).SetDirty();
    filter.SetInputValues(values);
    EXPECT_EQ(Log({"OnInputParamsChanged:2"}), filter.log);
}

TEST(BaseCoreDSPFilterTest, ProcessRunsPreProcessThenTheCore) {
    CGainTestFilter filter;
    filter.Initialize(44100.0, MakeSetup(true));
    filter.log.clear();
    auto inputs = MakeStreams({{1, 2}, {3, 4}});
    auto outputs = MakeStreams({{0, 0}, {0, 0}});
    CProcessContext context;
    context.inputs = &inputs;
    context.outputs = &outputs;
    context.samplesCount = 2;
    filter.Process(context);
    // The logged numbers are channels x samples for PreProcess and samples for ProcessCore.
    EXPECT_EQ(Log({"PreProcess:2x2", "ProcessCore:2"}), filter.log);
    EXPECT_EQ(V({3, 4}), Raw(outputs[1]));

    filter.log.clear();
    context.inputs = nullptr;
    filter.Process(context);
    EXPECT_EQ(Log({"ProcessCore:2"}), filter.log) << "no PreProcess without inputs";
}

TEST(BaseCoreDSPFilterTest, SilentBlocksAreSkippedOnceTheTailHasPassed) {
    struct Case {
        int32_t tail;
        int processedBlocks;
    };
    // Blocks of 256: the test runs before counting, so the block that crosses the tail still runs.
    const Case cases[] = {{0, 0}, {1, 1}, {256, 1}, {257, 2}, {1000, 4}, {1024, 4}, {-1, 8}};
    for (const Case &c : cases) {
        CGainTestFilter filter(2, c.tail);
        filter.Initialize(44100.0, MakeSetup(true));
        // The outputs start out non-zero, so with a tail of 0 the silence seen after the first
        // block must come from the skip itself.
        auto outputs = MakeStreams({V(256, 5.0f), V(256, 5.0f)});
        int processed = 0;
        for (int block = 0; block < 8; ++block) {
            filter.log.clear();
            const bool result = filter.ProcessSilence(SilentContext(outputs, 256));
            if (result) {
                ++processed;
                // The processed blocks must be an unbroken run from the start: if block 2 were
                // skipped and block 3 ran, processed would be 3 and this would compare 3 with 2.
                EXPECT_EQ(block, processed - 1) << "tail " << c.tail << ": skipping never stops";
                // PreProcess runs although the context has no inputs, so ProcessSilence must
                // supply input streams of its own, unlike Process without inputs.
                EXPECT_EQ(Log({"PreProcess:2x256", "ProcessCore:256"}), filter.log);
            } else {
                EXPECT_EQ(Log({"OnSkipSamples:256"}), filter.log);
                EXPECT_TRUE(outputs[0].IsSilent());
                EXPECT_TRUE(outputs[1].IsSilent());
            }
        }
        EXPECT_EQ(c.processedBlocks, processed) << "tail " << c.tail;
    }
}

TEST(BaseCoreDSPFilterTest, ProcessStartsTheSilenceCountOver) {
    CGainTestFilter filter(1, 300);
    filter.Initialize(44100.0, MakeSetup(true));
    auto inputs = MakeStreams({V(256, 1.0f)});
    auto outputs = MakeStreams({V(256)});
    // With a tail of 300 the count before each block is 0, 256 and 512, so the third block is the
    // first to be skipped.
    EXPECT_TRUE(filter.ProcessSilence(SilentContext(outputs, 256)));
    EXPECT_TRUE(filter.ProcessSilence(SilentContext(outputs, 256)));
    EXPECT_FALSE(filter.ProcessSilence(SilentContext(outputs, 256)));
    // Adding inputs to a silent context turns it into an ordinary block.
    CProcessContext context = SilentContext(outputs, 256);
    context.inputs = &inputs;
    filter.Process(context);
    EXPECT_TRUE(filter.ProcessSilence(SilentContext(outputs, 256)));

    filter.ResetSilenceCounter();
    EXPECT_TRUE(filter.ProcessSilence(SilentContext(outputs, 256)));
    filter.Initialize(44100.0, MakeSetup(false));
    EXPECT_TRUE(filter.ProcessSilence(SilentContext(outputs, 256))) << "Initialize clears the count too";
}

TEST(BaseCoreDSPFilterTest, FilterThatKeepsRunningNeverSkips) {
    CGainTestFilter filter(2, 0);
    // A tail of 0 alone would skip the very first silent block; this flag overrides it.
    filter.keepsRunning = true;
    filter.Initialize(44100.0, MakeSetup(true));
    auto outputs = MakeStreams({V(16), V(16)});
    for (int block = 0; block < 3; ++block)
        EXPECT_TRUE(filter.ProcessSilence(SilentContext(outputs, 16)));
}

TEST(BaseCoreDSPFilterTest, SilenceWithoutOutputsDoesNothing) {
    // The endless tail rules out a skip, so the false result can only come from the missing
    // outputs. Not even OnSkipSamples is called.
    CGainTestFilter filter(2, -1);
    filter.Initialize(44100.0, MakeSetup(true));
    filter.log.clear();
    CProcessContext context;
    context.samplesCount = 64;
    EXPECT_FALSE(filter.ProcessSilence(context));
    EXPECT_TRUE(filter.log.empty());
}

TEST(BaseCoreDSPFilterTest, SkippedBlockStillTakesTheBlocksValues) {
    CGainTestFilter filter(1, 0);
    CBlockDriver driver(filter);
    driver.Initialize(44100.0, MakeSetup(true));
    filter.log.clear();
    driver.SetParam(0, 3.0);
    auto outputs = MakeStreams({V(32)});
    EXPECT_FALSE(driver.RunBlock(nullptr, outputs, 32));
    // The values are applied after the skip, so a parameter changed during silence is in place
    // when audio returns.
    EXPECT_EQ(Log({"OnSkipSamples:32", "OnInputParamsChanged:3"}), filter.log)
        << "the start set carries no flag; the end set does";
    EXPECT_EQ(3.0, filter.GetGain());
}

TEST(BaseCoreDSPFilterTest, UpdateOutputParamsWritesValuesThenEndsThePeriod) {
    CGainTestFilter filter;
    filter.UpdateOutputParams();
    // Values are written before the period is closed, so OnOutputParamsUpdated can rely on them
    // being current.
    EXPECT_EQ(Log({"UpdateOutputParamsValues", "OnOutputParamsUpdated"}), filter.log);
}

TEST(BaseCoreDSPFilterTest, DefaultsOfTheInterface) {
    CGainTestFilter filter;
    CGainTestFilter other;
    CEmptyStreams none(0, 0);
    CProcessContext context;
    EXPECT_FALSE(filter.HandlesBypass(context));
    EXPECT_EQ(nullptr, filter.NeedsProcessingLock());
    EXPECT_EQ(nullptr, filter.GetOutputsRefreshClock());
    EXPECT_EQ(0, filter.GetSpareValue());
    EXPECT_EQ(-1, filter.GetSpareIndex());
    EXPECT_EQ(0, filter.GetLatency());
    EXPECT_EQ(0, filter.GetLegacyPresets().GetCount());
    EXPECT_EQ(0, filter.GetLegacyPresets().GetStandardCount());
    // Filters without presets share one empty collection, so the address is the same for two
    // separate filters.
    EXPECT_EQ(&other.GetLegacyPresets(), &filter.GetLegacyPresets());
    EXPECT_EQ(0, filter.GetOutputParamsValues().GetCount());
    EXPECT_EQ(0, filter.GetSecondaryOutputParamsValues().GetCount());
    EXPECT_EQ(0, filter.GetOutputStringsValues().GetCount());
    EXPECT_EQ(0, filter.GetOutputCurves().GetCount());
    EXPECT_EQ(0, filter.GetOutputSurfaces().GetCount());
    EXPECT_EQ(0, filter.GetOutputCustomPropertiesValues().GetCount());
    EXPECT_EQ(0, filter.GetOutputCurvesDirtyStates().GetCount());
    EXPECT_EQ(0, filter.GetOutputParamInfos().GetCount());
    EXPECT_EQ(1, filter.GetInputParamInfos().GetCount());
    EXPECT_EQ(0, filter.GetInputStringInfos().GetCount());
}

TEST(BaseCoreDSPFilterTest, CloneCopiesTheCollections) {
    CGainTestFilter filter(2, 77);
    // Clone returns a raw pointer that the caller owns.
    std::unique_ptr<IFilter> clone(filter.Clone());
    ASSERT_EQ(1, clone->GetInputParamInfos().GetCount());
    // Different addresses show a deep copy: the clone's parameter infos do not depend on the
    // original filter staying alive.
    EXPECT_NE(&filter.GetInputParamInfos().GetAt(0), &clone->GetInputParamInfos().GetAt(0));
    EXPECT_STREQ("Gain", clone->GetInputParamInfos().GetAt(0).GetName());
    EXPECT_EQ(77, clone->GetTailLength());
}

TEST(BlockProtocolTest, ChangesRampLinearlyAcrossTheBlockAndEndOnTheNewValue) {
    CGainTestFilter filter(1, 0);
    CBlockDriver driver(filter);
    driver.Initialize(44100.0, MakeSetup(true));
    auto inputs = MakeStreams({V(4, 1.0f)});
    auto outputs = MakeStreams({V(4)});
    driver.SetParam(0, 3.0);
    EXPECT_TRUE(driver.RunBlock(&inputs, outputs, 4));
    // The gain goes from 1 to 3 over 4 samples, a step of 0.5. The first sample still has the old
    // value, and 3 itself would fall on the first sample of the next block.
    EXPECT_EQ(V({1.0f, 1.5f, 2.0f, 2.5f}), Raw(outputs[0]));
    EXPECT_EQ(3.0, filter.GetGain());
    // The flags must be cleared after the block, or the next one would treat the same change as
    // new.
    EXPECT_FALSE(driver.GetChanges().GetEndProperties().IsAnyDirty());

    EXPECT_TRUE(driver.RunBlock(&inputs, outputs, 4));
    EXPECT_EQ(V({3, 3, 3, 3}), Raw(outputs[0])) << "no change, no ramp";
}

TEST(BlockProtocolTest, ValuesAppliedOutsideProcessingReachTheFilterAtOnce) {
    CGainTestFilter filter(1, 0);
    CBlockDriver driver(filter);
    driver.Initialize(44100.0, MakeSetup(true));
    driver.SetParam(0, 0.5);
    driver.ApplyNow();
    EXPECT_EQ(0.5, filter.GetGain());
    // The start set has to follow as well, or the next block would ramp from the old value.
    EXPECT_EQ(0.5, driver.GetChanges().GetStartProperties().GetParamsValues().GetValue(0));
}

TEST(BlockProtocolTest, BlocksAllocateNothingOnceInitialized) {
    CGainTestFilter filter(2, 64);
    // Building the log strings would allocate and spoil the count.
    filter.logging = false;
    CBlockDriver driver(filter);
    driver.Initialize(44100.0, MakeSetup(true));
    auto inputs = MakeStreams({V(64, 0.5f), V(64, 0.5f)});
    auto outputs = MakeStreams({V(64), V(64)});
    int processed = 0;
    const long long before = DSPTest::GetAllocationsCount();
    for (int block = 0; block < 8; ++block) {
        driver.SetParam(0, 1.0 + block * 0.25);
        processed += driver.RunBlock(&inputs, outputs, 64) ? 1 : 0;
        // The tail equals the block length of 64: the first silent block runs at a count of 0, the
        // second finds 64 and is skipped. With the audio block that makes 2 processed per round,
        // 16 over 8 rounds.
        processed += driver.RunBlock(nullptr, outputs, 64) ? 1 : 0;
        processed += driver.RunBlock(nullptr, outputs, 64) ? 1 : 0;
    }
    // The count is read before the checks, so nothing gtest allocates can enter it.
    const long long after = DSPTest::GetAllocationsCount();
    EXPECT_EQ(before, after);
    // The volatile pointer keeps the compiler from dropping the new and delete pair, which would
    // leave nothing to count.
    int *volatile probe = new int(0);
    delete probe;
    EXPECT_LT(after, DSPTest::GetAllocationsCount()) << "the counter does see allocations";
    EXPECT_EQ(16, processed) << "each run of silence: one tail block processed, one skipped";
}

} // namespace BaseCoreDSPFilterTest
