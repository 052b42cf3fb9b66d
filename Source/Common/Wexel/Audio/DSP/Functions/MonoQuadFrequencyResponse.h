#pragma once

#include "Wexel/Audio/DSP/Algorithm/BiquadSection.h"
#include "Wexel/Math/Functions/Function.h"

namespace Wexel::Audio::DSP::Functions {

// The frequency response of a first-order stage (Algorithm::FirstOrderCoefficients,
// y[n] = b0 x[n] + b1 x[n-1] + c1 y[n-1]) over a frequency in hertz: the base of its magnitude and
// phase curves. Every field of a new object is 0, so it evaluates to a gain of 0.
class CMonoQuadFrequencyResponse : public virtual Math::IFunction {
public:
    const Algorithm::FirstOrderCoefficients<double> &GetCoefficients() const { return m_coefficients; }
    void SetCoefficients(const Algorithm::FirstOrderCoefficients<double> &coefficients) {
        m_coefficients = coefficients;
    }
    // Takes the coefficients when any of them differs; true when they did.
    bool UpdateCoefficients(const Algorithm::FirstOrderCoefficients<double> &coefficients);
    double GetInvSampleRate() const { return m_invSampleRate; }
    void SetInvSampleRate(double invSampleRate) { m_invSampleRate = invSampleRate; }

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    // A missing value keeps the field on a differential stream and becomes 0 otherwise.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

protected:
    CMonoQuadFrequencyResponse() = default;

    Algorithm::FirstOrderCoefficients<double> m_coefficients;
    double m_invSampleRate = 0;
};

// The magnitude of the stage (linear); above half the sample rate, that of half the sample rate.
class CMonoQuadGain : public CMonoQuadFrequencyResponse {
public:
    static constexpr const char *ClassID = "{6B11EF2E-A2FC-461f-8775-5CAA554B2F35}";

    double Compute(double x) const override;
    CMonoQuadGain *Clone() const override { return new CMonoQuadGain(*this); }
    const char *GetTypeID() const override { return ClassID; }
};

// The phase lag of the stage in turns, in (-1, 1), not wrapped; 0 above half the sample rate.
class CMonoQuadPhaseShift : public CMonoQuadFrequencyResponse {
public:
    static constexpr const char *ClassID = "{48B0C70A-D795-4688-B588-A030C7283963}";

    double Compute(double x) const override;
    CMonoQuadPhaseShift *Clone() const override { return new CMonoQuadPhaseShift(*this); }
    const char *GetTypeID() const override { return ClassID; }
};

} // namespace Wexel::Audio::DSP::Functions
