/*
 * Passes reads through to the wrapped input and meters those that continue the measured stretch;
 * MeasureLevels reads the remainder itself through the same Read.
 */
#include "QuarvexHost/MeteredInput.h"

#include <algorithm>
#include <vector>

namespace QuarvexHost {

namespace {

// Blocks of this many bytes measure what no reader read: small enough to stay in the caches.
constexpr int64_t kMeasureBlockBytes = 1 << 18;

} // namespace

bool CMeteredInput::Read(int64_t first, int64_t frames, uint8_t *destination) const {
    if (!m_input.Read(first, frames, destination)) {
        return false;
    }
    const int64_t align = m_meter.Format().BlockAlign();
    // With 4096 frames measured, a read from 4096 is added; one from 2048 is not, even if it runs
    // past 4096, so no frame counts twice.
    if (first == m_measured && frames > 0) {
        m_meter.Add(destination, static_cast<size_t>(frames * align));
        m_measured += frames;
    }
    return true;
}

bool CMeteredInput::MeasureLevels(SLevels *levels) const {
    const int64_t align = m_meter.Format().BlockAlign();
    const int64_t framesPerBlock = std::max<int64_t>(1, kMeasureBlockBytes / std::max<int64_t>(1, align));
    std::vector<uint8_t> block;
    while (m_measured < Frames()) {
        const int64_t count = std::min(framesPerBlock, Frames() - m_measured);
        block.resize(static_cast<size_t>(count * align));
        // Read advances m_measured, as the block starts there; that is what ends the loop.
        if (!Read(m_measured, count, block.data())) {
            return false;
        }
    }
    *levels = m_meter.Levels();
    return true;
}

} // namespace QuarvexHost
