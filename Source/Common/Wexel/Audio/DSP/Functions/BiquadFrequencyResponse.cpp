/*
 * Turns the five coefficients of a second-order section into points of its magnitude and phase
 * curves. Both curve classes hand their stored coefficients and inverse sample rate to a free
 * function, which scales hertz to cycles per sample, evaluates numerator and denominator in one
 * pass and combines them. The first-order curves go through the same free functions. While the
 * inverse sample rate is still 0, each frequency evaluates as 0 Hz.
 */
#include "Wexel/Audio/DSP/Functions/BiquadFrequencyResponse.h"

#include "Wexel/Audio/DSP/Algorithm/BiquadDesign.h"
#include "Wexel/Audio/DSP/Functions/StoredCoefficient.h"
#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"

#include <cmath>

namespace Wexel::Audio::DSP::Functions {

namespace {

constexpr double kInvTwoPi = 0.15915494309189535;

// Numerator and denominator of H(z) at z = e^jw.
struct CSectionResponse {
    double reN, imN, reD, imD;
};

// The section is y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] + c1 y[n-1] + c2 y[n-2], so c1 and c2 are
// subtracted in the denominator. Both imaginary parts carry the opposite sign to H(e^jw), which
// leaves the magnitude alone and makes the phase come out as a lag.
CSectionResponse Evaluate(const Algorithm::BiquadCoefficients<double> &c, double f) {
    const double w = Algorithm::kTwoPi * f;
    const double c1 = std::cos(w), s1 = std::sin(w);
    const double c2 = std::cos(2 * w), s2 = std::sin(2 * w);
    return {c.b0 + c.b1 * c1 + c.b2 * c2, c.b1 * s1 + c.b2 * s2, 1 - c.c1 * c1 - c.c2 * c2, -(c.c1 * s1 + c.c2 * s2)};
}

// The phase of a complex number in turns, in [0, 1); 0 for 0.
double PhaseTurns(double re, double im) {
    const double r = std::sqrt(re * re + im * im);
    if (r == 0)
        return 0;
    // acos covers only half a turn, so the sign of im picks the half: (0, 1) gives 0.25 and (0,
    // -1) gives 1 - 0.25 = 0.75.
    const double t = std::acos(re / r) * kInvTwoPi;
    return im >= 0 ? t : 1 - t;
}

} // namespace

double SectionGain(const Algorithm::BiquadCoefficients<double> &coefficients, double x, double invSampleRate) {
    double f = x * invSampleRate;
    if (f > 0.5)
        f = 0.5;
    const CSectionResponse h = Evaluate(coefficients, f);
    return std::sqrt(h.reN * h.reN + h.imN * h.imN) * (1 / std::sqrt(h.reD * h.reD + h.imD * h.imD));
}

double SectionPhaseShift(const Algorithm::BiquadCoefficients<double> &coefficients, double x, double invSampleRate) {
    const double f = x * invSampleRate;
    if (f > 0.5)
        return 0;
    const CSectionResponse h = Evaluate(coefficients, f);
    // With b1 = 1 and the rest 0, a delay of one sample, f = 0.1 gives 0.1 - 0 = 0.1 turns.
    return PhaseTurns(h.reN, h.imN) - PhaseTurns(h.reD, h.imD);
}

bool CBiquadFrequencyResponse::UpdateCoefficients(const Algorithm::BiquadCoefficients<double> &coefficients) {
    if (coefficients == m_coefficients)
        return false;
    m_coefficients = coefficients;
    return true;
}

bool CBiquadFrequencyResponse::SerializeTo(Serialization::IWriteDataStream &stream) const {
    bool ok = stream.WriteDouble("inputCoeff0", m_coefficients.b0);
    ok = stream.WriteDouble("inputCoeff1", m_coefficients.b1) && ok;
    ok = stream.WriteDouble("inputCoeff2", m_coefficients.b2) && ok;
    ok = stream.WriteDouble("outputCoeff1", m_coefficients.c1) && ok;
    ok = stream.WriteDouble("outputCoeff2", m_coefficients.c2) && ok;
    return stream.WriteDouble("invSampleRate", m_invSampleRate) && ok;
}

bool CBiquadFrequencyResponse::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    // Each read stands left of && so that an earlier failure does not skip it. The default of 1
    // for b0 matches the identity of a new object.
    bool ok = ReadStoredCoefficient(stream, "inputCoeff0", m_coefficients.b0, 1);
    ok = ReadStoredCoefficient(stream, "inputCoeff1", m_coefficients.b1, 0) && ok;
    ok = ReadStoredCoefficient(stream, "inputCoeff2", m_coefficients.b2, 0) && ok;
    ok = ReadStoredCoefficient(stream, "outputCoeff1", m_coefficients.c1, 0) && ok;
    ok = ReadStoredCoefficient(stream, "outputCoeff2", m_coefficients.c2, 0) && ok;
    ok = ReadStoredCoefficient(stream, "invSampleRate", m_invSampleRate, 0) && ok;
    return ok || stream.IsDifferential();
}

double CBiquadGain::Compute(double x) const {
    return SectionGain(m_coefficients, x, m_invSampleRate);
}

double CBiquadPhaseShift::Compute(double x) const {
    return SectionPhaseShift(m_coefficients, x, m_invSampleRate);
}

} // namespace Wexel::Audio::DSP::Functions

template struct Wexel::Runtime::TStaticFactory<Wexel::Audio::DSP::Functions::CBiquadGain, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Audio::DSP::Functions::CBiquadPhaseShift, Wexel::Math::IFunction>;
