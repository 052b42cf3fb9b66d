/*
 * Manages one owned buffer whose zeroing can be put off and is skipped when the samples are known
 * to be zeros. The setters leave marks, and both sample getters settle a pending zeroing before
 * they hand out the pointer. m_zeroedCount links these steps: clearing raises it, write access
 * resets it.
 */
#include "Wexel/Audio/DSP/Streams/DynamicAudioStream.h"

#include <cstring>

namespace Wexel::Audio::DSP {

CDynamicAudioStream::CDynamicAudioStream(const CDynamicAudioStream &other)
    : IAudioStream(), m_buffer(other.m_buffer), m_deferredZeroing(other.m_deferredZeroing), m_silent(other.m_silent),
      m_zeroingPending(other.m_zeroingPending), m_zeroedCount(other.m_zeroedCount) {}

CDynamicAudioStream &CDynamicAudioStream::operator=(const CDynamicAudioStream &other) {
    if (this != &other) {
        m_buffer = other.m_buffer;
        m_deferredZeroing = other.m_deferredZeroing;
        m_silent = other.m_silent;
        m_zeroingPending = other.m_zeroingPending;
        m_zeroedCount = other.m_zeroedCount;
    }
    return *this;
}

float *CDynamicAudioStream::GetSamples() {
    // Must come before the pointer is handed out, or the pending zeroing would later wipe what the
    // caller writes.
    ApplyPendingZeroing();
    m_silent = false;
    // The caller may now write anywhere. Writes through a pointer kept from before a later clear
    // go unnoticed, so fetch it again for each block.
    m_zeroedCount = 0;
    return m_buffer.GetData();
}

const float *CDynamicAudioStream::GetConstSamples() const {
    ApplyPendingZeroing();
    return m_buffer.GetData();
}

void CDynamicAudioStream::SetSilent(bool silent) {
    if (silent == m_silent)
        return;
    m_silent = silent;
    if (m_deferredZeroing)
        m_zeroingPending = true;
    else
        ZeroSamples();
}

void CDynamicAudioStream::SetSamplesCount(int32_t count) {
    // Blocks of one length size their buffers to it again and again.
    if (count == m_buffer.GetCount())
        return;
    m_buffer.SetSize(count, false);
    // Shrinking from 64 zeroed samples to 32 and growing back leaves 32 known zeros, so the next
    // clear writes again.
    if (m_zeroedCount > m_buffer.GetCount())
        m_zeroedCount = m_buffer.GetCount();
}

// As writing zeros through GetSamples and entering silence would leave it: zeros, flagged silent,
// with a deferred zeroing pending.
void CDynamicAudioStream::ClearSamples() {
    const int32_t count = m_buffer.GetCount();
    if (m_zeroedCount < count) {
        std::memset(m_buffer.GetData(), 0, sizeof(float) * count);
        m_zeroedCount = count;
    }
    m_silent = true;
    // The pending zeroing costs no second memset, because m_zeroedCount already covers the buffer.
    m_zeroingPending = m_deferredZeroing;
}

void CDynamicAudioStream::ZeroSamples() const {
    m_zeroingPending = false;
    if (m_buffer.GetCount() > 0 && m_zeroedCount < m_buffer.GetCount())
        std::memset(m_buffer.GetData(), 0, sizeof(float) * m_buffer.GetCount());
    m_zeroedCount = m_buffer.GetCount();
}

bool CDynamicAudioStream::ApplyPendingZeroing() const {
    if (!m_zeroingPending)
        return false;
    ZeroSamples();
    return true;
}

} // namespace Wexel::Audio::DSP
