/*
 * Checks low-pass and high-pass Butterworth filters of selectable order against the ideal
 * magnitude formula, and checks that they behave well while parameters move. Each test builds a
 * filter, wraps it in a run that initialises it at a sample rate, sets frequency and slope, and
 * then measures tones, processes signals or reads the response curves. Curves have to be refreshed
 * after a parameter change before they are read. Filter state lives across calls, so several tests
 * first let a tone settle and then continue it at the matching sample offset.
 */
#include "Wexel/Audio/DSP/Filters/ButterworthFilter.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include "Audio/DSP/Filters/FilterRun.h"
#include "Audio/DSP/Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace ButterworthFilterTest {

using namespace Wexel::Audio::DSP;
using namespace Wexel::Audio::DSP::Filters;
using DSPTest::CFilterRun;
using DSPTest::CSignals;

namespace {

const double kPi = 3.141592653589793;
// Indices into the input parameters, in the order the filter lists them.
enum { kFrequency, kSlope };

// The slope parameter counts filter orders from 0 up to maxOrder, so maxOrder also limits what a
// test may set.
std::unique_ptr<CButterworthFilter> Make(bool lowPass, int channels = 2, int maxOrder = 20) {
    CButterworthFilterSetup setup;
    setup.channelsCount = channels;
    setup.maxOrder = maxOrder;
    if (lowPass)
        return std::make_unique<CButterworthLowPassFilter>(setup);
    return std::make_unique<CButterworthHighPassFilter>(setup);
}

// The magnitude of an ideal digital Butterworth filter of order n made by the bilinear transform.
double ButterworthMagnitude(int n, double f, double corner, double rate, bool lowPass) {
    // The bilinear transform maps a frequency f to tan(pi f / rate), so both frequencies are
    // warped before they are compared. At the corner the ratio is 1 and the result 1 / sqrt(2) for
    // any n. For a first-order low-pass at 48 kHz with its corner at 3 kHz, 9 kHz gives a ratio of
    // about 3.36 and a magnitude of about 0.285.
    double ratio = std::tan(kPi * f / rate) / std::tan(kPi * corner / rate);
    if (!lowPass)
        ratio = 1 / ratio;
    return 1 / std::sqrt(1 + std::pow(ratio, 2 * n));
}

// ToText allocates the text and leaves it to the caller, who frees it with delete[]. A null result
// is read as an empty string, so a comparison fails instead of crashing.
std::string Text(const Wexel::DataModel::Objects::IConstParamInfo &info, double value) {
    char *text = nullptr;
    info.GetValueToText().ToText(value, &text);
    std::string result(text ? text : "");
    delete[] text;
    return result;
}

// The smallest peak level over the windows of a signal (each a few periods of the tone).
float LowestWindowPeak(const std::vector<float> &signal, size_t window) {
    float lowest = HUGE_VALF;
    for (size_t start = 0; start + window <= signal.size(); start += window) {
        float peak = 0;
        for (size_t k = start; k < start + window; ++k)
            peak = std::fmax(peak, std::fabs(signal[k]));
        lowest = std::fmin(lowest, peak);
    }
    return lowest;
}

} // namespace

TEST(ButterworthFilter, ParametersCurvesAndProductInformation) {
    for (bool lowPass : {true, false}) {
        SCOPED_TRACE(lowPass ? "low-pass" : "high-pass");
        auto filter = Make(lowPass, 1, 20);
        const auto &infos = filter->GetInputParamInfos();
        ASSERT_EQ(2, infos.GetCount());
        EXPECT_STREQ("Frequency", infos.GetAt(kFrequency).GetName());
        EXPECT_STREQ("Hz", infos.GetAt(kFrequency).GetUnit());
        EXPECT_EQ(20.0, infos.GetAt(kFrequency).GetMin());
        EXPECT_EQ(22000.0, infos.GetAt(kFrequency).GetMax());
        // The defaults leave the range as open as it can be: the low-pass starts at the top of it
        // and the high-pass at the bottom.
        EXPECT_EQ(lowPass ? 22000.0 : 20.0, infos.GetAt(kFrequency).GetDefault());
        EXPECT_EQ("2.20 k", Text(infos.GetAt(kFrequency), 2200));
        const auto &slope = infos.GetAt(kSlope);
        EXPECT_STREQ("Slope", slope.GetName());
        EXPECT_STREQ("dB/oct", slope.GetUnit());
        EXPECT_EQ(1, slope.GetType());
        EXPECT_EQ(0.0, slope.GetMin());
        EXPECT_EQ(20.0, slope.GetMax());
        EXPECT_EQ(0.0, slope.GetDefault());
        // The value is the order and the text its steepness at 6 dB per octave and order, so 4
        // reads as 24.
        for (int i = 0; i <= 20; ++i)
            EXPECT_EQ(std::to_string(6 * i), Text(slope, i));

        EXPECT_STREQ(lowPass ? "Butterworth LP Filter" : "Butterworth HP Filter", filter->GetProductInfo().GetName());
        EXPECT_STREQ("1.1", filter->GetProductInfo().GetVersion());
        EXPECT_EQ(13, filter->GetProductInfo().GetCategory());

        const auto &curves = filter->GetOutputCurveInfos();
        ASSERT_EQ(2, curves.GetCount());
        EXPECT_STREQ("Frequency Response (Gain)", curves.GetAt(0).GetName());
        EXPECT_STREQ("Frequency Response (Gain dB)", curves.GetAt(1).GetName());
        auto &dirty = filter->GetOutputCurvesDirtyStates();
        EXPECT_TRUE(dirty.GetAt(0).IsDirty() && dirty.GetAt(1).IsDirty()) << "set after construction";
    }
    // The upper end of the slope range follows the setup's maxOrder and is not fixed at 20.
    EXPECT_EQ(5.0, Make(true, 1, 5)->GetInputParamInfos().GetAt(kSlope).GetMax());
}

TEST(ButterworthFilter, SlopeZeroPassesTheInput) {
    for (bool lowPass : {true, false}) {
        auto filter = Make(lowPass, 1);
        // Slope is left at its default of 0. The output must equal the input exactly, so passing
        // through may not even round a sample.
        CFilterRun run(*filter, 44100);
        run.Set(kFrequency, 1000);
        std::vector<float> input(1000);
        for (size_t k = 0; k < input.size(); ++k)
            input[k] = std::sin(0.37f * k) * 0.8f;
        EXPECT_EQ(input, run.Process({input})[0]);
    }
}

// 1/sqrt(2) at the corner for every slope, and the ideal magnitude around it; the gain curve
// shows the same.
TEST(ButterworthFilter, EverySlopeMeetsTheButterworthMagnitude) {
    const double rate = 48000, corner = 3000;
    for (bool lowPass : {true, false}) {
        auto filter = Make(lowPass);
        CFilterRun run(*filter, rate);
        run.Set(kFrequency, corner);
        // Starts at 1 because order 0 has no corner. The same filter runs through all the orders,
        // so each design also has to replace the previous one completely.
        for (int slope = 1; slope <= 20; ++slope) {
            SCOPED_TRACE(testing::Message() << (lowPass ? "low" : "high") << "-pass, slope " << slope);
            run.Set(kSlope, slope);
            run.RefreshCurves();
            // Measured values come from float audio and get a tolerance of 2e-5, while the curves
            // are computed in double and must agree to 1e-9. In dB the corner lies at about -3.01.
            EXPECT_NEAR(std::sqrt(0.5), std::abs(run.Measure(corner)), 2e-5);
            EXPECT_NEAR(std::sqrt(0.5), run.Curve(0).Compute(corner), 1e-9);
            EXPECT_NEAR(20 * std::log10(std::sqrt(0.5)), run.Curve(1).Compute(corner), 1e-8);
            for (double f : {1000.0, 2500.0, 3600.0, 9000.0}) {
                const double ideal = ButterworthMagnitude(slope, f, corner, rate, lowPass);
                EXPECT_NEAR(ideal, std::abs(run.Measure(f)), 2e-5) << f;
                EXPECT_NEAR(ideal, run.Curve(0).Compute(f), 1e-9) << f;
            }
        }
    }
}

// A slope glide from an even order passes through fractional orders whose first-order stage must
// be designed for the corner: a tone in the pass band keeps its level all the way (before, it
// faded towards half its level and jumped back when the glide ended).
TEST(ButterworthFilter, SlopeGlidesKeepThePassBandLevel) {
    const double rate = 44100;
    const struct { double from, to; } glides[] = {{4, 3}, {3, 4}, {2, 5}, {8, 1}, {0, 2}};
    for (bool lowPass : {true, false})
        for (const auto &glide : glides) {
            SCOPED_TRACE(testing::Message()
                         << (lowPass ? "low" : "high") << "-pass, " << glide.from << " to " << glide.to);
            // The tone lies far inside the pass band, 300 Hz under a corner of 8 kHz or 6 kHz over
            // one of 60 Hz, so its ideal level is practically 1 at each order.
            const double corner = lowPass ? 8000 : 60, tone = lowPass ? 300 : 6000;
            auto filter = Make(lowPass, 1);
            CFilterRun run(*filter, rate);
            // The order of these four settings is the point of the test. Slope 3 gives the
            // first-order stage a design at a far-off corner; moving to the starting slope before
            // the real corner is set leaves that design behind when the slope is even. A 40 Hz
            // first-order low-pass would let only about 0.13 of the 300 Hz tone through, so a
            // stage still using it would show at once.
            run.Set(kSlope, 3);
            run.Set(kFrequency, lowPass ? 40 : 20000); // a first-order design at another corner
            run.Set(kSlope, glide.from);
            run.Set(kFrequency, corner);
            // Lets the filter settle, so that the start-up transient is not mistaken for a dip
            // during the glide.
            run.Process({DSPTest::Tone(tone, rate, 4096)});
            run.Glide(kSlope, glide.to);
            // The tone goes on from sample 4096, where the settling block ended; a jump in phase
            // would disturb the level.
            const CSignals output = run.Process({DSPTest::Tone(tone, rate, 4096, 4096)});
            // 512 samples hold about 3.5 periods of the 300 Hz tone, so each window contains a
            // true peak and a short fade cannot hide. The next check uses the whole output as one
            // window to catch overshoot.
            EXPECT_GT(LowestWindowPeak(output[0], 512), 0.98f);
            EXPECT_LT(LowestWindowPeak(output[0], 4096), 1.02f);
        }
}

// The ranges reach 22 kHz whatever the rate: below 44 kHz the corners are designed just below
// half the rate instead of above it, where the sections turned unstable.
TEST(ButterworthFilter, HighestFrequenciesStayStableAtEveryRate) {
    for (double rate : {22050.0, 32000.0, 44100.0, 96000.0, 192000.0})
        for (bool lowPass : {true, false}) {
            auto filter = Make(lowPass, 1);
            CFilterRun run(*filter, rate);
            // Half the rate is 11025 Hz at 22050 and 16000 Hz at 32000, so there the requested
            // corner lies beyond what the rate can carry. At 44100 it is only 50 Hz below half the
            // rate.
            run.Set(kFrequency, 22000);
            for (int slope : {1, 2, 5, 20}) {
                SCOPED_TRACE(testing::Message()
                             << (lowPass ? "low" : "high") << "-pass at " << rate << " Hz, slope " << slope);
                run.Set(kSlope, slope);
                float level = 0;
                std::vector<float> noise(2048);
                unsigned seed = 5;
                for (float &x : noise) {
                    // Unsigned arithmetic wraps, which makes this a repeatable generator. The
                    // upper 24 bits divided by 2^23 lie in [0, 2), and subtracting 1 gives noise
                    // in [-1, 1).
                    seed = seed * 1664525u + 1013904223u;
                    x = static_cast<float>(seed >> 8) / (1 << 23) - 1.0f;
                }
                for (float y : run.ProcessChannel(noise))
                    level = std::isnan(y) ? HUGE_VALF : std::fmax(level, std::fabs(y));
                // The bound is loose on purpose of telling growth without limit from ordinary
                // ringing; it says nothing about the exact gain.
                EXPECT_LT(level, 100.0f);
                run.RefreshCurves();
                EXPECT_TRUE(std::isfinite(run.Curve(0).Compute(21000)));
            }
        }
}

// A filter initialised again (a new rate) keeps its design until the next parameter change,
// rather than running the maximum order's undesigned (silent) sections.
TEST(ButterworthFilter, InitialisedAgainKeepsSounding) {
    auto filter = Make(true, 1);
    CFilterRun run(*filter, 44100);
    run.Set(kFrequency, 5000);
    run.Set(kSlope, 4);
    // No parameter is set after this second initialisation, so the 200 Hz tone can only come
    // through with the design the filter already had.
    CFilterRun again(*filter, 48000, false);
    const CSignals output = again.Process({DSPTest::Tone(200, 48000, 4096)});
    EXPECT_GT(LowestWindowPeak(output[0], 2048), 0.95f);
}

TEST(ButterworthFilter, ProcessingAndGlidesAllocateNothing) {
    for (bool lowPass : {true, false}) {
        auto filter = Make(lowPass);
        std::unique_ptr<IFilter> copy(filter->Clone());
        // The cast gives both list elements the same type, which the braced list needs. The copy
        // is tested too, since it holds buffers of its own.
        for (IFilter *f : {static_cast<IFilter *>(filter.get()), copy.get()}) {
            CFilterRun run(*f, 48000);
            auto inputs = DSPTest::MakeStreams({DSPTest::Tone(100, 48000, 256), DSPTest::Tone(700, 48000, 256)});
            auto outputs = DSPTest::MakeStreams({std::vector<float>(256), std::vector<float>(256)});
            // Processing and a first short glide come before the counter, so that work done once
            // at the start is not counted.
            run.Process(inputs, outputs, 256);
            run.Glide(kSlope, 1);
            run.Process(inputs, outputs, 256);
            DSPTest::CAllocationScope scope;
            // Climbing to the highest order and back to 0 while counting shows that the sections
            // needed on the way already have their memory. Updating the curves is counted as well.
            run.Glide(kSlope, 20);
            run.Glide(kFrequency, 300);
            run.Process(inputs, outputs, 256);
            f->UpdateOutputData();
            run.Glide(kSlope, 0);
            run.Process(inputs, outputs, 256);
            f->UpdateOutputData();
            EXPECT_EQ(0u, scope.GetCount());
        }
    }
}

TEST(ButterworthFilter, CloneProcessesLikeTheOriginal) {
    auto filter = Make(false, 1);
    CFilterRun run(*filter, 44100);
    run.Set(kFrequency, 500);
    run.Set(kSlope, 7);
    // Gives the filter a history, so the copy has to take over its state and not just its design.
    // The odd order 7 brings a first-order stage into the comparison.
    run.Process({DSPTest::Tone(440, 44100, 1000)});
    std::unique_ptr<IFilter> copy(filter->Clone());
    CDynamicAudioStreams inputs = DSPTest::MakeStreams({DSPTest::Tone(440, 44100, 500, 1000)});
    CDynamicAudioStreams a = DSPTest::MakeStreams({std::vector<float>(500)}),
                         b = DSPTest::MakeStreams({std::vector<float>(500)});
    CProcessContext context;
    // Both filters read the same input streams and write to separate outputs; only the outputs
    // pointer changes between the two calls.
    context.inputs = &inputs;
    context.samplesCount = 500;
    context.outputs = &a;
    filter->Process(context);
    context.outputs = &b;
    copy->Process(context);
    EXPECT_EQ(DSPTest::Read(a.GetAt(0)), DSPTest::Read(b.GetAt(0)));
}

// One channel, and two side by side, run their blocks without changes in locals for cascades of up
// to four sections; three channels, and longer cascades, run every block frame by frame. Outputs
// agree bit for bit through glides of the slope across fractional orders (blended last sections
// and first-order stages), jumps, blocks of odd lengths, denormal inputs and decaying states.
TEST(ButterworthFilter, SteadyBlocksGiveTheFrameByFrameResultBitForBit) {
    const std::vector<DSPTest::SScriptStep> script = {
        {kFrequency, 2000.0, false, 1000},
        {kSlope, 1.0, false, 513},
        {kSlope, 4.0, true, 700},
        {-1, 0, false, 3},
        {kSlope, 3.0, true, 301},
        {-1, 0, false, 999},
        {kSlope, 7.0, false, 2000},
        {kSlope, 8.0, false, 2000},
        {kSlope, 12.0, false, 2000},
        {kSlope, 2.0, false, 20000},
        {kFrequency, 6000.0, true, 4000},
        {-1, 0, false, 30000},
        {kSlope, 0.0, false, 500},
        {kSlope, 5.0, true, 100},
        {-1, 0, false, 100},
    };
    for (bool lowPass : {true, false}) {
        SCOPED_TRACE(lowPass ? "low-pass" : "high-pass");
        const auto one = Make(lowPass, 1), two = Make(lowPass, 2), three = Make(lowPass, 3);
        // One reference is enough for both comparisons, because the channels are filtered
        // independently and a third one does not alter the first two.
        const CSignals reference = DSPTest::RunScript(*three, 3, script);
        const CSignals mono = DSPTest::RunScript(*one, 1, script);
        const CSignals stereo = DSPTest::RunScript(*two, 2, script);
        ASSERT_EQ(reference[0].size(), mono[0].size());
        // Comparing bytes is stricter than comparing floats: it also tells 0 from -0.
        EXPECT_EQ(0, std::memcmp(reference[0].data(), mono[0].data(), mono[0].size() * sizeof(float)));
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(0, std::memcmp(reference[c].data(), stereo[c].data(), stereo[c].size() * sizeof(float))) << c;
    }
}

} // namespace ButterworthFilterTest
