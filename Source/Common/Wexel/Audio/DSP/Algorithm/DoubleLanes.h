#pragma once

#include "Wexel/Audio/DSP/Algorithm/Denormal.h"

#include <cstring>
#include <emmintrin.h>
#include <type_traits>

namespace Wexel::Audio::DSP::Algorithm {

// Two doubles worked on as one SSE2 value through GCC's vector extensions: the arithmetic
// operators and comparisons work lane by lane, and every operation is the IEEE operation on each
// lane with none contracted (the x86-64 baseline has no fused multiply-add), so a lane computes
// exactly what the scalar code computes from the same expression. A scalar operand of a binary
// operation stands for both lanes; lane 0 is the low one. A comparison gives a mask whose lanes
// have every bit set or none. Stages run the two channels of a stereo pair side by side in them,
// or two frames at a time, and the section templates (RunBiquad, RunFirstOrder) run on them
// unchanged.
using DoubleLanes = double __attribute__((vector_size(16)));
using MaskLanes = long long __attribute__((vector_size(16)));

inline DoubleLanes BothLanes(double x) {
    return DoubleLanes{x, x};
}
// x in every lane of V, for code written once for one channel (double) and for two (DoubleLanes).
template <class V> inline V EachLane(double x) {
    if constexpr (std::is_same_v<V, DoubleLanes>)
        return BothLanes(x);
    else
        return x;
}

// The comparisons are false in a lane where either value is NaN.
inline MaskLanes Greater(DoubleLanes a, DoubleLanes b) {
    return (MaskLanes)(a > b);
}
inline MaskLanes GreaterOrEqual(DoubleLanes a, DoubleLanes b) {
    return (MaskLanes)(a >= b);
}
inline MaskLanes Less(DoubleLanes a, DoubleLanes b) {
    return (MaskLanes)(a < b);
}

// a > b ? a : b lane by lane, as the scalar expression gives it (b where either is NaN): one
// instruction.
inline DoubleLanes MaxOf(DoubleLanes a, DoubleLanes b) {
    return _mm_max_pd(a, b);
}

// mask ? a : b lane by lane, as bits: b ^ (mask & (a ^ b)), two operations where a ^ b is the same
// for every call of a loop.
inline DoubleLanes Select(MaskLanes mask, DoubleLanes a, DoubleLanes b) {
    const MaskLanes bits = reinterpret_cast<MaskLanes>(b);
    return reinterpret_cast<DoubleLanes>(bits ^ (mask & (reinterpret_cast<MaskLanes>(a) ^ bits)));
}

// value where the mask is set, +0.0 elsewhere; and the other way round.
inline DoubleLanes KeepWhere(MaskLanes mask, DoubleLanes value) {
    return reinterpret_cast<DoubleLanes>(mask & reinterpret_cast<MaskLanes>(value));
}
inline DoubleLanes ClearWhere(MaskLanes mask, DoubleLanes value) {
    return reinterpret_cast<DoubleLanes>(~mask & reinterpret_cast<MaskLanes>(value));
}

// Some lane of a mask is set.
inline bool AnyLane(MaskLanes mask) {
    return (mask[0] | mask[1]) != 0;
}

// The lanes' sign bits where the mask is set: a value's bits xor them negate it there.
inline MaskLanes SignsWhere(MaskLanes mask) {
    const MaskLanes sign = {static_cast<long long>(0x8000000000000000ull), static_cast<long long>(0x8000000000000000ull)};
    return mask & sign;
}

inline DoubleLanes FlipSigns(DoubleLanes value, MaskLanes signs) {
    return reinterpret_cast<DoubleLanes>(reinterpret_cast<MaskLanes>(value) ^ signs);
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
    const MaskLanes exponent = {0x7FE0000000000000ll, 0x7FE0000000000000ll};
    const MaskLanes tiny = reinterpret_cast<DoubleLanes>(reinterpret_cast<MaskLanes>(value) & exponent) == 0.0;
    if (_mm_movemask_pd(reinterpret_cast<__m128d>(tiny)) != 0)
        return reinterpret_cast<DoubleLanes>(reinterpret_cast<MaskLanes>(value) & ~tiny);
    return value;
}

} // namespace Wexel::Audio::DSP::Algorithm
