#include "Wexel/Audio/DSP/Streams/DynamicAudioStream.h"

#include <cstring>

namespace Wexel::Audio::DSP {

CDynamicAudioStream::CDynamicAudioStream(const CDynamicAudioStream &other)
    : IAudioStream(), m_buffer(other.m_buffer), m_deferredZeroing(other.m_deferredZeroing), m_silent(other.m_silent),
      m_zeroingPending(other.m_zeroingPending) {}

CDynamicAudioStream &CDynamicAudioStream::operator=(const CDynamicAudioStream &other) {
    if (this != &other) {
        m_buffer = other.m_buffer;
        m_deferredZeroing = other.m_deferredZeroing;
        m_silent = other.m_silent;
        m_zeroingPending = other.m_zeroingPending;
    }
    return *this;
}

float *CDynamicAudioStream::GetSamples() {
    ApplyPendingZeroing();
    m_silent = false;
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

void CDynamicAudioStream::ZeroSamples() const {
    m_zeroingPending = false;
    if (m_buffer.GetCount() > 0)
        std::memset(m_buffer.GetData(), 0, sizeof(float) * m_buffer.GetCount());
}

bool CDynamicAudioStream::ApplyPendingZeroing() const {
    if (!m_zeroingPending)
        return false;
    ZeroSamples();
    return true;
}

} // namespace Wexel::Audio::DSP
