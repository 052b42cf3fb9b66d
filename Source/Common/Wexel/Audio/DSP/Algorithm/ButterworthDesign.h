#pragma once

#include "Wexel/Audio/DSP/Algorithm/BiquadFiltersCascadeProc.h"

namespace Wexel::Audio::DSP::Algorithm {

// Butterworth low-pass and high-pass coefficients for a cascade whose order is set up
// (BiquadFiltersCascadeProc::SetOrder): section k is the cookbook biquad with
// alpha = sin((k + 0.5) angle step) sin w, and the first-order stage, whenever it runs, the
// bilinear first-order filter with its corner at w. w is the corner angle in radians per sample,
// limited to kMaxDesignAngle (BiquadDesign.h).
void DesignButterworthLowPass(BiquadFiltersCascadeProc<double> &cascade, double w);
void DesignButterworthHighPass(BiquadFiltersCascadeProc<double> &cascade, double w);

} // namespace Wexel::Audio::DSP::Algorithm
