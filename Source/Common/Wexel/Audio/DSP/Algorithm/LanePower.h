#pragma once

#include "Wexel/Audio/DSP/Algorithm/DoubleLanes.h"

#include <cmath>
#include <cstdint>

namespace Wexel::Audio::DSP::Algorithm {

namespace LanePowerDetail {

typedef uint64_t BitLanes __attribute__((vector_size(16)));

// The polynomials are evaluated in Estrin's scheme (pairs of terms, then pairs of pairs), whose
// chain of dependent operations is a third as long as Horner's: the loops that call Power are
// bound by that latency.

// ln x = 2 atanh(r), r = (x - 1) / (x + 1), as 2r times a polynomial in r^2 up to r^18: for x in
// [sqrt(1/2), sqrt(2)), |r| < 0.172, and the first term left out is below 1e-17.
inline DoubleLanes LogOfReduced(DoubleLanes z) {
    const DoubleLanes r = (z - BothLanes(1.0)) / (z + BothLanes(1.0));
    const DoubleLanes r2 = r * r;
    const DoubleLanes r4 = r2 * r2;
    const DoubleLanes r8 = r4 * r4;
    const DoubleLanes p01 = r2 * BothLanes(1.0 / 3) + BothLanes(1.0);
    const DoubleLanes p23 = r2 * BothLanes(1.0 / 7) + BothLanes(1.0 / 5);
    const DoubleLanes p45 = r2 * BothLanes(1.0 / 11) + BothLanes(1.0 / 9);
    const DoubleLanes p67 = r2 * BothLanes(1.0 / 15) + BothLanes(1.0 / 13);
    const DoubleLanes p89 = r2 * BothLanes(1.0 / 19) + BothLanes(1.0 / 17);
    const DoubleLanes p0123 = p23 * r4 + p01;
    const DoubleLanes p4567 = p67 * r4 + p45;
    const DoubleLanes p = (p89 * r8 + p4567) * r8 + p0123;
    return (r + r) * p;
}

// e^g for |g| <= ln(2) / 2 from its Taylor series up to g^12 (the first term left out is below
// 2e-16).
inline DoubleLanes ExpOfReduced(DoubleLanes g) {
    const DoubleLanes g2 = g * g;
    const DoubleLanes g4 = g2 * g2;
    const DoubleLanes g8 = g4 * g4;
    const DoubleLanes p01 = g + BothLanes(1.0);
    const DoubleLanes p23 = g * BothLanes(1.0 / 6) + BothLanes(0.5);
    const DoubleLanes p45 = g * BothLanes(1.0 / 120) + BothLanes(1.0 / 24);
    const DoubleLanes p67 = g * BothLanes(1.0 / 5040) + BothLanes(1.0 / 720);
    const DoubleLanes p89 = g * BothLanes(1.0 / 362880) + BothLanes(1.0 / 40320);
    const DoubleLanes p1011 = g * BothLanes(1.0 / 39916800) + BothLanes(1.0 / 3628800);
    const DoubleLanes p0123 = p23 * g2 + p01;
    const DoubleLanes p4567 = p67 * g2 + p45;
    const DoubleLanes p891011 = p1011 * g2 + p89;
    const DoubleLanes p8to12 = g4 * BothLanes(1.0 / 479001600) + p891011;
    return (p4567 * g4 + p0123) + p8to12 * g8;
}

} // namespace LanePowerDetail

// x^y in the lanes where x lies in [2^-1000, 2^1000] and |y log2 x| <= 1000 (those lanes are set
// in `ordinary`; the others hold no meaningful value), as 2^(y log2 x): x split into 2^k z with z
// in [sqrt(1/2), sqrt(2)), then 2^n e^(f ln 2) with n the integer nearest y log2 x. Within a
// relative error of 1e-14 of the exact power while |y log2 x| <= 64, and of 1e-13 over the whole
// range (where the rounding of y log2 x itself dominates). SSE2 only: the exponent is moved in and out through
// the bits, never through a conversion of 64-bit integers.
inline DoubleLanes PowerOfOrdinary(DoubleLanes x, double y, MaskLanes &ordinary) {
    using LanePowerDetail::BitLanes;
    // x = 2^k z: the bits of x less those of sqrt(1/2) carry k in their exponent field, offset here
    // so that it stays positive.
    const BitLanes bits = (BitLanes)x;
    const BitLanes biasedK = (bits + 0x00095F619980C433u) >> 52;
    const DoubleLanes z = (DoubleLanes)(bits - (biasedK << 52) + 0x3FF0000000000000u);
    // 2^52 + biasedK, less 2^52 and the bias, is k exactly.
    const DoubleLanes k = (DoubleLanes)(biasedK | 0x4330000000000000u) - BothLanes(0x1p52 + 1023);
    const DoubleLanes log2x = k + LanePowerDetail::LogOfReduced(z) * BothLanes(1.4426950408889634);

    const DoubleLanes power = log2x * BothLanes(y);
    // Adding 1.5 * 2^52 rounds to an integer n held in the low bits; the difference is exact.
    const DoubleLanes shifted = power + BothLanes(0x1.8p52);
    const DoubleLanes n = shifted - BothLanes(0x1.8p52);
    const DoubleLanes fraction = power - n;
    const DoubleLanes mantissa = LanePowerDetail::ExpOfReduced(fraction * BothLanes(0.6931471805599453));
    ordinary = GreaterOrEqual(x, BothLanes(0x1p-1000)) & GreaterOrEqual(BothLanes(0x1p1000), x) &
               GreaterOrEqual(power, BothLanes(-1000.0)) & GreaterOrEqual(BothLanes(1000.0), power);
    return (DoubleLanes)((BitLanes)mantissa + ((BitLanes)shifted << 52));
}

// x^y in the lanes set in `wanted` (the others hold no meaningful value): PowerOfOrdinary's result
// where it applies, std::pow's elsewhere (zeros, denormals, infinities, NaNs, results beyond
// 2^+-1000), so that those edges give exactly what the system's pow gives.
inline DoubleLanes Power(DoubleLanes x, double y, MaskLanes wanted) {
    MaskLanes ordinary;
    DoubleLanes result = PowerOfOrdinary(x, y, ordinary);
    const MaskLanes others = wanted & ~ordinary;
    if (AnyLane(others)) {
        for (int lane = 0; lane < 2; ++lane)
            if (others[lane] != 0)
                result[lane] = std::pow(x[lane], y);
    }
    return result;
}

} // namespace Wexel::Audio::DSP::Algorithm
