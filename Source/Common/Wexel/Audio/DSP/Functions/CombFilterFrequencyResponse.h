#pragma once

#include "Wexel/Math/Functions/Function.h"

namespace Wexel::Audio::DSP::Functions {

// The description of a feed-forward comb, y[n] = dry x[n] + wet x[n - delay], that its response
// curves plot against frequency in Hz: the two gains, the delay in samples (fractional delays
// taken as ideal) and the inverse sample rate. The comb filter writes the fields; the base stores
// them and the derived curve computes.
class CCombFilterFrequencyResponse : public virtual Math::IFunction {
public:
    double dry = 1.0;
    double wet = 0.0;
    double delay = 0.0;
    double invSampleRate = 0.0;

    // Stored as "dry", "wet", "delay" and "invSampleRate"; true when all four were written.
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    // True only when all four were read. A missing value keeps the field on a differential stream
    // and returns it to its default otherwise.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

protected:
    CCombFilterFrequencyResponse() = default;
    CCombFilterFrequencyResponse(const CCombFilterFrequencyResponse &other) = default;
};

// The comb's magnitude at a frequency: |dry + wet e^(-i 2 pi f delay / sample rate)|.
class CCombFilterGain : public CCombFilterFrequencyResponse {
public:
    static constexpr const char *ClassID = "{79A2BB67-F753-4ab1-AB12-B4F6B41116AD}";

    CCombFilterGain() = default;
    CCombFilterGain(const CCombFilterGain &other) = default;

    double Compute(double frequency) const override;
    IFunction *Clone() const override { return new CCombFilterGain(*this); }
    const char *GetTypeID() const override { return ClassID; }
};

} // namespace Wexel::Audio::DSP::Functions
