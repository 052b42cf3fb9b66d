#include "Wexel/Audio/DSP/Algorithm/BiquadDesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

namespace BiquadDesignTest {

using namespace Wexel::Audio::DSP::Algorithm;

namespace {

const double kPi = 3.141592653589793;

enum class EKind { LowShelf, HighShelf, Peak };

// The cookbook's formulas as published (shelf slope 1, peak with Q = 1 / bandwidth), written
// out independently of the design: a0..a2 and b0..b2, then normalised and negated.
BiquadCoefficients<double> Cookbook(EKind kind, double w, double gainDb, double bandwidth = 1) {
    const double cs = std::cos(w), sn = std::sin(w);
    double b0, b1, b2, a0, a1, a2;
    if (kind == EKind::Peak) {
        const double A = std::pow(10, gainDb / 40);
        const double alpha = sn / (2 / bandwidth);
        b0 = 1 + alpha * A;
        b1 = -2 * cs;
        b2 = 1 - alpha * A;
        a0 = 1 + alpha / A;
        a1 = -2 * cs;
        a2 = 1 - alpha / A;
    } else {
        const double A = std::pow(10, gainDb / 40);
        const double alpha = sn / 2 * std::sqrt((A + 1 / A) * (1 / 1.0 - 1) + 2);
        const double k = 2 * std::sqrt(A) * alpha;
        const double s = kind == EKind::LowShelf ? 1 : -1;
        b0 = A * ((A + 1) - s * (A - 1) * cs + k);
        b1 = s * 2 * A * ((A - 1) - s * (A + 1) * cs);
        b2 = A * ((A + 1) - s * (A - 1) * cs - k);
        a0 = (A + 1) + s * (A - 1) * cs + k;
        a1 = -s * 2 * ((A - 1) + s * (A + 1) * cs);
        a2 = (A + 1) + s * (A - 1) * cs - k;
    }
    BiquadCoefficients<double> c;
    c.b0 = b0 / a0;
    c.b1 = b1 / a0;
    c.b2 = b2 / a0;
    c.c1 = -a1 / a0;
    c.c2 = -a2 / a0;
    return c;
}

BiquadCoefficients<double> Design(EKind kind, double w, double gainDb, double bandwidth = 1) {
    switch (kind) {
    case EKind::LowShelf:
        return DesignLowShelf(w, std::pow(10, gainDb / 80));
    case EKind::HighShelf:
        return DesignHighShelf(w, std::pow(10, gainDb / 80));
    default:
        return DesignPeak(w, bandwidth * 0.5, std::pow(10, gainDb / 40));
    }
}

// H(e^jw) of the section, straight from its difference equation.
double Magnitude(const BiquadCoefficients<double> &c, double w) {
    const std::complex<double> z1 = std::polar(1.0, -w), z2 = z1 * z1;
    return std::abs((c.b0 + c.b1 * z1 + c.b2 * z2) / (1.0 - c.c1 * z1 - c.c2 * z2));
}

// Both poles inside the unit circle (the stability triangle of a2 = -c2, a1 = -c1).
bool IsStable(const BiquadCoefficients<double> &c) {
    return std::fabs(c.c2) < 1 && std::fabs(c.c1) < 1 - c.c2;
}

const char *Name(EKind kind) {
    return kind == EKind::LowShelf ? "low shelf" : kind == EKind::HighShelf ? "high shelf" : "peak";
}

} // namespace

TEST(BiquadDesign, EqualsTheCookbookSections) {
    for (EKind kind : {EKind::LowShelf, EKind::HighShelf, EKind::Peak})
        for (double f : {10.0, 500.0, 650.0, 4000.0, 21000.0})
            for (double gain : {-40.0, -6.0, 0.0, 3.0, 40.0})
                for (double bandwidth : {0.01, 1.0, 5.0}) {
                    SCOPED_TRACE(testing::Message() << Name(kind) << " " << f << " Hz " << gain << " dB " << bandwidth);
                    const double w = 2 * kPi * f / 44100;
                    const BiquadCoefficients<double> expected = Cookbook(kind, w, gain, bandwidth);
                    const BiquadCoefficients<double> designed = Design(kind, w, gain, bandwidth);
                    const double tolerance = 1e-12 * (1 + std::fabs(expected.b0) + std::fabs(expected.b1));
                    EXPECT_NEAR(expected.b0, designed.b0, tolerance);
                    EXPECT_NEAR(expected.b1, designed.b1, tolerance);
                    EXPECT_NEAR(expected.b2, designed.b2, tolerance);
                    EXPECT_NEAR(expected.c1, designed.c1, 1e-12);
                    EXPECT_NEAR(expected.c2, designed.c2, 1e-12);
                    if (kind != EKind::Peak)
                        break;
                }
}

TEST(BiquadDesign, ZeroDecibelsGiveAnIdentitySection) {
    for (EKind kind : {EKind::LowShelf, EKind::HighShelf, EKind::Peak})
        for (double f : {10.0, 1000.0, 21000.0})
            for (double probe : {0.0, 0.3, 1.7, 3.1}) {
                SCOPED_TRACE(testing::Message() << Name(kind) << " " << f << " Hz, probe " << probe);
                EXPECT_NEAR(1.0, Magnitude(Design(kind, 2 * kPi * f / 44100, 0, 2.5), probe), 1e-12);
            }
}

// Far below and far above the corner the shelves reach their full gain or none; at the corner
// they give half the gain in decibels (the square root of the linear gain). A bell gives its full
// gain at the centre and none far away.
TEST(BiquadDesign, ShelfAndPeakMagnitudesAtTheCornerAndFarFromIt) {
    const double rate = 48000;
    const double corner = 1000;
    const double w = 2 * kPi * corner / rate, below = 2 * kPi * 2 / rate, above = 2 * kPi * 23900 / rate;
    for (double gain : {-40.0, -12.0, 6.0, 12.0, 40.0}) {
        SCOPED_TRACE(testing::Message() << gain << " dB");
        const double full = std::pow(10, gain / 20), half = std::pow(10, gain / 40);
        const BiquadCoefficients<double> low = Design(EKind::LowShelf, w, gain);
        EXPECT_NEAR(half, Magnitude(low, w), 1e-9 * half);
        EXPECT_NEAR(full, Magnitude(low, below), 1e-3 * full);
        EXPECT_NEAR(1.0, Magnitude(low, above), 1e-3);
        const BiquadCoefficients<double> high = Design(EKind::HighShelf, w, gain);
        EXPECT_NEAR(half, Magnitude(high, w), 1e-9 * half);
        EXPECT_NEAR(1.0, Magnitude(high, below), 1e-3);
        EXPECT_NEAR(full, Magnitude(high, above), 1e-3 * full);
        for (double bandwidth : {0.1, 1.0, 3.0}) {
            const BiquadCoefficients<double> peak = Design(EKind::Peak, w, gain, bandwidth);
            EXPECT_NEAR(full, Magnitude(peak, w), 1e-9 * full);
            EXPECT_NEAR(1.0, Magnitude(peak, below), 2e-3);
            EXPECT_NEAR(1.0, Magnitude(peak, above), 2e-3);
        }
    }
}

// The parameter ranges reach 22 kHz whatever the sample rate: designs above half the rate would
// place the poles outside the unit circle. They are made at 0.499 of the rate instead.
TEST(BiquadDesign, FrequenciesAboveHalfTheRateGiveStableSections) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-1, 1);
    for (double rate : {22050.0, 32000.0, 44100.0, 96000.0, 192000.0})
        for (EKind kind : {EKind::LowShelf, EKind::HighShelf, EKind::Peak})
            for (double f : {22000.0, 20000.0, 15000.0, 10.0})
                for (double gain : {-40.0, 0.0, 40.0})
                    for (double bandwidth : {0.01, 5.0}) {
                        SCOPED_TRACE(testing::Message() << Name(kind) << " " << f << " Hz at " << rate << " Hz, "
                                                        << gain << " dB, " << bandwidth << " oct");
                        const BiquadCoefficients<double> c = Design(kind, 2 * kPi * f / rate, gain, bandwidth);
                        EXPECT_TRUE(IsStable(c)) << c.c1 << " " << c.c2;
                        BiquadState<double> state;
                        double peak = 0;
                        for (int n = 0; n < 20000; ++n) {
                            const double y = RunBiquad(c, state, noise(random));
                            peak = std::isnan(y) ? HUGE_VAL : std::fmax(peak, std::fabs(y));
                        }
                        EXPECT_LT(peak, 1e4);
                    }
}

TEST(BiquadDesign, OnlyAnglesAboveTheLimitAreLimited) {
    EXPECT_EQ(2 * kPi * 22000 / 44100, LimitDesignAngle(2 * kPi * 22000 / 44100));
    EXPECT_EQ(kMaxDesignAngle, LimitDesignAngle(2 * kPi * 22000 / 32000));
    const BiquadCoefficients<double> limited = DesignPeak(2 * kPi * 22000 / 32000, 0.5, 2);
    const BiquadCoefficients<double> atLimit = DesignPeak(2 * kPi * 0.499, 0.5, 2);
    EXPECT_EQ(atLimit.b0, limited.b0);
    EXPECT_EQ(atLimit.c1, limited.c1);
}

TEST(BiquadSection, RunsTheDifferenceEquationAndFlushesTinyOutputs) {
    BiquadCoefficients<double> c;
    c.b0 = 1;
    BiquadState<double> state;
    for (double x : {0.5, -0.25, 3.0})
        EXPECT_EQ(x, RunBiquad(c, state, x)) << "b0 = 1 alone passes the input";

    c.b0 = 0.5;
    c.b1 = 0.25;
    c.b2 = 0.125;
    c.c1 = 0.5;
    c.c2 = -0.25;
    state = BiquadState<double>();
    const double x[] = {1, 0, 0, 2};
    double y[4];
    for (int n = 0; n < 4; ++n)
        y[n] = RunBiquad(c, state, x[n]);
    EXPECT_EQ(0.5, y[0]);
    EXPECT_EQ(0.25 + 0.25, y[1]);
    EXPECT_EQ(0.125 + 0.5 * y[1] - 0.25 * y[0], y[2]);
    EXPECT_EQ(1 + 0.5 * y[2] - 0.25 * y[1], y[3]);

    // Outputs below 2^-1021 (biased exponent 0 or 1) become +0, in the output and in the state.
    const struct {
        double input;
        double output;
    } flushes[] = {{std::ldexp(1.0, -1021), std::ldexp(1.0, -1021)},
                   {std::ldexp(1.999, -1022), 0.0},
                   {std::ldexp(1.0, -1030), 0.0},
                   {-std::ldexp(1.0, -1022), 0.0},
                   {-0.0, 0.0},
                   {-std::ldexp(1.5, -1021), -std::ldexp(1.5, -1021)}};
    BiquadCoefficients<double> identity;
    identity.b0 = 1;
    for (const auto &flush : flushes) {
        BiquadState<double> fresh;
        const double y = RunBiquad(identity, fresh, flush.input);
        EXPECT_EQ(flush.output, y) << flush.input;
        EXPECT_FALSE(std::signbit(fresh.y1) && flush.output == 0) << flush.input;
        EXPECT_EQ(y, fresh.y1);
    }
}

} // namespace BiquadDesignTest
