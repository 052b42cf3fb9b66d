#include "Wexel/Audio/DSP/Functions/MonoQuadFrequencyResponse.h"

#include "Wexel/Audio/DSP/Algorithm/BiquadDesign.h"
#include "Wexel/Audio/DSP/Functions/BiquadFrequencyResponse.h"
#include "Wexel/Audio/DSP/Functions/StoredCoefficient.h"
#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"

#include <cmath>

namespace Wexel::Audio::DSP::Functions {

bool CMonoQuadFrequencyResponse::UpdateCoefficients(const Algorithm::FirstOrderCoefficients<double> &coefficients) {
    if (coefficients == m_coefficients)
        return false;
    m_coefficients = coefficients;
    return true;
}

bool CMonoQuadFrequencyResponse::SerializeTo(Serialization::IWriteDataStream &stream) const {
    bool ok = stream.WriteDouble("inputCoeff0", m_coefficients.b0);
    ok = stream.WriteDouble("inputCoeff1", m_coefficients.b1) && ok;
    ok = stream.WriteDouble("outputCoeff1", m_coefficients.c1) && ok;
    return stream.WriteDouble("invSampleRate", m_invSampleRate) && ok;
}

bool CMonoQuadFrequencyResponse::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    bool ok = ReadStoredCoefficient(stream, "inputCoeff0", m_coefficients.b0, 0);
    ok = ReadStoredCoefficient(stream, "inputCoeff1", m_coefficients.b1, 0) && ok;
    ok = ReadStoredCoefficient(stream, "outputCoeff1", m_coefficients.c1, 0) && ok;
    ok = ReadStoredCoefficient(stream, "invSampleRate", m_invSampleRate, 0) && ok;
    return ok || stream.IsDifferential();
}

double CMonoQuadGain::Compute(double x) const {
    double f = x * m_invSampleRate;
    if (f > 0.5)
        f = 0.5;
    const double w = Algorithm::kTwoPi * f;
    const double cs = std::cos(w), sn = std::sin(w);
    const Algorithm::FirstOrderCoefficients<double> &c = m_coefficients;
    const double reN = c.b0 + c.b1 * cs, imN = c.b1 * sn;
    const double reD = 1 - c.c1 * cs, imD = c.c1 * sn;
    return std::sqrt(imN * imN + reN * reN) * (1 / std::sqrt(imD * imD + reD * reD));
}

double CMonoQuadPhaseShift::Compute(double x) const {
    const double f = x * m_invSampleRate;
    if (f > 0.5)
        return 0;
    const double w = Algorithm::kTwoPi * f;
    const double cs = std::cos(w), sn = std::sin(w);
    const Algorithm::FirstOrderCoefficients<double> &c = m_coefficients;
    return PhaseTurns(c.b0 + c.b1 * cs, c.b1 * sn) - PhaseTurns(1 - c.c1 * cs, -c.c1 * sn);
}

} // namespace Wexel::Audio::DSP::Functions

template struct Wexel::Runtime::TStaticFactory<Wexel::Audio::DSP::Functions::CMonoQuadGain, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Audio::DSP::Functions::CMonoQuadPhaseShift,
                                               Wexel::Math::IFunction>;
