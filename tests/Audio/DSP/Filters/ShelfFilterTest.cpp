/*
 * Tests the low and high shelf equalisers: their parameter descriptions, their measured gain on
 * both sides of the corner, the frame-by-frame redesign during a glide, and their behaviour
 * without a sample rate. Parameter 0 is the corner frequency and parameter 1 the gain. CFilterRun
 * sets or glides the parameters and runs the blocks; after UpdateOutputData the filter's output
 * curve gives the coefficients in use. The glide test rebuilds the expected output with the design
 * and biquad functions called directly.
 */
#include "Wexel/Audio/DSP/Filters/ShelfFilter.h"

#include "Wexel/Audio/DSP/Algorithm/BiquadDesign.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/Functions/BiquadFrequencyResponse.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamPositionMapper.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"

#include "Audio/DSP/Filters/FilterRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace ShelfFilterTest {

using namespace Wexel::Audio::DSP;
using namespace Wexel::Audio::DSP::Filters;
using DSPTest::CFilterRun;
using DSPTest::CSignals;
using Wexel::Math::FunctionsLibrary::FromdB;

namespace {

// The array from ToText belongs to the caller, so it is copied and then freed; a null pointer
// becomes an empty string.
std::string Text(const Wexel::DataModel::Objects::IConstParamInfo &info, double value) {
    char *text = nullptr;
    info.GetValueToText().ToText(value, &text);
    std::string result(text ? text : "");
    delete[] text;
    return result;
}

// What one parameter has to publish, together with a sample value and the text it has to be shown
// as.
struct CExpectedParam {
    const char *name, *unit;
    double min, max, defaultValue;
    double sample;
    const char *sampleText;
};

// The list has to be in the order of the parameter indices. The count is checked fatally, which
// leaves this function before GetAt could go past the end, but the calling test goes on.
void ExpectParams(const IFilter &filter, std::initializer_list<CExpectedParam> expected) {
    const auto &infos = filter.GetInputParamInfos();
    ASSERT_EQ(static_cast<int>(expected.size()), infos.GetCount());
    int i = 0;
    for (const CExpectedParam &e : expected) {
        SCOPED_TRACE(e.name);
        const auto &info = infos.GetAt(i++);
        EXPECT_STREQ(e.name, info.GetName());
        EXPECT_STREQ(e.unit, info.GetUnit());
        EXPECT_EQ(2, info.GetType());
        EXPECT_EQ(e.min, info.GetMin());
        EXPECT_EQ(e.max, info.GetMax());
        EXPECT_EQ(e.defaultValue, info.GetDefault());
        EXPECT_EQ(e.sampleText, Text(info, e.sample));
    }
}

// Call UpdateOutputData on the filter first to see its current design. A curve of another type
// makes the cast throw std::bad_cast. The result refers to the filter's own curve, so the filter
// has to outlive it.
const Functions::CBiquadGain &GainCurve(const IFilter &filter) {
    return dynamic_cast<const Functions::CBiquadGain &>(filter.GetOutputCurves().GetValue(0));
}

} // namespace

TEST(ShelfFilter, ParametersAndProductInformation) {
    for (bool lowShelf : {true, false}) {
        // The casts give both branches the same type, which the conditional operator needs here.
        std::unique_ptr<IFilter> filter(lowShelf ? static_cast<IFilter *>(new CLowShelfFilter(2))
                                                 : static_cast<IFilter *>(new CHighShelfFilter(2)));
        ExpectParams(*filter,
                     {{"Frequency", "Hz", 10, 22000, 500, 1500, "1.50 k"}, {"Gain", "dB", -40, 40, 0, 3, "+3.0"}});
        const auto &mapper = filter->GetInputParamInfos().GetAt(0).GetPositionMapper();
        // On a logarithmic scale the middle is the geometric mean of the ends, here sqrt(10 *
        // 22000), about 469 Hz; a linear scale would have it at 11005 Hz.
        EXPECT_NEAR(0.5, mapper.ValueToPosition(std::sqrt(10 * 22000.0)), 1e-12) << "logarithmic";
        const IConstFilterProductInfo &product = filter->GetProductInfo();
        EXPECT_STREQ(lowShelf ? "Low Shelf Filter" : "High Shelf Filter", product.GetName());
        EXPECT_STREQ("Vorlin Audio", product.GetVendor());
        EXPECT_STREQ("1.0", product.GetVersion());
        EXPECT_EQ(13, product.GetCategory());
        EXPECT_EQ(2, filter->GetProcessInfo()->GetInputs().GetCount());
    }
}

// A +12 dB shelf reaches 12 dB far on its side of the corner, none on the other, and half of it
// (6 dB) at the corner; so does the sound that goes through it.
TEST(ShelfFilter, BoostsItsSideOfTheCorner) {
    const double rate = 48000, corner = 1000;
    for (double gain : {12.0, -18.0})
        for (bool lowShelf : {true, false}) {
            SCOPED_TRACE(testing::Message() << (lowShelf ? "low" : "high") << " shelf " << gain << " dB");
            std::unique_ptr<IFilter> filter(lowShelf ? static_cast<IFilter *>(new CLowShelfFilter(2))
                                                     : static_cast<IFilter *>(new CHighShelfFilter(2)));
            CFilterRun run(*filter, rate);
            run.Set(0, corner);
            run.Set(1, gain);
            const double full = std::pow(10, gain / 20);
            // Half the decibels is the square root of the full gain: for -18 dB the corner has
            // 10^(-18/40) = 0.355, or -9 dB, and the far side 0.126.
            EXPECT_NEAR(std::pow(10, gain / 40), std::abs(run.Measure(corner)), 1e-4);
            EXPECT_NEAR(lowShelf ? full : 1, std::abs(run.Measure(15)), 0.01 * full);
            EXPECT_NEAR(lowShelf ? 1 : full, std::abs(run.Measure(23000)), 0.01 * full);
        }
}

// A glide moves the corner angle linearly and the gain linearly in decibels, redesigning after
// every frame: frame k runs the section of the start values advanced by k increments. The block
// ends on the exact design of the end values.
TEST(ShelfFilter, GlidesFrameByFrameAndEndsOnTheEndValues) {
    // n is a double, as the increments below divide by it: 800 / 64 = 12.5 Hz and 16 / 64 = 0.25
    // dB per frame.
    const double rate = 44100, n = 64;
    const double f0 = 800, f1 = 1600, g0 = -6, g1 = 10;
    CLowShelfFilter filter(1);
    CFilterRun run(filter, rate);
    run.Set(0, f0);
    run.Set(1, g0);
    // Clears what the filter has stored after the start values are set, to match the fresh state
    // from which the expected output starts.
    filter.Reset();
    run.Glide(0, f1);
    run.Glide(1, g1);
    std::vector<float> input(static_cast<size_t>(n));
    for (size_t k = 0; k < input.size(); ++k)
        input[k] = k == 0 ? 1.0f : 0.25f * static_cast<float>(k % 3) - 0.2f;
    const CSignals output = run.Process({input});

    const double angle = Algorithm::kTwoPi / rate;
    Algorithm::BiquadState<double> state;
    for (int k = 0; k < n; ++k) {
        // Frame 0 runs on the start values and frame 63 on 1587.5 Hz and 9.75 dB; the end values
        // are reached only after the last frame.
        const double f = f0 + (f1 - f0) / n * k, g = g0 + (g1 - g0) / n * k;
        // The low shelf design takes the fourth root of the gain: -6 dB gives 10^(-6/80) = 0.841.
        const auto c = Algorithm::DesignLowShelf(f * angle, std::pow(10, g / 80));
        const double expected = Algorithm::RunBiquad(c, state, static_cast<double>(input[k]));
        ASSERT_NEAR(expected, output[0][k], 1e-5) << k;
    }
    filter.UpdateOutputData();
    // Compared for equality, unlike the samples above, so the angle is built by multiplying with
    // (1 / rate) to round the same way. FromdB(10 * 0.25) is 10^(2.5/20) = 1.334, the same fourth
    // root.
    const auto end = Algorithm::DesignLowShelf(f1 * Algorithm::kTwoPi * (1 / rate), FromdB(g1 * 0.25));
    EXPECT_TRUE(GainCurve(filter).GetCoefficients() == end);
}

TEST(ShelfFilter, ValuesBeforeTheSampleRateAreIgnored) {
    CHighShelfFilter filter(1);
    // With a sample rate of 0 no corner angle can be computed. The 12 dB are not taken over: the
    // curve keeps b0 = 1 and b1 = 0, and the samples come out as zeros.
    CFilterRun run(filter, 0);
    run.Set(1, 12);
    filter.UpdateOutputData();
    EXPECT_EQ(1.0, GainCurve(filter).GetCoefficients().b0);
    EXPECT_EQ(0.0, GainCurve(filter).GetCoefficients().b1);
    for (float y : run.ProcessChannel(std::vector<float>(64, 0.5f)))
        ASSERT_EQ(0.0f, y);
}

} // namespace ShelfFilterTest
