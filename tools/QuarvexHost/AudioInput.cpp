/*
 * Serves frames from a caller's byte vector. A trailing partial frame is not counted, and a read
 * outside the counted frames returns false without copying anything.
 */
#include "QuarvexHost/AudioInput.h"

#include <cstring>

namespace QuarvexHost {

int64_t CMemoryAudioInput::Frames() const {
    return m_blockAlign > 0 ? static_cast<int64_t>(m_samples.size()) / m_blockAlign : 0;
}

bool CMemoryAudioInput::Read(int64_t first, int64_t frames, uint8_t *destination) const {
    if (first < 0 || frames < 0 || first + frames > Frames()) {
        return false;
    }
    std::memcpy(destination, m_samples.data() + first * m_blockAlign, static_cast<size_t>(frames * m_blockAlign));
    return true;
}

} // namespace QuarvexHost
