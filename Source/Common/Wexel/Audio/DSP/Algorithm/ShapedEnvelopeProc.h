#pragma once

#include "Wexel/Audio/DSP/Algorithm/Denormal.h"

#include <cmath>

namespace Wexel::Audio::DSP::Algorithm {

// A peak envelope follower whose attack and release curves can be bent: each step moves the level
// by a coefficient times the distance to the input raised to a shape exponent. Shape 1 is the
// ordinary exponential follower, 0 a linear ramp of one coefficient per step, 2 slow near the
// target and fast far from it. The distortion core drives the amount of distortion with it. The
// follower holds only its settings; the caller owns the running state and passes it in.
template <class T> class ShapedEnvelopeProc {
public:
    struct SState {
        T level = T(0);
        // Set once an input above 1 was seen; cleared only by its owner.
        bool overRange = false;
    };

    virtual ~ShapedEnvelopeProc() = default;

    // With shape 1, a time of t samples brings the level to 90 % of a step in t samples; a time of
    // 0 moves at once.
    void SetAttack(T samples, T shape) {
        m_attackCoef = Coefficient(samples);
        m_attackShape = shape;
    }
    void SetRelease(T samples, T shape) {
        m_releaseCoef = Coefficient(samples);
        m_releaseShape = shape;
    }

    // One input value. The attack never overshoots the input; the release stops only at 0.
    void Process(SState &state, T x) const {
        const T a = std::fabs(x);
        T level = state.level;
        if (a > level) {
            const T next = level + Power(a - level, m_attackShape) * m_attackCoef;
            level = a >= next ? next : a;
        } else {
            level -= Power(level - a, m_releaseShape) * m_releaseCoef;
            if (level < T(0))
                level = T(0);
        }
        state.overRange = state.overRange || a > T(1);
        state.level = FlushDenormal(level);
    }

    T GetAttackCoef() const { return m_attackCoef; }
    T GetReleaseCoef() const { return m_releaseCoef; }
    T GetAttackShape() const { return m_attackShape; }
    T GetReleaseShape() const { return m_releaseShape; }

private:
    // pow, without its cost for the unbent shape: x^1 is x exactly.
    static T Power(T x, T shape) { return shape == T(1) ? x : std::pow(x, shape); }

    // 1 - 10^(-1/t): nine tenths of the distance in t steps. A time of 0 or NaN moves at once.
    static T Coefficient(T samples) {
        static const T ln10 = T(2.302585092994046);
        if (samples == T(0) || std::isnan(samples))
            return T(1);
        return T(1) - std::exp(-ln10 / samples);
    }

    T m_releaseCoef = T(0);
    T m_attackCoef = T(0);
    T m_attackShape = T(1);
    T m_releaseShape = T(1);
};

} // namespace Wexel::Audio::DSP::Algorithm
