/*
 * Checks that CLevelMeter gives exactly the figures of a plain loop over DecodeSample, for three
 * encodings and five block sizes. Signal builds the raw bytes of one encoding, the test works out
 * peak, root mean square and the count of non-finite samples from them, then feeds the same bytes
 * to a new meter for each block size. The results are compared without tolerance, so the meter has
 * to add its squares in stream order and carry its sums from one block to the next.
 */
#include "QuarvexHost/AudioFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace AudioFormatTest {

namespace {

struct SEncodingCase {
    const char *name;
    QuarvexHost::SAudioFormat format;
};

const SEncodingCase kEncodings[] = {
    {"8-bit", {2, 44100, 8, false}},
    {"16-bit", {2, 44100, 16, false}},
    {"float", {1, 44100, 32, true}},
};

// Bytes of a varied signal in the encoding; float samples include NaN and infinities.
std::vector<uint8_t> Signal(const QuarvexHost::SAudioFormat &format, size_t samples) {
    std::vector<uint8_t> bytes(samples * static_cast<size_t>(format.bitsPerSample / 8));
    for (size_t k = 0; k < samples; ++k) {
        const double x = std::sin(0.37 * static_cast<double>(k)) * (0.2 + 0.8 * static_cast<double>(k % 7) / 6);
        if (format.isFloat) {
            float value = static_cast<float>(x);
            // The step 97 is odd, so the hits alternate: NaN at sample 5, minus infinity at 102,
            // NaN at 199.
            if (k % 97 == 5) {
                value = k % 2 ? NAN : -INFINITY;
            }
            std::memcpy(&bytes[k * 4], &value, 4);
        } else if (format.bitsPerSample == 8) {
            bytes[k] = static_cast<uint8_t>(128 + std::lround(x * 127));
        } else {
            const auto word = static_cast<int16_t>(std::lround(x * 32767));
            bytes[2 * k] = static_cast<uint8_t>(word & 0xff);
            bytes[2 * k + 1] = static_cast<uint8_t>((word >> 8) & 0xff);
        }
    }
    return bytes;
}

} // namespace

// The levels are those of each sample decoded in turn, the squares summed in order: the figures
// are the same however the stream is cut into blocks.
TEST(LevelMeter, FiguresAreTheSampleBySampleOnesWhateverTheBlocks) {
    const size_t blockSamples[] = {1, 3, 64, 1000, 5000};
    for (const SEncodingCase &c : kEncodings) {
        const size_t samples = 4000;
        const std::vector<uint8_t> bytes = Signal(c.format, samples);
        const size_t size = static_cast<size_t>(c.format.bitsPerSample / 8);
        QuarvexHost::SLevels expected;
        double sum = 0;
        for (size_t k = 0; k < samples; ++k) {
            const double value = QuarvexHost::DecodeSample(&bytes[k * size], c.format);
            if (!std::isfinite(value)) {
                ++expected.nonFinite;
                continue;
            }
            expected.peak = std::max(expected.peak, std::fabs(value));
            sum += value * value;
        }
        // Samples that are not finite leave both the sum and the divisor, so they do not dilute
        // the level.
        expected.rms = std::sqrt(sum / static_cast<double>(samples - expected.nonFinite));
        EXPECT_EQ(c.format.isFloat, expected.nonFinite > 0) << c.name;
        for (size_t block : blockSamples) {
            QuarvexHost::CLevelMeter meter(c.format);
            for (size_t first = 0; first < samples; first += block) {
                // The last block takes what is left: blocks of 64 end with one of 32 samples, and
                // a block of 5000 takes all 4000 at once.
                meter.Add(&bytes[first * size], std::min(block, samples - first) * size);
            }
            const QuarvexHost::SLevels levels = meter.Levels();
            EXPECT_EQ(expected.peak, levels.peak) << c.name << ", blocks of " << block;
            EXPECT_EQ(expected.rms, levels.rms) << c.name << ", blocks of " << block;
            EXPECT_EQ(expected.nonFinite, levels.nonFinite) << c.name << ", blocks of " << block;
        }
    }
}

} // namespace AudioFormatTest
