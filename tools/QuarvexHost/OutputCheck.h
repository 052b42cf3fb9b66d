#pragma once

#include "QuarvexHost/GraphRunner.h"

#include <cstdint>
#include <string>

namespace QuarvexHost {

// What the validator asks of every stream an effect delivers: the input's format, every frame of
// the input's length back, each sample stamped with the times of its frames in the input, and, in
// float, no NaN, no infinity, no subnormal and nothing beyond the ceiling (full scale unless asked otherwise). Frames
// after the input's length are the effect's tail, rendered after the end of stream: their samples may carry no times,
// but times they carry must continue the stream's.
class COutputCheck {
public:
    // Float samples may reach the ceiling (full scale 1), none beyond; an infinite ceiling asks only
    // for finite samples.
    explicit COutputCheck(double ceiling = 1.0) : m_ceiling(ceiling) {}
    // The ceiling of the streams checked from now on.
    void SetCeiling(double ceiling) { m_ceiling = ceiling; }

    // False with the first failure in failure.
    bool Check(const SAudioFormat &input, int64_t frames, const SGraphOutput &output, std::string *failure);

    // The largest magnitude seen over every stream checked, and their frames.
    double Peak() const { return m_peak; }
    // "peak X dBFS" of Peak(), as every check's figure names a level; when only some streams were held
    // to full scale, their own peak follows.
    std::string PeakText() const;
    int64_t Frames() const { return m_frames; }
    // The longest tail seen.
    int64_t TailFrames() const { return m_tailFrames; }

private:
    // A stream that passed, of this peak, under the ceiling in use.
    void CountStream(double peak);

    double m_ceiling;
    double m_peak = 0;
    int m_streams = 0;
    int m_fullScaleStreams = 0;
    double m_fullScalePeak = 0;
    int64_t m_frames = 0;
    int64_t m_tailFrames = 0;
};

} // namespace QuarvexHost
