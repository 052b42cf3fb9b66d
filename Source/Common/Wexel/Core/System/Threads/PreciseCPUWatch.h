#pragma once

#include <cstdint>

namespace Wexel::System {

// A stopwatch on the high-resolution performance counter. Readings are corrected by the measured
// cost of one counter read, so a watch started and read at once reads close to 0.
class CPreciseCPUWatch {
public:
    CPreciseCPUWatch();
    virtual ~CPreciseCPUWatch() = default;

    static std::int64_t Now();

    void Start();
    void Stop();
    // Stops the watch so that it reads 0 until started again.
    void StopAtZero();
    bool IsRunning() const { return m_running; }
    std::int64_t GetElapsedCounts() const;
    double GetElapsedMilliseconds() const;
    std::int64_t GetFrequency() const { return m_frequency; }

private:
    std::int64_t m_start = 0;
    std::int64_t m_stop = 0;
    bool m_running = false;
    std::int64_t m_frequency = 0;
    int m_hasFrequency = 0;
    std::int64_t m_overhead = 0;
};

} // namespace Wexel::System
