/*
 * Builds the byte buffers fed to a plug-in as test input. Noise and Impulse step through a buffer
 * one sample at a time, channels interleaved, and hand each value to Encode, which picks the byte
 * layout from the format: float, unsigned 8-bit, or else 16-bit.
 */
#include "QuarvexHost/TestSignals.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace QuarvexHost {

void CTestSignals::Encode(double value, const SAudioFormat &format, uint8_t *bytes) {
    if (format.isFloat) {
        const auto sample = static_cast<float>(value);
        std::memcpy(bytes, &sample, sizeof sample);
    } else if (format.bitsPerSample == 8) {
        // Silence is 128: a value of 0.5 gives 63.5, rounded to 64 and stored as 192. Values
        // beyond full scale clamp instead of wrapping.
        bytes[0] = static_cast<uint8_t>(std::clamp(std::lround(value * 127.0) + 128, 0L, 255L));
    } else {
        const auto word = static_cast<int16_t>(std::clamp(std::lround(value * 32767.0), -32768L, 32767L));
        bytes[0] = static_cast<uint8_t>(word & 0xFF);
        bytes[1] = static_cast<uint8_t>((word >> 8) & 0xFF);
    }
}

std::vector<uint8_t> CTestSignals::Noise(const SAudioFormat &format, int64_t frames, double level,
                                         CValidationRandom &random) {
    const size_t size = static_cast<size_t>(format.bitsPerSample / 8);
    std::vector<uint8_t> bytes(static_cast<size_t>(frames) * format.BlockAlign());
    for (size_t k = 0; k < bytes.size(); k += size) {
        Encode(random.Uniform(-level, level), format, &bytes[k]);
    }
    return bytes;
}

std::vector<uint8_t> CTestSignals::Impulse(const SAudioFormat &format, int64_t frames, int64_t at, double level) {
    const size_t size = static_cast<size_t>(format.bitsPerSample / 8);
    std::vector<uint8_t> bytes(static_cast<size_t>(frames) * format.BlockAlign());
    for (size_t k = 0; k < bytes.size(); k += size) {
        // With a block align of 4 and 2-byte samples, offsets 4 and 6 both fall in frame 1; an
        // index outside the buffer leaves silence.
        const bool hit = static_cast<int64_t>(k / format.BlockAlign()) == at;
        Encode(hit ? level : 0.0, format, &bytes[k]);
    }
    return bytes;
}

} // namespace QuarvexHost
