#pragma once

#include "Wexel/Core/Containers/CircularBuffer.h"
#include "Wexel/Core/Containers/DynamicVector.h"

#include <cstdint>

namespace Wexel::Audio::DSP {

struct CProcessContext;

// The host's own bypass of a hosted plug-in that cannot bypass itself: the plug-in's inputs go to
// its outputs delayed by its latency, so that switching bypass on and off does not move the signal
// in time. One ring of recent input samples per channel, fed while the plug-in runs, read while
// it is bypassed and emptied when the inputs stop. Only Configure and a longer delay allocate.
class CBypassDelayLine {
public:
    explicit CBypassDelayLine(int channels = 0);

    // Resizes to the channel count (unless negative), makes room for the latency and clears every
    // ring. Called whenever the owner's buffers are made again.
    void Configure(int32_t latency, int channels);
    // The delay of every channel from now on, normally the plug-in's current latency.
    void SetDelay(int32_t delay);
    // While the plug-in runs: remembers the block's inputs.
    void Feed(const CProcessContext &context);
    // While the host bypasses the plug-in: the outputs get the inputs delayed; without inputs this
    // is a Flush.
    void Bypass(const CProcessContext &context);
    // While bypassed without inputs: the outputs get what the rings still delay; true while some
    // channel still held delayed samples.
    bool Flush(const CProcessContext &context);

    int GetChannelsCount() const { return m_rings.GetCount(); }
    int32_t GetDelay(int channel) const { return m_delays[channel]; }
    int32_t GetLatency() const { return m_latency; }
    const Core::TCircularBuffer<float> &GetRing(int channel) const { return m_rings[channel]; }

private:
    void Grow(Core::TCircularBuffer<float> &ring, int32_t delay);
    void Resize(int channels);

    Core::TDynamicVector<Core::TCircularBuffer<float>> m_rings;
    Core::TDynamicVector<int32_t> m_delays;
    int32_t m_latency = 0;
    // Samples delivered since the inputs stopped.
    int32_t m_tail = 0;
};

} // namespace Wexel::Audio::DSP
