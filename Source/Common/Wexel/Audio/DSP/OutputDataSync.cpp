#include "Wexel/Audio/DSP/OutputDataSync.h"

#include <limits>

namespace Wexel::Audio::DSP {

namespace {

// The period as an int, truncated towards zero; a quotient beyond the int range (a tiny rate read
// from a settings file) saturates instead of overflowing the conversion.
int TruncatePeriod(double frames) {
    constexpr double largest = std::numeric_limits<int>::max();
    if (frames != frames)
        return 0;
    if (frames >= largest)
        return std::numeric_limits<int>::max();
    if (frames <= -largest)
        return -std::numeric_limits<int>::max();
    return static_cast<int>(frames);
}

} // namespace

double COutputDataSync::SetRefreshRate(double rate) {
    m_refreshRate = rate;
    UpdatePeriod();
    return rate == 0.0 ? 0.0 : m_sampleRate / rate;
}

void COutputDataSync::SetSampleRate(double rate) {
    m_sampleRate = rate;
    UpdatePeriod();
    m_frameCounter = m_period;
}

void COutputDataSync::UpdatePeriod() {
    m_period = m_refreshRate == 0.0 ? 0 : TruncatePeriod(m_sampleRate / m_refreshRate);
}

} // namespace Wexel::Audio::DSP
