/*
 * Tests a bell-shaped equaliser section: its published parameters, its measured magnitude
 * response, the design it holds after a glide and the samples it puts out. The filter is driven
 * through CFilterRun or DSPTest::RunScript, where parameter indices 0, 1 and 2 stand for
 * frequency, bandwidth and gain. The response test compares the running filter with an analog
 * formula, the glide test reads the coefficients back from the output curve, and the last test
 * compares three instances of the filter with one another.
 */
#include "Wexel/Audio/DSP/Filters/PeakFilter.h"

#include "Wexel/Audio/DSP/Algorithm/BiquadDesign.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/Functions/BiquadFrequencyResponse.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"

#include "Audio/DSP/Filters/FilterRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <string>
#include <vector>

namespace PeakFilterTest {

using namespace Wexel::Audio::DSP;
using namespace Wexel::Audio::DSP::Filters;
using DSPTest::CFilterRun;
using DSPTest::CSignals;
using Wexel::Math::FunctionsLibrary::FromdB;

TEST(PeakFilter, ParametersAndProductInformation) {
    CPeakFilter filter(1);
    const auto &infos = filter.GetInputParamInfos();
    ASSERT_EQ(3, infos.GetCount());
    const struct {
        const char *name, *unit;
        double min, max, defaultValue;
    } expected[] = {{"Frequency", "Hz", 20, 22000, 650}, {"Bandwidth", "Oct", 0.01, 5, 1}, {"Gain", "dB", -40, 40, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_STREQ(expected[i].name, infos.GetAt(i).GetName());
        EXPECT_STREQ(expected[i].unit, infos.GetAt(i).GetUnit());
        EXPECT_EQ(expected[i].min, infos.GetAt(i).GetMin());
        EXPECT_EQ(expected[i].max, infos.GetAt(i).GetMax());
        EXPECT_EQ(expected[i].defaultValue, infos.GetAt(i).GetDefault());
    }
    // ToText hands back an array that the caller has to free with delete[].
    char *text = nullptr;
    infos.GetAt(1).GetValueToText().ToText(2.5, &text);
    EXPECT_STREQ("2.50 ", text) << "three significant digits, as the frequencies";
    delete[] text;
    EXPECT_STREQ("Peak Filter", filter.GetProductInfo().GetName());
    EXPECT_STREQ("1.0", filter.GetProductInfo().GetVersion());
}

// The bell gives its full gain at the centre (A^2 = 10^(gain/20)) and none far from it; everywhere
// it is the analog bell with Q = 1 / bandwidth, bilinear-transformed with the centre kept.
TEST(PeakFilter, IsTheAnalogBellWithQOfOneOverTheBandwidth) {
    const double rate = 44100, centre = 1000;
    for (double gain : {6.0, -15.0, 24.0})
        for (double bandwidth : {0.3, 1.0, 2.5}) {
            SCOPED_TRACE(testing::Message() << gain << " dB, " << bandwidth << " oct");
            CPeakFilter filter(2);
            CFilterRun run(filter, rate);
            run.Set(0, centre);
            run.Set(1, bandwidth);
            run.Set(2, gain);
            // A is the square root of the centre gain: for 6 dB, 10^(6/40) is 1.413 and A * A is
            // 1.995. A bandwidth of 0.3 gives Q = 3.33.
            const double A = std::pow(10, gain / 40), Q = 1 / bandwidth;
            EXPECT_NEAR(A * A, std::abs(run.Measure(centre)), 1e-4 * A * A);
            for (double f : {20.0, 200.0, 700.0, 1500.0, 5000.0, 21500.0}) {
                // The ratio of the tangents undoes the frequency warping of the bilinear
                // transform, so omega is 1 at the centre. There s * s + 1 vanishes and the
                // quotient leaves (A / Q) / (1 / (A * Q)) = A * A.
                const double omega =
                    std::tan(3.141592653589793 * f / rate) / std::tan(3.141592653589793 * centre / rate);
                const std::complex<double> s(0, omega);
                const double analog = std::abs((s * s + s * (A / Q) + 1.0) / (s * s + s / (A * Q) + 1.0));
                EXPECT_NEAR(analog, std::abs(run.Measure(f)), 1e-4 * analog) << f;
            }
            EXPECT_NEAR(1.0, std::abs(run.Measure(20)), 0.03);
        }
}

TEST(PeakFilter, GlideEndsOnTheExactDesignOfTheEndValues) {
    const double rate = 96000;
    CPeakFilter filter(1);
    CFilterRun run(filter, rate);
    run.Glide(0, 3000);
    run.Glide(1, 0.3);
    run.Glide(2, -20);
    run.Process({std::vector<float>(333, 0.1f)});
    // Called after the block, so that the curve shows the design on which the glide has ended.
    filter.UpdateOutputData();
    // The coefficients are compared for equality, so the order of operations matters: multiplying
    // by (1 / rate) can differ in the last bit from dividing by rate. The arguments are the centre
    // angle, half the bandwidth (0.15, which is 1 / (2 * Q)) and A = 10^(-10/20) = 0.316.
    const auto end = Algorithm::DesignPeak(3000 * Algorithm::kTwoPi * (1 / rate), 0.3 * 0.5, FromdB(-20 * 0.5));
    const auto &curve = dynamic_cast<const Functions::CBiquadGain &>(filter.GetOutputCurves().GetValue(0));
    EXPECT_TRUE(curve.GetCoefficients() == end);
    EXPECT_EQ(1 / rate, curve.GetInvSampleRate());
}

// One channel, and two side by side, run their blocks without changes in locals; three channels
// run every block frame by frame. Their outputs agree bit for bit through glides and jumps of the
// parameters, blocks of odd lengths, denormal inputs and states decaying into the flush range.
TEST(PeakFilter, SteadyBlocksGiveTheFrameByFrameResultBitForBit) {
    const std::vector<DSPTest::SScriptStep> script = {
        {2, 9.0, false, 4096}, {0, 3000.0, true, 511},  {-1, 0, false, 1},  {1, 0.2, false, 777}, {2, -30.0, true, 64},
        {-1, 0, false, 25000}, {0, 80.0, false, 30000}, {2, 12.0, true, 3}, {-1, 0, false, 4000},
    };
    CPeakFilter one(1), two(2), three(3);
    const CSignals reference = DSPTest::RunScript(three, 3, script);
    const CSignals mono = DSPTest::RunScript(one, 1, script);
    const CSignals stereo = DSPTest::RunScript(two, 2, script);
    // memcmp reads mono's length from both buffers, so unequal sizes have to stop the test first.
    ASSERT_EQ(reference[0].size(), mono[0].size());
    // Comparing bytes is stricter than ==, which takes 0.0 and -0.0 as equal.
    EXPECT_EQ(0, std::memcmp(reference[0].data(), mono[0].data(), mono[0].size() * sizeof(float)));
    for (int c = 0; c < 2; ++c)
        EXPECT_EQ(0, std::memcmp(reference[c].data(), stereo[c].data(), stereo[c].size() * sizeof(float))) << c;
}

} // namespace PeakFilterTest
