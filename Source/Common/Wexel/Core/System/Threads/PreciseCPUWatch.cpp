/*
 * Measures elapsed time in performance-counter counts and converts it to milliseconds with the
 * frequency read at construction. A running watch is measured against a fresh counter reading, a
 * stopped one against its stored end.
 */
#include "Wexel/Core/System/Threads/PreciseCPUWatch.h"

#include <windows.h>

namespace Wexel::System {

CPreciseCPUWatch::CPreciseCPUWatch() {
    LARGE_INTEGER frequency;
    m_hasFrequency = QueryPerformanceFrequency(&frequency) ? 1 : 0;
    // Falling back to 1 keeps the millisecond division defined.
    m_frequency = m_hasFrequency ? frequency.QuadPart : 1;
    const std::int64_t first = Now();
    m_overhead = Now() - first;
    // A watch never started thus reads 0.
    m_stop = m_overhead;
}

std::int64_t CPreciseCPUWatch::Now() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    return count.QuadPart;
}

void CPreciseCPUWatch::Start() {
    m_running = true;
    m_start = Now();
}

void CPreciseCPUWatch::Stop() {
    m_stop = Now();
    m_running = false;
}

void CPreciseCPUWatch::StopAtZero() {
    m_stop = Now();
    m_running = false;
    m_start = m_stop;
    // Cancels the overhead that GetElapsedCounts subtracts, giving exactly 0.
    m_stop = m_start + m_overhead;
}

std::int64_t CPreciseCPUWatch::GetElapsedCounts() const {
    const std::int64_t elapsed = (m_running ? Now() : m_stop) - m_start - m_overhead;
    return elapsed < 0 ? 0 : elapsed;
}

double CPreciseCPUWatch::GetElapsedMilliseconds() const {
    return static_cast<double>(GetElapsedCounts()) * 1000.0 / static_cast<double>(m_frequency);
}

} // namespace Wexel::System
