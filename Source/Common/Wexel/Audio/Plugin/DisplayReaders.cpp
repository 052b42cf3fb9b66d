/*
 * Answers whether anyone reads the outputs, from a connection count and the time of the last noted
 * read.
 */
#include "Wexel/Audio/Plugin/DisplayReaders.h"

namespace Wexel::Audio::Plugin {

void CDisplayReaders::NoteReadAt(CClock::time_point time) {
    m_lastRead = time.time_since_epoch().count();
}

bool CDisplayReaders::HasReaders() const {
    if (m_connected > 0)
        return true;
    return m_lastRead != kNoRead && HasReadersAt(CClock::now());
}

bool CDisplayReaders::HasReadersAt(CClock::time_point time) const {
    if (m_connected > 0)
        return true;
    const int64_t last = m_lastRead;
    if (last == kNoRead)
        return false;
    // With a read at 10 s, 14.9 s still has a reader and 15 s has none.
    const CClock::time_point read{CClock::duration(last)};
    // A read noted after the time was taken counts too.
    return time - read < kReadLease;
}

} // namespace Wexel::Audio::Plugin
