#pragma once
// The frequency response of a running filter, measured: two copies of a stateful step (x -> y)
// are driven with a cosine and a sine until the transient has died away; their outputs form the
// response to e^(jwn), which is H(e^jw) e^(jwn).

#include <cmath>
#include <complex>

namespace DSPTest {

constexpr double kPi = 3.141592653589793;

template <class Step>
std::complex<double> MeasureResponse(const Step &step, double frequency, double sampleRate, int samples = 1 << 15) {
    Step cosine = step;
    Step sine = step;
    const double w = 2 * kPi * frequency / sampleRate;
    double yc = 0, ys = 0;
    for (int n = 0; n < samples; ++n) {
        yc = cosine(std::cos(w * n));
        ys = sine(std::sin(w * n));
    }
    return std::complex<double>(yc, ys) * std::polar(1.0, -w * (samples - 1));
}

// The phase lag of a response in turns, in [0, 1).
inline double LagTurns(std::complex<double> h) {
    double turns = -std::arg(h) / (2 * kPi);
    turns -= std::floor(turns);
    return turns >= 1 ? 0 : turns;
}

// The difference of two phases in turns, taken round the circle: in [0, 0.5].
inline double TurnsApart(double a, double b) {
    double d = std::fmod(std::fabs(a - b), 1.0);
    return d > 0.5 ? 1 - d : d;
}

} // namespace DSPTest
