#pragma once

#include "Wexel/Audio/DSP/Algorithm/BiquadSection.h"

namespace Wexel::Audio::DSP::Algorithm {

// 2 pi, as the designs and the response functions use it.
constexpr double kTwoPi = 6.283185307179586;

// The highest angle (radians per sample) a design is made for: 0.499 of the sample rate. Above
// half the sample rate the formulas turn unstable, and the frequency ranges reach 22 kHz whatever
// the rate; every frequency up to 22 kHz stays as it is from 44.1 kHz up.
constexpr double kMaxDesignAngle = kTwoPi * 0.499;

inline double LimitDesignAngle(double w) {
    return w < kMaxDesignAngle ? w : kMaxDesignAngle;
}

// The equaliser sections of the Audio EQ Cookbook, normalised, with the feedback coefficients
// negated. w is the corner or centre angle (limited to kMaxDesignAngle).
// Shelves with slope 1; g is the amplitude root 10^(gain/80) (g^2 is the cookbook's A).
BiquadCoefficients<double> DesignLowShelf(double w, double g);
BiquadCoefficients<double> DesignHighShelf(double w, double g);
// A bell with alpha = sin w * h, h being half the bandwidth in octaves (Q = 1 / bandwidth), and
// A = 10^(gain/40).
BiquadCoefficients<double> DesignPeak(double w, double h, double A);

} // namespace Wexel::Audio::DSP::Algorithm
