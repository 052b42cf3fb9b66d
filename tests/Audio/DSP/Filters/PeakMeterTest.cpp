/*
 * Tests a peak level meter with blocks whose levels can be worked out by hand, and against simpler
 * meters fed the same samples. Per channel the meter publishes four values: the current peak, a
 * held peak that follows it, the largest peak so far and a clip flag. Samples go in through a
 * CBlockDriver, UpdateOutputParams publishes the levels, and GetOutputParamsValues then reads
 * them, one channel after another in steps of kOutputsPerChannel. Further tests cover the resets,
 * reader connection, tail length, cloning, parameter descriptions and allocation.
 */
#include "Audio/DSP/Support/AllocationCounter.h"
#include "Audio/DSP/Support/BlockDriver.h"
#include "Audio/DSP/Support/TestStreams.h"
#include "Audio/DSP/Filters/FilterTestSupport.h"

#include "Wexel/Audio/DSP/Algorithm/PeakEnvelopeProc.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/Filters/PeakMeter.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace PeakMeterTest {

namespace {

using namespace Wexel::Audio::DSP;
using Wexel::Audio::DSP::Filters::CPeakMeter;
using Wexel::Audio::DSP::Filters::CPeakMeterSetup;

// Copies the text before freeing the array that ToText hands over. A pointer left null gives an
// empty string, and delete[] on null does nothing.
std::string TextOf(const Wexel::DataModel::Objects::IConstParamInfo &info, double value) {
    char *text = nullptr;
    info.GetValueToText().ToText(value, &text);
    std::string result = text ? text : "";
    delete[] text;
    return result;
}

// The limits differ on purpose: the peak and the held peak stop at 6 dB, the maximum at 12 dB, so
// a test can tell which limit was applied. With secondary set, the levels are published in the
// secondary output list instead of the primary one.
CPeakMeterSetup MakeSetup(int channels, bool secondary = false) {
    CPeakMeterSetup setup;
    setup.channelsCount = channels;
    setup.minDb = -60;
    setup.maxDb = 6;
    setup.maxPeakMaxDb = 12;
    setup.secondaryOutputs = secondary;
    return setup;
}

// A meter at 1 kHz (1 ms per sample) driven block by block like the plug-in layer does.
class PeakMeter : public ::testing::Test {
protected:
    // At this rate a time parameter in milliseconds is also a number of samples, so a hold of 10
    // lasts 10 samples.
    static constexpr double SampleRate = 1000;

    // Has to run before Feed or Output, since it creates the meter and its driver. The parameters
    // are set after Initialize and taken over by ApplyNow, so the first block already runs with
    // them.
    void Start(int channels, std::initializer_list<std::pair<int, double>> params = {}) {
        channelsCount = channels;
        meter = std::make_unique<CPeakMeter>(MakeSetup(channels));
        driver = std::make_unique<DSPTest::CBlockDriver>(*meter);
        CFilterSetup setup;
        setup.resetInputValues = true;
        driver->Initialize(SampleRate, setup);
        for (const auto &param : params)
            driver->SetParam(param.first, param.second);
        driver->ApplyNow();
    }

    // One block of the same samples on every channel; a NaN block is silent.
    void Feed(std::vector<float> samples) {
        CDynamicAudioStreams inputs(channelsCount);
        for (int c = 0; c < channelsCount; ++c)
            DSPTest::Fill(inputs[c], samples);
        RunBlock(inputs, static_cast<int32_t>(samples.size()));
    }
    void FeedRepeated(float sample, int count) { Feed(std::vector<float>(count, sample)); }
    // The output list is empty because the meter has no audio outputs; its results are read as
    // parameters.
    void RunBlock(const CConstStreams &inputs, int32_t n) {
        CDynamicAudioStreams outputs(0);
        driver->RunBlock(&inputs, outputs, n);
    }

    // The levels are published by UpdateOutputParams, so it comes before the read. The index is
    // channel * kOutputsPerChannel + level; for channel 0 it is the level's own constant.
    double Output(int index) {
        meter->UpdateOutputParams();
        return meter->GetOutputParamsValues().GetValue(index);
    }

    int channelsCount = 0;
    std::unique_ptr<CPeakMeter> meter;
    // Declared after the meter it was created with, so it is destroyed first.
    std::unique_ptr<DSPTest::CBlockDriver> driver;
};

TEST_F(PeakMeter, FullScaleReadsZeroDecibelsAndOnlyAboveItClips) {
    Start(1);
    FeedRepeated(1.0f, 1);
    EXPECT_EQ(0.0, Output(CPeakMeter::kPeak));
    EXPECT_EQ(0.0, Output(CPeakMeter::kPeakHold));
    EXPECT_EQ(0.0, Output(CPeakMeter::kPeakMax));
    EXPECT_EQ(0.0, Output(CPeakMeter::kClipped));
    // The sign shows that the magnitude is metered: -1.01 reads as +0.086 dB. The clip flag needs
    // a magnitude above 1, which the sample of exactly 1.0 did not reach.
    FeedRepeated(-1.01f, 1);
    EXPECT_NEAR(20 * std::log10(1.01), Output(CPeakMeter::kPeak), 1e-6);
    EXPECT_EQ(1.0, Output(CPeakMeter::kClipped));
}

TEST_F(PeakMeter, PeakHoldsThenFallsTwentyDecibelsPerRelease) {
    const int hold = 10;
    const int release = 100;
    Start(1, {{CPeakMeter::kHold, hold}, {CPeakMeter::kRelease, release}});
    FeedRepeated(1.0f, 1);
    // Worked values: at k = 10 the hold has just run out and the level is still 0 dB, at k = 60 it
    // is -20 * 50 / 100 = -10 dB, and at k = 200 it is -38 dB. The loop ends there, well above the
    // floor of -60, where the line would bend.
    for (int k = 10; k <= 200; k += 10) {
        FeedRepeated(0.0f, 10);
        const double expected = k <= hold ? 0.0 : -20.0 * (k - hold) / release;
        ASSERT_NEAR(expected, Output(CPeakMeter::kPeak), 1e-9) << k;
    }
}

TEST_F(PeakMeter, AttackReachesNinetyPercentInTheAttackTime) {
    Start(1, {{CPeakMeter::kAttack, 20}});
    // Twenty samples are the whole attack time, after which the envelope has covered 90 percent of
    // the way from 0 to 0.5, that is 0.45 or about -6.94 dB.
    FeedRepeated(0.5f, 20);
    EXPECT_NEAR(20 * std::log10(0.45), Output(CPeakMeter::kPeak), 1e-9);
}

TEST_F(PeakMeter, HeldPeakStaysForTheMeterHoldThenFallsAtTheResetSpeed) {
    const int meterHold = 50;
    const double speed = 20;
    // With a release of 0 the main peak drops to the floor at the first zero sample, so what stays
    // visible afterwards comes from the held peak alone.
    Start(1, {{CPeakMeter::kRelease, 0}, {CPeakMeter::kMeterHold, meterHold}, {CPeakMeter::kHoldResetSpeed, speed}});
    FeedRepeated(0.5f, 1);
    const double start = 20 * std::log10(0.5);
    for (int k = 10; k <= 500; k += 10) {
        FeedRepeated(0.0f, 10);
        // The reset speed is in dB per second, hence the division by the sample rate. The start is
        // -6.02 dB; at k = 500 the fall has lasted 450 ms and the level is -6.02 - 20 * 0.45 =
        // -15.02 dB.
        const double expected = k <= meterHold ? start : start - speed * (k - meterHold) / SampleRate;
        ASSERT_NEAR(expected, Output(CPeakMeter::kPeakHold), 1e-9) << k;
        ASSERT_EQ(-60.0, Output(CPeakMeter::kPeak)) << k;
    }
}

TEST_F(PeakMeter, ResetSpeedZeroKeepsTheHeldPeakForever) {
    Start(1, {{CPeakMeter::kRelease, 0}, {CPeakMeter::kMeterHold, 0}, {CPeakMeter::kHoldResetSpeed, 0}});
    FeedRepeated(0.25f, 1);
    // Ten seconds of zeros. The meter hold is 0, so only the reset speed of 0 keeps the level in
    // place.
    for (int block = 0; block < 20; ++block)
        FeedRepeated(0.0f, 500);
    EXPECT_NEAR(20 * std::log10(0.25), Output(CPeakMeter::kPeakHold), 1e-12);
}

TEST_F(PeakMeter, MaximumStaysUntilMaxPeakResetChanges) {
    Start(1, {{CPeakMeter::kRelease, 10}});
    FeedRepeated(2.0f, 1);
    // A release of 10 falls 2 dB per sample, so 500 samples are far more than the peak needs to
    // reach the floor.
    FeedRepeated(0.0f, 500);
    EXPECT_EQ(-60.0, Output(CPeakMeter::kPeak));
    EXPECT_NEAR(20 * std::log10(2.0), Output(CPeakMeter::kPeakMax), 1e-9);
    // The change takes effect with the next block. That block holds a zero, so the maximum starts
    // again from the floor, while the clip flag is untouched because it has a reset parameter of
    // its own.
    driver->SetParam(CPeakMeter::kMaxPeakReset, 1);
    FeedRepeated(0.0f, 1);
    EXPECT_EQ(-60.0, Output(CPeakMeter::kPeakMax));
    EXPECT_EQ(1.0, Output(CPeakMeter::kClipped));
}

TEST_F(PeakMeter, EachChangeOfClipResetClearsTheClipFlagsOnce) {
    Start(2);
    // Clips both channels, then changes the reset value. The block that carries the change stays
    // at 0.5, since a sample above 1 would set the flags again and hide the reset.
    auto clipAndToggle = [&](double resetValue) {
        FeedRepeated(1.5f, 1);
        EXPECT_EQ(1.0, Output(CPeakMeter::kClipped));
        EXPECT_EQ(1.0, Output(CPeakMeter::kOutputsPerChannel + CPeakMeter::kClipped));
        driver->SetParam(CPeakMeter::kClipReset, resetValue);
        FeedRepeated(0.5f, 1);
        EXPECT_EQ(0.0, Output(CPeakMeter::kClipped));
        EXPECT_EQ(0.0, Output(CPeakMeter::kOutputsPerChannel + CPeakMeter::kClipped));
    };
    // The parameter starts at 0, so these three calls are real changes. Going back to 0 clears as
    // well as going to 1 does: the change counts, not the value.
    clipAndToggle(1);
    clipAndToggle(0);
    clipAndToggle(1);
    // Another parameter's change hands the reset value over again, unchanged: nothing is cleared.
    FeedRepeated(1.5f, 1);
    driver->SetParam(CPeakMeter::kAttack, 5);
    FeedRepeated(0.5f, 1);
    EXPECT_EQ(1.0, Output(CPeakMeter::kClipped));
}

TEST_F(PeakMeter, WithoutAReaderNothingIsMeteredAndAReaderFindsTheLevelsAtRest) {
    Start(1, {{CPeakMeter::kRelease, 10}});
    FeedRepeated(1.5f, 1);
    EXPECT_EQ(1.0, Output(CPeakMeter::kClipped));
    // While no reader is connected the samples are skipped. The clip flag and the levels from
    // before are gone after reconnection, and the 0.5 fed in between has left no trace.
    meter->SetReaderConnected(false);
    EXPECT_FALSE(meter->IsReaderConnected());
    FeedRepeated(0.5f, 20);
    // Changes still reach the meter: after reconnection its release is the new one.
    driver->SetParam(CPeakMeter::kRelease, 0);
    FeedRepeated(0.5f, 1);
    meter->SetReaderConnected(true);
    for (int k : {CPeakMeter::kPeak, CPeakMeter::kPeakHold, CPeakMeter::kPeakMax})
        EXPECT_EQ(-60.0, Output(k)) << k;
    EXPECT_EQ(0.0, Output(CPeakMeter::kClipped));
    FeedRepeated(0.25f, 1);
    // This zero proves that the new release of 0 arrived. With the old release of 10, one sample
    // would lower the peak by only 2 dB, from -12.04 to about -14 dB, not to the floor.
    FeedRepeated(0.0f, 1);
    EXPECT_EQ(-60.0, Output(CPeakMeter::kPeak));
    EXPECT_NEAR(20 * std::log10(0.25), Output(CPeakMeter::kPeakMax), 1e-6);
    // Connecting a connected meter keeps what it shows.
    meter->SetReaderConnected(true);
    EXPECT_NEAR(20 * std::log10(0.25), Output(CPeakMeter::kPeakMax), 1e-6);
}

TEST_F(PeakMeter, ChannelsAreMeteredApartThroughAnyStride) {
    Start(2, {{CPeakMeter::kRelease, 0}});
    // Two channels in three frames: the left one holds 0.1, 0.25, -0.2 and the right one -0.5,
    // 0.05, 0.0. With a release of 0 the peak is the magnitude of the last sample (0.2 and 0),
    // while the maximum keeps the largest (0.25 and 0.5).
    float interleaved[] = {0.1f, -0.5f, 0.25f, 0.05f, -0.2f, 0.0f};
    DSPTest::CViewStream left(&interleaved[0], 3, 2);
    DSPTest::CViewStream right(&interleaved[1], 3, 2);
    DSPTest::CStreamList inputs{&left, &right};
    RunBlock(inputs, 3);
    EXPECT_NEAR(20 * std::log10(0.2), Output(CPeakMeter::kPeak), 1e-6);
    EXPECT_NEAR(20 * std::log10(0.25), Output(CPeakMeter::kPeakMax), 1e-6);
    EXPECT_EQ(-60.0, Output(CPeakMeter::kOutputsPerChannel + CPeakMeter::kPeak));
    EXPECT_NEAR(20 * std::log10(0.5), Output(CPeakMeter::kOutputsPerChannel + CPeakMeter::kPeakMax), 1e-6);
}

TEST(PeakMeterChannels, EachChannelReadsAsAMeterOfItsOwnBesideSilentOnes) {
    // Three channels, the middle one silent: the others run side by side.
    std::vector<float> first(300), last(300);
    // The first signal sweeps upwards while it decays; the last one jumps between full and one
    // fifth amplitude every 50 samples, so releases and new attacks both occur.
    for (size_t k = 0; k < first.size(); ++k) {
        first[k] = static_cast<float>(std::sin(0.37 * k * k) * std::exp(-0.01 * k));
        last[k] = static_cast<float>(std::cos(0.11 * k) * (k % 50 < 10 ? 1.0 : 0.2));
    }
    CPeakMeter meter(MakeSetup(3));
    DSPTest::CBlockDriver driver(meter);
    CFilterSetup setup;
    setup.resetInputValues = true;
    driver.Initialize(1000, setup);
    std::vector<std::unique_ptr<CPeakMeter>> singles;
    std::vector<std::unique_ptr<DSPTest::CBlockDriver>> singleDrivers;
    // Two one-channel meters with the same limits and rate serve as the expected result for the
    // outer channels of the three-channel meter.
    for (int i = 0; i < 2; ++i) {
        singles.push_back(std::make_unique<CPeakMeter>(MakeSetup(1)));
        singleDrivers.push_back(std::make_unique<DSPTest::CBlockDriver>(*singles.back()));
        singleDrivers.back()->Initialize(1000, setup);
    }
    for (size_t start = 0; start < first.size(); start += 100) {
        const std::vector<float> a(first.begin() + start, first.begin() + start + 100);
        const std::vector<float> b(last.begin() + start, last.begin() + start + 100);
        CDynamicAudioStreams inputs = DSPTest::MakeStreams({a, std::vector<float>(100, 0.0f), b});
        // The middle stream is marked silent as well as filled with zeros, so the meter gets a
        // channel flagged as silent between two sounding ones.
        inputs[1].SetSilent(true);
        CDynamicAudioStreams outputs(0);
        driver.RunBlock(&inputs, outputs, 100);
        for (int i = 0; i < 2; ++i) {
            CDynamicAudioStreams single = DSPTest::MakeStreams({i == 0 ? a : b});
            singleDrivers[i]->RunBlock(&single, outputs, 100);
        }
        meter.UpdateOutputParams();
        // Single meter i stands for channel 2 * i, so its outputs are compared with those from 0
        // and from 2 * kOutputsPerChannel on. The values have to be equal, not just close.
        for (int i = 0; i < 2; ++i) {
            singles[i]->UpdateOutputParams();
            for (int k = 0; k < CPeakMeter::kOutputsPerChannel; ++k)
                EXPECT_EQ(singles[i]->GetOutputParamsValues().GetValue(k),
                          meter.GetOutputParamsValues().GetValue(2 * i * CPeakMeter::kOutputsPerChannel + k))
                    << i << " " << k << " " << start;
        }
        EXPECT_EQ(-60.0, meter.GetOutputParamsValues().GetValue(CPeakMeter::kOutputsPerChannel + CPeakMeter::kPeak));
    }
}

// The meter's levels as its definition gives them, one channel and one sample at a time through
// the follower's own step: the main follower on the sample's magnitude, the largest envelope, the
// held peak following the main envelope. The levels in decibels as the meter publishes them.
class CReferenceMeter {
public:
    // Takes the values in the order attack, hold, release, meter hold, reset speed and turns
    // milliseconds into samples. The factor 0.05 turns decibels into powers of ten: 15 dB/s at
    // 1000 Hz is 15 * 0.05 / 1000 = 0.00075 per sample, or 0.015 dB.
    CReferenceMeter(int channels, const double (&values)[5], double sampleRate) : m_maxEnvelopes(channels, 0.0) {
        const double perMs = sampleRate * 0.001;
        m_main.SetChannelsCount(channels);
        m_hold.SetChannelsCount(channels);
        m_main.Setup(values[0] * perMs, static_cast<int32_t>(values[1] * perMs + 0.5), values[2] * perMs);
        m_hold.SetupHoldFall(static_cast<int32_t>(values[3] * perMs), values[4] * (0.05 / sampleRate));
    }

    // The main follower has to step first, because the maximum and the held peak both take its new
    // envelope and not the sample. With a slow attack they therefore stay below the sample's
    // magnitude.
    void Step(int c, float sample) {
        Algorithm::PeakEnvelopeProc::SChannel &main = m_main.GetChannel(c);
        m_main.Step(main, std::fabs(static_cast<double>(sample)));
        // A comparison with NaN is false, so a NaN envelope would leave the maximum as it was.
        m_maxEnvelopes[c] = main.envelope > m_maxEnvelopes[c] ? main.envelope : m_maxEnvelopes[c];
        m_hold.Step(m_hold.GetChannel(c), main.envelope);
    }

    // Output k of channel c with the limits of MakeSetup.
    double Output(int c, int k) const {
        switch (k) {
        case CPeakMeter::kPeak:
            return ToDb(m_main.GetChannel(c).envelope, 6);
        case CPeakMeter::kPeakHold:
            return ToDb(m_hold.GetChannel(c).envelope, 6);
        case CPeakMeter::kPeakMax:
            return ToDb(m_maxEnvelopes[c], 12);
        default:
            return m_main.GetChannel(c).clipped ? 1.0 : 0.0;
        }
    }

private:
    // A level of 0 goes straight to the floor without a logarithm, and so does NaN, for which
    // level > 0 is false. An infinite level ends at maxDb, and levels below 0.001 end at -60.
    static double ToDb(double level, double maxDb) {
        const double decibels = level > 0 ? 20 * std::log10(level) : -60;
        return std::max(std::min(decibels, maxDb), -60.0);
    }

    Algorithm::PeakEnvelopeProc m_main;
    // Fed with m_main's envelope, so its hold time starts from the followed peak.
    Algorithm::PeakEnvelopeProc m_hold;
    // Largest main envelope per channel so far, as a linear level.
    std::vector<double> m_maxEnvelopes;
};

// Channels run two at a time in the lanes of registers (a lone one in both lanes), the held peaks
// as a running maximum while no hold can end within the block: every level equals the reference's
// bit for bit, for one, two and three channels, with and without holds and instant attacks
// (attack, hold, release, meter hold, reset speed in the table), through clipping, zero, denormal,
// infinite and NaN samples, holds that end inside long blocks and blocks of 1 and odd lengths.
TEST(PeakMeterChannels, EveryLayoutReadsAsTheFollowersStepBySample) {
    // The first row equals the meter's default values. The others mix zero and nonzero times,
    // among them a reset speed of 0, with which a held peak does not fall.
    const double settings[][5] = {
        {0, 0, 400, 1500, 15}, {5, 0, 50, 0, 60}, {0, 20, 30, 100, 0},   {3, 7, 10, 3, 30},
        {1000, 500, 3000, 0, 1}, {0, 0, 0, 40, 60}, {0, 0, 10, 3000, 0},
    };
    // One round is 3017 samples and three rounds 9051. The infinite sample at 2500 falls into the
    // first block of 2000, the NaN at 4000 into the second round's block of 512, so both lie
    // inside long blocks with many samples after them.
    const int blocks[] = {100, 1, 333, 64, 7, 512, 2000};
    for (int channels = 1; channels <= 3; ++channels) {
        for (const auto &values : settings) {
            for (const bool unusual : {false, true}) {
                SCOPED_TRACE(testing::Message() << channels << " channels, " << values[0] << " " << values[1] << " "
                                                << values[2] << " " << values[3] << " " << values[4]
                                                << (unusual ? ", infinite and NaN samples" : ""));
                CFilterSetup setup;
                setup.resetInputValues = true;
                CPeakMeter meter(MakeSetup(channels));
                DSPTest::CBlockDriver driver(meter);
                driver.Initialize(1000, setup);
                // The parameter constants also serve as column indices of the settings row, so the
                // columns have to keep the order of the constants.
                for (int p = CPeakMeter::kAttack; p <= CPeakMeter::kHoldResetSpeed; ++p)
                    driver.SetParam(p, values[p]);
                driver.ApplyNow();
                CReferenceMeter reference(channels, values, 1000);
                int start = 0;
                for (int round = 0; round < 3; ++round) {
                    for (int n : blocks) {
                        std::vector<std::vector<float>> signals(channels, std::vector<float>(n));
                        for (int k = 0; k < n; ++k) {
                            const int t = start + k;
                            // A cycle of 900 samples: a decaying sine that starts above full scale
                            // and clips, then zeros from 601 on, in which holds can end and levels
                            // fall.
                            signals[0][k] = t % 900 > 600 ? 0.0f
                                                          : static_cast<float>(1.3 * std::sin(0.37 * t) *
                                                                               std::exp(-0.003 * (t % 900)));
                            // Every 97th sample is 1e-40, below the smallest normal float of about
                            // 1.2e-38 and therefore denormal.
                            if (channels > 1)
                                signals[1][k] = t % 97 == 0 ? 1e-40f
                                                            : static_cast<float>(std::cos(0.011 * t) *
                                                                                 (t % 50 < 10 ? 0.9 : 0.1));
                            // A slow swell between 0 and 0.5 that repeats about every 1571
                            // samples, so its envelope rises gradually instead of in jumps.
                            if (channels > 2)
                                signals[2][k] = static_cast<float>(0.5 * std::sin(0.002 * t) * std::sin(0.002 * t));
                            if (unusual && t == 2500)
                                signals[0][k] = INFINITY;
                            // The NaN goes to the last channel and the infinity to the first; with
                            // one channel both meet in the same follower.
                            if (unusual && t == 4000)
                                signals[channels - 1][k] = NAN;
                        }
                        // The signals run on over the block borders. The reference knows no
                        // blocks, so a meter that lost state at a border would differ from it.
                        start += n;
                        for (int c = 0; c < channels; ++c) {
                            for (float sample : signals[c])
                                reference.Step(c, sample);
                        }
                        CDynamicAudioStreams outputs(0);
                        CDynamicAudioStreams inputs = DSPTest::MakeStreams(signals);
                        driver.RunBlock(&inputs, outputs, n);
                        meter.UpdateOutputParams();
                        for (int c = 0; c < channels; ++c) {
                            for (int k = 0; k < CPeakMeter::kOutputsPerChannel; ++k)
                                ASSERT_EQ(reference.Output(c, k),
                                          meter.GetOutputParamsValues().GetValue(c * CPeakMeter::kOutputsPerChannel + k))
                                    << c << " " << k << " " << start;
                        }
                    }
                }
            }
        }
    }
}

TEST_F(PeakMeter, LevelsAreLimitedToTheirRanges) {
    Start(1, {{CPeakMeter::kRelease, 0}, {CPeakMeter::kMeterHold, 0}, {CPeakMeter::kHoldResetSpeed, 0}});
    // A sample of 100 is +40 dB, beyond both limits, so the levels show 6 and 12. The 1e-5 fed
    // later is -100 dB and reads as the floor.
    FeedRepeated(100.0f, 1);
    EXPECT_EQ(6.0, Output(CPeakMeter::kPeak));
    EXPECT_EQ(6.0, Output(CPeakMeter::kPeakHold));
    EXPECT_EQ(12.0, Output(CPeakMeter::kPeakMax));
    FeedRepeated(1e-5f, 1);
    EXPECT_EQ(-60.0, Output(CPeakMeter::kPeak));
}

TEST_F(PeakMeter, SilentChannelsAreReadAsZeros) {
    Start(1, {{CPeakMeter::kRelease, 0}});
    FeedRepeated(0.5f, 1);
    // The samples contradict the silent mark on purpose. If they were read, the maximum would rise
    // to -0.92 dB instead of staying at -6.02.
    float stale[] = {0.9f, 0.9f};
    DSPTest::CViewStream silent(stale, 2, 1);
    silent.SetSilent(true);
    DSPTest::CStreamList inputs{&silent};
    CProcessContext context;
    CDynamicAudioStreams outputs(0);
    context.inputs = &inputs;
    context.outputs = &outputs;
    context.samplesCount = 2;
    meter->Process(context);
    EXPECT_EQ(-60.0, Output(CPeakMeter::kPeak));
    EXPECT_NEAR(20 * std::log10(0.5), Output(CPeakMeter::kPeakMax), 1e-6);
}

TEST_F(PeakMeter, SilentBlocksAfterTheDecayLeaveEveryLevelAtTheFloor) {
    Start(1, {{CPeakMeter::kRelease, 10}, {CPeakMeter::kMeterHold, 10}, {CPeakMeter::kHoldResetSpeed, 60}});
    FeedRepeated(1.0f, 1);
    for (int block = 0; block < 5; ++block) {
        CDynamicAudioStreams outputs(0);
        // Null inputs stand for a block without sound. The peak needs 30 samples to fall 60 dB,
        // the held peak about a second at 60 dB/s, so five seconds are ample. The maximum stays at
        // 0 dB because only its reset lowers it.
        driver->RunBlock(nullptr, outputs, 1000);
    }
    EXPECT_EQ(-60.0, Output(CPeakMeter::kPeak));
    EXPECT_EQ(-60.0, Output(CPeakMeter::kPeakHold));
    EXPECT_EQ(0.0, Output(CPeakMeter::kPeakMax));
}

// The exponent bits are linear in decibels, the mantissa left 0: within a few percent of the level.
TEST(PeakMeterSilence, ThresholdLiesCloseToTheFloorLevel) {
    const double floors[] = {-60, -90, -20, 0, -120};
    for (double minDb : floors) {
        const double exact = std::pow(10.0, minDb * 0.05);
        const double threshold = CPeakMeter::SilenceThreshold(minDb);
        // The ratio is checked because the floors span six powers of ten. For -60 dB the exact
        // level is 0.001 and the threshold 0.000965, which is 3.5 percent lower.
        EXPECT_NEAR(1.0, threshold / exact, 0.07) << minDb;
    }
    EXPECT_NEAR(0.000965, CPeakMeter::SilenceThreshold(-60), 0.000001);
    EXPECT_NEAR(0.971, CPeakMeter::SilenceThreshold(0), 0.001);
}

// One set of parameters, with times in milliseconds and the speed in dB per second, and the tail
// in samples that it has to give.
struct STailCase {
    double sampleRate;
    double release;
    double hold;
    double meterHold;
    double speed;
    int32_t tail;
    // The held peak's fall length is the truncation of a reciprocal: one sample either way.
    int32_t tolerance;
};

// The first case: 70 dB at 20 dB per 400 ms takes 3.5 * 400 = 1400 ms, or 61740 samples at 44100
// Hz. A release of 3000 ms would take 10.5 seconds and is cut to ten, 441000 samples. A reset
// speed of 0 adds no fall, so only the 1500 ms meter hold counts, 66150 samples.
TEST(PeakMeterTail, IsTheLongerOfTheReleaseAndTheHeldPeaksFallAtMostTenSeconds) {
    // Range 60 dB (floor -60, top 0): the release part falls 70 dB at 20 dB per release length,
    // the held peak 60 dB at the reset speed.
    const STailCase cases[] = {
        {44100, 400, 0, 0, 0, 61740, 0},
        {44100, 400, 10, 0, 0, 61740 + 441, 0},
        {44100, 0, 0, 1500, 0, 66150, 0},
        // 60 dB at 15 dB/s: four seconds.
        {44100, 0, 0, 1500, 15, 66150 + 4 * 44100, 3},
        {44100, 3000, 0, 0, 0, 441000, 0},
        {1000, 0, 0, 0, 0, 0, 0},
    };
    for (const STailCase &c : cases) {
        CPeakMeterSetup setup;
        setup.minDb = -60;
        setup.maxDb = 0;
        CPeakMeter meter(setup);
        DSPTest::CBlockDriver driver(meter);
        CFilterSetup filterSetup;
        filterSetup.resetInputValues = true;
        driver.Initialize(c.sampleRate, filterSetup);
        driver.SetParam(CPeakMeter::kRelease, c.release);
        driver.SetParam(CPeakMeter::kHold, c.hold);
        driver.SetParam(CPeakMeter::kMeterHold, c.meterHold);
        driver.SetParam(CPeakMeter::kHoldResetSpeed, c.speed);
        driver.ApplyNow();
        EXPECT_NEAR(c.tail, meter.GetTailLength(), c.tolerance) << c.release << " " << c.meterHold << " " << c.speed;
    }
}

TEST(PeakMeterInfos, OneChannelPublishesTheFourLevelsAsTheyAre) {
    CPeakMeter meter(MakeSetup(1));
    const CParamInfos &outputs = meter.GetOutputParamInfos();
    ASSERT_EQ(4, outputs.GetCount());
    const char *names[] = {"Peak", "Peak Hold", "Peak Max", "Clipped"};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(names[i], outputs.GetAt(i).GetName());
    EXPECT_EQ(-60.0, outputs.GetAt(0).GetMin());
    EXPECT_EQ(6.0, outputs.GetAt(1).GetMax());
    EXPECT_EQ(12.0, outputs.GetAt(2).GetMax());
    EXPECT_EQ(-60.0, outputs.GetAt(2).GetDefault());
    EXPECT_STREQ("dB", outputs.GetAt(0).GetUnit());
    // Levels are shown with one decimal and a plus sign when positive; the clip flag is shown as
    // words.
    EXPECT_EQ("-3.0", TextOf(outputs.GetAt(0), -3));
    EXPECT_EQ("+1.5", TextOf(outputs.GetAt(1), 1.5));
    EXPECT_EQ("Clip", TextOf(outputs.GetAt(3), 1));
    EXPECT_EQ("No Clip", TextOf(outputs.GetAt(3), 0));
    EXPECT_EQ(0, meter.GetSecondaryOutputParamInfos().GetCount());
    EXPECT_EQ(4, meter.GetOutputParamsValues().GetCount());
    EXPECT_EQ(0, meter.GetSecondaryOutputParamsValues().GetCount());
}

TEST(PeakMeterInfos, SeveralChannelsNumberTheirLevelsAndMayPublishThemAsSecondaryOutputs) {
    // With the secondary list chosen the primary one is empty, so code that reads levels has to
    // ask for the matching list. The channel numbers in the names start at 1.
    CPeakMeter meter(MakeSetup(2, true));
    EXPECT_EQ(0, meter.GetOutputParamInfos().GetCount());
    EXPECT_EQ(0, meter.GetOutputParamsValues().GetCount());
    const CParamInfos &outputs = meter.GetSecondaryOutputParamInfos();
    ASSERT_EQ(8, outputs.GetCount());
    const char *names[] = {"Peak(1)", "Peak Hold(1)", "Peak Max(1)", "Clipped(1)",
                           "Peak(2)", "Peak Hold(2)", "Peak Max(2)", "Clipped(2)"};
    for (int i = 0; i < 8; ++i)
        EXPECT_STREQ(names[i], outputs.GetAt(i).GetName());
    EXPECT_EQ(8, meter.GetSecondaryOutputParamsValues().GetCount());
}

TEST(PeakMeterInfos, InputsProductAndLayout) {
    CPeakMeter meter(MakeSetup(2));
    const CParamInfos &inputs = meter.GetInputParamInfos();
    // A fatal check, because the loop below indexes the expected table with the meter's own count.
    ASSERT_EQ(CPeakMeter::kInputParamsCount, inputs.GetCount());
    struct {
        const char *name;
        int type;
        double min, max, defaultValue;
    } expected[] = {
        {"Attack", 2, 0, 1000, 0},          {"Hold", 2, 0, 500, 0},
        {"Release", 2, 0, 3000, 400},       {"Meter Hold", 2, 0, 3000, 1500},
        {"Hold Reset Speed", 2, 0, 60, 15}, {"Clip Reset", 3, 0, 1, 0},
        {"Max Peak Reset", 3, 0, 1, 0},
    };
    for (int i = 0; i < inputs.GetCount(); ++i) {
        EXPECT_STREQ(expected[i].name, inputs.GetAt(i).GetName());
        EXPECT_EQ(expected[i].type, inputs.GetAt(i).GetType());
        EXPECT_EQ(expected[i].min, inputs.GetAt(i).GetMin());
        EXPECT_EQ(expected[i].max, inputs.GetAt(i).GetMax());
        EXPECT_EQ(expected[i].defaultValue, inputs.GetAt(i).GetDefault());
    }
    // Times are shown as whole numbers, so 400.2 reads as 400.
    EXPECT_EQ("400", TextOf(inputs.GetAt(CPeakMeter::kRelease), 400.2));
    EXPECT_STREQ("dB/s", inputs.GetAt(CPeakMeter::kHoldResetSpeed).GetUnit());
    EXPECT_STREQ("Resets the Clip Memory when value changes", inputs.GetAt(CPeakMeter::kClipReset).GetComment());

    const IConstFilterProductInfo &product = meter.GetProductInfo();
    EXPECT_STREQ("Vorlin Audio", product.GetVendor());
    EXPECT_STREQ("Peak Meter", product.GetProductName());
    EXPECT_STREQ("1.0", product.GetVersion());
    EXPECT_STREQ("Peak Level Meter", product.GetComment());
    EXPECT_EQ(13, product.GetCategory());
    EXPECT_EQ(2, meter.GetProcessInfo()->GetInputs().GetCount());
    EXPECT_EQ(0, meter.GetProcessInfo()->GetOutputs().GetCount());
}

TEST_F(PeakMeter, CloneCarriesTheLevelsAndGoesItsOwnWay) {
    Start(1, {{CPeakMeter::kRelease, 0}});
    FeedRepeated(0.5f, 1);
    // The caller owns the clone. It is taken while the level is -6.02 dB and has to keep that
    // level after the original has dropped to the floor, which shows that the two share no level
    // state.
    std::unique_ptr<IFilter> clone(meter->Clone());
    clone->UpdateOutputParams();
    EXPECT_NEAR(20 * std::log10(0.5), clone->GetOutputParamsValues().GetValue(CPeakMeter::kPeak), 1e-6);
    FeedRepeated(0.0f, 1);
    EXPECT_EQ(-60.0, Output(CPeakMeter::kPeak));
    clone->UpdateOutputParams();
    EXPECT_NEAR(20 * std::log10(0.5), clone->GetOutputParamsValues().GetValue(CPeakMeter::kPeak), 1e-6);
}

TEST_F(PeakMeter, ProcessingAllocatesNothing) {
    Start(2);
    CDynamicAudioStreams inputs = DSPTest::MakeStreams({std::vector<float>(256, 0.5f), std::vector<float>(256, 1.5f)});
    CDynamicAudioStreams outputs(0);
    // One block runs before counting starts, so allocations made on first use are not counted. The
    // streams are also built outside the scope.
    driver->RunBlock(&inputs, outputs, 256);
    DSPTest::CAllocationScope scope;
    for (int block = 0; block < 4; ++block) {
        // The release takes a new value in each round, so the counted part includes parameter
        // changes as well as sounding and silent blocks.
        driver->SetParam(CPeakMeter::kRelease, 100 + block);
        driver->RunBlock(&inputs, outputs, 256);
        driver->RunBlock(nullptr, outputs, 256);
        meter->UpdateOutputParams();
    }
    EXPECT_EQ(0u, scope.GetCount());
}

} // namespace

} // namespace PeakMeterTest
