#pragma once

#include "QuarvexHost/AudioFormat.h"
#include "QuarvexHost/ValidationRandom.h"

#include <cstdint>
#include <vector>

namespace QuarvexHost {

// The validator's input signals, encoded for a format as the source plays them.
class CTestSignals {
public:
    // The noise's level: -6 dBFS, so that a plug-in at unity gain stays inside full scale.
    static constexpr double kNoiseLevel = 0.5;

    // White noise, uniform between -level and level (full scale 1).
    static std::vector<uint8_t> Noise(const SAudioFormat &format, int64_t frames, double level,
                                      CValidationRandom &random);
    // Silence but for one frame at the level on every channel.
    static std::vector<uint8_t> Impulse(const SAudioFormat &format, int64_t frames, int64_t at, double level);
    // One sample of the encoding from a value of full scale 1.
    static void Encode(double value, const SAudioFormat &format, uint8_t *bytes);
};

} // namespace QuarvexHost
