/*
 * Computes the coefficients of two equaliser shelves and a bell. Each stateless function limits
 * the angle, forms the shared terms and divides by a0, so RunBiquad can use the result directly.
 */
#include "Wexel/Audio/DSP/Algorithm/BiquadDesign.h"

#include <cmath>

namespace Wexel::Audio::DSP::Algorithm {

namespace {

// 2 sqrt(A) alpha of the cookbook with slope 1, for g = sqrt(A).
constexpr double kShelfAlphaFactor = 2 * 0.7071067811865476;

} // namespace

BiquadCoefficients<double> DesignLowShelf(double w, double g) {
    w = LimitDesignAngle(w);
    const double A = g * g;
    const double cs = std::cos(w);
    const double r = kShelfAlphaFactor * g * std::sin(w);
    const double a0 = (A + 1) + (A - 1) * cs + r;
    BiquadCoefficients<double> c;
    c.b0 = A * ((A + 1) - (A - 1) * cs + r) / a0;
    c.b1 = 2 * A * ((A - 1) - (A + 1) * cs) / a0;
    c.b2 = A * ((A + 1) - (A - 1) * cs - r) / a0;
    c.c1 = 2 * ((A - 1) + (A + 1) * cs) / a0;
    c.c2 = -((A + 1) + (A - 1) * cs - r) / a0;
    return c;
}

// Mirrors the low shelf: every cs term, then b1 and c1, change sign, which moves the boost to the
// top.
BiquadCoefficients<double> DesignHighShelf(double w, double g) {
    w = LimitDesignAngle(w);
    const double A = g * g;
    const double cs = std::cos(w);
    const double r = kShelfAlphaFactor * g * std::sin(w);
    const double a0 = (A + 1) - (A - 1) * cs + r;
    BiquadCoefficients<double> c;
    c.b0 = A * ((A + 1) + (A - 1) * cs + r) / a0;
    c.b1 = -2 * A * ((A - 1) + (A + 1) * cs) / a0;
    c.b2 = A * ((A + 1) + (A - 1) * cs - r) / a0;
    c.c1 = -2 * ((A - 1) - (A + 1) * cs) / a0;
    c.c2 = -((A + 1) - (A - 1) * cs - r) / a0;
    return c;
}

// A widens alpha above and narrows it below, so the centre gain is A squared while DC stays at 1;
// A must not be 0.
BiquadCoefficients<double> DesignPeak(double w, double h, double A) {
    w = LimitDesignAngle(w);
    const double alpha = std::sin(w) * h;
    const double cs = std::cos(w);
    const double a0 = 1 + alpha / A;
    BiquadCoefficients<double> c;
    c.b0 = (1 + alpha * A) / a0;
    c.b1 = -2 * cs / a0;
    c.b2 = (1 - alpha * A) / a0;
    c.c1 = 2 * cs / a0;
    c.c2 = -(1 - alpha / A) / a0;
    return c;
}

} // namespace Wexel::Audio::DSP::Algorithm
