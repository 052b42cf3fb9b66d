/*
 * Turns attack, hold and release times into the coefficients that the steppers in the header apply
 * per sample, and manages the channels' state. Neither set-up touches the channels, so envelopes
 * and hold counters carry on across a parameter change.
 */
#include "Wexel/Audio/DSP/Algorithm/PeakEnvelopeProc.h"

#include <cmath>
#include <cstdint>

namespace Wexel::Audio::DSP::Algorithm {

namespace {

double MinusLn10() {
    static const double value = -std::log(10.0);
    return value;
}

// Times far beyond any parameter range (a fall of almost 0 dB/s) saturate instead of overflowing.
int32_t TruncateToInt32(double samples) {
    // The negated test also catches NaN, for which both comparisons fail and the result is 0.
    if (!(samples > -2147483648.0))
        return samples < 0 ? INT32_MIN : 0;
    return samples < 2147483647.0 ? static_cast<int32_t>(samples) : INT32_MAX;
}

// A time of 0 samples moves at once.
double Coefficient(double samples) {
    return samples != 0 ? std::exp(MinusLn10() / samples) : 0.0;
}

} // namespace

void PeakEnvelopeProc::Setup(double attackSamples, int32_t holdSamples, double releaseSamples) {
    m_holdSamples = holdSamples;
    m_releaseSamples = TruncateToInt32(releaseSamples);
    m_releaseCoef = Coefficient(releaseSamples);
    m_attackCoef = Coefficient(attackSamples);
}

void PeakEnvelopeProc::SetupHoldFall(int32_t holdSamples, double fallPerSample) {
    m_holdSamples = holdSamples;
    m_releaseSamples = fallPerSample != 0 ? TruncateToInt32(1 / fallPerSample) : 0;
    // A fall of 0.001 per sample acts as a release of 1000 samples; a coefficient of 1.0 keeps the
    // envelope where it is.
    m_releaseCoef = fallPerSample != 0 ? std::exp(MinusLn10() * fallPerSample) : 1.0;
    m_attackCoef = 0.0;
}

void PeakEnvelopeProc::Reset() {
    for (SChannel &channel : m_channels) {
        channel.holdCounter = 0;
        channel.envelope = 0.0;
    }
}

void PeakEnvelopeProc::SetChannelsCount(int count) {
    m_channels.resize(count > 0 ? static_cast<size_t>(count) : 0);
    m_channels.shrink_to_fit();
}

} // namespace Wexel::Audio::DSP::Algorithm
