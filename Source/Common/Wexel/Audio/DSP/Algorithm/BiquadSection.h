#pragma once

#include "Wexel/Audio/DSP/Algorithm/Denormal.h"
#include "Wexel/Audio/DSP/Algorithm/DoublePair.h"

namespace Wexel::Audio::DSP::Algorithm {

// The coefficients of one second-order section, normalised to a leading denominator coefficient
// of 1 and with the feedback coefficients stored negated:
// y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] + c1 y[n-1] + c2 y[n-2].
// The equalisers, the Butterworth cascade and the response functions that plot them share it.
template <class T> struct BiquadCoefficients {
    T b0 = 0;
    T b1 = 0;
    T b2 = 0;
    T c1 = 0;
    T c2 = 0;
};

// The first-order stage of a cascade: y[n] = b0 x[n] + b1 x[n-1] + c1 y[n-1].
template <class T> struct FirstOrderCoefficients {
    T b0 = 0;
    T b1 = 0;
    T c1 = 0;
};

// The delay line of one second-order section on one channel.
template <class T> struct BiquadState {
    T x1 = 0;
    T x2 = 0;
    T y1 = 0;
    T y2 = 0;
};

template <class T> struct FirstOrderState {
    T x1 = 0;
    T y1 = 0;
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

// Two channels of a section side by side (RunBiquad and RunFirstOrder on DoublePairs): the
// coefficients in both lanes, the channels' delay lines joined lane by lane and split back.
inline BiquadCoefficients<DoublePair> BroadcastPair(const BiquadCoefficients<double> &c) {
    return {c.b0, c.b1, c.b2, c.c1, c.c2};
}
inline FirstOrderCoefficients<DoublePair> BroadcastPair(const FirstOrderCoefficients<double> &c) {
    return {c.b0, c.b1, c.c1};
}
inline BiquadState<DoublePair> JoinPair(const BiquadState<double> &low, const BiquadState<double> &high) {
    return {{low.x1, high.x1}, {low.x2, high.x2}, {low.y1, high.y1}, {low.y2, high.y2}};
}
inline FirstOrderState<DoublePair> JoinPair(const FirstOrderState<double> &low, const FirstOrderState<double> &high) {
    return {{low.x1, high.x1}, {low.y1, high.y1}};
}
inline void SplitPair(const BiquadState<DoublePair> &s, BiquadState<double> &low, BiquadState<double> &high) {
    low = {s.x1.Low(), s.x2.Low(), s.y1.Low(), s.y2.Low()};
    high = {s.x1.High(), s.x2.High(), s.y1.High(), s.y2.High()};
}
inline void SplitPair(const FirstOrderState<DoublePair> &s, FirstOrderState<double> &low,
                      FirstOrderState<double> &high) {
    low = {s.x1.Low(), s.y1.Low()};
    high = {s.x1.High(), s.y1.High()};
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
