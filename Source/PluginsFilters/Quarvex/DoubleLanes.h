#pragma once

#include "Wexel/Audio/DSP/Algorithm/Denormal.h"

#include <cstring>
#include <emmintrin.h>

namespace PluginsFilters {

// Two doubles worked on as one SSE2 value (GCC's vector extensions): the distortion core runs the
// two channels of a stereo pair side by side through its half-band filters, and its shaper two
// values at a time. Every operation is the IEEE operation on each lane and none is contracted (the
// x86-64 baseline has no fused multiply-add), so a lane computes exactly what the scalar code
// computes from the same expression. A scalar operand of a binary operation stands for both lanes.
// Comparisons give a LaneMask (every bit of a lane set or none), which picks lanes in `mask ? a : b`.
using DoubleLanes = double __attribute__((vector_size(16)));
using LaneMask = long long __attribute__((vector_size(16)));

// mask ? a : b lane by lane, as bits: b ^ (mask & (a ^ b)), two operations where a ^ b is the same
// for every call of a loop.
inline DoubleLanes SelectLanes(LaneMask mask, DoubleLanes a, DoubleLanes b) {
    const LaneMask bits = reinterpret_cast<LaneMask>(b);
    return reinterpret_cast<DoubleLanes>(bits ^ (mask & (reinterpret_cast<LaneMask>(a) ^ bits)));
}

// The lanes' sign bits where the mask is set: a value's bits xor them negate it there.
inline LaneMask SignsWhere(LaneMask mask) {
    const LaneMask sign = {static_cast<long long>(0x8000000000000000ull), static_cast<long long>(0x8000000000000000ull)};
    return mask & sign;
}

inline DoubleLanes FlipSigns(DoubleLanes value, LaneMask signs) {
    return reinterpret_cast<DoubleLanes>(reinterpret_cast<LaneMask>(value) ^ signs);
}

inline DoubleLanes LoadLanes(const double *values) {
    DoubleLanes lanes;
    std::memcpy(&lanes, values, sizeof lanes);
    return lanes;
}

inline void StoreLanes(double *values, DoubleLanes lanes) {
    std::memcpy(values, &lanes, sizeof lanes);
}

// The scalar flush on each lane: a lane whose ten upper exponent bits are all zero becomes +0.0.
// Masked to those bits a lane is +0.0 or a normal number, so a comparison with 0 tests them. The
// rare case is a branch, which the processor predicts, so that a recursion's latency does not grow.
inline DoubleLanes FlushDenormal(DoubleLanes value) {
    const LaneMask exponent = {0x7FE0000000000000ll, 0x7FE0000000000000ll};
    const LaneMask tiny = reinterpret_cast<DoubleLanes>(reinterpret_cast<LaneMask>(value) & exponent) == 0.0;
    if (_mm_movemask_pd(reinterpret_cast<__m128d>(tiny)) != 0)
        return reinterpret_cast<DoubleLanes>(reinterpret_cast<LaneMask>(value) & ~tiny);
    return value;
}

inline double FlushDenormal(double value) {
    return Wexel::Audio::DSP::Algorithm::FlushDenormal(value);
}

} // namespace PluginsFilters
