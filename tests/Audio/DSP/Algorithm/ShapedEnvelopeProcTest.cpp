/*
 * Checks an envelope follower that moves a level towards the magnitude of its input, with one time
 * and shape for rising and another for falling. The follower holds the coefficients, while the
 * level and the over-range flag live in an SState that the caller passes to each Process call, so
 * a const follower can run and a test can place the level where it needs it. Shape 1 gives
 * exponential curves, shape 0 a constant step, and shape 2 a step that shrinks with the square of
 * the distance. Times are counted in Process calls.
 */
#include "Wexel/Audio/DSP/Algorithm/ShapedEnvelopeProc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ShapedEnvelopeProcTest {

using Follower = Wexel::Audio::DSP::Algorithm::ShapedEnvelopeProc<double>;

namespace {

Follower Make(double attack, double attackShape, double release, double releaseShape) {
    Follower follower;
    follower.SetAttack(attack, attackShape);
    follower.SetRelease(release, releaseShape);
    return follower;
}

} // namespace

TEST(ShapedEnvelopeProc, UnbentFollowerClosesNineTenthsOfAStepInItsTime) {
    for (double time : {1.0, 10.0, 480.0}) {
        const Follower follower = Make(time, 1.0, 2 * time, 1.0);
        Follower::SState state;
        for (int n = 1; n <= 3 * time; ++n) {
            // The input alternates between 1 and -1, so the smooth rise holds only if the
            // magnitude is followed.
            follower.Process(state, n % 2 ? 1.0 : -1.0);
            // At n = time the gap left is 10^-1, so the level is 0.9; with a time of 10, step 20
            // gives 0.99.
            EXPECT_NEAR(1.0 - std::pow(10.0, -n / time), state.level, 1e-12) << "attack " << time << " step " << n;
        }
        const double top = state.level;
        // The release was set to twice the attack time: for a time of 10, a tenth of top is left
        // after 20 steps.
        for (int n = 1; n <= 4 * time; ++n) {
            follower.Process(state, 0.0);
            EXPECT_NEAR(top * std::pow(10.0, -n / (2 * time)), state.level, 1e-12)
                << "release " << time << " step " << n;
        }
    }
}

TEST(ShapedEnvelopeProc, ZeroTimesMoveAtOnce) {
    const Follower follower = Make(0.0, 1.0, 0.0, 1.0);
    EXPECT_EQ(1.0, follower.GetAttackCoef());
    EXPECT_EQ(1.0, follower.GetReleaseCoef());
    Follower::SState state;
    for (double x : {0.5, -0.8, 0.3, 0.0, 0.9, 0.25}) {
        follower.Process(state, x);
        EXPECT_DOUBLE_EQ(std::fabs(x), state.level);
    }
    // A NaN time ends up with the same coefficient as a time of 0, so it cannot spread into the
    // level.
    Follower nan;
    nan.SetRelease(std::numeric_limits<double>::quiet_NaN(), 1.0);
    nan.SetAttack(std::numeric_limits<double>::quiet_NaN(), 1.0);
    EXPECT_EQ(1.0, nan.GetReleaseCoef());
    EXPECT_EQ(1.0, nan.GetAttackCoef());
}

TEST(ShapedEnvelopeProc, ShapeZeroRampsLinearlyAndStopsAtTheInput) {
    const Follower follower = Make(100.0, 0.0, 1000.0, 0.0);
    const double up = follower.GetAttackCoef(), down = follower.GetReleaseCoef();
    Follower::SState state;
    for (int n = 1; n <= 10; ++n) {
        follower.Process(state, 0.5);
        EXPECT_NEAR(n * up, state.level, 1e-15);
    }
    // A small target is reached, never passed.
    state.level = 0.0;
    follower.Process(state, up / 3);
    EXPECT_EQ(up / 3, state.level);

    state.level = 0.5;
    // Ten steps must stay above 0.1, or the stop at the input would bend the straight line checked
    // here.
    for (int n = 1; n <= 10; ++n) {
        follower.Process(state, 0.1);
        EXPECT_NEAR(0.5 - n * down, state.level, 1e-15);
    }
    // The release goes below an input it equals, but never below 0.
    state.level = 0.2;
    follower.Process(state, 0.2);
    EXPECT_NEAR(0.2 - down, state.level, 1e-15);
    state.level = down / 2;
    follower.Process(state, 0.0);
    EXPECT_EQ(0.0, state.level);
}

TEST(ShapedEnvelopeProc, ShapeTwoMovesSlowlyNearTheTarget) {
    const Follower straight = Make(50.0, 1.0, 50.0, 1.0);
    const Follower bent = Make(50.0, 2.0, 50.0, 2.0);
    Follower::SState a, b;
    // From a distance of 1 the first steps are equal.
    straight.Process(a, 1.0);
    bent.Process(b, 1.0);
    EXPECT_EQ(a.level, b.level);
    // The gap shrinks for both, but squaring a distance below 1 makes it smaller still, so the
    // bent follower stays behind.
    for (int n = 0; n < 200; ++n) {
        straight.Process(a, 1.0);
        bent.Process(b, 1.0);
        EXPECT_LT(b.level, a.level);
    }
    // The step is the coefficient times the squared distance.
    const double before = b.level;
    bent.Process(b, 1.0);
    EXPECT_NEAR(before + (1.0 - before) * (1.0 - before) * bent.GetAttackCoef(), b.level, 1e-15);
}

TEST(ShapedEnvelopeProc, FlagsInputsAboveOneUntilCleared) {
    const Follower follower = Make(10.0, 1.0, 10.0, 1.0);
    Follower::SState state;
    follower.Process(state, 1.0);
    EXPECT_FALSE(state.overRange);
    follower.Process(state, -1.5);
    EXPECT_TRUE(state.overRange);
    follower.Process(state, 0.0);
    EXPECT_TRUE(state.overRange);
}

TEST(ShapedEnvelopeProc, TinyLevelsBecomeZero) {
    // The huge release time makes a step almost nothing, so a level that turns to 0 was flushed
    // and did not decay there.
    const Follower follower = Make(10.0, 1.0, 1e9, 1.0);
    Follower::SState state;
    state.level = 1e-300;
    follower.Process(state, 0.0);
    EXPECT_GT(state.level, 0.0);
    // This is still a normal double, so flushing sets in before the level becomes subnormal.
    state.level = 4e-308;
    follower.Process(state, 0.0);
    EXPECT_EQ(0.0, state.level);
    EXPECT_FALSE(std::signbit(state.level));
}

TEST(ShapedEnvelopeProc, TracksThePeaksOfATone) {
    // A 1 kHz tone at 48 kHz whose amplitude steps 0.2, 0.8, 0.4: a fast attack reaches each new
    // peak within a period, a slow release stays close under it between peaks; bent shapes track
    // too.
    const double pi = 3.14159265358979323846;
    for (double shape : {0.6, 1.0, 1.5}) {
        const Follower follower = Make(5.0, shape, 4800.0, shape);
        // The state is kept across the amplitudes, so the last one also checks the fall from 0.8
        // to 0.4.
        Follower::SState state;
        const double amplitudes[] = {0.2, 0.8, 0.4};
        for (double amplitude : amplitudes) {
            double low = 1.0, high = 0.0;
            for (int n = 0; n < 48000; ++n) {
                follower.Process(state, amplitude * std::sin(2 * pi * 1000 * n / 48000.0));
                // Only the second half of each second is measured, after the level has settled.
                // With shape 1, the 24 samples between rectified peaks lose a factor of
                // 10^(-24/4800), about 1.1 percent, well inside the 5 percent allowed.
                if (n >= 24000) {
                    low = std::min(low, state.level);
                    high = std::max(high, state.level);
                }
            }
            EXPECT_LE(high, amplitude + 1e-12) << "shape " << shape;
            EXPECT_GT(low, amplitude * 0.95) << "shape " << shape << " amplitude " << amplitude;
        }
    }
}

} // namespace ShapedEnvelopeProcTest
