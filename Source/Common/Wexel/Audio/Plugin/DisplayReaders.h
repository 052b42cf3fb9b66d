#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace Wexel::Audio::Plugin {

// Who reads a plug-in instance's outputs: readers that connect and disconnect (an editor while it
// is open and shown), and readers known only by their reads (a host reading output parameters),
// each read counting as a reader for kReadLease after it. Any thread may connect, disconnect, note
// a read or ask.
class CDisplayReaders {
public:
    using CClock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kReadLease{5000};

    void Connect() { ++m_connected; }
    void Disconnect() { --m_connected; }
    int GetConnectedCount() const { return m_connected; }
    void NoteRead() { NoteReadAt(CClock::now()); }
    void NoteReadAt(CClock::time_point time);
    // Reads the clock only when a read was ever noted.
    bool HasReaders() const;
    bool HasReadersAt(CClock::time_point time) const;

private:
    static constexpr int64_t kNoRead = INT64_MIN;

    std::atomic<int> m_connected{0};
    // The time of the last read, in the clock's ticks.
    std::atomic<int64_t> m_lastRead{kNoRead};
};

} // namespace Wexel::Audio::Plugin
