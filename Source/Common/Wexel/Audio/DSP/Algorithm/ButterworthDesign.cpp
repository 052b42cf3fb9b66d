/*
 * Computes the coefficients of a low-pass or high-pass cascade from one corner angle and writes
 * them into the cascade in place. Both public functions share one routine, in which the band
 * changes only the feedforward terms; the feedback terms are common. The section count and angle
 * step are read from the cascade, so a change of order calls for a new design.
 */
#include "Wexel/Audio/DSP/Algorithm/ButterworthDesign.h"

#include "Wexel/Audio/DSP/Algorithm/BiquadDesign.h"

#include <cmath>

namespace Wexel::Audio::DSP::Algorithm {

namespace {

enum class EPassBand { Low, High };

void Design(BiquadFiltersCascadeProc<double> &cascade, double w, EPassBand band) {
    w = LimitDesignAngle(w);
    const double sn = std::sin(w);
    const double cs = std::cos(w);
    const double step = cascade.GetAngleStep();
    for (int k = 0; k < cascade.GetSectionsCount(); ++k) {
        const double p = std::sin((k + 0.5) * step);
        const double a0 = 1 + p * sn;
        BiquadCoefficients<double> &c = cascade.GetSection(k);
        if (band == EPassBand::Low) {
            // b0 + b1 + b2 = 2 (1 - cs) / a0 equals 1 - c1 - c2, so each low-pass section has
            // unity gain at DC.
            c.b1 = (1 - cs) / a0;
            c.b0 = c.b2 = c.b1 * 0.5;
        } else {
            c.b1 = (-1 - cs) / a0;
            c.b0 = c.b2 = c.b1 * -0.5;
        }
        // c1 and c2 are the cookbook's a1 and a2 divided by a0 with their signs flipped, to be
        // added in the recursion.
        c.c1 = 2 * cs / a0;
        c.c2 = (p * sn - 1) / a0;
    }
    // A fractional even order runs the first-order stage too (weighted): it needs the coefficients
    // of this corner, not those of the last odd order.
    if (!cascade.UsesFirstOrderStage())
        return;
    // With t = tan(w / 2) = sn / (1 + cs), the usual 1 / (1 + t) is multiplied through by 1 + cs,
    // which saves the tangent. At w = pi / 2, e is 0.5, the low-pass b0 and b1 are 0.5 and c1 is
    // 0.
    const double e = 1 / (1 + cs + sn);
    FirstOrderCoefficients<double> &first = cascade.GetFirstOrder();
    if (band == EPassBand::Low) {
        first.b0 = first.b1 = sn * e;
    } else {
        first.b0 = (1 + cs) * e;
        // Opposite values cancel a constant input.
        first.b1 = -first.b0;
    }
    first.c1 = (1 + cs - sn) * e;
}

} // namespace

void DesignButterworthLowPass(BiquadFiltersCascadeProc<double> &cascade, double w) {
    Design(cascade, w, EPassBand::Low);
}

void DesignButterworthHighPass(BiquadFiltersCascadeProc<double> &cascade, double w) {
    Design(cascade, w, EPassBand::High);
}

} // namespace Wexel::Audio::DSP::Algorithm
