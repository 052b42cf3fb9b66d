#pragma once

#include "Wexel/Audio/DSP/Algorithm/Denormal.h"
#include "Wexel/Audio/DSP/Algorithm/DoubleLanes.h"

namespace Wexel::Audio::DSP::Algorithm {

// The coefficients of one second-order section, normalised to a leading denominator coefficient
// of 1 and with the feedback coefficients stored negated:
// y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] + c1 y[n-1] + c2 y[n-2].
// The equalisers, the Butterworth cascade and the response functions that plot them share it.
template <class T> struct BiquadCoefficients {
    T b0{};
    T b1{};
    T b2{};
    T c1{};
    T c2{};
};

// The first-order stage of a cascade: y[n] = b0 x[n] + b1 x[n-1] + c1 y[n-1].
template <class T> struct FirstOrderCoefficients {
    T b0{};
    T b1{};
    T c1{};
};

// The delay line of one second-order section on one channel.
template <class T> struct BiquadState {
    T x1{};
    T x2{};
    T y1{};
    T y2{};
};

template <class T> struct FirstOrderState {
    T x1{};
    T y1{};
};

// One sample through a section in direct form I. Outputs below 2^-1021 become +0 (FlushDenormal),
// so that no denormal enters the recursion; the output is returned and stored.
template <class T> inline T RunBiquad(const BiquadCoefficients<T> &c, BiquadState<T> &s, T x) {
    const T y = FlushDenormal(c.b0 * x + c.b1 * s.x1 + c.b2 * s.x2 + c.c1 * s.y1 + c.c2 * s.y2);
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

template <class T> inline T RunFirstOrder(const FirstOrderCoefficients<T> &c, FirstOrderState<T> &s, T x) {
    const T y = FlushDenormal(c.b0 * x + c.b1 * s.x1 + c.c1 * s.y1);
    s.x1 = x;
    s.y1 = y;
    return y;
}

// Two channels of a section side by side (RunBiquad and RunFirstOrder on DoubleLanes): the
// coefficients in both lanes, the channels' delay lines joined lane by lane and split back.
inline BiquadCoefficients<DoubleLanes> BroadcastPair(const BiquadCoefficients<double> &c) {
    return {BothLanes(c.b0), BothLanes(c.b1), BothLanes(c.b2), BothLanes(c.c1), BothLanes(c.c2)};
}
inline FirstOrderCoefficients<DoubleLanes> BroadcastPair(const FirstOrderCoefficients<double> &c) {
    return {BothLanes(c.b0), BothLanes(c.b1), BothLanes(c.c1)};
}
inline BiquadState<DoubleLanes> JoinPair(const BiquadState<double> &low, const BiquadState<double> &high) {
    return {DoubleLanes{low.x1, high.x1}, DoubleLanes{low.x2, high.x2}, DoubleLanes{low.y1, high.y1},
            DoubleLanes{low.y2, high.y2}};
}
inline FirstOrderState<DoubleLanes> JoinPair(const FirstOrderState<double> &low, const FirstOrderState<double> &high) {
    return {DoubleLanes{low.x1, high.x1}, DoubleLanes{low.y1, high.y1}};
}
inline void SplitPair(const BiquadState<DoubleLanes> &s, BiquadState<double> &low, BiquadState<double> &high) {
    low = {s.x1[0], s.x2[0], s.y1[0], s.y2[0]};
    high = {s.x1[1], s.x2[1], s.y1[1], s.y2[1]};
}
inline void SplitPair(const FirstOrderState<DoubleLanes> &s, FirstOrderState<double> &low,
                      FirstOrderState<double> &high) {
    low = {s.x1[0], s.y1[0]};
    high = {s.x1[1], s.y1[1]};
}

template <class T> inline bool operator==(const BiquadCoefficients<T> &a, const BiquadCoefficients<T> &b) {
    return a.b0 == b.b0 && a.b1 == b.b1 && a.b2 == b.b2 && a.c1 == b.c1 && a.c2 == b.c2;
}
template <class T> inline bool operator!=(const BiquadCoefficients<T> &a, const BiquadCoefficients<T> &b) {
    return !(a == b);
}
template <class T> inline bool operator==(const FirstOrderCoefficients<T> &a, const FirstOrderCoefficients<T> &b) {
    return a.b0 == b.b0 && a.b1 == b.b1 && a.c1 == b.c1;
}
template <class T> inline bool operator!=(const FirstOrderCoefficients<T> &a, const FirstOrderCoefficients<T> &b) {
    return !(a == b);
}

} // namespace Wexel::Audio::DSP::Algorithm
