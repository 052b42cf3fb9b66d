/*
 * Runs a distortion core block by block through a driver and compares what it emits, displays and
 * reports with hand-derived numbers or with a second run. Parameter values go into the driver and
 * are taken up either by the next block or at once; the blocks carry the main channels followed by
 * an equal number of side chain channels. The fixture keeps one core and its driver for the simple
 * cases, while tests that need two runs to compare build their own. Levels and curves must be
 * refreshed by the core's update calls before they are read. The later tests demand bit-exact
 * agreement between a core and its copy, and between steady and frame-by-frame processing.
 */
#include "PluginsFilters/Quarvex/QuarvexCore.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamPositionMapper.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include "Audio/DSP/Support/AllocationCounter.h"
#include "Audio/DSP/Support/BlockDriver.h"
#include "Audio/DSP/Support/TestStreams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace QuarvexCoreTest {

using namespace PluginsFilters;
using DSPTest::CBlockDriver;
using DSPTest::MakeStreams;
using DSPTest::Raw;
using Wexel::Audio::DSP::CFilterSetup;

using V = std::vector<float>;

namespace {

const double Pi = 3.14159265358979323846;

// ToText hands back an array that the caller owns, so it is copied into the string and then
// released with delete[]. A pointer still null after the call gives an empty string.
std::string Text(const Wexel::DataModel::Objects::IConstParamInfo &info, double value) {
    char *text = nullptr;
    info.GetValueToText().ToText(value, &text);
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

// A linear congruential generator whose unsigned state wraps modulo 2^32. The top 24 bits fit a
// float exactly, so the values run from -amplitude up to just below +amplitude. The same seed
// repeats the same samples: channels that should differ need different seeds.
V Noise(int count, float amplitude, unsigned seed = 1) {
    V values(count);
    for (float &v : values) {
        seed = seed * 1664525u + 1013904223u;
        v = amplitude * ((seed >> 8) / float(1 << 24) * 2.0f - 1.0f);
    }
    return values;
}

// A distortion core over n channels, set up with its defaults and driven block
// by block.
class QuarvexCoreTest : public ::testing::Test {
protected:
    // Builds a new core and driver on every call, so loops that call it per case carry no filter
    // state, envelope or setting over from the case before.
    void Start(int channels = 1, double sampleRate = 44100.0) {
        m_core = std::make_unique<CQuarvexCore>(CQuarvexCoreSetup{channels});
        m_driver = std::make_unique<CBlockDriver>(*m_core);
        CFilterSetup setup;
        setup.resetInputValues = true;
        m_driver->Initialize(sampleRate, setup);
    }

    // Values take effect at the next block, or at once through Apply.
    void Set(int param, double value) { m_driver->SetParam(param, value); }
    void Apply() { m_driver->ApplyNow(); }

    // One block: the main channels, then the side chain (silent when not given);
    // the outputs come back.
    std::vector<V> Run(const std::vector<V> &main, std::vector<V> side = {}) {
        // One output is made per main channel, and main[0] sets the block length, so main must
        // hold at least one channel, though that channel may have no samples.
        const int n = static_cast<int>(main.size());
        if (side.empty())
            side.assign(n, V(main[0].size(), 0.0f));
        // The core reads its side chain from the channels right after the main ones: with two main
        // channels, inputs 0 and 1 are main and 2 and 3 are side.
        std::vector<V> inputs = main;
        inputs.insert(inputs.end(), side.begin(), side.end());
        auto in = MakeStreams(inputs);
        auto out = MakeStreams(std::vector<V>(n, V(main[0].size(), 0.0f)));
        m_driver->RunBlock(&in, out, static_cast<int32_t>(main[0].size()));
        std::vector<V> result;
        for (int c = 0; c < n; ++c)
            result.push_back(Raw(out[c]));
        return result;
    }
    V Run(const V &main, const V &side = {}) {
        // An empty side must become an empty list of channels. Wrapped as one channel of no
        // samples, it would look as if it had been given and would miss the silent fill in the
        // other overload.
        return Run(std::vector<V>{main}, side.empty() ? std::vector<V>() : std::vector<V>{side})[0];
    }

    // Each call is also a refresh that can change the core: it writes the levels and then updates
    // the curve's amount. Two calls in a row can therefore return different values, which the
    // shape mix test relies on.
    double Level(int output) {
        m_core->UpdateOutputParams();
        return m_core->GetSecondaryOutputParamsValues().GetValue(output);
    }

    // The reference points into the current core, so it must not be kept across another Start.
    const Wexel::Math::IFunction &Curve(int index) { return m_core->GetOutputCurves().GetValue(index); }

    // Declared before the driver, which works on this core: members are destroyed in reverse
    // order, so the driver goes first.
    std::unique_ptr<CQuarvexCore> m_core;
    std::unique_ptr<CBlockDriver> m_driver;
};

} // namespace

TEST_F(QuarvexCoreTest, PublishesItsParameters) {
    Start();
    // Rows stand in parameter index order. In the type column 0 goes with the yes/no switch, 1
    // with parameters that move in whole steps and 2 with continuous ones.
    const struct {
        const char *name;
        int type;
        double min, max, defaultValue;
        const char *unit;
    } params[] = {
        {"Dyn Range", 2, 0, 100, 0, "%"},
        {"Dyn Attack", 2, 0, 500, 5, "ms"},
        {"Dyn Release", 2, 0, 5000, 1000, "ms"},
        {"Dyn Attack Shape", 2, -100, 100, 0, "%"},
        {"Dyn Release Shape", 2, -100, 100, 0, "%"},
        {"Dyn Threshold", 2, 0, 100, 0, "%"},
        {"Dyn Ceiling", 2, 0, 100, 100, "%"},
        {"Oversample", 1, 0, 2, 0, ""},
        {"Shift Freq", 2, 20, 22000, 20, "Hz"},
        {"Shift Amount", 1, 0, 100, 0, ""},
        {"X+ Down", 2, 0, 1, 0, ""},
        {"Y+ Down", 2, 0, 1, 0, ""},
        {"X+ Up", 2, 0, 1, 1, ""},
        {"Y+ Up", 2, 0, 1, 1, ""},
        {"Y+ Max", 2, 0, 1, 1, ""},
        {"X- Down", 2, -1, 0, 0, ""},
        {"Y- Down", 2, -1, 0, 0, ""},
        {"X- Up", 2, -1, 0, -1, ""},
        {"Y- Up", 2, -1, 0, -1, ""},
        {"Y- Max", 2, -1, 0, -1, ""},
        {"Symmetric", 0, 0, 1, 1, ""},
        {"Smooth", 2, 0, 100, 0, "%"},
        {"Rectify", 2, 0, 100, 0, "%"},
        {"Bit Depth", 1, 1, 32, 32, ""},
        {"Shape Mix", 2, 0, 100, 100, "%"},
        {"Drive", 2, 0, 11, 0, ""},
        {"Decimation", 1, 0, 8, 0, ""},
        {"Anti Alias", 1, 0, 6, 0, ""},
        {"Mix", 2, 0, 100, 100, "%"},
    };
    const auto &infos = m_core->GetInputParamInfos();
    // This stops the test on a wrong count, since the loop below would otherwise read past the end
    // of a shorter list.
    ASSERT_EQ(29, infos.GetCount());
    for (int i = 0; i < 29; ++i) {
        const auto &info = infos.GetAt(i);
        EXPECT_STREQ(params[i].name, info.GetName());
        EXPECT_EQ(params[i].type, info.GetType()) << params[i].name;
        EXPECT_EQ(params[i].min, info.GetMin()) << params[i].name;
        EXPECT_EQ(params[i].max, info.GetMax()) << params[i].name;
        EXPECT_EQ(params[i].defaultValue, info.GetDefault()) << params[i].name;
        EXPECT_STREQ(params[i].unit, info.GetUnit() ? info.GetUnit() : "") << params[i].name;
    }

    // Oversample and Decimation show powers of two: 2 gives 4x and 8 gives 256x. Bit depth has a
    // singular form at 1 and reads as off at its maximum. Continuous values keep one decimal, and
    // the exact tie 7.25 ends on the even digit, 7.2.
    const struct {
        int param;
        double value;
        const char *text;
    } texts[] = {
        {kBitDepth, 1, "1 bit"},      {kBitDepth, 2, "2 bits"},    {kBitDepth, 31, "31 bits"}, {kBitDepth, 32, "Off"},
        {kOversample, 2, "4x"},       {kDecimation, 8, "256x"},    {kAntiAlias, 3, "Normal"},  {kSymmetric, 1, "Yes"},
        {kDynAttackShape, 50, "+50"}, {kDynAttack, 12.34, "12.3"}, {kDrive, 7.25, "7.2"},      {kMix, 40, "40"},
    };
    for (const auto &t : texts)
        EXPECT_EQ(t.text, Text(infos.GetAt(t.param), t.value)) << t.param;

    // Times follow NormExp3 of the position, the frequency a logarithmic law.
    EXPECT_NEAR(500 * (std::sqrt(1001.0) - 1) / 1000, infos.GetAt(kDynAttack).GetPositionMapper().PositionToValue(0.5),
                1e-9);
    EXPECT_NEAR(1.0, infos.GetAt(kDynRelease).GetPositionMapper().ValueToPosition(5000), 1e-12);
    // On a logarithmic law half the travel is the geometric mean of the ends, here about 663.3 Hz,
    // not the arithmetic mean of 11010 Hz.
    EXPECT_NEAR(std::sqrt(20.0 * 22000.0), infos.GetAt(kShiftFreq).GetPositionMapper().PositionToValue(0.5), 1e-9);
}

TEST_F(QuarvexCoreTest, PublishesItsOutputsCurvesAndLayouts) {
    Start(2);
    const auto &outputs = m_core->GetSecondaryOutputParamInfos();
    ASSERT_EQ(2, outputs.GetCount());
    EXPECT_STREQ("Dyn Level", outputs.GetAt(0).GetName());
    EXPECT_STREQ("Dist Level", outputs.GetAt(1).GetName());
    EXPECT_EQ(100.0, outputs.GetAt(1).GetMax());

    const char *const curves[] = {"Input Waveform", "Input Values", "Response", "Full Response", "Output Values"};
    ASSERT_EQ(5, m_core->GetOutputCurveInfos().GetCount());
    ASSERT_EQ(5, m_core->GetOutputCurves().GetCount());
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(curves[i], m_core->GetOutputCurveInfos().GetAt(i).GetName());
    EXPECT_EQ(-0.2, m_core->GetOutputCurveInfos().GetAt(kInputWaveform).GetXInfo().GetMin());
    EXPECT_STREQ("Out", m_core->GetOutputCurveInfos().GetAt(kFullResponse).GetYInfo().GetName());

    EXPECT_STREQ("QuarvexCore", m_core->GetProductInfo().GetName());
    EXPECT_EQ(13, m_core->GetProductInfo().GetCategory());
    // 88200 is twice the sample rate that Start uses by default.
    EXPECT_EQ(88200, m_core->GetTailLength());
    EXPECT_EQ(0, m_core->GetLatency());

    const auto *info = m_core->GetProcessInfo();
    // Two main channels and two side chain channels make four inputs; the side chain bus therefore
    // begins at channel 2.
    EXPECT_EQ(4, info->GetInputs().GetCount());
    EXPECT_EQ(2, info->GetOutputs().GetCount());
    ASSERT_EQ(2, info->GetInputBuses().GetCount());
    EXPECT_STREQ("Side Chain", info->GetInputBuses().GetAt(1).GetName());
    EXPECT_EQ(2, info->GetInputBuses().GetAt(1).GetFirstChannel());
    ASSERT_EQ(2, info->GetIOConfigurations().GetCount());
    // The first configuration is the mono form of the stereo core: one main and one side chain
    // input with one output, so its side chain begins at channel 1.
    EXPECT_EQ(2, info->GetIOConfigurations().GetAt(0).GetInputs().GetCount());
    EXPECT_EQ(1, info->GetIOConfigurations().GetAt(0).GetOutputs().GetCount());
    EXPECT_EQ(1, info->GetIOConfigurations().GetAt(0).GetInputBuses().GetAt(1).GetFirstChannel());

    // A core over a single channel has no smaller layout to offer, so its list of configurations
    // is empty.
    const CQuarvexCore mono(CQuarvexCoreSetup{1});
    EXPECT_EQ(0, mono.GetProcessInfo()->GetIOConfigurations().GetCount());
}

TEST_F(QuarvexCoreTest, ValuesBeforeTheFirstSetUpAreIgnored) {
    m_core = std::make_unique<CQuarvexCore>(CQuarvexCoreSetup{1});
    m_driver = std::make_unique<CBlockDriver>(*m_core);
    // Initialize is left out on purpose here, so the list of changes has to be prepared by hand
    // before a value can be set in it.
    m_driver->GetChanges().InitFromFilter(*m_core, 1);
    Set(kMix, 40);
    Apply();
    EXPECT_EQ(0.0, m_core->GetWorkingValue(kMix));
    // Zero shows that no conversion ran at all: a drive of 0, once converted, is a factor of 10^0
    // = 1.
    EXPECT_EQ(0.0, m_core->GetWorkingValue(kDrive));
}

TEST_F(QuarvexCoreTest, ParametersBecomeWorkingValues) {
    Start(1, 48000.0);
    // Percentages become fractions and times become samples, 10 ms at 48 kHz being 480. Shapes
    // become 1 + v/100, so -100 gives 0. The frequency becomes radians per sample, and negative
    // points are kept as magnitudes. Rectify becomes -2v/100, the amount added to a gain of 1 for
    // negative input: 50 gives -1 and thus silence there. Drive becomes 10^(-0.3v), a factor that
    // shrinks as the drive rises.
    const struct {
        int param;
        double value, expected;
    } cases[] = {
        {kDynRange, 25, 0.25},
        {kDynAttack, 10, 480},
        {kDynRelease, 2000, 96000},
        {kDynAttackShape, 50, 1.5},
        {kDynReleaseShape, -100, 0.0},
        {kDynThreshold, 20, 0.2},
        {kDynCeiling, 80, 0.8},
        {kOversample, 2, 2},
        {kShiftFreq, 1000, 2 * Pi * 1000 / 48000},
        {kShiftAmount, 7, 7},
        {kXPlusDown, 0.3, 0.3},
        {kYPlusMax, 0.9, 0.9},
        {kXMinusDown, -0.3, 0.3},
        {kYMinusMax, -0.8, 0.8},
        {kSymmetric, 0, 0},
        {kSmooth, 40, 0.4},
        {kRectify, 50, -1.0},
        {kBitDepth, 12, 12},
        {kShapeMix, 70, 0.7},
        {kDrive, 11, std::pow(10.0, -3.3)},
        {kDecimation, 3, 3},
        {kAntiAlias, 6, 6},
        {kMix, 40, 0.4},
    };
    for (const auto &c : cases)
        Set(c.param, c.value);
    // All values are applied together and checked afterwards, so a conversion that disturbed
    // another parameter's working value would show.
    Apply();
    // The tolerance grows with the expected value: about 1e-12 for values near zero, but about
    // 1e-7 for the 96000 samples of release.
    for (const auto &c : cases)
        EXPECT_NEAR(c.expected, m_core->GetWorkingValue(c.param), 1e-12 * (1 + std::fabs(c.expected))) << c.param;
}

TEST_F(QuarvexCoreTest, BitDepthSetsTheQuantiser) {
    Start();
    EXPECT_EQ(CTransferFunction::NoQuantisation, m_core->GetTransferFunction().GetMaxValue());
    // The largest value is 2^(bits - 1): 16 bits give 32768 and 31 bits give 2^30. 32 bits do not
    // continue the series but switch the quantiser off.
    const struct {
        double bits, maxValue;
    } cases[] = {{1, 1}, {2, 2}, {16, 32768}, {31, 1073741824.0}, {32, CTransferFunction::NoQuantisation}};
    for (const auto &c : cases) {
        Set(kBitDepth, c.bits);
        Apply();
        EXPECT_EQ(c.maxValue, m_core->GetTransferFunction().GetMaxValue()) << c.bits;
    }
}

TEST_F(QuarvexCoreTest, QuantisesRectifiesAndMixes) {
    // The default curve is the diagonal: what comes out is the rectification,
    // quantisation and mix alone. Each row: settings, input, expected output.
    const struct {
        // With m = 2^(bits - 1) the output is round(x * m) / m: at 2 bits 0.3 becomes 0.6, rounds
        // to 1 and returns as 0.5. For the mix of 25, the dry -0.4 and the rectified 0.4 give 0.75
        // * -0.4 + 0.25 * 0.4 = -0.2. The rows at 4 and 3000 show that nothing clips at full
        // scale; 4 * 2^30 is 2^32, more than a 32-bit integer holds, and must still come back
        // unchanged.
        double rectify, bits, mix;
        float x, expected;
    } cases[] = {
        {0, 32, 100, -0.3f, -0.3f}, {100, 32, 100, -0.3f, 0.3f}, {50, 32, 100, -0.3f, 0.0f},
        {100, 32, 0, -0.3f, -0.3f}, {100, 32, 25, -0.4f, -0.2f}, {0, 2, 100, 0.3f, 0.5f},
        {0, 2, 100, -0.8f, -1.0f},  {0, 1, 100, 0.4f, 0.0f},     {0, 1, 100, 0.6f, 1.0f},
        {0, 31, 100, 4.0f, 4.0f},   {0, 31, 100, -4.0f, -4.0f},  {0, 24, 100, 3.0e3f, 3.0e3f},
    };
    for (const auto &c : cases) {
        Start();
        Set(kRectify, c.rectify);
        Set(kBitDepth, c.bits);
        Set(kMix, c.mix);
        Apply();
        const V out = Run(V(8, c.x));
        EXPECT_FLOAT_EQ(c.expected, out.back())
            << "rectify " << c.rectify << " bits " << c.bits << " mix " << c.mix << " at " << c.x;
    }
}

// Rectification and drive are set so that any share of the wet signal would alter the noise. The
// comparison is exact: the dry path may not even round.
TEST_F(QuarvexCoreTest, MixZeroGivesTheDrySignal) {
    Start();
    Set(kRectify, 100);
    Set(kDrive, 6);
    Set(kMix, 0);
    Apply();
    const V input = Noise(512, 0.8f);
    EXPECT_EQ(input, Run(input));
}

TEST_F(QuarvexCoreTest, OversampledWetPathMatchesTheDryPathThroughAnIdentityCurve) {
    // One stage is 2x oversampling and two are 4x.
    for (double stages : {1.0, 2.0}) {
        // Both cores get the same input and differ only in the mix. The default curve is the
        // diagonal, so the resampling is all that acts on either signal, and exact equality means
        // that both paths filter and delay alike. A mismatch in delay would comb-filter the sum at
        // mixes in between.
        CQuarvexCore wet(CQuarvexCoreSetup{2}), dry(CQuarvexCoreSetup{2});
        CBlockDriver wetDriver(wet), dryDriver(dry);
        CFilterSetup setup;
        setup.resetInputValues = true;
        wetDriver.Initialize(44100, setup);
        dryDriver.Initialize(44100, setup);
        wetDriver.SetParam(kOversample, stages);
        dryDriver.SetParam(kOversample, stages);
        dryDriver.SetParam(kMix, 0);
        wetDriver.ApplyNow();
        dryDriver.ApplyNow();
        const std::vector<V> inputs = {Noise(1024, 0.7f, 3), Noise(1024, 0.7f, 4), V(1024, 0.0f), V(1024, 0.0f)};
        auto in = MakeStreams(inputs);
        auto wetOut = MakeStreams({V(1024), V(1024)});
        auto dryOut = MakeStreams({V(1024), V(1024)});
        wetDriver.RunBlock(&in, wetOut, 1024);
        dryDriver.RunBlock(&in, dryOut, 1024);
        EXPECT_EQ(Raw(dryOut[0]), Raw(wetOut[0]));
        EXPECT_EQ(Raw(dryOut[1]), Raw(wetOut[1]));
        // The filters delay the signal: the output is not the input.
        EXPECT_NE(inputs[0], Raw(wetOut[0]));
    }
}

// With oversampling at a mix of 100 % the dry signal's resampling is left out: the output is the
// wet signal, the one that the mixes of 50 % and 0 % (which resample the dry signal) imply, within
// the rounding of their float outputs. When the mix leaves 100 % the dry chain starts from rest and
// fades in; once it has settled the output is that of a core that mixed all along.
TEST(QuarvexCoreDryChain, RestsAtAFullMixAndFadesBackInWhenTheMixLeavesIt) {
    // The run is two blocks of half this length, and the mix may change only at the boundary
    // between them.
    constexpr int Length = 4096;
    for (const int channels : {1, 2}) {
        for (const double stages : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << channels << " channel(s), " << stages << " stage(s)");
            std::vector<V> inputs;
            for (int c = 0; c < channels; ++c)
                inputs.push_back(Noise(Length, 0.7f, 3 + c));
            // The side chain noise is appended after all main channels, in the order in which the
            // core expects its inputs.
            for (int c = 0; c < channels; ++c)
                inputs.push_back(Noise(Length, 0.5f, 9 + c));
            // Runs a core at `first` mix for the first half and `second` for the second half.
            const auto run = [&](double first, double second) {
                CQuarvexCore core(CQuarvexCoreSetup{channels});
                CBlockDriver driver(core);
                CFilterSetup setup;
                setup.resetInputValues = true;
                driver.Initialize(44100, setup);
                driver.SetParam(kOversample, stages);
                driver.SetParam(kDrive, 4);
                driver.SetParam(kMix, first);
                driver.ApplyNow();
                std::vector<V> outputs(channels);
                for (int start = 0; start < Length; start += Length / 2) {
                    // The new mix is applied between the blocks and not ramped by the driver, so
                    // the fade seen in the second half is the core's own.
                    if (start > 0) {
                        driver.SetParam(kMix, second);
                        driver.ApplyNow();
                    }
                    std::vector<V> slices;
                    for (const V &input : inputs)
                        slices.emplace_back(input.begin() + start, input.begin() + start + Length / 2);
                    auto in = MakeStreams(slices);
                    auto out = MakeStreams(std::vector<V>(channels, V(Length / 2)));
                    driver.RunBlock(&in, out, Length / 2);
                    for (int c = 0; c < channels; ++c) {
                        const V samples = Raw(out[c]);
                        outputs[c].insert(outputs[c].end(), samples.begin(), samples.end());
                    }
                }
                return outputs;
            };
            const std::vector<V> full = run(100, 100), half = run(50, 50), dry = run(0, 0);
            // This run has the settings of the full run up to the boundary and those of the half
            // run after it, which makes the two its references for the two halves.
            const std::vector<V> leaving = run(100, 50);
            for (int c = 0; c < channels; ++c) {
                for (int k = 0; k < Length; ++k) {
                    // At 50 % the output is (wet + dry) / 2, so the wet signal is twice that less
                    // the dry one. With wet 0.4 and dry 0.2 the half mix is 0.3, and 0.6 - 0.2
                    // gives 0.4 again.
                    ASSERT_NEAR(2.0 * half[c][k] - dry[c][k], full[c][k], 1e-6) << c << " " << k;
                    if (k < Length / 2) {
                        // Before the boundary nothing differs between the two runs, so even
                        // rounding must agree.
                        ASSERT_EQ(full[c][k], leaving[c][k]) << c << " " << k;
                    } else if (k >= Length / 2 + 1024) {
                        // The first 1024 samples after the change are left unchecked, as the dry
                        // chain is still filling its filters and fading in there.
                        ASSERT_NEAR(half[c][k], leaving[c][k], 1e-6) << c << " " << k;
                    }
                }
                // The fade starts from the wet signal.
                EXPECT_NEAR(full[c][Length / 2], leaving[c][Length / 2], 1e-3);
            }
        }
    }
}

TEST_F(QuarvexCoreTest, SideChainDrivesTheAmountOfDistortion) {
    // Full dynamic range: the rectification is heard only as far as the side
    // chain's level rises from the threshold to the ceiling. Attack and release
    // 0: the level is the side chain's.
    const struct {
        // The amount is (side - threshold) / (ceiling - threshold), held between 0 and 1: for 20,
        // 60 and 0.4 it is 0.2 / 0.4 = 0.5, which cancels the output to 0. When threshold and
        // ceiling are equal that quotient has no range to divide by, and the amount is a step that
        // is already 1 at the threshold itself.
        double threshold, ceiling;
        float side;
        double amount;
    } cases[] = {
        {0, 100, 0.0f, 0.0}, {0, 100, 1.0f, 1.0}, {0, 50, 0.25f, 0.5}, {20, 60, 0.1f, 0.0}, {20, 60, 0.4f, 0.5},
        {20, 60, 0.9f, 1.0}, {50, 50, 0.3f, 0.0}, {50, 50, 0.5f, 1.0}, {50, 50, 0.7f, 1.0},
    };
    for (const auto &c : cases) {
        Start();
        Set(kDynRange, 100);
        Set(kDynAttack, 0);
        Set(kDynRelease, 0);
        Set(kDynThreshold, c.threshold);
        Set(kDynCeiling, c.ceiling);
        Set(kRectify, 100);
        Apply();
        const V out = Run(V(16, -0.25f), V(16, c.side));
        // Magnitude 0.25 throughout; the sign moves from the input's to the
        // rectified one.
        EXPECT_NEAR(-0.25 * (1 - 2 * c.amount), out.back(), 1e-6) << c.threshold << " " << c.ceiling << " " << c.side;
        // The shape mix is at its default of 100 %, so this level is the dynamics amount alone.
        EXPECT_NEAR(100 * c.amount, Level(kDistLevel), 1e-4);
        // This level is the side chain's before threshold and ceiling are applied: 0.9 reads as 90
        // although the amount is already full at 0.6.
        EXPECT_NEAR(100 * c.side, Level(kDynLevel), 1e-4);
    }
}

TEST_F(QuarvexCoreTest, StereoSideChainLevelIsTheChannelAverage) {
    Start(2);
    // Without an attack time the level arrives within the four samples of the block.
    Set(kDynAttack, 0);
    Apply();
    Run({V(4, 0.0f), V(4, 0.0f)}, {V(4, 0.2f), V(4, -0.6f)});
    // Magnitudes are averaged, not signed samples: (0.2 + 0.6) / 2 = 0.4, whereas the signed
    // average would be -0.2.
    EXPECT_NEAR(40.0, Level(kDynLevel), 1e-4);
}

TEST_F(QuarvexCoreTest, DistLevelShowsANewShapeMixWithoutAudio) {
    Start();
    Set(kShapeMix, 30);
    Apply();
    // The refresh writes the levels first, then gives the curve the new amount: the level shows
    // it at the next refresh.
    EXPECT_NEAR(100.0, Level(kDistLevel), 1e-9);
    EXPECT_NEAR(0.3, m_core->GetTransferFunction().GetMix(), 1e-12);
    EXPECT_NEAR(30.0, Level(kDistLevel), 1e-9);

    // A block without samples leaves the request; audio clears it, and the mix then follows the
    // dynamics alone.
    Set(kShapeMix, 60);
    Apply();
    Run(V());
    // Called for its refresh, not its result: this is what hands the 0.6 to the curve, even though
    // the block before it had no samples.
    Level(kDistLevel);
    EXPECT_NEAR(0.6, m_core->GetTransferFunction().GetMix(), 1e-12);
    Set(kShapeMix, 20);
    Apply();
    Run(V(4, 0.1f));
    Level(kDistLevel);
    // The refresh just before this one has already passed the amount to the curve, so this second
    // one reports it.
    EXPECT_NEAR(20.0, Level(kDistLevel), 1e-9);
    Set(kShapeMix, 50);
    // With the full dynamic range and a silent side chain the amount is 0, whatever the shape mix.
    // If the request from the new shape mix outlived the audio, the level would read 50.
    Set(kDynRange, 100);
    Apply();
    Run(V(4, 0.1f));
    Level(kDistLevel);
    EXPECT_NEAR(0.0, Level(kDistLevel), 1e-9);
}

TEST_F(QuarvexCoreTest, DriveRampsGeometricallyAcrossABlock) {
    // A lower point off the diagonal at x = 1: below it the curve's slope is 0.5 / drive factor,
    // so each output sample shows the factor its frame used.
    Start();
    // These points are applied at once so that they stand still during the block; only the drive,
    // set afterwards without Apply, is left to ramp.
    Set(kXPlusDown, 1.0);
    Set(kYPlusDown, 0.5);
    Apply();
    Set(kDrive, 10);
    // The input has to stay below the lower point for the whole ramp. The drive pulls that point's
    // x from 1 down to 10^-2.7, about 0.002, in the last frame, which is still well above 1e-4.
    const float x = 1e-4f;
    const V out = Run(V(10, x));
    // Frame k uses a drive of k: the first frame still has the old factor 1 and the last one
    // 10^-2.7. The target of 10^-3 is reached only once the block is over.
    for (int k = 0; k < 10; ++k) {
        const double factor = std::pow(10.0, -0.3 * k); // 10 dB of drive per sample, 6 dB per unit
        EXPECT_NEAR(x * 0.5 / factor, out[k], 1e-6 * out[k]) << k;
    }
    EXPECT_NEAR(1e-3, m_core->GetWorkingValue(kDrive), 1e-15);
}

TEST_F(QuarvexCoreTest, SymmetricCurvesIgnoreTheNegativePoints) {
    for (double symmetric : {1.0, 0.0}) {
        Start();
        Set(kXPlusDown, 0.2);
        Set(kYPlusDown, 0.5);
        Set(kSmooth, 30);
        Set(kXMinusDown, -0.6);
        Set(kYMinusDown, -0.1);
        Set(kYMinusMax, -0.7);
        Set(kSymmetric, symmetric);
        Apply();
        bool mirrored = true;
        for (double x : {0.05, 0.2, 0.45, 0.7, 0.95}) {
            // The comparison is exact, so a symmetric curve must be computed by mirroring. With
            // symmetry off, one differing position on either curve is enough to clear the flag.
            for (int curve : {kResponse, kFullResponse})
                mirrored = mirrored && Curve(curve).Compute(-x) == -Curve(curve).Compute(x);
        }
        EXPECT_EQ(symmetric > 0.5, mirrored) << symmetric;
    }
}

TEST_F(QuarvexCoreTest, DriveMovesOffDiagonalPointsOfTheWorkingCurveOnly) {
    Start();
    Set(kXPlusDown, 0.3);
    Set(kYPlusDown, 0.6);
    Set(kXPlusUp, 0.8);
    Set(kYPlusUp, 0.8);
    Set(kDrive, 11);
    Apply();
    const CWaveShapingFunction &driven = m_core->GetTransferFunction().GetResponseCurve().GetPositive();
    // The lower point (0.3, 0.6) lies off the diagonal, so its x is scaled by the drive factor.
    EXPECT_NEAR(0.3 * std::pow(10.0, -3.3), driven.GetXDown(), 1e-15);
    // The upper point (0.8, 0.8) lies on the diagonal and keeps its x exactly.
    EXPECT_EQ(0.8, driven.GetXUp());
    // The curve kept for display holds the undriven point, so turning up the drive does not move
    // what is shown.
    EXPECT_EQ(0.3, m_core->GetResponse().GetPositive().GetXDown());
}

TEST_F(QuarvexCoreTest, DecimatesAfterTheCurve) {
    Start();
    Set(kDecimation, 1);
    Apply();
    // A setting of 1 keeps every second sample and holds it until the next one: 0.2, 0.4 and 0.6
    // are taken, while 0.3 and 0.5 are lost. The very first sample comes out as it is.
    // Anti-aliasing is off by default, so the held values are exact.
    EXPECT_EQ((V{0.1f, 0.2f, 0.2f, 0.4f, 0.4f, 0.6f}), Run(V{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}));
}

TEST_F(QuarvexCoreTest, HistogramsAndWaveformShowTheLastFifthOfASecond) {
    // At 1000 Hz the window of 0.2 s is 200 samples. The first block overfills it and the 250
    // samples of the second push out all of the 0.9.
    Start(1, 1000.0);
    Set(kRectify, 100);
    Apply();
    Run(V(300, 0.9f));
    Run(V(250, -0.5f));
    m_core->UpdateOutputParams();
    m_core->UpdateOutputData();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(m_core->GetOutputCurvesDirtyStates().GetAt(i).IsDirty());
    // 200 values of -0.5 in the window: the input's, and the rectified output's
    // at +0.5.
    EXPECT_EQ(1.0, Curve(kInputValues).Compute(-0.5));
    // Values that have left the window must be taken out of their bin again, not merely
    // outnumbered.
    EXPECT_EQ(0.0, Curve(kInputValues).Compute(0.9));
    EXPECT_EQ(1.0, Curve(kOutputValues).Compute(0.5));
    EXPECT_EQ(0.0, Curve(kOutputValues).Compute(-0.5));
    // The bin holds the plain count of 200, while the curve above reads 1.0 for the same bin: the
    // curve is scaled and the histogram is not.
    EXPECT_EQ(200.0f, m_core->GetInputHistogram().GetBinCount(75 - 37));
    for (double t : {-0.2, -0.15, -0.05, 0.0})
        EXPECT_FLOAT_EQ(-0.5f, static_cast<float>(Curve(kInputWaveform).Compute(t))) << t;

    m_core->Reset();
    EXPECT_EQ(0.0f, m_core->GetInputHistogram().GetBinCount(75 - 37));
    EXPECT_EQ(0.0, m_core->GetEnvelopeLevel());
}

TEST_F(QuarvexCoreTest, CopiesProcessLikeTheOriginal) {
    Start(2);
    // The settings bring in the stages that remember earlier samples: phase shift, oversampling,
    // decimation and its anti-aliasing.
    Set(kShiftAmount, 5);
    Set(kShiftFreq, 800);
    Set(kOversample, 1);
    Set(kDecimation, 2);
    Set(kAntiAlias, 3);
    Set(kDrive, 4);
    Set(kXPlusDown, 0.2);
    Set(kYPlusDown, 0.6);
    Apply();
    const std::vector<V> first = {Noise(300, 0.5f, 5), Noise(300, 0.5f, 6)};
    // Run before the copy is taken, so that the copy has a history to carry over and a clone that
    // started from rest would differ.
    Run(first);
    // Clone returns an object that the caller owns.
    std::unique_ptr<Wexel::Audio::DSP::IFilter> copy(m_core->Clone());
    const std::vector<V> second = {Noise(300, 0.5f, 7), Noise(300, 0.5f, 8)};
    auto in = MakeStreams({second[0], second[1], V(300, 0.0f), V(300, 0.0f)});
    auto out = MakeStreams({V(300), V(300)});
    // The context is filled in by hand and brings no parameter changes, so the copy has to work
    // with the values it took over from the original.
    Wexel::Audio::DSP::CProcessContext context;
    context.inputs = &in;
    context.outputs = &out;
    context.samplesCount = 300;
    copy->Process(context);
    // The original gets the same block after the copy. If the two shared any filter state, the
    // copy's run would have moved it and the outputs would differ.
    const std::vector<V> original = Run(second);
    EXPECT_EQ(original[0], Raw(out[0]));
    EXPECT_EQ(original[1], Raw(out[1]));
    EXPECT_EQ(5, copy->GetOutputCurves().GetCount());
}

TEST_F(QuarvexCoreTest, BlocksAllocateNothing) {
    Start(2);
    Set(kOversample, 2);
    Set(kShiftAmount, 9);
    Set(kDecimation, 5);
    Set(kAntiAlias, 6);
    // The pending settings take effect in this block, outside the counted part.
    Run({Noise(256, 0.5f), Noise(256, 0.5f)});
    // The streams allocate, so they must exist before the scope opens.
    auto in = MakeStreams({Noise(256, 0.5f, 2), Noise(256, 0.5f, 3), Noise(256, 0.1f, 4), V(256, 0.0f)});
    auto out = MakeStreams({V(256), V(256)});
    Set(kDrive, 8);
    // Drive and order change ahead of the counted blocks: the first of these has to take up new
    // values and the second runs without changes, and neither may allocate.
    Set(kShiftAmount, 30);
    DSPTest::CAllocationScope scope;
    m_driver->RunBlock(&in, out, 256);
    m_driver->RunBlock(&in, out, 256);
    EXPECT_EQ(0u, scope.GetCount());
}

TEST_F(QuarvexCoreTest, ABlockBeforeTheSetUpFindsItsChannels) {
    // Neither Initialize nor a driver is used: the core must have its channels ready from
    // construction. No output is compared; the test passes if processing and both refreshes
    // complete.
    CQuarvexCore core(CQuarvexCoreSetup{2});
    auto in = MakeStreams({V(8, 0.5f), V(8, -0.5f), V(8, 0.1f), V(8, 0.1f)});
    auto out = MakeStreams({V(8), V(8)});
    Wexel::Audio::DSP::CProcessContext context;
    context.inputs = &in;
    context.outputs = &out;
    context.samplesCount = 8;
    core.Process(context);
    core.UpdateOutputParams();
    core.UpdateOutputData();
    SUCCEED();
}

namespace {

// What a run of a core leaves: its outputs, and what the display and the levels read.
struct SCoreRun {
    std::vector<V> outputs;
    // Input and output counts alternate, bin by bin.
    std::vector<float> histograms;
    // The table entries in storage order, followed by the write index as the last element.
    std::vector<float> waveform;
    double envelope = 0.0, curveMix = 0.0;
};

// A signal with what the flushes and the curve's edges see: noise, now and then a denormal, a
// signed zero or a hot value, at frames of its own (seed), so that no frame is silent everywhere.
V Awkward(int count, float amplitude, unsigned seed) {
    V values = Noise(count, amplitude, seed);
    for (int k = 0; k < count; ++k) {
        // The offset depends on the seed, so channels with neighbouring seeds get their special
        // values at different frames. With seed 11, frame 4 gives 147, and 147 % 97 = 50 makes it
        // a denormal: 1e-39 lies below the smallest normal float, about 1.2e-38.
        const unsigned at = k + 13 * seed;
        if (at % 97 == 50)
            values[k] = 1e-39f;
        else if (at % 89 == 3)
            values[k] = k % 2 ? -0.0f : 0.0f;
        else if (at % 131 == 7)
            values[k] = k % 2 ? 2.5f : -3.0f;
    }
    return values;
}

// The core with the settings over `channels` channels, its side chain fed too, in blocks of
// `block` frames; the mix becomes `laterMix` (outside processing) halfway when it is not negative.
// framePath marks a parameter changed (to its own value) before every block, so that the per-frame
// driver takes the frame-by-frame path instead of the steady blocks.
SCoreRun RunCore(int channels, const std::vector<std::pair<int, double>> &settings, double laterMix, int block,
                 bool framePath, bool display) {
    // Half the run; the later mix takes over at this frame.
    constexpr int Length = 1200;
    CQuarvexCore core(CQuarvexCoreSetup{channels});
    CBlockDriver driver(core);
    CFilterSetup setup;
    setup.resetInputValues = true;
    driver.Initialize(44100, setup);
    core.SetDisplayConnected(display);
    for (const auto &setting : settings)
        driver.SetParam(setting.first, setting.second);
    driver.ApplyNow();
    std::vector<V> inputs;
    // Each channel has its own seed, and the side chain channels, which come second, are quieter.
    for (int c = 0; c < 2 * channels; ++c)
        inputs.push_back(Awkward(2 * Length, c < channels ? 0.8f : 0.3f, 11 + c));
    SCoreRun run;
    run.outputs.resize(channels);
    for (int start = 0; start < 2 * Length;) {
        if (start == Length && laterMix >= 0) {
            driver.SetParam(kMix, laterMix);
            driver.ApplyNow();
        }
        // A block is cut short at the halfway point so that the mix changes at frame 1200 for any
        // block size. With 37 frames, 32 whole blocks reach 1184 and the next has only 16.
        const int n = std::min(block, (start < Length ? Length : 2 * Length) - start);
        std::vector<V> slices;
        for (const V &input : inputs)
            slices.emplace_back(input.begin() + start, input.begin() + start + n);
        auto in = MakeStreams(slices);
        auto out = MakeStreams(std::vector<V>(channels, V(n)));
        if (framePath)
            driver.GetChanges().GetEnd().GetDirtyStates(Wexel::Audio::DSP::kParamValues).GetAt(kDrive).SetDirty();
        driver.RunBlock(&in, out, n);
        for (int c = 0; c < channels; ++c) {
            const V samples = Raw(out[c]);
            run.outputs[c].insert(run.outputs[c].end(), samples.begin(), samples.end());
        }
        start += n;
    }
    for (int bin = 0; bin < CQuarvexCore::HistogramBins; ++bin) {
        run.histograms.push_back(core.GetInputHistogram().GetBinCount(bin));
        run.histograms.push_back(core.GetOutputHistogram().GetBinCount(bin));
    }
    // The waveform's entries written so far (the others were never set), and where it goes on.
    core.UpdateOutputData();
    const auto &waveform =
        dynamic_cast<const Wexel::Math::CFloatNearestCircularLUTFunction &>(core.GetOutputCurves().GetValue(kInputWaveform));
    using CTable = Wexel::Math::CFloatNearestCircularLUTFunction::TableType;
    // The table's storage begins with guard entries, which are skipped to reach entry 0.
    const float *written = waveform.GetTable().GetData() + CTable::kLeadingGuards;
    run.waveform.assign(written, written + std::min(2 * Length, waveform.GetCount()));
    // Adding the write index makes a run fail that has the right entries but would continue at the
    // wrong place.
    run.waveform.push_back(waveform.GetCurrentIndex());
    run.envelope = core.GetEnvelopeLevel();
    run.curveMix = core.GetTransferFunction().GetMix();
    return run;
}

} // namespace

// Blocks without a ramp run staged over the block, a pair of channels side by side; the result is
// the frame-by-frame one to the bit, outputs, display and levels alike, whatever the block size.
TEST(QuarvexCoreSteadyBlocks, GiveTheFrameByFrameResultBitForBit) {
    const struct {
        const char *name;
        std::vector<std::pair<int, double>> settings;
        // A negative value leaves the mix alone. The others make the dry chain start, stop or
        // change its share halfway through the run.
        double laterMix;
    } cases[] = {
        {"1x", {{kXPlusDown, 0.2}, {kYPlusDown, 0.4}, {kXPlusUp, 0.6}, {kYPlusUp, 0.8}, {kSmooth, 30}, {kDrive, 5}}, -1},
        {"2x", {{kOversample, 1}, {kXPlusDown, 0.2}, {kYPlusDown, 0.4}, {kSmooth, 30}, {kDrive, 5}}, -1},
        {"4x", {{kOversample, 2}, {kXPlusDown, 0.2}, {kYPlusDown, 0.4}, {kSmooth, 60}, {kDrive, 8}}, -1},
        {"4x, mix below 100 %", {{kOversample, 2}, {kDrive, 4}, {kMix, 60}}, -1},
        {"2x, mix leaving 100 %", {{kOversample, 1}, {kDrive, 4}}, 40},
        {"4x, mix reaching 100 %", {{kOversample, 2}, {kDrive, 4}, {kMix, 30}}, 100},
        {"1x, mix below 100 %", {{kDrive, 4}, {kMix, 50}}, 70},
        {"rectify, bit depth, asymmetric",
         {{kRectify, 60}, {kBitDepth, 6}, {kSymmetric, 0}, {kXMinusDown, -0.3}, {kYMinusDown, -0.7}, {kSmooth, 20}},
         -1},
        {"dynamics range",
         {{kOversample, 1},
          {kDynRange, 80},
          {kDynThreshold, 10},
          {kDynCeiling, 60},
          {kDynAttackShape, 40},
          {kDynReleaseShape, -30},
          {kDynRelease, 20},
          {kShapeMix, 70},
          {kDrive, 6}},
         -1},
        {"dynamics range, threshold at the ceiling", {{kOversample, 2}, {kDynRange, 100}, {kDynThreshold, 100}, {kDrive, 6}}, -1},
        {"decimation, anti-aliased, phase shift",
         {{kOversample, 1}, {kDecimation, 3}, {kAntiAlias, 2}, {kShiftAmount, 5}, {kShiftFreq, 800}, {kDrive, 3}},
         -1},
        {"decimation held", {{kDecimation, 2}, {kShiftAmount, 2}, {kDrive, 3}}, -1},
    };
    for (const auto &c : cases) {
        // Three channels make one pair and one left over, so both the paired and the single
        // processing are covered.
        for (int channels : {1, 2, 3}) {
            // The reference always takes the frame-by-frame path with the display connected.
            const SCoreRun reference = RunCore(channels, c.settings, c.laterMix, 64, true, true);
            // Single frames, a size that does not divide the half run, and a long block that does.
            for (int block : {1, 37, 600}) {
                for (bool display : {true, false}) {
                    SCOPED_TRACE(testing::Message() << c.name << ", " << channels << " channel(s), blocks of " << block
                                                    << (display ? ", display" : ""));
                    const SCoreRun steady = RunCore(channels, c.settings, c.laterMix, block, false, display);
                    for (int k = 0; k < channels; ++k) {
                        // A size mismatch has to stop here, because the comparison of bytes below
                        // reads as many from both buffers.
                        ASSERT_EQ(reference.outputs[k].size(), steady.outputs[k].size());
                        // Bytes are compared rather than floats because 0.0f == -0.0f holds: a
                        // lost sign of zero, which the input contains on purpose, would otherwise
                        // pass.
                        EXPECT_EQ(0, std::memcmp(reference.outputs[k].data(), steady.outputs[k].data(),
                                                 steady.outputs[k].size() * sizeof(float)))
                            << "channel " << k;
                    }
                    // The envelope and the curve's mix must agree even with the display off, as
                    // they belong to the processing.
                    EXPECT_EQ(reference.envelope, steady.envelope);
                    EXPECT_EQ(reference.curveMix, steady.curveMix);
                    // Without a display the histograms and the waveform are not compared, since
                    // the reference was recorded with one connected.
                    if (display) {
                        EXPECT_EQ(reference.histograms, steady.histograms);
                        EXPECT_EQ(reference.waveform, steady.waveform);
                    }
                }
            }
        }
    }
}

} // namespace QuarvexCoreTest
