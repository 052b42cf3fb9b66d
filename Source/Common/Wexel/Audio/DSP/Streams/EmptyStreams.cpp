/*
 * Silencing zeroes the one repeated value; leaving silence changes nothing.
 */
#include "Wexel/Audio/DSP/Streams/EmptyStreams.h"

namespace Wexel::Audio::DSP {

void CEmptyStream::SetSilent(bool silent) {
    if (silent)
        m_sample = 0.0f;
}

} // namespace Wexel::Audio::DSP
