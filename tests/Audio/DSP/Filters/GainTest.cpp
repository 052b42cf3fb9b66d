/*
 * Drives a gain filter with short blocks of known samples and compares what comes out, often bit
 * for bit, with separately computed values. Parameter 0 holds the gain in dB: a value set on the
 * driver glides across the next block, unless it is applied at once beforehand. A steady gain is
 * therefore measured either after that call or in the block following the one that made the
 * change. Output curves have a cycle of their own: a block changes the gain, an update refreshes
 * the curves and their dirty flags, and the reader clears the flags.
 */
#include "Wexel/Audio/DSP/Filters/Gain.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/FilterProperties.h"
#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/Streams/AudioStreams.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"

#include "Audio/DSP/Support/AllocationCounter.h"
#include "Audio/DSP/Support/BlockDriver.h"
#include "Audio/DSP/Support/TestStreams.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace GainTest {

using namespace Wexel::Audio::DSP;
using DSPTest::CBlockDriver;
using DSPTest::MakeStreams;
using DSPTest::Raw;
using Wexel::Audio::DSP::Filters::CGain;
using Wexel::Audio::DSP::Filters::CGainSetup;
using Wexel::Math::FunctionsLibrary::FromdB;

using V = std::vector<float>;

namespace {

// Comparing the bit patterns tells -0 from +0 and lets a NaN match itself, neither of which float
// equality does. The copy through memcpy avoids reading the float through a pointer of another
// type.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

CFilterSetup FilterSetup(bool resetInputValues = true) {
    CFilterSetup setup;
    setup.resetInputValues = resetInputValues;
    return setup;
}

// The text comes back as an array that this helper releases with delete[], so it is copied into
// the string first. A null result reads as an empty string.
std::string Text(const Wexel::DataModel::Objects::IConstParamInfo &info, double value) {
    char *text = nullptr;
    info.GetValueToText().ToText(value, &text);
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

// A gain over n channels, initialised with its defaults and driven block by block.
class GainTest : public ::testing::Test {
protected:
    // Has to run before anything touches m_gain or m_driver, which are null until then. The driver
    // is built on the gain, so the gain is created first.
    void Start(int channels, double sampleRate = 44100.0) {
        CGainSetup setup;
        setup.channelsCount = channels;
        m_gain = std::make_unique<CGain>(setup);
        m_driver = std::make_unique<CBlockDriver>(*m_gain);
        m_driver->Initialize(sampleRate, FilterSetup());
    }

    // One block, every channel carrying input, with the gain in dB reached at its end; channel 0
    // comes back.
    V Run(const V &input, double gainDb) {
        // The value is not applied at once, so a block that changes the gain is a ramp. Calling
        // twice with the same value makes the second block steady.
        m_driver->SetParam(0, gainDb);
        // The stream count is taken from the filter itself, so the helper fits whatever channel
        // count Start was given.
        auto streams = MakeStreams(std::vector<V>(m_gain->GetProcessInfo()->GetInputs().GetCount(), input));
        m_driver->RunBlock(&streams, streams, static_cast<int32_t>(input.size()));
        return Raw(streams[0]);
    }

    // Declared before the driver because members are destroyed in reverse order: the driver goes
    // first, while the gain it was built on still exists.
    std::unique_ptr<CGain> m_gain;
    std::unique_ptr<CBlockDriver> m_driver;
};

} // namespace

TEST_F(GainTest, ZeroDecibelsPassesEverySampleUnchanged) {
    Start(2);
    const V left = {0.5f, -0.25f, 1.0f, 3.0e-5f};
    const V right = {-1.0f, 0.125f, 0.75f, -2.0f};
    auto inputs = MakeStreams({left, right});
    auto outputs = MakeStreams({V(4), V(4)});
    m_driver->RunBlock(&inputs, outputs, 4);
    EXPECT_EQ(left, Raw(outputs[0]));
    EXPECT_EQ(right, Raw(outputs[1]));
}

// At 0 dB without a ramp the samples pass as they are, denormals, -0 and NaN included, in place
// or into other streams, also when the block carries changes without a ramp. A ramp still runs
// through the frame routine, which flushes what it writes.
TEST_F(GainTest, UnityWithoutARampLeavesEveryBitAsItIs) {
    Start(2);
    // FLT_MIN is the smallest normal float, so a quarter of it is denormal.
    const float denormal = FLT_MIN / 4;
    const V samples = {0.5f, denormal, -0.0f, -denormal, std::nanf(""), 1.0f};
    const auto expectUnchanged = [&samples](const IAudioStream &stream) {
        const V out = Raw(stream);
        ASSERT_EQ(out.size(), samples.size());
        for (size_t k = 0; k < samples.size(); ++k)
            EXPECT_EQ(Bits(samples[k]), Bits(out[k])) << k;
    };

    auto streams = MakeStreams({samples, samples});
    m_driver->RunBlock(&streams, streams, 6);
    expectUnchanged(streams[0]);
    expectUnchanged(streams[1]);

    auto inputs = MakeStreams({samples, samples});
    // The -9 filler shows that unity gain still copies: outputs left untouched would keep it and
    // fail the comparison.
    auto outputs = MakeStreams({V(6, -9.0f), V(6, -9.0f)});
    m_driver->RunBlock(&inputs, outputs, 6);
    expectUnchanged(outputs[0]);
    expectUnchanged(outputs[1]);

    // Process is called directly here so that the context carries a change set although the gain
    // stays where it is.
    CFilterPropertiesVariations steady;
    steady.InitFromFilter(*m_gain, 0);
    auto other = MakeStreams({V(6, -9.0f), V(6, -9.0f)});
    CProcessContext context;
    context.inputs = &inputs;
    context.outputs = &other;
    context.samplesCount = 6;
    context.changes = &steady;
    m_gain->Process(context);
    expectUnchanged(other[0]);
    expectUnchanged(other[1]);

    // Moves the gain away from 0 dB, so that the next block has to ramp back from -6 dB although
    // its target is unity.
    Run(samples, -6.0);
    const V ramp = Run(samples, 0.0);
    EXPECT_EQ(0u, Bits(ramp[2])) << "the ramp's product of -0 is flushed";
    EXPECT_EQ(0u, Bits(ramp[3]));
}

// At -60 dB the factor is 0.001, so 1e-36 becomes 1e-39, below the smallest normal float of about
// 1.18e-38. The first block only brings the gain there; the second is steady, and its last sample
// shows the exact factor.
TEST_F(GainTest, ProductsThatUnderflowAreWrittenAsPositiveZero) {
    Start(1);
    Run({1.0f}, -60.0);
    const V out = Run({1e-36f, -1e-36f, -0.0f, 1.0f}, -60.0);
    EXPECT_EQ(0u, Bits(out[0]));
    EXPECT_EQ(0u, Bits(out[1]));
    EXPECT_EQ(0u, Bits(out[2]));
    EXPECT_EQ(static_cast<float>(FromdB(-60.0)), out[3]);
}

TEST_F(GainTest, InterleavedChannelsInPlaceAndCrossedStreamsGetTheirOwnGain) {
    Start(2);
    m_driver->SetParam(0, 6.0);
    m_driver->ApplyNow();
    const float g = static_cast<float>(FromdB(6.0));

    // A host's interleaved buffer, processed in place through two strided views.
    float interleaved[8] = {1, -1, 2, -2, 3, -3, 4, -4};
    CAudioStreams views(2);
    // Offset 0 or 1 with a stride of 2: the first view sees 1, 2, 3, 4 and the second -1, -2, -3,
    // -4. The block length is then 4 samples per channel, not the 8 of the buffer.
    views[0].SetBuffer(interleaved, 8, 0, 2, false);
    views[1].SetBuffer(interleaved, 8, 1, 2, false);
    m_driver->RunBlock(&views, views, 4);
    EXPECT_EQ(V({1 * g, -1 * g, 2 * g, -2 * g, 3 * g, -3 * g, 4 * g, -4 * g}), V(interleaved, interleaved + 8));

    // Each output over the other channel's input: every input is read before it is overwritten.
    float a[3] = {1, 2, 3};
    float b[3] = {10, 20, 30};
    CAudioStreams inputs(2), outputs(2);
    inputs[0].SetBuffer(a, 3, 0, 1, false);
    inputs[1].SetBuffer(b, 3, 0, 1, false);
    // Finishing one channel before starting the other would fail here: b would already hold the
    // scaled a, and a[0] would end as g * g instead of 10 * g.
    outputs[0].SetBuffer(b, 3, 0, 1, false);
    outputs[1].SetBuffer(a, 3, 0, 1, false);
    m_driver->RunBlock(&inputs, outputs, 3);
    EXPECT_EQ(V({1 * g, 2 * g, 3 * g}), V(b, b + 3));
    EXPECT_EQ(V({10 * g, 20 * g, 30 * g}), V(a, a + 3));
}

// A host's interleaved buffer worked in place is scaled as one run of memory, four samples at a
// time: every sample comes out as the sample by sample loop over separate buffers writes it,
// flushes included.
TEST(GainRun, InterleavedBufferInPlaceGivesWhatSeparateChannelsGive) {
    const float denormal = FLT_MIN / 4;
    // Different values underflow at different gains: 3.0e-36 drops below the normal range at -60
    // dB only, -2.0e-38 also at -6 dB (about -1.0e-38) but not at 6 dB, while 1e-30 stays normal
    // throughout.
    const V pattern = {0.5f, -1.0f, 3.0e-36f, -0.0f, denormal, 7.0f, -2.0e-38f, 0.0f, 1e-30f};
    for (double gainDb : {-60.0, -6.0, 6.0}) {
        for (int channels : {2, 3}) {
            // With 2 and 3 channels these lengths give runs of 2 to 24 samples that leave every
            // remainder from 0 to 3 after groups of four, including runs shorter than one group.
            for (int32_t frames : {1, 3, 5, 8}) {
                SCOPED_TRACE(testing::Message() << gainDb << " dB, " << channels << " channels, " << frames);
                CGainSetup setup;
                setup.channelsCount = channels;
                CGain interleavedGain(setup), separateGain(setup);
                CBlockDriver interleavedDriver(interleavedGain), separateDriver(separateGain);
                interleavedDriver.Initialize(44100.0, FilterSetup());
                separateDriver.Initialize(44100.0, FilterSetup());
                // Both gains are in force before the block, so neither side ramps and the steady
                // paths are compared.
                for (CBlockDriver *driver : {&interleavedDriver, &separateDriver}) {
                    driver->SetParam(0, gainDb);
                    driver->ApplyNow();
                }
                V interleaved(static_cast<size_t>(frames) * channels);
                std::vector<V> separate(channels, V(frames));
                // Sample k belongs to channel k % channels at frame k / channels: with 3 channels,
                // sample 7 is frame 2 of channel 1.
                for (size_t k = 0; k < interleaved.size(); ++k) {
                    interleaved[k] = pattern[k % pattern.size()];
                    separate[k % channels][k / channels] = interleaved[k];
                }
                CAudioStreams views(channels);
                for (int c = 0; c < channels; ++c)
                    views[c].SetBuffer(interleaved.data(), frames * channels, c, channels, false);
                interleavedDriver.RunBlock(&views, views, frames);
                const auto inputs = MakeStreams(separate);
                auto outputs = MakeStreams(std::vector<V>(channels, V(frames)));
                separateDriver.RunBlock(&inputs, outputs, frames);
                for (int c = 0; c < channels; ++c) {
                    const V expected = Raw(outputs[c]);
                    for (int32_t f = 0; f < frames; ++f)
                        EXPECT_EQ(Bits(expected[f]), Bits(interleaved[static_cast<size_t>(f) * channels + c]))
                            << c << ", " << f;
                }
            }
        }
    }
}

TEST_F(GainTest, ChangeRampsLinearlyInDecibelsAndEndsOnTheExactGain) {
    Start(1);
    const V out = Run(V(4, 1.0f), 6.0);
    // 1.5 dB per sample: each sample is the previous one times 10^0.075, in single precision.
    const float step = static_cast<float>(FromdB(1.5));
    // The first sample still has the old gain and the fourth stands at 4.5 dB; 6 dB is reached
    // where the next block begins. The expected value is accumulated by the same float products,
    // because the comparison is exact.
    float expected = 1.0f;
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(expected, out[k]) << k;
        expected *= step;
    }
    // The steady block uses the gain converted directly from 6 dB, not the ramp's product with its
    // accumulated rounding.
    EXPECT_EQ(V(3, static_cast<float>(FromdB(6.0))), Run(V(3, 1.0f), 6.0));
}

TEST_F(GainTest, ValuesBeforeInitializeAreIgnoredUntilABlockCarriesThem) {
    CGain gain;
    CFilterProperties values;
    values.InitFromFilter(gain);
    values.GetParamsValues().SetValue(0, 12.0);
    gain.SetInputValues(values);
    CBlockDriver driver(gain);
    // Passing false asks Initialize not to reset the input values, yet the 12 dB set earlier still
    // has no effect: the first block passes 0.5 unchanged.
    driver.Initialize(44100.0, FilterSetup(false));
    auto streams = MakeStreams({V(2, 0.5f)});
    driver.RunBlock(&streams, streams, 2);
    EXPECT_EQ(V(2, 0.5f), Raw(streams[0]));

    driver.SetParam(0, -6.0);
    // This block ramps from 0 to -6 dB, so its output is not checked; the fresh block after it
    // runs at the steady gain.
    driver.RunBlock(&streams, streams, 2);
    auto next = MakeStreams({V(2, 0.5f)});
    driver.RunBlock(&next, next, 2);
    EXPECT_EQ(V(2, 0.5f * static_cast<float>(FromdB(-6.0))), Raw(next[0]));
}

TEST_F(GainTest, GainCurveIsFlaggedOnlyWhenTheGainChanged) {
    Start(1);
    // 20 dB is a factor of 10, the value expected from curve 0. Curve 1, the phase, stays at zero
    // and so is not flagged.
    Run({1.0f}, 20.0);
    CDirtyStates &dirty = m_gain->GetOutputCurvesDirtyStates();
    ASSERT_EQ(2, dirty.GetCount());
    m_gain->UpdateOutputData();
    EXPECT_TRUE(dirty.GetAt(0).IsDirty());
    EXPECT_FALSE(dirty.GetAt(1).IsDirty());
    EXPECT_FLOAT_EQ(10.0f, static_cast<float>(m_gain->GetOutputCurves().GetValue(0).Compute(1000.0)));
    EXPECT_EQ(0.0, m_gain->GetOutputCurves().GetValue(1).Compute(1000.0));

    // Cleared by hand so that the next update shows whether it raises the flag again with the gain
    // unchanged.
    dirty.GetAt(0).ClearDirty();
    m_gain->UpdateOutputData();
    EXPECT_FALSE(dirty.GetAt(0).IsDirty());
    Run({1.0f}, 0.0);
    m_gain->UpdateOutputData();
    EXPECT_TRUE(dirty.GetAt(0).IsDirty());
    EXPECT_EQ(1.0, m_gain->GetOutputCurves().GetValue(0).Compute(20.0));
}

TEST_F(GainTest, DescribesItsParameterCurvesAndProduct) {
    CGainSetup setup;
    setup.channelsCount = 3;
    setup.minGainDb = -24.0;
    setup.maxGainDb = 12.0;
    setup.valueFormat = "%.1f";
    CGain gain(setup);
    ASSERT_EQ(1, gain.GetInputParamInfos().GetCount());
    const auto &param = gain.GetInputParamInfos().GetAt(0);
    EXPECT_STREQ("Gain", param.GetName());
    EXPECT_STREQ("dB", param.GetUnit());
    EXPECT_EQ(2, param.GetType());
    EXPECT_EQ(-24.0, param.GetMin());
    EXPECT_EQ(12.0, param.GetMax());
    EXPECT_EQ(0.0, param.GetDefault());
    EXPECT_EQ("-3.5", Text(param, -3.5));
    // A default setup formats with a sign and two decimals, unlike the "%.1f" given above. The
    // temporary filter lives until the end of the full expression, long enough for Text to use its
    // parameter info.
    EXPECT_EQ("+6.00", Text(CGain().GetInputParamInfos().GetAt(0), 6.0));

    const auto &curves = gain.GetOutputCurveInfos();
    ASSERT_EQ(2, curves.GetCount());
    EXPECT_STREQ("Frequency Response (Gain)", curves.GetAt(0).GetName());
    EXPECT_STREQ("Frequency Response (Phase)", curves.GetAt(1).GetName());
    EXPECT_EQ(20.0, curves.GetAt(0).GetXInfo().GetMin());
    EXPECT_EQ(22000.0, curves.GetAt(0).GetXInfo().GetMax());
    EXPECT_STREQ("Hz", curves.GetAt(0).GetXInfo().GetUnit());
    // The axis runs from 0.01 to 100, which is -40 to 40 dB as a factor, regardless of the -24 to
    // 12 dB range set for the parameter.
    EXPECT_DOUBLE_EQ(0.01, curves.GetAt(0).GetYInfo().GetMin());
    EXPECT_DOUBLE_EQ(100.0, curves.GetAt(0).GetYInfo().GetMax());
    EXPECT_DOUBLE_EQ(1.0, curves.GetAt(0).GetYInfo().GetDefault());
    EXPECT_STREQ("Phase", curves.GetAt(1).GetYInfo().GetName());
    EXPECT_EQ(1.0, curves.GetAt(1).GetYInfo().GetMax());

    EXPECT_EQ(3, gain.GetProcessInfo()->GetInputs().GetCount());
    EXPECT_EQ(3, gain.GetProcessInfo()->GetOutputs().GetCount());
    const IConstFilterProductInfo &product = gain.GetProductInfo();
    EXPECT_STREQ("Vorlin Audio", product.GetVendor());
    EXPECT_STREQ("Vorlin's Gain", product.GetProductName());
    EXPECT_STREQ("2.0", product.GetVersion());
    EXPECT_EQ(13, product.GetCategory());
    // Two instances return the same address, so the product info is shared rather than held per
    // filter.
    EXPECT_EQ(&product, &CGain().GetProductInfo());
}

TEST_F(GainTest, CloneCarriesTheGainAndOwnsItsCurves) {
    Start(2);
    Run({1.0f}, -20.0);
    // Brings the original's curve up to date before cloning; the clone's curve is then read
    // without an update of its own.
    m_gain->UpdateOutputData();
    std::unique_ptr<IFilter> clone(m_gain->Clone());
    const float gain = static_cast<float>(FromdB(-20.0));
    EXPECT_FLOAT_EQ(gain, static_cast<float>(clone->GetOutputCurves().GetValue(0).Compute(0.0)));
    EXPECT_FALSE(clone->GetOutputCurvesDirtyStates().GetAt(0).IsDirty());
    // The originals go before the clone is used, driver first, so a clone that still leaned on the
    // original's curves or state could not pass unnoticed by design of the steps below.
    m_driver.reset();
    m_gain.reset();

    auto inputs = MakeStreams({{1.0f}, {2.0f}});
    auto outputs = MakeStreams({V(1), V(1)});
    CProcessContext context;
    context.inputs = &inputs;
    context.outputs = &outputs;
    context.samplesCount = 1;
    // The clone processes without being initialised or given a parameter: the -20 dB it applies
    // from the first sample came with the copy.
    clone->Process(context);
    EXPECT_EQ(V({gain}), Raw(outputs[0]));
    EXPECT_EQ(V({2.0f * gain}), Raw(outputs[1]));
    EXPECT_EQ(2, clone->GetOutputCurves().GetCount());
}

TEST_F(GainTest, BlocksAllocateNothing) {
    Start(2);
    auto streams = MakeStreams({V(256, 0.5f), V(256, -0.5f)});
    // Streams and the parameter change are prepared before the counting scope opens, so only the
    // blocks are counted. The first block ramps to 3 dB and the second is steady, which covers
    // both paths.
    m_driver->SetParam(0, 3.0);
    DSPTest::CAllocationScope scope;
    m_driver->RunBlock(&streams, streams, 256);
    m_driver->RunBlock(&streams, streams, 256);
    EXPECT_EQ(0u, scope.GetCount());
}

} // namespace GainTest
