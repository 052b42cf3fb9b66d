/*
 * Tests a chain that raises the sample rate, applies a shaper and comes back down, with 0, 1 or 2
 * doubling stages. Setup fixes the channels and SetStagesCount the stages in use; after that
 * Process takes one value for one channel with the shaper as a callable. Counting the calls shows
 * the rate, while tones and a clipper show the filtering. The last tests compare chains exactly,
 * which works when both have had the same inputs since their last clearing.
 */
#include "PluginsFilters/Quarvex/OversamplingChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace OversamplingChainTest {

using PluginsFilters::COversamplingChain;

namespace {

const double Pi = 3.14159265358979323846;

// Stands for the unshaped path: the value still goes through whatever filters the chain uses.
struct SIdentity {
    double operator()(double x) const { return x; }
};

} // namespace

TEST(OversamplingChain, WithoutStagesEvaluatesTheShaperOnceAtTheSampleRate) {
    COversamplingChain chain;
    chain.Setup(2);
    chain.SetStagesCount(0);
    int calls = 0;
    const auto square = [&calls](double x) {
        ++calls;
        return x * x;
    };
    for (double x : {0.5, -0.25, 3.0}) {
        // Exact equality holds because no filter runs without stages. Only channel 1 uses the
        // counting shaper, hence 3 calls for 6 values.
        EXPECT_EQ(x * x, chain.Process(1, x, square));
        EXPECT_EQ(x, chain.Process(0, x, SIdentity()));
    }
    EXPECT_EQ(3, calls);
}

TEST(OversamplingChain, EvaluatesTheShaperAtTwiceAndFourTimesTheRate) {
    for (int stages : {1, 2}) {
        COversamplingChain chain;
        chain.Setup(1);
        chain.SetStagesCount(stages);
        int calls = 0;
        const auto counting = [&calls](double x) {
            ++calls;
            return x;
        };
        for (int n = 0; n < 10; ++n)
            chain.Process(0, 0.1 * n, counting);
        // Ten inputs make 20 calls with one stage and 40 with two.
        EXPECT_EQ(10 << stages, calls);
    }
}

TEST(OversamplingChain, PassesLowTonesAndMatchesTheDryChain) {
    for (int stages : {1, 2}) {
        COversamplingChain wet, dry;
        wet.Setup(1);
        dry.Setup(1);
        wet.SetStagesCount(stages);
        dry.SetStagesCount(stages);
        double peak = 0.0;
        for (int n = 0; n < 6000; ++n) {
            const double x = std::sin(0.05 * Pi * n);
            const double y = wet.Process(0, x, [](double v) { return v; });
            // With a shaper that changes nothing, wet and dry must agree from the first value on,
            // so mixing them adds no delay between the two.
            EXPECT_EQ(y, dry.Process(0, x, SIdentity()));
            if (n > 3000)
                peak = std::max(peak, std::fabs(y));
        }
        EXPECT_NEAR(1.0, peak, 1e-3) << stages << " stages";
    }
}

TEST(OversamplingChain, KeepsHarmonicsAboveNyquistFromFoldingBack) {
    // A hard clipper makes harmonics far above the sample rate. Clipping at the sample rate folds
    // the fifth harmonic of this tone (5 x 0.1137 = 0.5685 cycles per sample) back to 0.4315, where
    // the tone has no harmonic of its own; at four times the rate the fifth harmonic is filtered
    // before the rate comes down.
    COversamplingChain chain;
    chain.Setup(1);
    chain.SetStagesCount(2);
    const auto clip = [](double v) { return v > 0.3 ? 0.3 : v < -0.3 ? -0.3 : v; };
    const double w = 2 * Pi * 0.1137;
    std::vector<double> plain, oversampled;
    for (int n = 0; n < 4000 + 8192; ++n) {
        const double x = std::sin(w * n);
        const double y = chain.Process(0, x, clip);
        // The first 4000 values let the filters settle; the other 8192 are analysed.
        if (n >= 4000) {
            plain.push_back(clip(x));
            oversampled.push_back(y);
        }
    }
    const auto magnitude = [](const std::vector<double> &signal, double frequency) {
        std::complex<double> sum = 0.0;
        for (std::size_t n = 0; n < signal.size(); ++n) {
            // The tone makes about 931.4 cycles in 8192 values, not a whole number. The window,
            // which falls to zero at the ends, keeps that from spreading into the reading at
            // 0.4315.
            const double window = 0.5 - 0.5 * std::cos(2 * Pi * n / signal.size());
            sum += window * signal[n] * std::polar(1.0, -2 * Pi * frequency * n);
        }
        return std::abs(sum);
    };
    const double tone = magnitude(oversampled, 0.1137);
    EXPECT_NEAR(magnitude(plain, 0.1137), tone, tone * 0.01);
    const double foldedPlain = magnitude(plain, 0.4315), foldedOversampled = magnitude(oversampled, 0.4315);
    // Makes sure that the plain clipper does fold a clear amount back, so that the factor of 50
    // asked for next means something.
    EXPECT_GT(foldedPlain, tone * 1e-2);
    EXPECT_LT(foldedOversampled, foldedPlain * 2e-2);
}

TEST(OversamplingChain, StagesComingIntoUseStartClearedWithTheOversamplingDesign) {
    COversamplingChain chain;
    chain.Setup(1);
    // Set-up alone gives both stages six sections of set 0, before any stage is in use.
    EXPECT_EQ(6, chain.GetInterpolationFilter(0).GetCoefficientsCount());
    EXPECT_EQ(0, chain.GetInterpolationFilter(0).GetDesignSet());
    EXPECT_EQ(1.0, chain.GetInterpolationFilter(1).GetGain());
    EXPECT_EQ(0.5, chain.GetDecimationFilter(1).GetGain());

    chain.SetStagesCount(1);
    EXPECT_EQ(1, chain.GetStagesCount());
    EXPECT_EQ(3, chain.GetDecimationFilter(0).GetCoefficientsCount());
    EXPECT_EQ(1, chain.GetDecimationFilter(0).GetDesignSet());
    // Stage 1 is not in use yet and keeps its set-up design; just the stage coming into use was
    // redesigned.
    EXPECT_EQ(6, chain.GetDecimationFilter(1).GetCoefficientsCount());
    for (int n = 0; n < 20; ++n)
        chain.Process(0, 1.0, SIdentity());

    chain.SetStagesCount(2);
    COversamplingChain fresh;
    fresh.Setup(1);
    fresh.SetStagesCount(2);
    // Stage 1 is new and cleared; stage 0 keeps the ringing of the values before.
    EXPECT_NE(fresh.Process(0, 0.0, SIdentity()), chain.Process(0, 0.0, SIdentity()));
    chain.Clear();
    fresh.Clear();
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(fresh.Process(0, 0.5, SIdentity()), chain.Process(0, 0.5, SIdentity()));

    // Set-up keeps the stage count and gives the stages the steepest type of the set in use.
    chain.Setup(2);
    EXPECT_EQ(2, chain.GetStagesCount());
    // Set-up goes back from 3 sections to 6 but stays with set 1, which SetStagesCount had chosen.
    EXPECT_EQ(6, chain.GetInterpolationFilter(0).GetCoefficientsCount());
    EXPECT_EQ(1, chain.GetInterpolationFilter(0).GetDesignSet());
    chain.SetStagesCount(7);
    EXPECT_EQ(2, chain.GetStagesCount());
}

TEST(OversamplingChain, LanesSideBySideGiveWhatTheirOwnCallsGive) {
    // Bends differently on each side, so a sign error shows: 1 becomes 0.2 + 0.8 x 0.3 = 0.44, and
    // -0.8 becomes -0.5.
    const auto shaper = [](double v) { return v > 0.2 ? 0.2 + (v - 0.2) * 0.3 : v < -0.5 ? -0.5 : v; };
    const auto pass = [](double v) { return v; };
    for (int stages = 0; stages <= 2; ++stages) {
        // Lanes: wet and dry of channel 0, then of channel 1; references run one call each.
        COversamplingChain wet, dry, wetReference, dryReference;
        for (COversamplingChain *chain : {&wet, &dry, &wetReference, &dryReference}) {
            chain->Setup(2);
            chain->SetStagesCount(stages);
        }
        // Entry l of the three arrays describes lane l. Each chain appears twice, once per
        // channel, so its channels advance within one call.
        COversamplingChain *const chains[4] = {&wet, &dry, &wet, &dry};
        const int channels[4] = {0, 0, 1, 1};
        const bool shaped[4] = {true, false, true, false};
        for (int n = 0; n < 300; ++n) {
            double values[4] = {std::sin(0.9 * n), std::cos(0.4 * n), 0.8 * std::sin(2.1 * n), 0.01 * n};
            // Worked out first, because ProcessLanes overwrites values with its results.
            const double expected[4] = {
                wetReference.Process(0, values[0], shaper), dryReference.Process(0, values[1], pass),
                wetReference.Process(1, values[2], shaper), dryReference.Process(1, values[3], pass)};
            COversamplingChain::ProcessLanes(chains, channels, shaped, values, shaper);
            for (int l = 0; l < 4; ++l)
                ASSERT_EQ(expected[l], values[l]) << stages << " " << n << " " << l;
        }
    }
}

} // namespace OversamplingChainTest
