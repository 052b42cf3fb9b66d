/*
 * Draws the magnitude and phase curves of a first-order stage by widening it to a second-order
 * section and calling the functions that serve the biquad curves. Both kinds of curve therefore
 * share the same sign convention and the same treatment of frequencies above half the sample rate.
 */
#include "Wexel/Audio/DSP/Functions/MonoQuadFrequencyResponse.h"

#include "Wexel/Audio/DSP/Functions/BiquadFrequencyResponse.h"
#include "Wexel/Audio/DSP/Functions/StoredCoefficient.h"
#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"

namespace Wexel::Audio::DSP::Functions {

namespace {

// The stage as a section whose second-order coefficients are 0, which leaves its response exact.
Algorithm::BiquadCoefficients<double> AsSection(const Algorithm::FirstOrderCoefficients<double> &stage) {
    // b2 and c2 are not assigned, so this relies on a new coefficient set holding 0 there. With b0
    // = b1 = 0.5 and c1 = 0, the gain is 1 at 0 Hz and 0.5 - 0.5 = 0 at half the sample rate.
    Algorithm::BiquadCoefficients<double> section;
    section.b0 = stage.b0;
    section.b1 = stage.b1;
    section.c1 = stage.c1;
    return section;
}

} // namespace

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
    // The default here is 0, not the 1 of the second-order section. The names match that
    // section's, so the two are told apart by the object they are stored in, not by the field
    // names.
    bool ok = ReadStoredCoefficient(stream, "inputCoeff0", m_coefficients.b0, 0);
    ok = ReadStoredCoefficient(stream, "inputCoeff1", m_coefficients.b1, 0) && ok;
    ok = ReadStoredCoefficient(stream, "outputCoeff1", m_coefficients.c1, 0) && ok;
    ok = ReadStoredCoefficient(stream, "invSampleRate", m_invSampleRate, 0) && ok;
    return ok || stream.IsDifferential();
}

double CMonoQuadGain::Compute(double x) const {
    return SectionGain(AsSection(m_coefficients), x, m_invSampleRate);
}

double CMonoQuadPhaseShift::Compute(double x) const {
    return SectionPhaseShift(AsSection(m_coefficients), x, m_invSampleRate);
}

} // namespace Wexel::Audio::DSP::Functions

template struct Wexel::Runtime::TStaticFactory<Wexel::Audio::DSP::Functions::CMonoQuadGain, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Audio::DSP::Functions::CMonoQuadPhaseShift,
                                               Wexel::Math::IFunction>;
