/*
 * Drives CSpectrumAnalysis with sines centred on a bin and with silence, and checks the spectra it
 * reports. Samples go in through AddSample or SkipSamples, a completed frame updates the smoothed
 * powers, and UpdateOutputs then turns these into the instant and maximum tables in decibels.
 * Setup has to come first for there to be any table entries. The tests read the powers directly
 * for the smoothing and the tables for levels, thresholds and decay, and compare with a windowed
 * sum computed term by term.
 */
#include "Wexel/Audio/DSP/Algorithm/FFTAnalyzer.h"

#include "Audio/DSP/Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace FFTAnalyzerTest {

using Wexel::Audio::DSP::Algorithm::CSpectrumAnalysis;

namespace {

const double Pi = 3.14159265358979323846;

// A full-scale sine at the centre of bin k of an N-point window.
float BinSine(int k, int N, long long sample) {
    // Reducing the sample index by N first makes the signal repeat exactly each window and keeps
    // the argument of the sine small however long the run is.
    return static_cast<float>(std::sin(2 * Pi * k * static_cast<double>(sample % N) / N));
}

// A negative k feeds zeros and leaves the clock alone, so a sine fed later goes on from the phase
// where it stopped.
void Feed(CSpectrumAnalysis &analysis, int count, int k, int N, long long &clock) {
    for (int i = 0; i < count; ++i)
        analysis.AddSample(k < 0 ? 0.0f : BinSine(k, N, clock++));
}

// The normalised power of bin k of one Hann-windowed frame, summed term by term.
double DirectBinPower(const std::vector<double> &frame, int k) {
    const int N = static_cast<int>(frame.size());
    std::complex<double> sum;
    for (int j = 0; j < N; ++j) {
        const double w = 0.5 - 0.5 * std::cos(2 * Pi * j / (N - 1));
        sum += frame[j] * w * std::polar(1.0, -2 * Pi * k * j / N);
    }
    // The factor 4 / N^2 puts a full-scale sine at a quarter: its windowed sum is about N / 4
    // (half for the amplitude, half for the mean of the window), so N^2 / 16 * 4 / N^2 = 0.25, or
    // -6.02 dB.
    return std::norm(sum) * 4.0 / (static_cast<double>(N) * N);
}

double Level(const CSpectrumAnalysis &analysis, int k) {
    return analysis.GetInstantTable().GetTable().GetNodeValue(k);
}

double MaxLevel(const CSpectrumAnalysis &analysis, int k) {
    return analysis.GetMaxTable().GetTable().GetNodeValue(k);
}

} // namespace

TEST(FFTAnalyzer, WithoutSetupTakesSamplesWithoutEffect) {
    CSpectrumAnalysis analysis;
    for (int i = 0; i < 100; ++i)
        analysis.AddSample(0.5f);
    analysis.SkipSamples(100);
    // The first update reports a change although nothing was analysed, and the second does not.
    // Tests that wait for a frame to complete therefore call UpdateOutputs once beforehand to use
    // up this first report.
    EXPECT_TRUE(analysis.UpdateOutputs());
    EXPECT_FALSE(analysis.UpdateOutputs());
    EXPECT_EQ(0, analysis.GetFramesCount());
    EXPECT_EQ(0, analysis.GetInstantTable().GetTable().GetCount());
}

TEST(FFTAnalyzer, TableEntriesStandAtTheirBinFrequencies) {
    // The counts agree with the bin nearest to 22000 Hz plus one for bin 0. For 2048 at 44100 that
    // is 22000 * 2048 / 44100 = 1021.7, so bin 1022 and 1023 entries; for 16384 at 192000 it is
    // 1877.3, so 1878 entries.
    struct Case {
        int N;
        double sampleRate;
        int entries;
    } cases[] = {{2048, 44100, 1023}, {32, 44100, 17}, {64, 96000, 16}, {16384, 192000, 1878}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.N);
        CSpectrumAnalysis analysis;
        analysis.Setup(c.sampleRate, c.N, 0, 0, 1, 22000);
        const auto &table = analysis.GetInstantTable().GetTable();
        ASSERT_EQ(c.entries, table.GetCount());
        EXPECT_EQ(0.0, table.GetMin());
        EXPECT_DOUBLE_EQ((c.entries - 1) * c.sampleRate / c.N, table.GetMax());
        EXPECT_DOUBLE_EQ(table.GetMax(), analysis.GetMaxTable().GetTable().GetMax());
        // A bin's frequency must map back to its own index, tried near both ends and inside the
        // table. The tolerance allows for rounding in the division.
        for (int k : {1, c.entries / 3, c.entries - 2})
            EXPECT_NEAR(k, table.GetPosition(k * c.sampleRate / c.N), 1e-9) << k;
    }
}

// At low precision a bin-centred sine is read back at its own frequency: the curve peaks there
// with the bin's level.
TEST(FFTAnalyzer, SineIsPlottedAtItsFrequency) {
    const int N = 32, k = 5;
    CSpectrumAnalysis analysis;
    analysis.Setup(44100, N, 0, 0, 1, 22000);
    long long clock = 0;
    Feed(analysis, N, k, N, clock);
    ASSERT_TRUE(analysis.UpdateOutputs());
    const double frequency = k * 44100.0 / N;
    EXPECT_NEAR(Level(analysis, k), analysis.GetInstantTable().Compute(frequency), 1e-9);
    // Bins are 1378 Hz apart here, so 3% to either side is only 0.15 of a bin. A table shifted by
    // a small part of a bin would already move the peak off the sine.
    EXPECT_GT(analysis.GetInstantTable().Compute(frequency), analysis.GetInstantTable().Compute(frequency * 0.97));
    EXPECT_GT(analysis.GetInstantTable().Compute(frequency), analysis.GetInstantTable().Compute(frequency * 1.03));
}

TEST(FFTAnalyzer, BinCentredSineReadsItsWindowedPower) {
    for (int N : {256, 1024, 4096}) {
        SCOPED_TRACE(N);
        // The bin grows with N, for example 35 for N = 256, which leaves room for k + N / 4 inside
        // the table.
        const int k = N / 8 + 3;
        CSpectrumAnalysis analysis;
        analysis.Setup(44100, N, 0, 0, 1, 22000);
        long long clock = 0;
        Feed(analysis, N, k, N, clock);
        ASSERT_TRUE(analysis.UpdateOutputs());
        std::vector<double> frame(N);
        for (int j = 0; j < N; ++j)
            frame[j] = BinSine(k, N, j);
        EXPECT_NEAR(10 * std::log10(DirectBinPower(frame, k)), Level(analysis, k), 1e-5);
        EXPECT_NEAR(-6.02, Level(analysis, k), 0.05);
        // The window spreads a centred sine into the adjoining bins at about a quarter of its
        // power, so this one reads near -12 dB and checks the shape of the window too.
        EXPECT_NEAR(10 * std::log10(DirectBinPower(frame, k + 1)), Level(analysis, k + 1), 1e-4);
        // Far from the sine the Hann leakage is below the floor.
        EXPECT_EQ(-120.0, Level(analysis, k + N / 4));
    }
}

TEST(FFTAnalyzer, OverlappingFramesStartAFractionOfAWindowApart) {
    const int N = 1024;
    CSpectrumAnalysis analysis;
    analysis.Setup(44100, N, 0, 0, 2, 22000);
    // A position counts the samples a frame has taken in so far. A negative one is the wait before
    // its first sample, here half a window for the second of two frames.
    EXPECT_EQ(0, analysis.GetFramePosition(0));
    EXPECT_EQ(-512, analysis.GetFramePosition(1));
    // Uses up the report of the initial state, so that the next true can only come from a
    // completed frame.
    analysis.UpdateOutputs();
    long long clock = 0;
    // One sample short of a window nothing is analysed yet, and the powers still read zero.
    Feed(analysis, N - 1, 10, N, clock);
    EXPECT_FALSE(analysis.UpdateOutputs());
    EXPECT_EQ(0.0f, analysis.GetPowers()[10]);
    Feed(analysis, 1, 10, N, clock);
    EXPECT_TRUE(analysis.UpdateOutputs());
    EXPECT_GT(analysis.GetPowers()[10], 0.2f);
    // The second frame has come from -512 to 512 by now, so it needs 512 more samples: 511 leave
    // it incomplete and the next one completes it.
    Feed(analysis, 511, 10, N, clock);
    EXPECT_FALSE(analysis.UpdateOutputs());
    Feed(analysis, 1, 10, N, clock);
    EXPECT_TRUE(analysis.UpdateOutputs());
    // A completed frame starts again at 0 at once, while the other is half way through its window.
    EXPECT_EQ(0, analysis.GetFramePosition(1));
    EXPECT_EQ(512, analysis.GetFramePosition(0));

    // The offset is a fraction of the window and delays both frames alike: 0.5 * 1024 = 512
    // samples on top of their spacing.
    analysis.SetStartOffset(0.5);
    analysis.Reset();
    EXPECT_EQ(-512, analysis.GetFramePosition(0));
    EXPECT_EQ(-1024, analysis.GetFramePosition(1));
    EXPECT_EQ(0.0f, analysis.GetPowers()[10]);
}

TEST(FFTAnalyzer, ReleaseClosesTwentyDecibelsOverTheReleaseTime) {
    const int N = 1024, k = 40, overlap = 2;
    const double release = 10240;
    CSpectrumAnalysis analysis;
    analysis.Setup(44100, N, 0, release, overlap, 22000);
    // Smoothing happens once per completed frame, so the factor depends on the frame spacing N /
    // overlap = 512. It comes to 10^-0.1 = 0.794, and 20 such steps in 10240 samples give 10^-2,
    // which is 20 dB of power.
    const double coefficient = std::pow(10.0, -2.0 * N / (overlap * release));
    EXPECT_FLOAT_EQ(static_cast<float>(coefficient), analysis.GetReleaseCoef());
    EXPECT_EQ(0.0f, analysis.GetAttackCoef());
    EXPECT_EQ(release, analysis.GetReleaseTime());

    long long clock = 0;
    Feed(analysis, 4 * N, k, N, clock);
    const double steady = analysis.GetPowers()[k];
    ASSERT_GT(steady, 0.2);
    // Every half window a frame completes; the first ones still hold part of the sine.
    Feed(analysis, N, -1, N, clock);
    // After a full window of zeros neither frame holds any sine, so from here each completion is a
    // pure multiplication by the coefficient.
    const double held = analysis.GetPowers()[k];
    Feed(analysis, N / 2, -1, N, clock);
    EXPECT_NEAR(held * coefficient, analysis.GetPowers()[k], 1e-6 * held);
    const double start = analysis.GetPowers()[k];
    // 10240 / 512 = 20 completions, fed as 20 * 1024 / 2 = 10240 zeros.
    const int completions = static_cast<int>(release / (N / overlap));
    Feed(analysis, completions * N / 2, -1, N, clock);
    EXPECT_NEAR(start * 0.01, analysis.GetPowers()[k], 1e-4 * start);
}

TEST(FFTAnalyzer, AttackSmoothsTheRiseAndZeroTimesFollowAtOnce) {
    const int N = 512, k = 20;
    CSpectrumAnalysis smooth;
    smooth.Setup(44100, N, 2 * N, 0, 1, 22000);
    // An attack of two windows gives 10^-1 = 0.1, so the first frame, starting from zero power,
    // reaches 90% of its target.
    const double coefficient = std::pow(10.0, -2.0 * N / (2.0 * N));
    long long clock = 0;
    Feed(smooth, N, k, N, clock);
    std::vector<double> frame(N);
    for (int j = 0; j < N; ++j)
        frame[j] = BinSine(k, N, j);
    const double power = DirectBinPower(frame, k);
    EXPECT_NEAR(power * (1 - coefficient), smooth.GetPowers()[k], 1e-6);

    CSpectrumAnalysis instant;
    instant.Setup(44100, N, 0, 0, 1, 22000);
    clock = 0;
    Feed(instant, N, k, N, clock);
    EXPECT_NEAR(power, instant.GetPowers()[k], 1e-6);
    Feed(instant, N, -1, N, clock);
    // With a zero release nothing of the old power is left after one frame of zeros, so the
    // comparison can be exact.
    EXPECT_EQ(0.0f, instant.GetPowers()[k]);
}

TEST(FFTAnalyzer, ThresholdsHoldWeakBinsAtTheFloor) {
    const int N = 256, k = 30;
    CSpectrumAnalysis analysis;
    analysis.Setup(44100, N, 0, 0, 1, 22000);
    long long clock = 0;
    Feed(analysis, N, k, N, clock);
    analysis.UpdateOutputs();
    const double peak = Level(analysis, k);
    const double neighbour = Level(analysis, k + 1);
    // Makes sure that the neighbour stands far above the floor, so that its later drop to -120 is
    // due to the threshold.
    ASSERT_GT(neighbour, -20.0);
    EXPECT_EQ(-120.0, Level(analysis, k + 64));

    analysis.SetAbsThresholdOn(true);
    // The absolute threshold is a power, not a level. One decibel above the neighbour lies between
    // it and the peak, which is about 6 dB higher.
    analysis.SetAbsThreshold(std::pow(10.0, (neighbour + 1) / 10));
    // No samples were added since the last update: changing a threshold is enough to have the
    // tables computed again.
    ASSERT_TRUE(analysis.UpdateOutputs());
    EXPECT_EQ(peak, Level(analysis, k));
    EXPECT_EQ(-120.0, Level(analysis, k + 1));

    // Half way in decibels from the floor to the strongest bin.
    analysis.SetAbsThresholdOn(false);
    analysis.SetRelThresholdOn(true);
    analysis.SetRelThreshold(0.5);
    ASSERT_TRUE(analysis.UpdateOutputs());
    // Half of the way from -120 up to the peak is -120 + (peak + 120) / 2 = (peak - 120) / 2,
    // about -63 dB for a peak of -6.
    const double threshold = (peak - 120.0) * 0.5;
    for (int i = 0; i < analysis.GetInstantTable().GetTable().GetCount(); ++i) {
        // A power of zero gives minus infinity, which is below the threshold, so such a bin is
        // expected at the floor.
        const double level = 10 * std::log10(static_cast<double>(analysis.GetPowers()[i]));
        EXPECT_EQ(level >= threshold ? Level(analysis, i) : -120.0, Level(analysis, i)) << i;
    }

    // Silence has no power at all: every bin reads the floor.
    analysis.SetFloor(-200);
    analysis.SetRelThresholdOn(false);
    Feed(analysis, N, -1, N, clock);
    ASSERT_TRUE(analysis.UpdateOutputs());
    for (int i = 0; i < analysis.GetInstantTable().GetTable().GetCount(); ++i)
        EXPECT_EQ(-200.0, Level(analysis, i)) << i;
}

TEST(FFTAnalyzer, MaximumHoldsAndFallsAtItsRate) {
    const int N = 256, k = 12;
    CSpectrumAnalysis analysis;
    analysis.Setup(44100, N, 0, 0, 1, 22000);
    long long clock = 0;
    Feed(analysis, N, k, N, clock);
    analysis.UpdateOutputs();
    const double peak = Level(analysis, k);
    Feed(analysis, N, -1, N, clock);
    analysis.UpdateOutputs();
    EXPECT_EQ(-120.0, Level(analysis, k));
    // Before any decay rate is set the maximum stays at the peak, even though the instant level
    // has dropped to the floor.
    EXPECT_EQ(peak, MaxLevel(analysis, k));

    analysis.SetMaxDecay(0.01);
    analysis.SkipSamples(1000);
    // Skipping gives no new output by itself, but the skipped samples still count towards the fall
    // at the next update.
    EXPECT_FALSE(analysis.UpdateOutputs());
    Feed(analysis, N, -1, N, clock);
    analysis.UpdateOutputs();
    // The rate is in decibels per sample: 1256 samples at 0.01 make a fall of 12.56 dB.
    EXPECT_NEAR(peak - (1000 + N) * 0.01, MaxLevel(analysis, k), 1e-9);
    const auto &table = analysis.GetMaxTable().GetTable();
    const int last = table.GetCount() - 1;
    // The data runs two entries past the last node, and both repeat its value.
    EXPECT_EQ(table.GetData()[last + 1], table.GetData()[last + 2]);
    EXPECT_EQ(table.GetData()[last + 1], MaxLevel(analysis, last));

    // A new window length starts the maximum again from the (cleared) instant spectrum.
    analysis.Setup(44100, 2 * N, 0, 0, 1, 22000);
    EXPECT_EQ(-120.0, MaxLevel(analysis, k));
    analysis.UpdateOutputs();
    EXPECT_EQ(-120.0, MaxLevel(analysis, k));
}

// Hours of silence without an output update: the count of samples behind the fall saturates
// instead of wrapping, so the maximum keeps falling and never jumps up.
TEST(FFTAnalyzer, MaximumFallsAfterAnyLengthOfSilence) {
    const int N = 256, k = 12;
    CSpectrumAnalysis analysis;
    analysis.Setup(44100, N, 0, 0, 1, 22000);
    long long clock = 0;
    Feed(analysis, N, k, N, clock);
    analysis.UpdateOutputs();
    const double peak = MaxLevel(analysis, k);
    // Six billion samples at this rate would be a fall of 60 dB. The bounds below fit a count that
    // stops at 2^31 - 1 instead, which gives 21.47 dB.
    analysis.SetMaxDecay(1e-8);
    for (int i = 0; i < 3; ++i)
        analysis.SkipSamples(2000000000);
    Feed(analysis, N, -1, N, clock);
    ASSERT_TRUE(analysis.UpdateOutputs());
    EXPECT_LT(MaxLevel(analysis, k), peak - 20);
    EXPECT_GE(MaxLevel(analysis, k), peak - 22);
}

TEST(FFTAnalyzer, SkippedSamplesMoveTheFramesOverZeros) {
    const int N = 128;
    CSpectrumAnalysis analysis;
    analysis.Setup(44100, N, 0, 0, 2, 22000);
    analysis.UpdateOutputs();
    // The frames begin at 0 and -64, so 100 skipped samples bring them to 100 and 36.
    analysis.SkipSamples(100);
    EXPECT_EQ(100, analysis.GetFramePosition(0));
    EXPECT_EQ(36, analysis.GetFramePosition(1));
    // 100 + 30 passes the window length of 128 and wraps to 2, while the other frame moves on to
    // 66.
    analysis.SkipSamples(30);
    EXPECT_EQ(2, analysis.GetFramePosition(0));
    EXPECT_EQ(66, analysis.GetFramePosition(1));
    // Skips longer than a window wrap several times: 1002 - 7 * 128 = 106 and 1066 - 8 * 128 = 42.
    analysis.SkipSamples(1000);
    EXPECT_EQ(106, analysis.GetFramePosition(0));
    EXPECT_EQ(42, analysis.GetFramePosition(1));
    EXPECT_FALSE(analysis.UpdateOutputs());
}

// Long silence skipped in small steps ends with the frames where skipping it at once leaves
// them, holding zeros only: what follows is analysed alike, after a reset too.
TEST(FFTAnalyzer, SilenceSkippedInStepsLeavesTheFramesAsOneLongSkip) {
    const int N = 256;
    const struct {
        const char *label;
        bool reset;
        int step;
    } cases[] = {{"after samples", false, 100},
                 {"after samples, odd steps", false, 37},
                 {"after a reset", true, 100},
                 {"after a reset, steps of a window", true, N}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        CSpectrumAnalysis stepped, once;
        for (CSpectrumAnalysis *analysis : {&stepped, &once}) {
            analysis->SetStartOffset(0.7);
            analysis->Setup(44100, N, 0, 2000, 3, 22000);
            long long clock = 0;
            // Leaves the frames partly filled with sine, so a skip that moved the positions
            // without writing zeros would show up in the later powers.
            Feed(*analysis, N + 77, 13, N, clock);
            if (c.reset)
                analysis->Reset();
        }
        // 2309 samples is no multiple of any of the steps, so the last step is a shorter one and
        // the frames end at odd positions.
        const int silence = 9 * N + 5;
        for (int done = 0; done < silence; done += c.step)
            stepped.SkipSamples(std::min(c.step, silence - done));
        once.SkipSamples(silence);
        for (int f = 0; f < 3; ++f)
            EXPECT_EQ(stepped.GetFramePosition(f), once.GetFramePosition(f)) << f;
        // Both clocks start at zero so that the two objects receive identical samples, which
        // allows exact comparison of the powers.
        long long clock = 0, onceClock = 0;
        Feed(stepped, 2 * N, 21, N, clock);
        Feed(once, 2 * N, 21, N, onceClock);
        ASSERT_EQ(stepped.GetPowers().GetCount(), once.GetPowers().GetCount());
        for (int k = 0; k < once.GetPowers().GetCount(); ++k)
            ASSERT_EQ(stepped.GetPowers()[k], once.GetPowers()[k]) << k;
    }
}

TEST(FFTAnalyzer, CopiesAnalyseOnTheirOwn) {
    const int N = 256, k = 9;
    CSpectrumAnalysis original;
    original.Setup(44100, N, 0, 3000, 2, 22000);
    long long clock = 0;
    Feed(original, N + 50, k, N, clock);
    // The copy is taken in the middle of a frame, so the samples gathered so far must be copied
    // along with the powers.
    CSpectrumAnalysis copy(original);
    const std::vector<float> before(copy.GetPowers().GetData(),
                                    copy.GetPowers().GetData() + copy.GetPowers().GetCount());
    // The copy keeps its own clock from this moment and later gets the very samples that the
    // original gets now.
    long long copyClock = clock;
    Feed(original, 2 * N, 2 * k, N, clock);
    // Feeding the original must leave the copy's powers as they were, which fails if the two share
    // a buffer.
    EXPECT_EQ(before,
              std::vector<float>(copy.GetPowers().GetData(), copy.GetPowers().GetData() + copy.GetPowers().GetCount()));
    Feed(copy, 2 * N, 2 * k, N, copyClock);
    original.UpdateOutputs();
    copy.UpdateOutputs();
    for (int i = 0; i < original.GetInstantTable().GetTable().GetCount(); ++i)
        ASSERT_EQ(Level(original, i), Level(copy, i)) << i;
    EXPECT_EQ(original.GetFramePosition(1), copy.GetFramePosition(1));
}

TEST(FFTAnalyzer, AnalysisAllocatesNothing) {
    const int N = 1024;
    CSpectrumAnalysis analysis;
    analysis.Setup(48000, N, 100, 2000, 3, 22000);
    long long clock = 0;
    // Counting begins after the first Setup, which may allocate. From here on, frames, skips,
    // updates and a Setup with only new times must do without memory.
    DSPTest::CAllocationScope scope;
    Feed(analysis, 5 * N, 17, N, clock);
    analysis.SkipSamples(3000);
    analysis.UpdateOutputs();
    analysis.Setup(48000, N, 200, 1000, 3, 22000);
    EXPECT_EQ(0u, scope.GetCount());
}

} // namespace FFTAnalyzerTest
