#pragma once

#include "QuarvexHost/AudioFormat.h"
#include "QuarvexHost/AudioInput.h"

#include <cstdint>

namespace QuarvexHost {

// An input whose levels are measured as a reader goes through it in order from its first frame, as
// a graph plays it: the audio is then measured without being read a second time. The input stays
// the caller's.
class CMeteredInput : public IAudioInput {
public:
    CMeteredInput(const IAudioInput &input, const SAudioFormat &format) : m_input(input), m_meter(format) {}

    int64_t Frames() const override { return m_input.Frames(); }
    // Reads as the input does; frames read where the measured ones end are measured too.
    bool Read(int64_t first, int64_t frames, uint8_t *destination) const override;
    // The levels over the whole input, reading first what no reader has read in order; false when
    // that cannot be read. Not while another thread reads.
    bool MeasureLevels(SLevels *levels) const;

private:
    const IAudioInput &m_input;
    // What the reads have measured so far: Read is a const reading of the input.
    mutable CLevelMeter m_meter;
    mutable int64_t m_measured = 0;
};

} // namespace QuarvexHost
