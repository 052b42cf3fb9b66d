#pragma once

#include "Wexel/Audio/DSP/Algorithm/Denormal.h"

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
