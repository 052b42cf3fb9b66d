/*
 * Implements a MIDI event with inline storage, which starts as three zero bytes at time 0 or as a
 * copy of another event cut to that storage.
 */
#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"

#include <cstring>

namespace Wexel {
namespace Audio {
namespace MIDI {

CMIDIEvent::CMIDIEvent() : m_data{0, 0, 0, 0}, m_size(3), m_time(0.0) {}

CMIDIEvent::CMIDIEvent(const IConstMIDIEvent &other) : m_data{0, 0, 0, 0}, m_size(3), m_time(other.GetTime()) {
    // The size is clamped before the copy because it bounds the memcpy: from a 6-byte source only
    // the first 4 bytes are taken.
    SetSize(other.GetSize());
    if (other.GetData() != nullptr)
        std::memcpy(m_data, other.GetData(), m_size);
}

void CMIDIEvent::SetSize(int32_t size) {
    m_size = size < 0 ? 0 : (size > kMaxSize ? kMaxSize : size);
}

} // namespace MIDI
} // namespace Audio
} // namespace Wexel
