/*
 * Checks a peak envelope follower that rises by an attack coefficient, holds for a number of
 * samples and then falls by a release coefficient. Setup or SetupHoldFall fixes the coefficients
 * first; Step then feeds one input to one channel, whose envelope, hold counter and clip flag
 * carry the state between calls. The expected curves are closed formulas in powers of ten, because
 * a time here means the samples needed to close nine tenths of the distance. Tests that use zero
 * times compare exactly, as the envelope then takes the input over unchanged.
 */
#include "Wexel/Audio/DSP/Algorithm/PeakEnvelopeProc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace PeakEnvelopeProcTest {

namespace {

using Wexel::Audio::DSP::Algorithm::PeakEnvelopeProc;

// The coefficient that closes nine tenths of the distance in n samples: 10^(-1/n).
double NinetyPercentCoef(double n) {
    // After n samples the remaining distance is (10^(-1/n))^n = 0.1. One sample gives a
    // coefficient of 0.1; zero samples would divide by zero and stand for an immediate move,
    // coefficient 0.
    return n == 0 ? 0.0 : std::pow(10.0, -1.0 / n);
}

struct SSetupCase {
    double attack;
    int32_t hold;
    double release;
    // The whole part of release: 2205.9 gives 2205 and 0.5 gives 0, although the coefficient is
    // still taken from the fraction.
    int32_t releaseSamples;
};

TEST(PeakEnvelopeProc, SetupGivesNinetyPercentCoefficients) {
    const SSetupCase cases[] = {
        {0, 0, 0, 0}, {441, 0, 17640, 17640}, {1, 3, 1, 1}, {44.1, 10, 2205.9, 2205}, {0, 0, 0.5, 0},
    };
    for (const SSetupCase &c : cases) {
        PeakEnvelopeProc follower;
        follower.Setup(c.attack, c.hold, c.release);
        EXPECT_NEAR(NinetyPercentCoef(c.attack), follower.GetAttackCoef(), 1e-15) << c.attack;
        EXPECT_NEAR(NinetyPercentCoef(c.release), follower.GetReleaseCoef(), 1e-15) << c.release;
        EXPECT_EQ(c.hold, follower.GetHoldSamples());
        EXPECT_EQ(c.releaseSamples, follower.GetReleaseSamples());
    }
}

class PeakEnvelopeProcSteps : public ::testing::Test {
protected:
    PeakEnvelopeProc follower;
    // Step works on whichever channel it is handed, so this one lives in the fixture and starts
    // fresh for each test.
    PeakEnvelopeProc::SChannel channel;

    void Run(double x, int count) {
        for (int k = 0; k < count; ++k)
            follower.Step(channel, x);
    }
};

TEST_F(PeakEnvelopeProcSteps, AttackClosesNinetyPercentInTheAttackTime) {
    const double attack = 100;
    follower.Setup(attack, 0, 1000);
    for (int k = 1; k <= 300; ++k) {
        follower.Step(channel, 0.5);
        // With coefficient c the distance left after k samples is 0.5 * c^k. At k = 100 the
        // envelope is 0.45, at k = 300 it is 0.4995.
        ASSERT_NEAR(0.5 * (1 - std::pow(10.0, -k / attack)), channel.envelope, 1e-12) << k;
    }
    EXPECT_NEAR(0.5 * 0.999, channel.envelope, 1e-12);
}

TEST_F(PeakEnvelopeProcSteps, HoldThenReleaseByTwentyDecibelsPerReleaseTime) {
    const int32_t hold = 5;
    const double release = 50;
    follower.Setup(0, hold, release);
    follower.Step(channel, 0.8);
    ASSERT_EQ(0.8, channel.envelope);
    for (int k = 1; k <= 200; ++k) {
        follower.Step(channel, 0);
        // The first fall comes at k = 6, after five held samples. A release time of 50 means a
        // factor of ten, or 20 dB, so k = 55 gives 0.08.
        const double expected = k <= hold ? 0.8 : 0.8 * std::pow(10.0, -(k - hold) / release);
        ASSERT_NEAR(expected, channel.envelope, 1e-12) << k;
    }
}

TEST_F(PeakEnvelopeProcSteps, ReleaseMovesTowardsTheFallingInputNotToZero) {
    follower.Setup(0, 0, 10);
    follower.Step(channel, 1);
    Run(0.1, 10);
    // The distance to the input is 0.9 and a tenth of it is left after 10 samples, which gives
    // 0.19; a fall towards zero would have given 0.1.
    EXPECT_NEAR(0.1 + 0.9 * 0.1, channel.envelope, 1e-12);
}

TEST_F(PeakEnvelopeProcSteps, ARiseDuringTheHoldRestartsIt) {
    follower.Setup(0, 3, 1);
    follower.Step(channel, 0.5);
    // These two samples use up part of the hold of three. Without a restart at 0.6, the zeros that
    // follow would meet only one held sample and the envelope would fall too early.
    Run(0.1, 2);
    follower.Step(channel, 0.6);
    Run(0, 3);
    EXPECT_EQ(0.6, channel.envelope);
    Run(0, 1);
    EXPECT_NEAR(0.06, channel.envelope, 1e-12);
}

TEST_F(PeakEnvelopeProcSteps, ZeroTimesFollowTheInputAtOnce) {
    follower.Setup(0, 0, 0);
    for (double x : {0.3, 0.9, 0.2, 0.0, 1.5, 0.7}) {
        follower.Step(channel, x);
        EXPECT_EQ(x, channel.envelope) << x;
    }
}

TEST_F(PeakEnvelopeProcSteps, ClipFlagStaysOnceAnInputExceedsFullScale) {
    follower.Setup(0, 0, 0);
    // Exactly 1.0 is still within full scale, so the limit is exclusive.
    Run(1.0, 4);
    EXPECT_FALSE(channel.clipped);
    follower.Step(channel, 1.01);
    Run(0, 4);
    EXPECT_TRUE(channel.clipped);
    follower.Reset();
    EXPECT_TRUE(channel.clipped);
}

TEST_F(PeakEnvelopeProcSteps, EnvelopesBelowTwoToTheMinus1021BecomeZero) {
    follower.Setup(0, 0, 0);
    follower.Step(channel, std::ldexp(1.0, -1021));
    EXPECT_EQ(std::ldexp(1.0, -1021), channel.envelope);
    // 1.9 * 2^-1022 is still a normal double, so this shows the cut lies at 2^-1021 and not at the
    // start of the denormals.
    follower.Step(channel, std::ldexp(1.9, -1022));
    EXPECT_EQ(0.0, channel.envelope);
    follower.Step(channel, 1e-310);
    EXPECT_EQ(0.0, channel.envelope);
    follower.Setup(0, 0, 1);
    follower.Step(channel, 1e-300);
    // A release time of 1 leaves a tenth per step: 1e-307 is still above the cut, about 4.5e-308,
    // and the next value is below it. The bound of 40 keeps the loop finite.
    for (int k = 0; k < 40 && channel.envelope != 0; ++k)
        follower.Step(channel, 0);
    EXPECT_EQ(0.0, channel.envelope);
    EXPECT_FALSE(std::signbit(channel.envelope));
}

TEST(PeakEnvelopeProc, HoldFallDropsTheGivenDecibelsPerSampleAfterTheHold) {
    const double sampleRate = 1000;
    const double dBPerSecond = 15;
    const int32_t hold = 20;
    PeakEnvelopeProc follower;
    // The second argument is the fall per sample in powers of ten: 15 dB/s times 1/20 over 1000
    // samples is 0.00075. Its reciprocal, cut to 1333, is the reported release length.
    follower.SetupHoldFall(hold, dBPerSecond * (0.05 / sampleRate));
    EXPECT_EQ(0.0, follower.GetAttackCoef());
    EXPECT_EQ(static_cast<int32_t>(sampleRate / (dBPerSecond * 0.05)), follower.GetReleaseSamples());
    PeakEnvelopeProc::SChannel channel;
    follower.Step(channel, 1);
    EXPECT_EQ(1, channel.envelope);
    // 20 held samples and then 1000 falling ones, exactly one second of fall at this rate.
    for (int k = 0; k < hold + 1000; ++k)
        follower.Step(channel, 0);
    EXPECT_NEAR(-dBPerSecond, 20 * std::log10(channel.envelope), 1e-9);
}

TEST(PeakEnvelopeProc, HoldFallOfZeroNeverFalls) {
    PeakEnvelopeProc follower;
    follower.SetupHoldFall(0, 0);
    // A coefficient of 1 keeps the whole distance. The sample count is 0 here as it is for an
    // immediate release, so only the coefficient tells the two apart.
    EXPECT_EQ(1.0, follower.GetReleaseCoef());
    EXPECT_EQ(0, follower.GetReleaseSamples());
    PeakEnvelopeProc::SChannel channel;
    follower.Step(channel, 0.25);
    for (int k = 0; k < 10000; ++k)
        follower.Step(channel, 0);
    EXPECT_EQ(0.25, channel.envelope);
}

TEST(PeakEnvelopeProc, ChannelsAreIndependentAndResetKeepsClipFlags) {
    PeakEnvelopeProc follower;
    follower.SetChannelsCount(2);
    follower.Setup(0, 2, 10);
    follower.Step(follower.GetChannel(0), 2.0);
    follower.Step(follower.GetChannel(1), 0.5);
    EXPECT_EQ(2.0, follower.GetChannel(0).envelope);
    EXPECT_EQ(0.5, follower.GetChannel(1).envelope);
    EXPECT_TRUE(follower.GetChannel(0).clipped);
    EXPECT_FALSE(follower.GetChannel(1).clipped);
    // This leaves channel 0 inside its hold of two samples, so Reset meets a hold in progress.
    follower.Step(follower.GetChannel(0), 0);
    follower.Reset();
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(0.0, follower.GetChannel(c).envelope);
        EXPECT_EQ(0, follower.GetChannel(c).holdCounter);
    }
    EXPECT_TRUE(follower.GetChannel(0).clipped);
    // Growing the channel count keeps the flag of an existing channel, and the added channel
    // starts unclipped.
    follower.SetChannelsCount(3);
    EXPECT_EQ(3, follower.GetChannelsCount());
    EXPECT_TRUE(follower.GetChannel(0).clipped);
    EXPECT_FALSE(follower.GetChannel(2).clipped);
}

} // namespace

} // namespace PeakEnvelopeProcTest
