/*
 * Checks a feed-forward comb filter, which adds a delayed and scaled copy of the input to the
 * input, with a delay of one period of the chosen frequency. A rig drives the filter in blocks and
 * collects the outputs, and small helpers supply sines, amplitude measurement and a direct
 * term-by-term comb as reference. A frequency change sets a target delay at once while the delay
 * in use glides towards it, so tests that need a fixed delay reset the filter after setting
 * parameters. Response curves and their dirty marks are brought up to date by UpdateOutputData
 * before they are read.
 */
#include "Wexel/Audio/DSP/Filters/CombFilter.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include "Audio/DSP/Support/AllocationCounter.h"
#include "Audio/DSP/Support/BlockDriver.h"
#include "Audio/DSP/Support/TestStreams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace CombFilterTest {

using Wexel::Audio::DSP::CFilterSetup;
using Wexel::Audio::DSP::Filters::CCombFilter;

namespace {

const double Pi = 3.14159265358979323846;

// A comb run by the block protocol, one channel unless told otherwise.
class CCombRig {
public:
    // Channels sizes both the filter and the output streams. Passing -1 leaves the input and
    // output channel counts of the setup unspecified; tests of uneven routing give both.
    explicit CCombRig(double sampleRate = 44100, int channels = 1, int inputs = -1, int outputs = -1)
        : m_filter(Wexel::Audio::DSP::Filters::CCombFilterSetup{channels}), m_driver(m_filter), m_outputs(channels) {
        CFilterSetup setup;
        setup.resetInputValues = true;
        setup.maxBlockSize = 512;
        setup.inputChannels = inputs;
        setup.outputChannels = outputs;
        m_driver.Initialize(sampleRate, setup);
    }

    // Sets both parameters outside processing and jumps to the new delay.
    void Set(double frequency, double mix) {
        m_driver.SetParam(CCombFilter::kFreq, frequency);
        m_driver.SetParam(CCombFilter::kMix, mix);
        // ApplyNow moves the target delay and Reset then brings the delay in use to it. In the
        // opposite order Reset would jump to the old target and the glide would still lie ahead.
        m_driver.ApplyNow();
        m_filter.Reset();
    }

    // Runs every channel through in blocks of 512 and returns the outputs.
    std::vector<std::vector<float>> Run(const std::vector<std::vector<float>> &channels, int block = 512) {
        std::vector<std::vector<float>> result(m_outputs.GetCount());
        const int total = static_cast<int>(channels[0].size());
        for (int start = 0; start < total; start += block) {
            // The last block may be shorter: 2205 samples make four blocks of 512 and one of 157.
            // That is why the outputs are resized before each block.
            const int n = std::min(block, total - start);
            std::vector<std::vector<float>> slice;
            for (const auto &channel : channels)
                slice.emplace_back(channel.begin() + start, channel.begin() + start + n);
            auto inputs = DSPTest::MakeStreams(slice);
            for (int c = 0; c < m_outputs.GetCount(); ++c)
                m_outputs[c].SetSamplesCount(n);
            m_driver.RunBlock(&inputs, m_outputs, n);
            for (int c = 0; c < m_outputs.GetCount(); ++c) {
                const std::vector<float> out = DSPTest::Read(m_outputs[c], n);
                result[c].insert(result[c].end(), out.begin(), out.end());
            }
        }
        return result;
    }

    std::vector<float> Run(const std::vector<float> &mono, int block = 512) {
        return Run(std::vector<std::vector<float>>{mono}, block)[0];
    }

    CCombFilter &Filter() { return m_filter; }
    DSPTest::CBlockDriver &Driver() { return m_driver; }
    Wexel::Audio::DSP::CDynamicAudioStreams &Outputs() { return m_outputs; }

private:
    // Must stay ahead of the driver, which is constructed with a reference to it.
    CCombFilter m_filter;
    DSPTest::CBlockDriver m_driver;
    Wexel::Audio::DSP::CDynamicAudioStreams m_outputs;
};

std::vector<float> Sine(double frequency, double sampleRate, int count) {
    std::vector<float> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = static_cast<float>(std::sin(2 * Pi * frequency * i / sampleRate));
    return samples;
}

// Amplitude of the component at frequency in samples[from, from + length), length spanning whole
// periods.
double Amplitude(const std::vector<float> &samples, double frequency, double sampleRate, int from, int length) {
    double s = 0, c = 0;
    for (int i = from; i < from + length; ++i) {
        s += samples[i] * std::sin(2 * Pi * frequency * i / sampleRate);
        c += samples[i] * std::cos(2 * Pi * frequency * i / sampleRate);
    }
    return 2.0 / length * std::sqrt(s * s + c * c);
}

// y[n] = x[n] + wet ((1 - f) x[n - D] + f x[n - D - 1]) for a fixed delay D + f, term by term.
std::vector<double> DirectComb(const std::vector<float> &x, double wet, double delay) {
    const int D = static_cast<int>(delay);
    const double f = delay - D;
    std::vector<double> y(x.size());
    for (size_t n = 0; n < x.size(); ++n) {
        const double a = n >= static_cast<size_t>(D) ? x[n - D] : 0.0;
        const double b = n >= static_cast<size_t>(D + 1) ? x[n - D - 1] : 0.0;
        y[n] = x[n] + wet * ((1 - f) * a + f * b);
    }
    return y;
}

} // namespace

TEST(CombFilter, DescribesItsParametersCurvesAndProduct) {
    CCombFilter comb;
    const auto &params = comb.GetInputParamInfos();
    ASSERT_EQ(2, params.GetCount());
    EXPECT_STREQ("Freq", params.GetAt(0).GetName());
    EXPECT_STREQ("Hz", params.GetAt(0).GetUnit());
    EXPECT_EQ(20.0, params.GetAt(0).GetMin());
    EXPECT_EQ(22000.0, params.GetAt(0).GetMax());
    EXPECT_EQ(20.0, params.GetAt(0).GetDefault());
    // The frequency control is logarithmic: its middle position belongs to the geometric mean of
    // the ends, about 663 Hz, and not to their average.
    EXPECT_NEAR(0.5, params.GetAt(0).GetPositionMapper().ValueToPosition(std::sqrt(20.0 * 22000.0)), 1e-12);
    EXPECT_STREQ("Mix", params.GetAt(1).GetName());
    EXPECT_STREQ("%", params.GetAt(1).GetUnit());
    EXPECT_EQ(-100.0, params.GetAt(1).GetMin());
    EXPECT_EQ(100.0, params.GetAt(1).GetMax());
    char *text = nullptr;
    params.GetAt(1).GetValueToText().ToText(25.0, &text);
    // The caller owns the text, and the array form of unique_ptr frees it with delete[]. The raw
    // pointer can then be reused for the next call.
    std::unique_ptr<char[]> mixText(text);
    EXPECT_STREQ("+25", mixText.get());
    params.GetAt(0).GetValueToText().ToText(1500.0, &text);
    std::unique_ptr<char[]> frequencyText(text);
    EXPECT_STREQ("1.50 k", frequencyText.get());

    const auto &curves = comb.GetOutputCurveInfos();
    ASSERT_EQ(2, curves.GetCount());
    EXPECT_STREQ("Frequency Response (Gain)", curves.GetAt(0).GetName());
    EXPECT_STREQ("Frequency Response (Gain dB)", curves.GetAt(1).GetName());
    // At full mix the copy can at most double the input, so a gain axis up to 2 covers the whole
    // range.
    EXPECT_EQ(2.0, curves.GetAt(0).GetYAxis().GetMax());
    EXPECT_EQ(-40.0, curves.GetAt(1).GetYAxis().GetMin());
    EXPECT_STREQ("dB", curves.GetAt(1).GetYAxis().GetUnit());
    EXPECT_STREQ("Comb Filter", comb.GetProductInfo().GetProductName());
    EXPECT_STREQ("Vorlin Audio", comb.GetProductInfo().GetVendor());
    EXPECT_EQ(13, comb.GetProductInfo().GetCategory());
}

TEST(CombFilter, NoMixPassesTheInput) {
    CCombRig rig;
    rig.Set(441, 0);
    std::mt19937 generator(1);
    std::uniform_real_distribution<float> noise(-1, 1);
    std::vector<float> input(3000);
    for (float &x : input)
        x = noise(generator);
    // Exact equality: with no mix the input must come out without any rounding.
    EXPECT_EQ(input, rig.Run(input));
}

TEST(CombFilter, OutputIsTheInputPlusItsDelayedCopy) {
    for (double frequency : {441.0, 1000.0, 3333.3}) {
        SCOPED_TRACE(frequency);
        CCombRig rig;
        rig.Set(frequency, -60);
        std::mt19937 generator(2);
        std::uniform_real_distribution<float> noise(-1, 1);
        std::vector<float> input(2000);
        for (float &x : input)
            x = noise(generator);
        const std::vector<float> output = rig.Run(input);
        // Mix is in percent, so -60 becomes -0.6. The three frequencies give delays of 100, 44.1
        // and about 13.23 samples, one whole and two fractional. 2000 samples in blocks of 512
        // also make the delay reach back across block borders.
        const std::vector<double> expected = DirectComb(input, -0.6, 44100 / frequency);
        for (size_t n = 0; n < input.size(); ++n)
            ASSERT_NEAR(expected[n], output[n], 1e-6) << n;
    }
}

// The measured gain of sines equals the response curve, at the peaks, at the notches and between
// them.
TEST(CombFilter, MeasuredGainFollowsTheResponseCurve) {
    const double rate = 44100;
    for (double mix : {100.0, -100.0, 50.0}) {
        CCombRig rig(rate);
        // At 441 Hz the delay is exactly 100 samples, the D of the closed formula checked below.
        rig.Set(441, mix);
        rig.Filter().UpdateOutputData();
        const auto &gain = rig.Filter().GetOutputCurves().GetValue(0);
        const auto &gainDb = rig.Filter().GetOutputCurves().GetValue(1);
        // 5600 samples hold whole periods of every frequency.
        for (double f : {441.0, 882.0, 220.5, 661.5, 110.25, 1323.0, 315.0}) {
            SCOPED_TRACE(testing::Message() << "mix " << mix << " at " << f);
            const std::vector<float> output = rig.Run(Sine(f, rate, 5600 + 200));
            // The first 200 samples are left out, because for the first 100 the delay line still
            // returns what the previous sine left in it.
            const double measured = Amplitude(output, f, rate, 200, 5600);
            // This is the magnitude of 1 + m e^(-jwD) with m = mix / 100. For 315 Hz and full mix
            // the delay is 0.714 of a period, the cosine is about -0.2225 and the gain about
            // 1.247.
            EXPECT_NEAR(std::sqrt(1 + mix * mix * 1e-4 + 2 * mix * 0.01 * std::cos(2 * Pi * f * 100 / rate)), measured,
                        2e-6);
            EXPECT_NEAR(gain.Compute(f), measured, 2e-6);
            // At a notch the amplitude is nearly zero and its logarithm would magnify tiny
            // measuring errors, so the dB curve is compared only above 1e-3.
            if (measured > 1e-3) {
                EXPECT_NEAR(gainDb.Compute(f), 20 * std::log10(measured), 1e-4);
            }
        }
    }
    CCombRig peaks(rate);
    peaks.Set(441, 100);
    peaks.Filter().UpdateOutputData();
    // 441 Hz fits one whole period into the delay and doubles. 220.5 Hz fits half a period and
    // cancels.
    EXPECT_NEAR(2.0, peaks.Filter().GetOutputCurves().GetValue(0).Compute(441), 1e-12);
    EXPECT_NEAR(0.0, peaks.Filter().GetOutputCurves().GetValue(0).Compute(220.5), 1e-7);
    EXPECT_NEAR(6.0206, peaks.Filter().GetOutputCurves().GetValue(1).Compute(441), 1e-4);
}

TEST(CombFilter, DelayGlidesNinetyPercentIn50Milliseconds) {
    CCombRig rig(44100);
    rig.Set(1000, 100);
    EXPECT_DOUBLE_EQ(44.1, rig.Filter().GetCurrentDelay());
    rig.Driver().SetParam(CCombFilter::kFreq, 100);
    // No Reset here: the target jumps to 441 samples while the delay in use stays at 44.1 until
    // samples are processed.
    rig.Driver().ApplyNow();
    EXPECT_DOUBLE_EQ(441.0, rig.Filter().GetTargetDelay());
    EXPECT_DOUBLE_EQ(44.1, rig.Filter().GetCurrentDelay());
    // 2205 samples are 50 ms at this rate. A tenth of the distance of 396.9 is then left, so the
    // delay is 441 - 39.69 = 401.31 and the tail is reported as 401.
    rig.Run(std::vector<float>(2205, 0.5f));
    EXPECT_NEAR(441.0 - (441.0 - 44.1) * 0.1, rig.Filter().GetCurrentDelay(), 1e-9);
    EXPECT_EQ(401, rig.Filter().GetTailLength());

    rig.Filter().Reset();
    EXPECT_EQ(441.0, rig.Filter().GetCurrentDelay());
    EXPECT_EQ(441, rig.Filter().GetTailLength());

    // The glide takes 50 ms at any rate.
    CCombRig fast(192000);
    fast.Set(1000, 100);
    fast.Driver().SetParam(CCombFilter::kFreq, 100);
    fast.Driver().ApplyNow();
    // 9600 samples are 50 ms at 192 kHz. The delay runs from 192 towards 1920 and has 172.8 still
    // to go.
    fast.Run(std::vector<float>(9600, 0.5f));
    EXPECT_NEAR(1920.0 - (1920.0 - 192.0) * 0.1, fast.Filter().GetCurrentDelay(), 1e-8);
}

TEST(CombFilter, RampedFrequencyEndsExactlyOnItsValue) {
    CCombRig rig(44100);
    rig.Set(441, 100);
    rig.Driver().SetParam(CCombFilter::kFreq, 882);
    rig.Driver().SetParam(CCombFilter::kMix, -50);
    // The new values are ramped across this single block of 256, since ApplyNow was not called.
    // After it the target must be exactly 44100 / 882 = 50, with no residue from the ramp steps.
    rig.Run(std::vector<float>(256, 0.25f), 256);
    EXPECT_DOUBLE_EQ(50.0, rig.Filter().GetTargetDelay());
    rig.Filter().UpdateOutputData();
    // With a mix of -50% the copy is in phase at 0 Hz and takes off half, giving 0.5. At 441 Hz a
    // delay of 50 samples is half a period, so the copy adds half, giving 1.5. The curve thus
    // follows the target delay, as the delay in use is still gliding after 256 samples.
    EXPECT_NEAR(0.5, rig.Filter().GetOutputCurves().GetValue(0).Compute(0), 1e-12);
    EXPECT_NEAR(1.5, rig.Filter().GetOutputCurves().GetValue(0).Compute(441), 1e-12);
}

TEST(CombFilter, DelayLinesFollowTheChannelsAndTheRate) {
    CCombRig stereo(44100, 2);
    ASSERT_EQ(2, stereo.Filter().GetDelayLinesCount());
    // The lowest frequency of 20 Hz needs 44100 / 20 = 2205 samples of delay, for which 4096 is
    // the next power of two. At 192 kHz it needs 9600, hence 16384.
    EXPECT_EQ(4096, stereo.Filter().GetDelayLine(0).GetCount());
    CCombRig fast(192000, 2);
    EXPECT_EQ(16384, fast.Filter().GetDelayLine(1).GetCount());

    CCombRig threeToTwo(44100, 3, 3, 2);
    // A line is needed only where an input meets an output, so the smaller of the two counts
    // decides.
    EXPECT_EQ(2, threeToTwo.Filter().GetDelayLinesCount());

    CCombRig oneToTwo(44100, 2, 1, 2);
    ASSERT_EQ(1, oneToTwo.Filter().GetDelayLinesCount());
    oneToTwo.Set(441, 100);
    const auto outputs = oneToTwo.Run(std::vector<std::vector<float>>{std::vector<float>(600, 0.5f)});
    // After the first 100 samples the constant 0.5 meets its own delayed copy and gives 1. The
    // output without an input is silent.
    EXPECT_EQ(1.0f, outputs[0][599]);
    EXPECT_EQ(std::vector<float>(600, 0.0f), outputs[1]);
}

TEST(CombFilter, CurvesAreMarkedOnlyWhenTheResponseChanges) {
    CCombRig rig;
    auto &dirty = rig.Filter().GetOutputCurvesDirtyStates();
    rig.Set(441, 100);
    rig.Filter().UpdateOutputData();
    EXPECT_TRUE(dirty.GetAt(0).IsDirty());
    EXPECT_TRUE(dirty.GetAt(1).IsDirty());
    // The reader of a curve clears its mark. The next update must then leave it clear, because no
    // parameter has changed.
    dirty.GetAt(0).ClearDirty();
    dirty.GetAt(1).ClearDirty();
    rig.Filter().UpdateOutputData();
    EXPECT_FALSE(dirty.GetAt(0).IsDirty());
    rig.Set(441, 90);
    rig.Filter().UpdateOutputData();
    EXPECT_TRUE(dirty.GetAt(0).IsDirty());
    EXPECT_TRUE(dirty.GetAt(1).IsDirty());
}

TEST(CombFilter, CloneRunsLikeItsSource) {
    CCombRig rig(48000, 2);
    rig.Set(700, 80);
    rig.Driver().SetParam(CCombFilter::kFreq, 300);
    rig.Driver().ApplyNow();
    std::mt19937 generator(4);
    std::uniform_real_distribution<float> noise(-1, 1);
    std::vector<float> left(1000), right(1000);
    for (size_t i = 0; i < left.size(); ++i) {
        left[i] = noise(generator);
        right[i] = noise(generator);
    }
    // 1000 samples at 48 kHz are about 21 ms, so the clone is taken in the middle of the glide. It
    // has to carry over the delay in use, the target and the contents of both lines to match
    // sample for sample.
    rig.Run({left, right});
    std::unique_ptr<Wexel::Audio::DSP::IFilter> clone(rig.Filter().Clone());
    for (int block = 0; block < 4; ++block) {
        auto inputs = DSPTest::MakeStreams({left, right});
        Wexel::Audio::DSP::CDynamicAudioStreams a(2), b(2);
        for (int c = 0; c < 2; ++c) {
            a[c].SetSamplesCount(1000);
            b[c].SetSamplesCount(1000);
        }
        Wexel::Audio::DSP::CProcessContext context;
        context.inputs = &inputs;
        context.samplesCount = 1000;
        context.outputs = &a;
        rig.Filter().Process(context);
        context.outputs = &b;
        clone->Process(context);
        for (int c = 0; c < 2; ++c)
            ASSERT_EQ(DSPTest::Read(a[c]), DSPTest::Read(b[c])) << block;
    }
    rig.Filter().UpdateOutputData();
    clone->UpdateOutputData();
    EXPECT_EQ(rig.Filter().GetOutputCurves().GetValue(1).Compute(1234),
              clone->GetOutputCurves().GetValue(1).Compute(1234));
    // The curve values agree, yet the clone must own its curve objects, or updating one filter
    // would change what the other shows.
    EXPECT_NE(&rig.Filter().GetOutputCurves().GetValue(0), &clone->GetOutputCurves().GetValue(0));
}

TEST(CombFilter, OutputStaysFiniteAndBoundedAtEveryRate) {
    std::mt19937 generator(5);
    std::uniform_real_distribution<float> noise(-1, 1);
    for (double rate : {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0}) {
        SCOPED_TRACE(rate);
        CCombRig rig(rate, 2);
        std::vector<float> left(2048), right(2048);
        for (size_t i = 0; i < left.size(); ++i) {
            left[i] = noise(generator);
            // Values around 1e-39 are below the smallest normal float, so one channel runs
            // entirely on denormal input.
            right[i] = 1e-39f * noise(generator);
        }
        const double settings[][2] = {{20, 100}, {22000, -100}, {20, -100}, {5000, 100}, {22000, 100}};
        for (const auto &s : settings) {
            // Neither ApplyNow nor Reset is called, so each setting ramps in and the delay glides
            // between the extremes while sound passes through.
            rig.Driver().SetParam(CCombFilter::kFreq, s[0]);
            rig.Driver().SetParam(CCombFilter::kMix, s[1]);
            for (const auto &channel : rig.Run({left, right}))
                for (float y : channel) {
                    ASSERT_TRUE(std::isfinite(y));
                    // Input up to 1 plus a copy scaled by at most 1 cannot exceed 2; interpolating
                    // between two samples does not raise the peak, since the weights sum to 1.
                    ASSERT_LE(std::fabs(y), 2.0f);
                }
        }
        rig.Filter().UpdateOutputData();
        for (double f = 20; f <= 22000; f *= 1.05)
            ASSERT_TRUE(std::isfinite(rig.Filter().GetOutputCurves().GetValue(0).Compute(f)));
    }
}

TEST(CombFilter, ProcessingAllocatesNothing) {
    CCombRig rig(48000, 2);
    rig.Set(500, 70);
    auto inputs = DSPTest::MakeStreams({std::vector<float>(512, 0.5f), std::vector<float>(512, -0.5f)});
    for (int c = 0; c < 2; ++c)
        rig.Outputs()[c].SetSamplesCount(512);
    // The outputs are sized and one block is run before counting, so only steady operation is
    // measured.
    rig.Driver().RunBlock(&inputs, rig.Outputs(), 512);
    DSPTest::CAllocationScope scope;
    for (int block = 0; block < 10; ++block) {
        // A new frequency in each block keeps the delay gliding and makes the curves change, so
        // both kinds of work are counted.
        rig.Driver().SetParam(CCombFilter::kFreq, 500 + 100 * block);
        rig.Driver().RunBlock(&inputs, rig.Outputs(), 512);
        rig.Filter().UpdateOutputData();
    }
    EXPECT_EQ(0u, scope.GetCount());
}

} // namespace CombFilterTest
