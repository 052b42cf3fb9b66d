#pragma once

#include "Wexel/Audio/DSP/Algorithm/Denormal.h"

#include <cstdint>
#include <vector>

namespace Wexel::Audio::DSP::Algorithm {

// The peak envelope follower of the meters and dynamics filters: per channel, an envelope that
// moves towards a rising input with the attack coefficient, holds a number of samples once the
// input falls, then moves towards it with the release coefficient. A coefficient of
// exp(-ln 10 / N) closes nine tenths of the distance (20 dB) in N samples; 0 moves at once. One
// parameter set is shared by the follower's channels.
class PeakEnvelopeProc {
public:
    struct SChannel {
        int32_t holdCounter = 0;
        // Linear level.
        double envelope = 0.0;
        // Set once an input above 1.0 was seen; cleared only by its owner.
        bool clipped = false;
    };

    // Attack and release in samples (0: instantaneous), hold in whole samples.
    void Setup(double attackSamples, int32_t holdSamples, double releaseSamples);
    // The held-peak set-up of meters: the envelope jumps up at once, holds, then falls by
    // fallPerSample twentieths of a decade per sample (0: never falls).
    void SetupHoldFall(int32_t holdSamples, double fallPerSample);

    // One input value x >= 0 (a sample's magnitude) into a channel. Written without branches on
    // the signal: whether a sample rises above the envelope is a coin toss for the predictor.
    void Step(SChannel &channel, double x) const {
        const double envelope = channel.envelope;
        const bool rising = x > envelope;
        const bool holding = !rising && channel.holdCounter < m_holdSamples;
        const double moved = (envelope - x) * (rising ? m_attackCoef : m_releaseCoef) + x;
        channel.envelope = FlushDenormal(holding ? envelope : moved);
        channel.holdCounter = rising ? 0 : channel.holdCounter + (holding ? 1 : 0);
        channel.clipped |= x > 1.0;
    }

    // Envelopes and hold counters to 0; clip flags stay.
    void Reset();
    // New channels start at rest; spare capacity is released.
    void SetChannelsCount(int count);
    int GetChannelsCount() const { return static_cast<int>(m_channels.size()); }
    SChannel &GetChannel(int index) { return m_channels[index]; }
    const SChannel &GetChannel(int index) const { return m_channels[index]; }

    double GetReleaseCoef() const { return m_releaseCoef; }
    double GetAttackCoef() const { return m_attackCoef; }
    int32_t GetHoldSamples() const { return m_holdSamples; }
    // The release time truncated to whole samples, for tail lengths.
    int32_t GetReleaseSamples() const { return m_releaseSamples; }

private:
    double m_releaseCoef = 0.0;
    double m_attackCoef = 0.0;
    int32_t m_holdSamples = 0;
    int32_t m_releaseSamples = 0;
    std::vector<SChannel> m_channels;
};

} // namespace Wexel::Audio::DSP::Algorithm
