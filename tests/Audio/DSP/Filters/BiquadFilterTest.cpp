// The section, states and curves that the peak and shelf filters share.

#include "Wexel/Audio/DSP/Filters/BiquadFilter.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/DSP/Filters/PeakFilter.h"
#include "Wexel/Audio/DSP/Filters/ShelfFilter.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include "Audio/DSP/Filters/FilterRun.h"
#include "Audio/DSP/Functions/MeasuredResponse.h"
#include "Audio/DSP/Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace BiquadFilterTest {

using namespace Wexel::Audio::DSP;
using namespace Wexel::Audio::DSP::Filters;
using DSPTest::CFilterRun;
using DSPTest::CSignals;

namespace {

// Indexes of the output curves, in the order in which the filters list their curve infos.
enum { kGain, kGainDb, kPhase };

// Repeatable noise: the same seed gives the same samples, which lets two runs be compared exactly.
// The seed wraps around as unsigned arithmetic does; with a 32-bit unsigned its upper 24 bits,
// divided by 2^23, span 0 to just under 2, so samples lie from -1 to just under 1.
std::vector<float> Noise(int n, unsigned seed = 1) {
    std::vector<float> noise(n);
    for (int k = 0; k < n; ++k) {
        seed = seed * 1664525u + 1013904223u;
        noise[k] = static_cast<float>(seed >> 8) / (1 << 23) - 1.0f;
    }
    return noise;
}

} // namespace

TEST(BiquadFilter, OutputsSilenceUntilADesignRan) {
    CPeakFilter filter(1);
    CFilterRun run(filter, 44100, false);
    const CSignals output = run.Process({Noise(256)});
    // Compared exactly, since an undesigned section must give true zeros and not a quiet version
    // of the noise.
    for (float y : output[0])
        ASSERT_EQ(0.0f, y);
}

// What the curves show is what the section does to a sine, gain, decibels and phase.
TEST(BiquadFilter, CurvesShowTheMeasuredResponse) {
    const double rate = 48000;
    CPeakFilter peak(2);
    CLowShelfFilter low(2);
    CHighShelfFilter high(2);
    // Values are listed by parameter index. Frequency comes first in all three filters, but the
    // gain is third in the peak filter and second in the shelves.
    struct {
        CBiquadFilter *filter;
        std::vector<double> values;
    } cases[] = {{&peak, {1000, 0.7, 9}}, {&low, {300, -12}}, {&high, {6000, 15}}};
    for (auto &c : cases) {
        CFilterRun run(*c.filter, rate);
        for (size_t i = 0; i < c.values.size(); ++i)
            run.Set(static_cast<int>(i), c.values[i]);
        // The curves change only when refreshed, so this must come after the last Set and before a
        // curve is read.
        run.RefreshCurves();
        for (double f : {50.0, 300.0, 1000.0, 6000.0, 18000.0}) {
            SCOPED_TRACE(testing::Message() << c.filter->GetProductInfo().GetName() << " at " << f << " Hz");
            const std::complex<double> measured = run.Measure(f);
            const double gain = run.Curve(kGain).Compute(f);
            // The tolerance scales with the gain, so boosts and cuts are held to the same relative
            // error.
            EXPECT_NEAR(std::abs(measured), gain, 2e-5 * gain);
            // Both curves come from the same coefficients, so this is held far tighter than the
            // measured values.
            EXPECT_NEAR(20 * std::log10(gain), run.Curve(kGainDb).Compute(f), 1e-12);
            // Phase is a lag in turns, where 0 and 1 are the same angle; TurnsApart compares
            // around that seam, which a plain difference would not.
            EXPECT_NEAR(0.0, DSPTest::TurnsApart(DSPTest::LagTurns(measured), run.Curve(kPhase).Compute(f)), 1e-5);
        }
    }
}

TEST(BiquadFilter, DirtyFlagsFollowCoefficientChanges) {
    CLowShelfFilter filter(1);
    auto &states = filter.GetOutputCurvesDirtyStates();
    ASSERT_EQ(3, states.GetCount());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(states.GetAt(i).IsDirty()) << "after construction: " << i;

    CFilterRun run(filter, 44100);
    // RefreshCurves reports the flags and leaves them clear, which is why an immediate second call
    // gives all false.
    EXPECT_EQ(std::vector<bool>({true, true, true}), run.RefreshCurves()) << "the defaults were designed";
    EXPECT_EQ(std::vector<bool>({false, false, false}), run.RefreshCurves());
    run.Set(1, 6);
    EXPECT_EQ(std::vector<bool>({true, true, true}), run.RefreshCurves());
    run.Set(1, 6);
    EXPECT_EQ(std::vector<bool>({false, false, false}), run.RefreshCurves()) << "same values";

    // Not refreshed on purpose: the coefficients are for -3 dB while the curves still show 6 dB
    // when the copy is made.
    run.Set(1, -3);
    // The caller owns the clone.
    std::unique_ptr<IFilter> copy(filter.Clone());
    auto &copied = copy->GetOutputCurvesDirtyStates();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(copied.GetAt(i).IsDirty()) << "after copy: " << i;
    // Read before the update. The copy starts with clean flags and the old curve, and
    // UpdateOutputData alone must notice the coefficients it took over.
    const double before = copy->GetOutputCurves().GetValue(kGain).Compute(100);
    copy->UpdateOutputData();
    EXPECT_TRUE(copied.GetAt(kGain).IsDirty());
    EXPECT_NE(before, copy->GetOutputCurves().GetValue(kGain).Compute(100));
}

// The curves start at a gain of 1, 0 dB and no lag, although the section itself is silent until it
// is designed.
TEST(BiquadFilter, CurvesOfANewFilterAreFlat) {
    CPeakFilter filter(1);
    for (double f : {20.0, 1000.0, 22000.0}) {
        EXPECT_EQ(1.0, filter.GetOutputCurves().GetValue(kGain).Compute(f));
        EXPECT_EQ(0.0, filter.GetOutputCurves().GetValue(kGainDb).Compute(f));
        EXPECT_EQ(0.0, filter.GetOutputCurves().GetValue(kPhase).Compute(f));
    }
    const auto &infos = filter.GetOutputCurveInfos();
    ASSERT_EQ(3, infos.GetCount());
    // The gain limits match the decibel limits: 10^(-40 / 20) = 0.01 and 10^(40 / 20) = 100.
    const struct {
        const char *name;
        double min, max, defaultValue;
    } expected[] = {{"Frequency Response (Gain)", 0.01, 100, 1},
                    {"Frequency Response (Gain dB)", -40, 40, 0},
                    {"Frequency Response (Phase)", 0, 1, 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        const auto &info = infos.GetAt(i);
        EXPECT_STREQ(expected[i].name, info.GetName());
        EXPECT_STREQ("Frequency", info.GetXInfo().GetName());
        EXPECT_EQ(20.0, info.GetXInfo().GetMin());
        EXPECT_EQ(22000.0, info.GetXInfo().GetMax());
        EXPECT_NEAR(expected[i].min, info.GetYInfo().GetMin(), 1e-15);
        EXPECT_NEAR(expected[i].max, info.GetYInfo().GetMax(), 1e-12);
        EXPECT_EQ(expected[i].defaultValue, info.GetYInfo().GetDefault());
    }
}

// A silent block is skipped (no tail): the delay lines are cleared and the next sound starts from
// zero; the curves stay.
TEST(BiquadFilter, SilentBlockClearsTheDelayLines) {
    CPeakFilter filter(1), fresh(1);
    CFilterRun run(filter, 44100), freshRun(fresh, 44100);
    // Both filters get the same 12 dB boost. At 0 dB the section would pass its input, and
    // leftovers in the delay lines would hardly show.
    for (CFilterRun *r : {&run, &freshRun}) {
        r->Set(0, 1000);
        r->Set(2, 12);
    }
    run.Process({Noise(512, 3)});
    // Clears the flags now, so that the check at the end sees only what the silent block did.
    run.RefreshCurves();
    const double curve = run.Curve(kGain).Compute(1000);
    run.Process({std::vector<float>(512, 0.0f)});
    // The fresh filter has heard nothing before, so exact equality shows that no trace of the
    // first noise is left.
    EXPECT_EQ(run.Process({Noise(256, 9)}), freshRun.Process({Noise(256, 9)}));
    EXPECT_EQ(std::vector<bool>({false, false, false}), run.RefreshCurves());
    EXPECT_EQ(curve, run.Curve(kGain).Compute(1000));
}

TEST(BiquadFilter, ZeroDecibelsPassTheInput) {
    CPeakFilter peak(1);
    CLowShelfFilter low(1);
    CHighShelfFilter high(1);
    const std::vector<float> input = Noise(2048);
    // The casts give the braced list one element type; the loop could not deduce it from three
    // different pointer types.
    for (CBiquadFilter *filter :
         {static_cast<CBiquadFilter *>(&peak), static_cast<CBiquadFilter *>(&low), static_cast<CBiquadFilter *>(&high)})
        for (double f : {20.0, 2000.0, 21000.0}) {
            SCOPED_TRACE(testing::Message() << filter->GetProductInfo().GetName() << " at " << f << " Hz");
            CFilterRun run(*filter, 44100);
            // Only the frequency is set; the test relies on the default gain being 0 dB.
            run.Set(0, f);
            const CSignals output = run.Process({input});
            for (size_t k = 0; k < input.size(); ++k)
                ASSERT_NEAR(input[k], output[0][k], 1e-5f) << k;
        }
}

// Frequencies reach 22 kHz at every rate: below 44 kHz they lie above half the rate, where the
// sections would turn unstable; they are designed just below it instead.
TEST(BiquadFilter, HighestFrequenciesStayStableAtEveryRate) {
    // Half of 22050 is 11025 and half of 32000 is 16000, both below the 22000 set here; at 44100
    // the limit is only 50 Hz above it.
    for (double rate : {22050.0, 32000.0, 44100.0, 96000.0, 192000.0})
        for (double gain : {-40.0, 40.0}) {
            CPeakFilter peak(1);
            CLowShelfFilter low(1);
            CHighShelfFilter high(1);
            for (CBiquadFilter *filter : {static_cast<CBiquadFilter *>(&peak), static_cast<CBiquadFilter *>(&low),
                                          static_cast<CBiquadFilter *>(&high)}) {
                SCOPED_TRACE(testing::Message()
                             << filter->GetProductInfo().GetName() << " at " << rate << " Hz, " << gain << " dB");
                CFilterRun run(*filter, rate);
                const int gainIndex = filter == &peak ? 2 : 1;
                run.Set(0, 22000);
                run.Set(gainIndex, gain);
                if (filter == &peak)
                    run.Set(1, 0.01);
                float peakLevel = 0;
                // The filter keeps its state across the eight blocks, and each uses another seed,
                // so slow growth has time to show.
                for (int block = 0; block < 8; ++block)
                    for (float y : run.ProcessChannel(Noise(1024, block + 1)))
                        peakLevel = std::isnan(y) ? HUGE_VALF : std::fmax(peakLevel, std::fabs(y));
                // A gain of 40 dB is a factor of 100 on noise within 1, so the bound leaves ten
                // times that.
                EXPECT_LT(peakLevel, 1000.0f);
                // A glide to the top and back down stays stable as well.
                run.Glide(0, 10);
                // The block runs while the frequency falls from 22000 to 10, so coefficients
                // between the two designs are used as well.
                for (float y : run.ProcessChannel(Noise(1024, 99)))
                    ASSERT_TRUE(std::isfinite(y));
            }
        }
}

TEST(BiquadFilter, ProcessingAllocatesNothing) {
    CPeakFilter peak(2);
    CLowShelfFilter low(2);
    for (CBiquadFilter *filter : {static_cast<CBiquadFilter *>(&peak), static_cast<CBiquadFilter *>(&low)}) {
        CFilterRun run(*filter, 48000);
        // Streams are made before counting starts, because building them allocates.
        auto inputs = DSPTest::MakeStreams({Noise(512, 1), Noise(512, 2)});
        auto outputs = DSPTest::MakeStreams({Noise(512), Noise(512)});
        // One steady and one gliding block run first, so buffers made on first use are not
        // counted.
        run.Process(inputs, outputs, 512);
        run.Glide(0, 5000);
        run.Process(inputs, outputs, 512);
        // Counting starts here and covers a block, glides of two parameters at once, and the curve
        // update.
        DSPTest::CAllocationScope scope;
        run.Process(inputs, outputs, 512);
        run.Glide(0, 200);
        run.Glide(1, 3);
        run.Process(inputs, outputs, 512);
        filter->UpdateOutputData();
        EXPECT_EQ(0u, scope.GetCount()) << filter->GetProductInfo().GetName();
    }
}

} // namespace BiquadFilterTest
