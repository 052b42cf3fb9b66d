#pragma once

#include <cstdint>

namespace Wexel::Audio::DSP {

// One channel of single-precision samples seen with a stride: sample k lies k * stride floats
// after the first. Stride 1 is an owned buffer, the channel count a view of interleaved audio,
// 0 a stream that repeats one value. A stream flagged silent reads as zeros to every reader.
class IAudioStream {
public:
    // Write access; clears the silent flag, since the caller is about to write.
    virtual float *GetSamples() = 0;
    virtual const float *GetConstSamples() const = 0;
    virtual int32_t GetSamplesCount() const = 0;
    virtual int32_t GetStride() const = 0;
    virtual bool IsSilent() const = 0;
    virtual void SetSilent(bool silent) = 0;
    // Zeroes every sample and flags the stream silent. A stream that knows its samples are zeros
    // already may skip the writing.
    virtual void ClearSamples();
    virtual ~IAudioStream() = default;
};

// A stream over a float buffer, owned or borrowed, seen from an offset with a stride: the host's
// interleaved buffer shows as one stream per channel (offset the channel index, stride the channel
// count) without a copy. Marking it silent zeroes the samples, at once or, with deferred clearing,
// at the next access. Fixed in size, so that arrays of it can be indexed.
class CAudioStream : public IAudioStream {
public:
    // A stream over total floats from buffer (samples from buffer + offset, stride apart).
    CAudioStream(float *buffer, int32_t total, int32_t offset, int32_t stride, bool ownsBuffer);
    CAudioStream() : CAudioStream(nullptr, 0, 0, 1, false) {}
    // A stream of samplesCount zeros in a buffer of its own.
    explicit CAudioStream(int32_t samplesCount);
    // A copy of an owning stream owns a copy of the samples; a borrowing one shares the buffer.
    CAudioStream(const CAudioStream &other);
    CAudioStream &operator=(const CAudioStream &other);
    ~CAudioStream() override;

    float *GetSamples() override;
    const float *GetConstSamples() const override;
    // total / stride, or total for a stride of 0.
    int32_t GetSamplesCount() const override;
    int32_t GetStride() const override { return m_stride; }
    bool IsSilent() const override { return m_silent; }
    // Entering silence zeroes the samples (later with deferred clearing); leaving it keeps them.
    void SetSilent(bool silent) override;
    void ClearSamples() override;

    // Points the stream elsewhere, freeing the buffer it owned; the flags are cleared.
    void SetBuffer(float *buffer, int32_t total, int32_t offset, int32_t stride, bool ownsBuffer);
    void SetDeferClear(bool deferred) { m_deferClear = deferred; }
    bool IsDeferClear() const { return m_deferClear; }
    bool IsClearPending() const { return m_clearPending; }
    bool OwnsBuffer() const { return m_ownsBuffer; }

private:
    void CopyFrom(const CAudioStream &other);
    void Release();
    // Zeroes the stream's samples; the pending clear is done.
    void Clear() const;
    void ApplyPendingClear() const {
        if (m_clearPending)
            Clear();
    }

    float *m_buffer;
    int32_t m_offset;
    int32_t m_total;
    int32_t m_stride;
    bool m_ownsBuffer;
    bool m_silent = false;
    // Reading performs a pending clear, so the mark changes under const access.
    mutable bool m_clearPending = false;
    bool m_deferClear = false;
};

} // namespace Wexel::Audio::DSP
