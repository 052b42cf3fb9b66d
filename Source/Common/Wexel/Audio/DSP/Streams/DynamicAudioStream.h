#pragma once

#include "Wexel/Audio/DSP/Streams/AudioStream.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Containers/DynamicVector.h"

namespace Wexel::Audio::DSP {

// A channel that owns its samples: the scratch buffers and delay lines of bypass managers and
// chains. Entering or leaving the silent state zeroes the buffer, at once or, with deferred
// zeroing, at the next access to the samples. It remembers how many of its first samples it
// zeroed itself since the last write access, so that clearing a buffer that nobody wrote to since
// costs nothing: a switched-off stage clears its scratch outputs on every block.
class CDynamicAudioStream : public IAudioStream {
public:
    using CBuffer = Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier>;

    CDynamicAudioStream() = default;
    CDynamicAudioStream(const CDynamicAudioStream &other);
    CDynamicAudioStream &operator=(const CDynamicAudioStream &other);

    float *GetSamples() override;
    const float *GetConstSamples() const override;
    int32_t GetSamplesCount() const override { return m_buffer.GetCount(); }
    int32_t GetStride() const override { return 1; }
    bool IsSilent() const override { return m_silent; }
    void SetSilent(bool silent) override;
    void ClearSamples() override;

    // Keeps the samples that still fit; new samples are unset. Allocates only beyond the capacity.
    void SetSamplesCount(int32_t count);
    void SetDeferredZeroing(bool deferred) { m_deferredZeroing = deferred; }
    bool IsDeferredZeroing() const { return m_deferredZeroing; }
    // Zeroes the whole buffer now, dropping a pending zeroing.
    void ZeroSamples() const;
    // Performs a pending zeroing; true when one was pending.
    bool ApplyPendingZeroing() const;
    bool IsZeroingPending() const { return m_zeroingPending; }

private:
    // Reading performs a pending zeroing, so the buffer and the mark change under const access.
    mutable CBuffer m_buffer;
    bool m_deferredZeroing = false;
    bool m_silent = false;
    mutable bool m_zeroingPending = false;
    // The first samples known to be zeros: zeroed here, and no write access given out since.
    mutable int32_t m_zeroedCount = 0;
};

using CDynamicAudioStreams = CoreUtilities::TDynamicCollection<CDynamicAudioStream, IAudioStream>;

} // namespace Wexel::Audio::DSP
