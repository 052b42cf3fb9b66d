#pragma once

#include <cstdint>
#include <limits>

namespace WexelExt {
namespace DXPlugin {

// The frames handed to the DSP as silence since the last block with signal, which the processor
// holds against the DSP's tail. The count stops at its largest value instead of wrapping: a host
// that streams silence for half a day at 48000 Hz would otherwise start the tail all over again.
class CSilenceCounter {
public:
    explicit CSilenceCounter(int32_t frames = 0) : m_frames(frames) {}

    void Reset() { m_frames = 0; }
    void Add(int32_t frames) {
        const int64_t sum = static_cast<int64_t>(m_frames) + (frames > 0 ? frames : 0);
        m_frames = sum > kMost ? kMost : static_cast<int32_t>(sum);
    }
    int32_t GetFrames() const { return m_frames; }
    // True while the frames counted lie within a tail of that many frames (a negative tail is
    // shorter than any count).
    bool IsWithinTail(int32_t tailLength) const { return m_frames <= tailLength; }

private:
    static constexpr int32_t kMost = std::numeric_limits<int32_t>::max();

    int32_t m_frames;
};

} // namespace DXPlugin
} // namespace WexelExt
