#pragma once

#include "Wexel/Audio/DSP/Algorithm/BiquadSection.h"
#include "Wexel/Math/Functions/Function.h"

namespace Wexel::Audio::DSP::Functions {

// The magnitude (linear) of a section's response at the frequency x in hertz, given the inverse
// sample rate; above half the sample rate, that of half the sample rate.
double SectionGain(const Algorithm::BiquadCoefficients<double> &coefficients, double x, double invSampleRate);
// The phase lag in turns of a section's response at the frequency x in hertz, in (-1, 1), not
// wrapped; 0 above half the sample rate.
double SectionPhaseShift(const Algorithm::BiquadCoefficients<double> &coefficients, double x, double invSampleRate);

// The frequency response of one second-order section as the equalisers run it
// (Algorithm::BiquadCoefficients), plotted over a frequency in hertz: the base of the magnitude
// and phase curves, holding the coefficients and the inverse sample rate of the filter described.
// A new object is the identity (b0 = 1). The filters copy their coefficients in at each output
// refresh.
class CBiquadFrequencyResponse : public virtual Math::IFunction {
public:
    const Algorithm::BiquadCoefficients<double> &GetCoefficients() const { return m_coefficients; }
    void SetCoefficients(const Algorithm::BiquadCoefficients<double> &coefficients) { m_coefficients = coefficients; }
    // Takes the coefficients when any of them differs; true when they did.
    bool UpdateCoefficients(const Algorithm::BiquadCoefficients<double> &coefficients);
    double GetInvSampleRate() const { return m_invSampleRate; }
    void SetInvSampleRate(double invSampleRate) { m_invSampleRate = invSampleRate; }

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    // A missing value keeps the field on a differential stream and takes a new object's otherwise.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

protected:
    CBiquadFrequencyResponse() { m_coefficients.b0 = 1; }

    Algorithm::BiquadCoefficients<double> m_coefficients;
    double m_invSampleRate = 0;
};

// The magnitude of the section (a linear gain); frequencies above half the sample rate evaluate
// as half the sample rate.
class CBiquadGain : public CBiquadFrequencyResponse {
public:
    static constexpr const char *ClassID = "{F5A5C4CC-51D6-49ec-A269-A3B2B1E8037E}";

    double Compute(double x) const override;
    CBiquadGain *Clone() const override { return new CBiquadGain(*this); }
    const char *GetTypeID() const override { return ClassID; }
};

// The phase lag of the section in turns (a pure delay gives positive values), not wrapped, in
// (-1, 1); 0 above half the sample rate.
class CBiquadPhaseShift : public CBiquadFrequencyResponse {
public:
    static constexpr const char *ClassID = "{EAC674E4-4C25-46bd-8D83-F9BB83604BA7}";

    double Compute(double x) const override;
    CBiquadPhaseShift *Clone() const override { return new CBiquadPhaseShift(*this); }
    const char *GetTypeID() const override { return ClassID; }
};

} // namespace Wexel::Audio::DSP::Functions
