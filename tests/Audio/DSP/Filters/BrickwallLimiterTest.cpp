/*
 * Checks a limiter that holds its output at or below full scale. The gain law is first tested
 * alone, as a function of level and knee start. Most other tests feed short signals through a rig
 * that pairs the limiter with a block driver, then compare samples, gain, attenuation or tail
 * length with values worked out by hand. Parameters go in through the driver before a block runs,
 * and the envelope carries over from one run to the next, so the order of runs within a test
 * matters. The last test compares outputs of different channel counts bit for bit.
 */
#include "Audio/DSP/Filters/FilterRun.h"
#include "Audio/DSP/Support/AllocationCounter.h"
#include "Audio/DSP/Support/BlockDriver.h"
#include "Audio/DSP/Support/TestStreams.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/Filters/BrickwallLimiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace BrickwallLimiterTest {

namespace {

using namespace Wexel::Audio::DSP;
using Wexel::Audio::DSP::Filters::CBrickwallLimiter;
using Wexel::Audio::DSP::Filters::CBrickwallLimiterSetup;

using Samples = std::vector<float>;

// Turns a knee width in dB into the linear level where the bend begins: 0 dB gives 1, which leaves
// no bend below full scale, and 6 dB gives 10^-0.3, about 0.501.
double KneeStart(double kneeDb) {
    return std::pow(10.0, -kneeDb / 20);
}

// Owns one limiter and the driver that feeds it. At the default rate of 1000 Hz one sample lasts
// one millisecond, so decay times in ms can be read as sample counts.
class CLimiterRig {
public:
    explicit CLimiterRig(int channels, double sampleRate = 1000, bool secondaryOutputs = false)
        : limiter(CBrickwallLimiterSetup{channels, secondaryOutputs}), driver(limiter) {
        CFilterSetup setup;
        setup.resetInputValues = true;
        driver.Initialize(sampleRate, setup);
    }

    // Puts both values in force before the next sample. A test that wants a ramp calls SetParam on
    // the driver and leaves out ApplyNow, so that the next block glides to the new value.
    void Set(double decayMs, double kneeDb) {
        driver.SetParam(CBrickwallLimiter::kDecayTime, decayMs);
        driver.SetParam(CBrickwallLimiter::kKnee, kneeDb);
        driver.ApplyNow();
    }

    // The envelope is not reset between calls, so a second run continues from the level the first
    // one left.
    std::vector<Samples> Run(const std::vector<Samples> &channels) { return driver.RunInPlace(channels); }
    Samples Run(const Samples &mono) { return Run(std::vector<Samples>{mono})[0]; }

    // UpdateOutputParams comes first so that the value reflects the samples run so far. Reading
    // index 0 needs a rig built with secondaryOutputs false, because the primary list is empty
    // otherwise.
    double Attenuation() {
        limiter.UpdateOutputParams();
        return limiter.GetOutputParamsValues().GetValue(0);
    }

    // Declared before the driver because members are built in declaration order and the driver's
    // constructor is given this object.
    CBrickwallLimiter limiter;
    DSPTest::CBlockDriver driver;
};

struct SGainCase {
    double kneeDb;
    double level;
    double gain;
    // Zero demands the exact double; rows whose gain is written with four digits allow 1e-4.
    double tolerance;
};

TEST(BrickwallLimiter, GainLawAtSeveralKnees) {
    const SGainCase cases[] = {
        // Hard limit.
        {0, 2.0, 0.5, 0},
        {0, 0.5, 1.0, 0},
        {0, 1.0, 1.0, 0},
        {0, 1.25, 0.8, 0},
        // 6 dB: the knee runs from about 0.501 to 1.499.
        {6, 1.0, 0.8753, 1e-4},
        {6, 1.5, 1 / 1.5, 1e-15},
        {6, 0.5, 1.0, 0},
        // 30 dB: the knee starts at about 0.0316.
        {30, 0.5, 0.8867, 1e-4},
        {30, 2.0, 0.5, 1e-15},
        {30, 0.03, 1.0, 0},
    };
    for (const SGainCase &c : cases)
        EXPECT_NEAR(c.gain, CBrickwallLimiter::Gain(c.level, KneeStart(c.kneeDb)), c.tolerance)
            << c.kneeDb << " dB at " << c.level;
}

// The output level e * g rises with slope 1 up to the knee start k, bends through the parabola
// to full scale at 2 - k where its slope reaches 0, and stays at full scale above: continuous,
// rising, never above 1.
TEST(BrickwallLimiter, OutputLevelBendsSmoothlyIntoFullScale) {
    for (double kneeDb : {1.0, 3.0, 6.0, 12.0, 20.0, 30.0}) {
        const double k = KneeStart(kneeDb);
        auto out = [k](double e) { return e * CBrickwallLimiter::Gain(e, k); };
        // The central difference straddles each joint, so a kink would show as the mean of two
        // different slopes and miss the expected 1 or 0. The step itself adds an error of the
        // order of h, well within 1e-5.
        const double h = 1e-6;
        EXPECT_NEAR(1.0, (out(k + h) - out(k - h)) / (2 * h), 1e-5) << kneeDb;
        EXPECT_NEAR(0.0, (out(2 - k + h) - out(2 - k - h)) / (2 * h), 1e-5) << kneeDb;
        EXPECT_NEAR(1.0, out(2 - k), 1e-12) << kneeDb;
        double previous = 0;
        // Levels grow by 1% a step from below the lowest knee start, 0.0316 at 30 dB, to well past
        // 2 - k, so the straight, bent and flat parts are all visited.
        for (double e = 0.001; e < 4; e *= 1.01) {
            const double level = out(e);
            EXPECT_LE(level, 1.0) << kneeDb << " " << e;
            EXPECT_GE(level, previous - 1e-15) << kneeDb << " " << e;
            previous = level;
        }
    }
}

TEST(BrickwallLimiter, NoOutputSampleExceedsFullScale) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> hot(-20.0f, 20.0f);
    for (double kneeDb : {0.0, 0.5, 6.0, 30.0}) {
        for (double decay : {0.0, 1.0, 800.0, 5000.0}) {
            CLimiterRig rig(2, 44100);
            rig.Set(decay, kneeDb);
            // Blocks 0, 3 and 6 reach up to 20 and the others are scaled by 0.05 * block, for
            // example to at most 5 in block 5. With the longer decays, quieter signal thus meets
            // an envelope still falling from a loud block. The bound on the output is exact, with
            // no allowance for rounding.
            for (int block = 0; block < 8; ++block) {
                std::vector<Samples> input(2, Samples(512));
                for (Samples &channel : input)
                    for (float &sample : channel)
                        sample = hot(random) * static_cast<float>(block % 3 == 0 ? 1.0 : 0.05 * block);
                for (const Samples &channel : rig.Run(input))
                    for (float sample : channel)
                        ASSERT_LE(std::fabs(sample), 1.0f) << kneeDb << " dB, " << decay << " ms";
            }
        }
    }
}

TEST(BrickwallLimiter, HardLimitTakesAPeakInItsOwnFrame) {
    CLimiterRig rig(1);
    // With no decay time the envelope drops at once to the present level, so the 0.25 right after
    // the peak of -4 keeps its value.
    rig.Set(0, 0);
    const Samples output = rig.Run(Samples{0.5f, 2.0f, -4.0f, 0.25f, 1.0f});
    EXPECT_EQ(Samples({0.5f, 1.0f, -1.0f, 0.25f, 1.0f}), output);
}

TEST(BrickwallLimiter, EnvelopeDecaysTwentyDecibelsPerDecayTime) {
    // At 1 kHz a decay time of 100 ms is 100 samples.
    CLimiterRig rig(1);
    rig.Set(100, 0);
    // A single sample at 20 is enough to lift the envelope there, which makes the gain 1 / 20 =
    // 0.05.
    rig.Run(Samples{20.0f});
    EXPECT_NEAR(0.05, rig.limiter.GetCurrentGain(), 1e-12);
    // What shrinks is the distance to the input level, not the envelope itself: 19.5 above 0.5
    // falls to a tenth after 100 samples, leaving 0.5 + 1.95 = 2.45 and a gain of about 0.408.
    rig.Run(Samples(100, 0.5f));
    EXPECT_NEAR(1 / (0.5 + 19.5 * 0.1), rig.limiter.GetCurrentGain(), 1e-9);
}

TEST(BrickwallLimiter, ChannelsShareTheLoudestChannelsGain) {
    CLimiterRig rig(2);
    rig.Set(0, 0);
    // In the first frame the level 4 sets a gain of 0.25 for both channels, so 0.5 becomes 0.125.
    // In the second the loudest level is 0.5 and the gain is back at 1.
    const std::vector<Samples> output = rig.Run({{0.5f, 0.5f}, {4.0f, 0.0f}});
    EXPECT_EQ(Samples({0.125f, 0.5f}), output[0]);
    EXPECT_EQ(Samples({1.0f, 0.0f}), output[1]);
}

TEST(BrickwallLimiter, AttenuationReadsTheGainInDecibelsBetweenMinusSixtyAndZero) {
    CLimiterRig rig(1);
    rig.Set(0, 0);
    EXPECT_NEAR(0.0, rig.Attenuation(), 1e-12);
    rig.Run(Samples{2.0f});
    EXPECT_NEAR(-6.0206, rig.Attenuation(), 1e-3);
    rig.Run(Samples{10.0f});
    EXPECT_NEAR(-20, rig.Attenuation(), 1e-3);
    // A level of 5000 would read about -74 dB, so the value stops at the lower end of its range.
    rig.Run(Samples{5000.0f});
    EXPECT_NEAR(-60.0, rig.Attenuation(), 1e-12);
    rig.Run(Samples{0.5f});
    EXPECT_NEAR(0.0, rig.Attenuation(), 1e-12);
}

TEST(BrickwallLimiter, AttenuationIsPublishedWhereTheSetupSays) {
    // The setup flag moves the one attenuation value between two lists. Infos and values move
    // together, and the list not chosen stays empty.
    CBrickwallLimiter primary(CBrickwallLimiterSetup{2, false});
    ASSERT_EQ(1, primary.GetOutputParamInfos().GetCount());
    EXPECT_STREQ("Attenuation", primary.GetOutputParamInfos().GetAt(0).GetName());
    EXPECT_EQ(1, primary.GetOutputParamsValues().GetCount());
    EXPECT_EQ(0, primary.GetSecondaryOutputParamInfos().GetCount());
    EXPECT_EQ(0, primary.GetSecondaryOutputParamsValues().GetCount());

    CBrickwallLimiter secondary(CBrickwallLimiterSetup{2, true});
    EXPECT_EQ(0, secondary.GetOutputParamInfos().GetCount());
    EXPECT_EQ(0, secondary.GetOutputParamsValues().GetCount());
    ASSERT_EQ(1, secondary.GetSecondaryOutputParamInfos().GetCount());
    const auto &info = secondary.GetSecondaryOutputParamInfos().GetAt(0);
    EXPECT_STREQ("Attenuation", info.GetName());
    EXPECT_STREQ("dB", info.GetUnit());
    EXPECT_EQ(-60.0, info.GetMin());
    EXPECT_EQ(0.0, info.GetMax());
    EXPECT_EQ(1, secondary.GetSecondaryOutputParamsValues().GetCount());

    // The caller owns what Clone returns. The copy must keep the setup flag, or its attenuation
    // would turn up in the other list.
    std::unique_ptr<IFilter> clone(secondary.Clone());
    EXPECT_EQ(1, clone->GetSecondaryOutputParamInfos().GetCount());
    EXPECT_EQ(0, clone->GetOutputParamInfos().GetCount());
}

TEST(BrickwallLimiter, TailIsFourDecayTimes) {
    CLimiterRig rig(1, 44100);
    rig.Set(800, 0);
    // 800 ms at 44100 Hz is 35280 samples. At 20 dB per decay time, four of them let the
    // envelope's excess fall by 80 dB.
    EXPECT_EQ(4 * 35280, rig.limiter.GetTailLength());
    rig.Set(0, 0);
    EXPECT_EQ(0, rig.limiter.GetTailLength());
}

TEST(BrickwallLimiter, AKneeRampMovesTheKneeStartInDecibels) {
    CLimiterRig rig(1);
    rig.Set(0, 0);
    // Without ApplyNow the knee ramps from 0 to 8 dB over the eight samples of the next block.
    // Sample k is limited with a knee of k dB, and the full 8 dB first apply to the sample after
    // the block. A constant input of 1 makes each output equal to the gain.
    rig.driver.SetParam(CBrickwallLimiter::kKnee, 8);
    const Samples output = rig.Run(Samples(8, 1.0f));
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(CBrickwallLimiter::Gain(1.0, KneeStart(k)), output[k], 1e-6) << k;
    EXPECT_NEAR(CBrickwallLimiter::Gain(1.0, KneeStart(8)), rig.Run(Samples{1.0f})[0], 1e-6);
}

TEST(BrickwallLimiter, ParametersAndProduct) {
    CBrickwallLimiter limiter(CBrickwallLimiterSetup{2, true});
    const CParamInfos &inputs = limiter.GetInputParamInfos();
    ASSERT_EQ(2, inputs.GetCount());
    EXPECT_STREQ("Decay Time", inputs.GetAt(0).GetName());
    EXPECT_STREQ("ms", inputs.GetAt(0).GetUnit());
    EXPECT_EQ(5000.0, inputs.GetAt(0).GetMax());
    EXPECT_EQ(800.0, inputs.GetAt(0).GetDefault());
    EXPECT_STREQ("Knee", inputs.GetAt(1).GetName());
    EXPECT_STREQ("dB", inputs.GetAt(1).GetUnit());
    EXPECT_EQ(30.0, inputs.GetAt(1).GetMax());
    EXPECT_EQ(0.0, inputs.GetAt(1).GetDefault());
    EXPECT_STREQ("Brickwall Limiter", limiter.GetProductInfo().GetProductName());
    EXPECT_STREQ("Vorlin Audio", limiter.GetProductInfo().GetVendor());
    EXPECT_STREQ("1", limiter.GetProductInfo().GetVersion());
    EXPECT_EQ(13, limiter.GetProductInfo().GetCategory());
    EXPECT_EQ(2, limiter.GetProcessInfo()->GetInputs().GetCount());
    EXPECT_EQ(2, limiter.GetProcessInfo()->GetOutputs().GetCount());
    EXPECT_EQ(0, limiter.GetLatency());
}

TEST(BrickwallLimiter, ProcessingAllocatesNothing) {
    CLimiterRig rig(2);
    CDynamicAudioStreams streams = DSPTest::MakeStreams({Samples(256, 3.0f), Samples(256, 0.5f)});
    // One block runs before counting starts, so that anything set up on first use is left out. The
    // same streams serve as input and output, which covers processing in place.
    rig.driver.RunBlock(&streams, streams, 256);
    DSPTest::CAllocationScope scope;
    for (int block = 0; block < 4; ++block) {
        rig.driver.SetParam(CBrickwallLimiter::kKnee, block);
        rig.driver.RunBlock(&streams, streams, 256);
        // Passing no input streams covers blocks that arrive without a signal.
        rig.driver.RunBlock(nullptr, streams, 256);
        rig.limiter.UpdateOutputParams();
    }
    EXPECT_EQ(0u, scope.GetCount());
}

} // namespace

// One and two channels run blocks without changes with the followers in locals; three channels run
// every block frame by frame, the channels beyond the compared ones silent so that they leave the
// linked level alone. Outputs agree bit for bit through glides and jumps of the decay and the knee
// and blocks of odd lengths, the signal driven into the limiter.
TEST(BrickwallLimiterPaths, SteadyBlocksGiveTheFrameByFrameResultBitForBit) {
    using Wexel::Audio::DSP::Filters::CBrickwallLimiter;
    const std::vector<DSPTest::SScriptStep> script = {
        {CBrickwallLimiter::kKnee, 6.0, false, 4096},
        {CBrickwallLimiter::kDecayTime, 30.0, true, 511},
        {-1, 0, false, 1},
        {CBrickwallLimiter::kKnee, 0.0, false, 777},
        {CBrickwallLimiter::kKnee, 12.0, true, 64},
        {-1, 0, false, 25000},
        {CBrickwallLimiter::kDecayTime, 500.0, false, 30000},
        {-1, 0, false, 4000},
    };
    auto make = [](int channels) {
        Wexel::Audio::DSP::Filters::CBrickwallLimiterSetup setup;
        setup.channelsCount = channels;
        return std::make_unique<CBrickwallLimiter>(setup);
    };
    // The gain is linked across channels, so each comparison needs its own reference: one live
    // channel out of three for mono, two out of three for stereo. The temporary filter lives until
    // the end of the full expression, long enough for the script to run.
    const DSPTest::CSignals reference = DSPTest::RunScript(*make(3), 3, script, 1);
    const DSPTest::CSignals reference2 = DSPTest::RunScript(*make(3), 3, script, 2);
    const DSPTest::CSignals mono = DSPTest::RunScript(*make(1), 1, script);
    const DSPTest::CSignals stereo = DSPTest::RunScript(*make(2), 2, script);
    // Equal lengths are required before memcmp, which takes its byte count from the mono signal.
    ASSERT_EQ(reference[0].size(), mono[0].size());
    EXPECT_EQ(0, std::memcmp(reference[0].data(), mono[0].data(), mono[0].size() * sizeof(float)));
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(0, std::memcmp(reference2[c].data(), stereo[c].data(), stereo[c].size() * sizeof(float))) << c;
}

} // namespace BrickwallLimiterTest
