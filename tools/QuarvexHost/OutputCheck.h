#pragma once

#include "QuarvexHost/GraphRunner.h"

#include <cstdint>
#include <string>

namespace QuarvexHost {

// What the validator asks of every stream an effect delivers: the input's format and length, every
// sample stamped with the times of its frames in the input, and, in float, no NaN, no infinity, no
// subnormal and (when asked) nothing beyond full scale.
class COutputCheck {
public:
    explicit COutputCheck(bool fullScale = true) : m_fullScale(fullScale) {}

    // False with the first failure in failure.
    bool Check(const SAudioFormat &input, int64_t frames, const SGraphOutput &output, std::string *failure);

    // The largest magnitude seen over every stream checked, and their frames.
    double Peak() const { return m_peak; }
    int64_t Frames() const { return m_frames; }

private:
    bool m_fullScale;
    double m_peak = 0;
    int64_t m_frames = 0;
};

} // namespace QuarvexHost
