/*
 * Checks a compressor and a gate that share one parameter set and differ in their gain law. The
 * rig owns a filter and its block driver: Set applies parameters at once, Run sends a block
 * through the driver, and Process calls the filter directly. The expected values come from the
 * decibel formulas, so a test picks thresholds, ratios and times that make the result easy to
 * derive, often a ratio of 0 that pins the output to the threshold. Further tests cover ramps,
 * envelope timing, reset, cloning, parameter descriptions and allocations. The last one compares
 * one and two channels with a three-channel run bit by bit.
 */
#include "Audio/DSP/Filters/FilterRun.h"
#include "Audio/DSP/Filters/FilterTestSupport.h"
#include "Audio/DSP/Support/AllocationCounter.h"
#include "Audio/DSP/Support/BlockDriver.h"
#include "Audio/DSP/Support/TestStreams.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/Filters/SimpleCompressor.h"
#include "Wexel/Audio/DSP/Filters/SimpleGate.h"
#include "Wexel/DataModel/Objects/ParamPositionMapper.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace SimpleDynamicsTest {

namespace {

using namespace Wexel::Audio::DSP;
using Wexel::Audio::DSP::Filters::CSimpleCompressor;
using Wexel::Audio::DSP::Filters::CSimpleDynamics;
using Wexel::Audio::DSP::Filters::CSimpleDynamicsSetup;
using Wexel::Audio::DSP::Filters::CSimpleGate;

using Samples = std::vector<float>;

// Amplitude to decibels: 0.1 gives -20 and 1 gives 0. Level is the inverse. A level of 0 gives
// minus infinity, so the tests work out silent cases without it.
double dB(double level) {
    return 20 * std::log10(level);
}
double Level(double decibels) {
    return std::pow(10.0, decibels / 20);
}

// ToText hands over a new[] array that the caller has to delete; a null result becomes an empty
// string.
std::string TextOf(const Wexel::DataModel::Objects::IConstParamInfo &info, double value) {
    char *text = nullptr;
    info.GetValueToText().ToText(value, &text);
    std::string result = text ? text : "";
    delete[] text;
    return result;
}

// A dynamics filter at 1 kHz (1 ms per sample) driven block by block like the plug-in layer does.
template <class Filter> class TDynamicsRig {
public:
    // At the default 1000 Hz a time in milliseconds is also a number of samples, which the
    // envelope tests count on.
    explicit TDynamicsRig(int channels, double sampleRate = 1000)
        : filter(CSimpleDynamicsSetup{channels}), driver(filter) {
        CFilterSetup setup;
        setup.resetInputValues = true;
        driver.Initialize(sampleRate, setup);
    }

    // Threshold (dB), ratio, attack and release (ms), applied at once.
    void Set(double threshold, double ratio, double attack = 0, double release = 0) {
        driver.SetParam(CSimpleDynamics::kThreshold, threshold);
        driver.SetParam(CSimpleDynamics::kRatio, ratio);
        driver.SetParam(CSimpleDynamics::kAttack, attack);
        driver.SetParam(CSimpleDynamics::kRelease, release);
        // Without this the next block would ramp towards the new values. The ramp tests get that
        // behaviour by calling SetParam on the driver themselves.
        driver.ApplyNow();
    }

    // One block through the filter in place; returns the channels' outputs.
    std::vector<Samples> Run(const std::vector<Samples> &channels) { return driver.RunInPlace(channels); }
    Samples Run(const Samples &mono) { return Run(std::vector<Samples>{mono})[0]; }
    // The same through Process even when the input is silent (the block protocol would skip it).
    std::vector<Samples> Process(const std::vector<Samples> &channels) {
        CDynamicAudioStreams streams = DSPTest::MakeStreams(channels);
        CProcessContext context;
        context.inputs = &streams;
        context.outputs = &streams;
        // The length comes from the first channel, so all channels must be equally long and there
        // must be at least one.
        context.samplesCount = static_cast<int32_t>(channels[0].size());
        filter.Process(context);
        std::vector<Samples> outputs;
        for (int c = 0; c < streams.GetCount(); ++c)
            outputs.push_back(DSPTest::Read(streams[c]));
        return outputs;
    }

    // Refreshes the output parameter before reading it, since processing a block alone is not
    // taken to update it. The value is the gain in dB: 0 at unity, negative when the signal is
    // reduced.
    double Attenuation() {
        filter.UpdateOutputParams();
        return filter.GetSecondaryOutputParamsValues().GetValue(0);
    }

    // Declared before the driver because the driver is constructed from it and has to be destroyed
    // first.
    Filter filter;
    DSPTest::CBlockDriver driver;
};

struct SSteadyCase {
    double threshold;
    double ratio;
    // Peak level of the input, dBFS.
    double input;
    // Gain in dB from the static curve, or NaN for a muted output.
    double gain;
};

// Output level over the threshold: threshold + (input - threshold) * ratio, so the gain is
// (input - threshold) * (ratio - 1) dB there, and 0 dB below.
TEST(SimpleCompressor, SteadyLevelsFollowTheStaticCurve) {
    // In the second row the input of -10 dB lies 10 dB over the threshold, so the gain is 10 *
    // (0.25 - 1) = -7.5 dB. The rows with an input at or below the threshold expect 0 dB.
    const SSteadyCase cases[] = {
        {-20, 0.25, 0, -15},
        {-20, 0.25, -10, -7.5},
        {-20, 0.5, -2, -9},
        {-20, 1, 0, 0},
        {-20, 0.25, -30, 0},
        {-20, 0.25, -20, 0},
        {0, 0.25, -6, 0},
        {-40, 0.1, -4, -32.4},
        // Infinite ratio: the output stays at the threshold.
        {-20, 0, 0, -20},
        {-20, 0, -6, -14},
    };
    for (const SSteadyCase &c : cases) {
        TDynamicsRig<CSimpleCompressor> rig(1);
        rig.Set(c.threshold, c.ratio);
        const float amplitude = static_cast<float>(Level(c.input));
        // With attack and release at 0 the first sample already has its steady gain. The
        // alternating signs check that the level is taken from the magnitude while the output
        // keeps the sign.
        const Samples output = rig.Run(Samples{amplitude, -amplitude, amplitude, -amplitude});
        // Starts from the float amplitude that was really fed, not from the table's input, so its
        // rounding does not count as an error of the filter.
        const double expected = Level(dB(amplitude) + c.gain);
        for (size_t k = 0; k < output.size(); ++k)
            EXPECT_NEAR(k % 2 ? -expected : expected, output[k], 1e-6 * expected)
                << c.threshold << " " << c.ratio << " " << c.input << " sample " << k;
        EXPECT_NEAR(c.gain, rig.Attenuation(), 1e-6) << c.threshold << " " << c.ratio << " " << c.input;
    }
}

TEST(SimpleGate, SteadyLevelsFollowTheStaticCurve) {
    // The gate works below the threshold: in the first row -70 lies 10 dB under -60, giving -10 *
    // (2 - 1) = -10 dB. With ratio 30 a single dB below already costs 29 dB.
    const SSteadyCase cases[] = {
        {-60, 2, -70, -10}, {-60, 2, -50, 0},    {-60, 2, -60, 0},   {-60, 1, -70, 0},
        {-40, 3, -50, -20}, {-40, 30, -41, -29}, {0, 1.5, -20, -10},
    };
    for (const SSteadyCase &c : cases) {
        TDynamicsRig<CSimpleGate> rig(1);
        rig.Set(c.threshold, c.ratio);
        const float amplitude = static_cast<float>(Level(c.input));
        const Samples output = rig.Run(Samples{amplitude, -amplitude, amplitude});
        // Below the threshold the output level is threshold + (input - threshold) * ratio.
        const double expected = Level(dB(amplitude) + c.gain);
        // The tolerance is wider than the compressor's: at ratio 30 the rounding of the amplitude
        // to float enters the gain 29 times over.
        for (size_t k = 0; k < output.size(); ++k)
            EXPECT_NEAR(k % 2 ? -expected : expected, output[k], 1e-5 * expected)
                << c.threshold << " " << c.ratio << " " << c.input << " sample " << k;
        EXPECT_NEAR(c.gain, rig.Attenuation(), 1e-5) << c.threshold << " " << c.ratio << " " << c.input;
    }
}

// The gain laws against the same laws on std::pow, over levels from silence and denormals to
// infinity and NaN, thresholds across the range and beyond, and the ratios' ends: within a relative
// error of 1e-13 (-260 dB, far below a float sample's resolution), and exactly std::pow's where it
// gives 0, a denormal, infinity or NaN. Both lanes of a pair are checked.
TEST(SimpleDynamics, GainLawsAreThePowerLawsWithinTolerance) {
    using Wexel::Audio::DSP::Algorithm::DoubleLanes;
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> levels = {0.0,
                                  std::numeric_limits<double>::denorm_min(),
                                  1e-310,
                                  1e-300,
                                  1e-30,
                                  1e-9,
                                  1.0,
                                  4.0,
                                  1e30,
                                  1e300,
                                  std::numeric_limits<double>::max(),
                                  inf,
                                  std::numeric_limits<double>::quiet_NaN()};
    // Steps of 0.7 dB from -140 to 40 put levels on both sides of each threshold in the list
    // below.
    for (double decibels = -140; decibels <= 40; decibels += 0.7)
        levels.push_back(Level(decibels));
    const double thresholdsdB[] = {-80, -60, -50, -20, -3, 0, 20};
    // One gain law under test. The function takes two levels, a linear threshold and the exponent
    // ratio - 1; applies tells at which levels the power law holds, and elsewhere the expected
    // gain is 1.
    struct SLaw {
        const char *name;
        DoubleLanes (*gains)(DoubleLanes, double, double);
        bool (*applies)(double level, double threshold);
        std::vector<double> ratios;
    };
    // The comparisons also settle NaN. The compressor's > is false for it, so the expected gain is
    // 1; the gate's negated >= is true, so NaN goes into std::pow and comes out as NaN unless the
    // exponent is 0, where std::pow gives 1.
    const SLaw laws[] = {
        {"compressor",
         &CSimpleCompressor::Gains,
         [](double level, double threshold) { return level > threshold; },
         {0.0, 0.01, 0.25, 0.33, 0.5, 0.9, 1.0}},
        {"gate",
         &CSimpleGate::Gains,
         [](double level, double threshold) { return !(level >= threshold); },
         {1.0, 1.01, 1.5, 2.0, 4.0, 10.0, 30.0}},
    };
    for (const SLaw &law : laws) {
        for (double thresholddB : thresholdsdB) {
            const double threshold = Level(thresholddB);
            for (double ratio : law.ratios) {
                for (size_t i = 0; i < levels.size(); ++i) {
                    const double level = levels[i];
                    // The partner comes from index 3 for i = 0, 10 for i = 1 and so on, wrapping
                    // at the end. The two lanes thus tend to hold unlike levels, and a lane that
                    // leaked into its neighbour would show.
                    const double other = levels[(i * 7 + 3) % levels.size()];
                    const DoubleLanes gains = law.gains(DoubleLanes{level, other}, threshold, ratio - 1);
                    // The same pair the other way round puts level into lane 1, so gains[0] and
                    // swapped[1] must both give its gain.
                    const DoubleLanes swapped = law.gains(DoubleLanes{other, level}, threshold, ratio - 1);
                    // In decibels this is (input - threshold) * (ratio - 1). For level 4,
                    // threshold 1 and ratio 0.5 it is 4 to the power -0.5, that is 0.5.
                    const double expected =
                        law.applies(level, threshold) ? std::pow(level / threshold, ratio - 1) : 1.0;
                    for (double gain : {gains[0], swapped[1]}) {
                        // A relative error has a meaning where the expected gain is a normal
                        // number. For 0, denormals and infinity the quotient is useless, so the
                        // bits are compared; two NaNs may differ in their bits and are matched by
                        // isnan.
                        if (std::isfinite(expected) && std::fabs(expected) >= std::numeric_limits<double>::min())
                            ASSERT_NEAR(1.0, gain / expected, 1e-13)
                                << law.name << " " << level << " " << thresholddB << " " << ratio;
                        else
                            ASSERT_TRUE(std::memcmp(&gain, &expected, sizeof gain) == 0 ||
                                        (std::isnan(gain) && std::isnan(expected)))
                                << law.name << " " << level << " " << thresholddB << " " << ratio << ": " << gain;
                    }
                }
            }
        }
    }
}

TEST(SimpleGate, SilenceIsMutedAboveRatioOneAndReadsMinusSixty) {
    TDynamicsRig<CSimpleGate> rig(2);
    rig.Set(-60, 2);
    // The last sample is silent on both channels, and a release of 0 lets the envelopes drop to it
    // at once. The gain is then 0 to the power 1, which is 0; the reading stops at -60 instead of
    // going to minus infinity.
    rig.Run({{0.5f, 0.0f}, {0.0f, 0.0f}});
    EXPECT_EQ(0.0, rig.filter.GetCurrentGain());
    EXPECT_EQ(-60.0, rig.Attenuation());

    // Ratio 1 makes the exponent 0, so even a level of zero gives a gain of 1 and a reading of 0
    // dB.
    rig.Set(-60, 1);
    EXPECT_EQ(std::vector<Samples>(2, Samples(2, 0.0f)), rig.Process(std::vector<Samples>(2, Samples(2, 0.0f))));
    EXPECT_EQ(1.0, rig.filter.GetCurrentGain());
    EXPECT_EQ(0.0, rig.Attenuation());
}

TEST(SimpleCompressor, SilencePassesAtUnityGain) {
    TDynamicsRig<CSimpleCompressor> rig(1);
    // Zero lies below any threshold, and the compressor leaves what is below at unity.
    rig.Set(-60, 0.25);
    EXPECT_EQ(Samples(3, 0.0f), rig.Process({Samples(3, 0.0f)})[0]);
    EXPECT_EQ(1.0, rig.filter.GetCurrentGain());
    EXPECT_EQ(0.0, rig.Attenuation());
}

TEST(SimpleCompressor, AttenuationReadsTheLastGainFloorAtMinusSixty) {
    TDynamicsRig<CSimpleCompressor> rig(1);
    // Ratio 0 holds the output at 0.001. An input of 1 needs exactly -60 dB; an input of 2 needs
    // about -66 dB, which is beyond the reading's floor, so the second reading is exactly -60.
    rig.Set(-60, 0);
    rig.Run(Samples{1.0f});
    EXPECT_NEAR(0.001, rig.filter.GetCurrentGain(), 1e-12);
    EXPECT_NEAR(-60, rig.Attenuation(), 1e-9);
    rig.Run(Samples{2.0f});
    EXPECT_EQ(-60.0, rig.Attenuation());
}

TEST(SimpleCompressor, ChannelsAreLinkedByTheLoudestEnvelope) {
    TDynamicsRig<CSimpleCompressor> stereo(2);
    stereo.Set(-20, 0.25);
    const Samples loud = {0.8f, -0.6f, 0.9f};
    // The silent second channel must not pull the gain down or up: the first channel has to match
    // a run in which both channels are loud, sample for sample.
    const std::vector<Samples> out = stereo.Run({loud, Samples(3, 0.0f)});
    TDynamicsRig<CSimpleCompressor> both(2);
    both.Set(-20, 0.25);
    const std::vector<Samples> reference = both.Run({loud, loud});
    EXPECT_EQ(reference[0], out[0]);
    EXPECT_EQ(Samples(3, 0.0f), out[1]);

    // The quiet channel is at -40 dB, below the threshold, and would pass unchanged alone. It gets
    // -15 dB because the other channel stands 20 dB over the threshold: 20 * (0.25 - 1).
    const std::vector<Samples> mixed = stereo.Run(std::vector<Samples>{{0.01f}, {1.0f}});
    EXPECT_NEAR(0.01 * Level(-15), mixed[0][0], 1e-8);
}

TEST(SimpleCompressor, ZeroTimesFollowTheWaveformSampleBySample) {
    TDynamicsRig<CSimpleCompressor> rig(1);
    rig.Set(-20, 0.5);
    const Samples input = {1.0f, 0.05f, -0.5f, 0.0f, 0.2f};
    const Samples output = rig.Run(input);
    for (size_t k = 0; k < input.size(); ++k) {
        const double a = std::fabs(input[k]);
        // With zero times the envelope is the sample's magnitude. The threshold of -20 dB is 0.1,
        // so 1.0 gets 20 * -0.5 = -10 dB while 0.05 and 0 pass unchanged.
        const double gain = a > 0.1 ? Level((dB(a) + 20) * -0.5) : 1.0;
        EXPECT_NEAR(input[k] * gain, output[k], 1e-7) << k;
    }
}

TEST(SimpleCompressor, EnvelopeRisesWithTheAttackAndFallsWithTheRelease) {
    // At 1 kHz: attack 10 samples, release 50 samples; the envelope closes 90 % of a step in
    // that many samples.
    TDynamicsRig<CSimpleCompressor> rig(1);
    // A ratio of 0 makes the gain threshold / envelope once the envelope is over the threshold, so
    // the envelope can be read back from the gain.
    rig.Set(-40, 0, 10, 50);
    rig.Run(Samples(10, 1.0f));
    // After 10 samples of full scale the envelope has covered 90 % of the way from 0 to 1 and
    // stands at 0.9, which gives a gain of 0.01 / 0.9.
    EXPECT_NEAR(0.01 / 0.9, rig.filter.GetCurrentGain(), 1e-9);
    // Another nine attack lengths bring the envelope to within about 1e-10 of 1, so the release
    // below starts from a known value.
    rig.Run(Samples(90, 1.0f));
    rig.Run(Samples(50, 0.05f));
    // The envelope falls from 1 towards 0.05. After one release length a tenth of that 0.95 step
    // is left, so it stands at 0.05 + 0.095 = 0.145.
    EXPECT_NEAR(0.01 / (0.05 + 0.95 * 0.1), rig.filter.GetCurrentGain(), 1e-8);
}

TEST(SimpleCompressor, AThresholdRampMovesLinearlyInDecibelsAndEndsExact) {
    TDynamicsRig<CSimpleCompressor> rig(1);
    rig.Set(-20, 0);
    // Set on the driver without ApplyNow, so the change is spread over the next block: 10 dB over
    // 10 samples, 1 dB each. With ratio 0 and a full-scale input the output is the threshold
    // itself.
    rig.driver.SetParam(CSimpleDynamics::kThreshold, -10);
    const Samples output = rig.Run(Samples(10, 1.0f));
    // Sample k still has -20 + k, so the block ends on -11 dB; the target of -10 is reached at the
    // first sample of the next block.
    for (int k = 0; k < 10; ++k)
        EXPECT_NEAR(Level(-20 + k), output[k], 1e-6) << k;
    EXPECT_NEAR(Level(-10), rig.Run(Samples{1.0f})[0], 1e-7);
}

TEST(SimpleCompressor, ARatioRampMovesLinearly) {
    TDynamicsRig<CSimpleCompressor> rig(1);
    rig.Set(-20, 1);
    rig.driver.SetParam(CSimpleDynamics::kRatio, 0);
    const Samples output = rig.Run(Samples(4, 1.0f));
    for (int k = 0; k < 4; ++k) {
        // The ratio runs 1, 0.75, 0.5, 0.25 and reaches 0 after the block. With the input 20 dB
        // over the threshold the output falls by 5 dB a sample: 0, -5, -10, -15 dB.
        const double ratio = 1 - k * 0.25;
        EXPECT_NEAR(Level(-20 + 20 * ratio), output[k], 1e-6) << k;
    }
    EXPECT_NEAR(0.1, rig.Run(Samples{1.0f})[0], 1e-7);
}

// The framework hands over at most two change vectors; further ones find no ramp element and are
// left out, the first still ramping and the block still ending on the exact values.
TEST(SimpleDynamics, RampOrdersBeyondTheSecondAreLeftOut) {
    TDynamicsRig<CSimpleCompressor> rig(1);
    rig.Set(0, 1, 0, 0);
    const int n = 8;
    CFilterPropertiesVariations changes;
    // The change set is built by hand with room for four orders, because the driver's own changes
    // would not offer this many.
    changes.InitFromFilter(rig.filter, 4);
    const double values[] = {0, 1, 0, 0};
    for (int i = 0; i < CSimpleDynamics::kInputParamsCount; ++i) {
        // Start and end both get the filter's current values, so the ratio changed below is the
        // one difference between them.
        changes.GetStart().GetParamsValues().SetValue(i, values[i]);
        changes.GetEnd().GetParamsValues().SetValue(i, values[i]);
    }
    changes.GetEnd().GetParamsValues().SetValue(CSimpleDynamics::kRatio, 0);
    // The flag marks the ratio as changed; the other parameters stay unflagged.
    changes.GetEnd().GetDirtyStates(kParamValues).GetAt(CSimpleDynamics::kRatio).SetDirty();
    changes.SetVariationsCount(4);
    CVariationList &increments = changes.GetVariationList(kParamValues);
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < CSimpleDynamics::kInputParamsCount; ++i)
            increments[k].SetValue(i, 0.0);
    // The first order carries the whole ramp: -1 / 8 per sample takes the ratio from 1 to 0 over
    // the block. The higher orders hold zeros but are still handed over.
    increments[0].SetValue(CSimpleDynamics::kRatio, -1.0 / n);

    CDynamicAudioStreams streams = DSPTest::MakeStreams({Samples(n, 2.0f)});
    CProcessContext context;
    context.inputs = &streams;
    context.outputs = &streams;
    context.samplesCount = n;
    context.changes = &changes;
    rig.filter.Process(context);
    const Samples output = DSPTest::Read(streams[0]);
    // The input of 2 stands against a threshold of 1, so the gain is 2 to the power ratio - 1.
    // With the ratio at 1 - k / 8 this is 2 to the power -k / 8.
    for (int k = 0; k < n; ++k)
        EXPECT_NEAR(2 * std::pow(2.0, -static_cast<double>(k) / n), output[k], 1e-6) << k;
    // The ratio is now exactly 0 and the output sits on the threshold, with no remainder left by
    // the ramp.
    EXPECT_EQ(1.0f, rig.Run(Samples{2.0f})[0]);
}

TEST(SimpleDynamics, TailIsFourReleaseLengths) {
    TDynamicsRig<CSimpleCompressor> rig(1, 44100);
    rig.Set(-20, 0.5, 10, 400);
    // 400 ms at 44100 Hz are 17640 samples, and four times that is 70560. The attack stays at 10
    // ms in the second setting, yet the tail is 0, so it plays no part.
    EXPECT_EQ(70560, rig.filter.GetTailLength());
    rig.Set(-20, 0.5, 10, 0);
    EXPECT_EQ(0, rig.filter.GetTailLength());
}

TEST(SimpleDynamics, ValuesBeforeInitializationAreIgnored) {
    CSimpleCompressor compressor(CSimpleDynamicsSetup{1});
    DSPTest::CBlockDriver driver(compressor);
    // The driver's Initialize is not used here, so its change set is prepared by hand before
    // SetParam can store values in it.
    driver.GetChanges().InitFromFilter(compressor, 1);
    driver.SetParam(CSimpleDynamics::kThreshold, -40);
    driver.SetParam(CSimpleDynamics::kRatio, 0);
    driver.ApplyNow();
    CFilterSetup setup;
    // Initialisation comes after the values were offered. Had they been kept, threshold -40 and
    // ratio 0 would bring the sample of 1.0 down to 0.01; it passes unchanged instead.
    compressor.Initialize(1000, setup);
    CDynamicAudioStreams streams = DSPTest::MakeStreams({{1.0f}});
    CProcessContext context;
    context.inputs = &streams;
    context.outputs = &streams;
    context.samplesCount = 1;
    compressor.Process(context);
    EXPECT_EQ(1.0f, DSPTest::Read(streams[0])[0]);
}

TEST(SimpleDynamics, ResetRestsTheEnvelopesAndTheGain) {
    TDynamicsRig<CSimpleCompressor> rig(1);
    // A release of 1000 samples keeps the envelope near 1 after the loud sample. Without the
    // reset, the quiet sample further down would still be reduced.
    rig.Set(-20, 0.25, 0, 1000);
    rig.Run(Samples{1.0f});
    EXPECT_LT(rig.filter.GetCurrentGain(), 1.0);
    rig.filter.Reset();
    EXPECT_EQ(1.0, rig.filter.GetCurrentGain());
    // 0.05 is about -26 dB, under the threshold, so a rested envelope passes it exactly.
    EXPECT_EQ(0.05f, rig.Run(Samples{0.05f})[0]);
}

TEST(SimpleDynamics, CloneCarriesTheStateAndGoesItsOwnWay) {
    TDynamicsRig<CSimpleCompressor> rig(1);
    rig.Set(-20, 0.25, 0, 1000);
    rig.Run(Samples{1.0f});
    std::unique_ptr<IFilter> clone(rig.filter.Clone());
    CDynamicAudioStreams streams = DSPTest::MakeStreams({{0.05f}});
    CProcessContext context;
    context.inputs = &streams;
    context.outputs = &streams;
    context.samplesCount = 1;
    clone->Process(context);
    const float fromClone = DSPTest::Read(streams[0])[0];
    // The clone has processed its sample before the source does. Equal results show that the
    // envelope was copied and that the clone's step did not move the source's envelope.
    EXPECT_EQ(fromClone, rig.Run(Samples{0.05f})[0]);
    // On its own 0.05 lies under the threshold and would pass unchanged, so the reduction proves
    // that the clone remembers the loud sample.
    EXPECT_LT(fromClone, 0.05f);
}

struct SInfoCase {
    const char *name;
    const char *unit;
    double min, max, defaultValue;
};

// Checks what both filters have in common; the table is in parameter order. A failing ASSERT
// leaves this helper but not the calling test, which goes on with its own checks.
void ExpectInputs(const IFilter &filter, const SInfoCase (&expected)[4]) {
    const CParamInfos &infos = filter.GetInputParamInfos();
    ASSERT_EQ(4, infos.GetCount());
    for (int i = 0; i < 4; ++i) {
        EXPECT_STREQ(expected[i].name, infos.GetAt(i).GetName());
        // A parameter may have no unit at all; null is treated as an empty string here.
        EXPECT_STREQ(expected[i].unit, infos.GetAt(i).GetUnit() ? infos.GetAt(i).GetUnit() : "");
        EXPECT_EQ(2, infos.GetAt(i).GetType());
        EXPECT_EQ(expected[i].min, infos.GetAt(i).GetMin());
        EXPECT_EQ(expected[i].max, infos.GetAt(i).GetMax());
        EXPECT_EQ(expected[i].defaultValue, infos.GetAt(i).GetDefault());
    }
    for (int i : {CSimpleDynamics::kAttack, CSimpleDynamics::kRelease}) {
        const auto &mapper = infos.GetAt(i).GetPositionMapper();
        // The times use a logarithmic scale shifted by one, log(1 + value) / log(1 + 1000), so
        // that 0 ms has a position. 10 ms lands at about 0.347.
        EXPECT_NEAR(std::log(11.0) / std::log(1001.0), mapper.ValueToPosition(10), 1e-12);
        EXPECT_NEAR(1000, mapper.PositionToValue(1), 1e-9);
        EXPECT_EQ("12.5", TextOf(infos.GetAt(i), 12.46));
    }
    EXPECT_EQ("-12.3", TextOf(infos.GetAt(CSimpleDynamics::kThreshold), -12.34));
    const CParamInfos &outputs = filter.GetSecondaryOutputParamInfos();
    ASSERT_EQ(1, outputs.GetCount());
    EXPECT_STREQ("Attenuation", outputs.GetAt(0).GetName());
    EXPECT_STREQ("dB", outputs.GetAt(0).GetUnit());
    EXPECT_EQ(-60.0, outputs.GetAt(0).GetMin());
    EXPECT_EQ(0.0, outputs.GetAt(0).GetMax());
    EXPECT_EQ(0, filter.GetOutputParamInfos().GetCount());
    EXPECT_EQ(1, filter.GetSecondaryOutputParamsValues().GetCount());
    EXPECT_STREQ("Vorlin Audio", filter.GetProductInfo().GetVendor());
    EXPECT_STREQ("1.0", filter.GetProductInfo().GetVersion());
    EXPECT_EQ(13, filter.GetProductInfo().GetCategory());
}

TEST(SimpleCompressor, ParametersAndProduct) {
    CSimpleCompressor compressor(CSimpleDynamicsSetup{2});
    ExpectInputs(compressor, {{"Threshold", "dB", -60, 0, 0},
                              {"Ratio", "", 0, 1, 1},
                              {"Attack", "ms", 0, 1000, 10},
                              {"Release", "ms", 0, 1000, 400}});
    const auto &ratio = compressor.GetInputParamInfos().GetAt(CSimpleDynamics::kRatio);
    // The stored ratio is output over input and the text shows its inverse: 0.25 reads 4.00:1, and
    // 0 has no finite inverse.
    EXPECT_EQ("4.00:1", TextOf(ratio, 0.25));
    EXPECT_EQ("oo:1", TextOf(ratio, 0));
    // The position runs against the value: 1 - ratio, so turning up the control compresses more.
    EXPECT_EQ(0.0, ratio.GetPositionMapper().ValueToPosition(1));
    EXPECT_EQ(1.0, ratio.GetPositionMapper().ValueToPosition(0));
    EXPECT_EQ(0.75, ratio.GetPositionMapper().ValueToPosition(0.25));
    EXPECT_STREQ("Simple Compressor", compressor.GetProductInfo().GetProductName());
    EXPECT_EQ(2, compressor.GetProcessInfo()->GetInputs().GetCount());
    EXPECT_EQ(2, compressor.GetProcessInfo()->GetOutputs().GetCount());
}

TEST(SimpleGate, ParametersAndProduct) {
    CSimpleGate gate(CSimpleDynamicsSetup{1});
    ExpectInputs(gate, {{"Threshold", "dB", -80, 0, -60},
                        {"Ratio", "", 1, 30, 1},
                        {"Attack", "ms", 0, 1000, 10},
                        {"Release", "ms", 0, 1000, 400}});
    const auto &ratio = gate.GetInputParamInfos().GetAt(CSimpleDynamics::kRatio);
    // The gate shows its ratio directly as the second number, with 1 written without decimals.
    EXPECT_EQ("1:2.0", TextOf(ratio, 2));
    EXPECT_EQ("1:1", TextOf(ratio, 1));
    // Linear over the range from 1 to 30: (2 - 1) / 29.
    EXPECT_NEAR(1.0 / 29, ratio.GetPositionMapper().ValueToPosition(2), 1e-12);
    EXPECT_STREQ("Simple Gate", gate.GetProductInfo().GetProductName());
}

TEST(SimpleDynamics, ProcessingAllocatesNothing) {
    TDynamicsRig<CSimpleGate> rig(2);
    rig.Set(-30, 4, 5, 50);
    CDynamicAudioStreams streams = DSPTest::MakeStreams({Samples(256, 0.01f), Samples(256, 0.5f)});
    // One block runs before counting starts, so anything set up on first use is left out of the
    // count.
    rig.driver.RunBlock(&streams, streams, 256);
    DSPTest::CAllocationScope scope;
    for (int block = 0; block < 4; ++block) {
        rig.driver.SetParam(CSimpleDynamics::kThreshold, -30 + block);
        rig.driver.SetParam(CSimpleDynamics::kRelease, 50 + block);
        rig.driver.RunBlock(&streams, streams, 256);
        // Null inputs take the driver's path for a block without a signal, which must not allocate
        // either. The parameters set above change in every round, so the blocks with ramps are
        // counted too.
        rig.driver.RunBlock(nullptr, streams, 256);
        rig.filter.UpdateOutputParams();
    }
    EXPECT_EQ(0u, scope.GetCount());
}

} // namespace

// One and two channels run blocks without changes with the followers in locals; three channels run
// every block frame by frame, the channels beyond the compared ones silent so that they leave the
// linked level alone. The gate's and the compressor's outputs agree bit for bit through glides and
// jumps of every parameter and blocks of odd lengths.
TEST(SimpleDynamicsPaths, SteadyBlocksGiveTheFrameByFrameResultBitForBit) {
    const std::vector<DSPTest::SScriptStep> script = {
        {CSimpleDynamics::kThreshold, -20.0, false, 4096},
        {CSimpleDynamics::kRatio, 0.5, true, 511},
        {-1, 0, false, 1},
        {CSimpleDynamics::kAttack, 3.0, false, 777},
        {CSimpleDynamics::kRelease, 40.0, true, 64},
        {-1, 0, false, 25000},
        {CSimpleDynamics::kThreshold, -45.0, true, 3},
        {CSimpleDynamics::kRatio, 0.9, false, 30000},
        {-1, 0, false, 4000},
    };
    for (bool gate : {true, false}) {
        SCOPED_TRACE(gate ? "gate" : "compressor");
        // Builds a new filter for every run, so no envelope or parameter is carried from one
        // script run to the next.
        auto make = [gate](int channels) -> std::unique_ptr<CSimpleDynamics> {
            if (gate)
                return std::make_unique<CSimpleGate>(CSimpleDynamicsSetup{channels});
            return std::make_unique<CSimpleCompressor>(CSimpleDynamicsSetup{channels});
        };
        // The third channel forces the frame by frame path. There is one such run per width
        // compared, because the linked level depends on which channels carry a signal.
        const DSPTest::CSignals reference = DSPTest::RunScript(*make(3), 3, script, 1);
        const DSPTest::CSignals reference2 = DSPTest::RunScript(*make(3), 3, script, 2);
        const DSPTest::CSignals mono = DSPTest::RunScript(*make(1), 1, script);
        const DSPTest::CSignals stereo = DSPTest::RunScript(*make(2), 2, script);
        // The lengths must agree before memcmp reads the mono run's byte count from the reference.
        ASSERT_EQ(reference[0].size(), mono[0].size());
        // A comparison of bytes is stricter than ==: it also tells 0 from -0.
        EXPECT_EQ(0, std::memcmp(reference[0].data(), mono[0].data(), mono[0].size() * sizeof(float)));
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(0, std::memcmp(reference2[c].data(), stereo[c].data(), stereo[c].size() * sizeof(float))) << c;
    }
}

} // namespace SimpleDynamicsTest
