/*
 * Gives access to samples that lie in a float buffer at an offset and a stride, and tracks whether
 * they are silent. A stream either owns its buffer, duplicating and freeing it, or only points at
 * one owned elsewhere. Entering silence zeroes the samples at once or leaves the clear pending,
 * and both pointer getters settle a pending clear first. Asking for the writable pointer also ends
 * the silence.
 */
#include "Wexel/Audio/DSP/Streams/AudioStream.h"

#include <cstddef>
#include <cstring>

namespace Wexel::Audio::DSP {

void IAudioStream::ClearSamples() {
    const int32_t count = GetSamplesCount();
    float *samples = GetSamples();
    if (samples != nullptr && count > 0) {
        const int32_t stride = GetStride();
        if (stride == 0) {
            samples[0] = 0.0f;
        } else if (stride == 1) {
            std::memset(samples, 0, sizeof(float) * count);
        } else {
            for (int32_t k = 0; k < count; ++k)
                samples[static_cast<std::ptrdiff_t>(k) * stride] = 0.0f;
        }
    }
    // Comes last because asking for the writable pointer can end the silence, as it does in
    // CAudioStream.
    SetSilent(true);
}

CAudioStream::CAudioStream(float *buffer, int32_t total, int32_t offset, int32_t stride, bool ownsBuffer)
    : m_buffer(buffer), m_offset(offset), m_total(total), m_stride(stride), m_ownsBuffer(ownsBuffer) {}

CAudioStream::CAudioStream(int32_t samplesCount)
    : CAudioStream(new float[samplesCount > 0 ? samplesCount : 0](), samplesCount > 0 ? samplesCount : 0, 0, 1, true) {}

CAudioStream::CAudioStream(const CAudioStream &other)
    : IAudioStream(), m_buffer(nullptr), m_offset(0), m_total(0), m_stride(1), m_ownsBuffer(false) {
    CopyFrom(other);
}

CAudioStream &CAudioStream::operator=(const CAudioStream &other) {
    if (this != &other) {
        Release();
        CopyFrom(other);
    }
    return *this;
}

CAudioStream::~CAudioStream() {
    Release();
}

// Does not free the present buffer, so operator= calls Release first. A buffer that is not owned
// is shared and must outlive both streams.
void CAudioStream::CopyFrom(const CAudioStream &other) {
    m_offset = other.m_offset;
    m_total = other.m_total;
    m_stride = other.m_stride;
    m_ownsBuffer = other.m_ownsBuffer;
    m_silent = other.m_silent;
    m_clearPending = other.m_clearPending;
    m_deferClear = other.m_deferClear;
    if (!other.m_ownsBuffer || other.m_buffer == nullptr) {
        m_buffer = other.m_buffer;
        return;
    }
    // Only the floats the stream addresses are read: the source's buffer may end right after its
    // last sample, whatever offset and total say.
    const int32_t count = other.GetSamplesCount();
    // With offset 1, total 512 and stride 2, 513 floats are allocated and the 256 samples at 1, 3,
    // up to 511 are copied; the gaps stay 0.
    const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(m_offset) + (m_total > 0 ? m_total : 0);
    m_buffer = new float[size > 0 ? size : 0]();
    const std::ptrdiff_t stride = m_stride;
    for (int32_t k = 0; k < count && (stride != 0 || k == 0); ++k)
        m_buffer[m_offset + k * stride] = other.m_buffer[m_offset + k * stride];
}

void CAudioStream::Release() {
    if (m_ownsBuffer)
        delete[] m_buffer;
    m_buffer = nullptr;
    m_ownsBuffer = false;
}

float *CAudioStream::GetSamples() {
    ApplyPendingClear();
    m_silent = false;
    return m_buffer != nullptr ? m_buffer + m_offset : nullptr;
}

const float *CAudioStream::GetConstSamples() const {
    ApplyPendingClear();
    return m_buffer != nullptr ? m_buffer + m_offset : nullptr;
}

// The total counts floats, not samples: 512 at stride 2 hold 256. At stride 0 one float stands for
// all samples, and the total is the sample count itself.
int32_t CAudioStream::GetSamplesCount() const {
    return m_stride != 0 ? m_total / m_stride : m_total;
}

void CAudioStream::SetSilent(bool silent) {
    if (silent == m_silent)
        return;
    // Clear resets the pending flag, so it stays set only when clearing is deferred. Leaving
    // silence cancels a clear still pending.
    m_silent = silent;
    m_clearPending = silent;
    if (silent && !m_deferClear)
        Clear();
}

// The samples are zeroed once, and a deferred clear is left pending as entering silence leaves it.
void CAudioStream::ClearSamples() {
    Clear();
    m_silent = true;
    m_clearPending = m_deferClear;
}

// The new buffer must not be one this stream already owns, since Release deletes that first.
void CAudioStream::SetBuffer(float *buffer, int32_t total, int32_t offset, int32_t stride, bool ownsBuffer) {
    Release();
    m_buffer = buffer;
    m_total = total;
    m_offset = offset;
    m_stride = stride;
    m_ownsBuffer = ownsBuffer;
    m_silent = false;
    m_clearPending = false;
}

void CAudioStream::Clear() const {
    m_clearPending = false;
    const int32_t count = GetSamplesCount();
    if (m_buffer == nullptr || count <= 0)
        return;
    float *samples = m_buffer + m_offset;
    if (m_stride == 1) {
        std::memset(samples, 0, sizeof(float) * count);
    } else if (m_stride == 0) {
        samples[0] = 0.0f;
    } else {
        const std::ptrdiff_t stride = m_stride;
        for (int32_t k = 0; k < count; ++k)
            samples[k * stride] = 0.0f;
    }
}

} // namespace Wexel::Audio::DSP
