#pragma once

#include "Wexel/Audio/DSP/Algorithm/ButterworthFilterProc.h"

#include <limits>

namespace PluginsFilters {

// The distortion core's phase-shift network: a cascade of allpass sections whose phase turns
// around one frequency, the sections' bandwidths following the Butterworth pole angles of the
// order. It runs on the Butterworth processor of the filter library, so the order glides through
// fractional values while a ramp runs. At order 0 it passes the signal unchanged.
class CPhaseShiftNetwork {
public:
    static constexpr int MaxOrder = 100;

    // One channel record per channel, room for the maximum order, every state cleared.
    void Setup(int channelsCount);
    // The order set-up (fractional orders blend the last order unit), then the design at w
    // radians per sample, limited below half the sample rate where the sections stay stable.
    // Ramps of other parameters ask for the same design after every frame: it is made only when
    // the order or the frequency changed.
    void Design(double order, double w);

    double ProcessSample(int channel, double x) { return m_processor.ProcessSample(channel, x); }

    const Wexel::Audio::DSP::Algorithm::ButterworthFilterProc<double> &GetProcessor() const { return m_processor; }

private:
    Wexel::Audio::DSP::Algorithm::ButterworthFilterProc<double> m_processor;
    // What the coefficients were made for; NaN before the first design.
    double m_order = std::numeric_limits<double>::quiet_NaN();
    double m_angle = std::numeric_limits<double>::quiet_NaN();
};

} // namespace PluginsFilters
