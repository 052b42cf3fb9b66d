/*
 * Writes a 16-bit stereo file of 300000 frames and reads it back through CWaveFileInput in several
 * patterns of blocks, comparing each block with the bytes written. Each pattern opens the file
 * anew, so no read ahead carries over from one to the next. It ends with a read past the last
 * frame, which must fail.
 */
#include "QuarvexHost/WaveFileInput.h"

#include "Wave/WavWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace WaveFileInputTest {

namespace {

struct SReadCase {
    const char *name;
    // The blocks asked for, as first frame and count.
    std::vector<std::pair<int64_t, int64_t>> reads;
};

} // namespace

// Whatever the blocks asked for (small ones from the read ahead, large ones straight from the
// file, in order or not), each holds the file's frames at its place.
TEST(WaveFileInput, EveryBlockHoldsTheFramesAtItsPlace) {
    const int channels = 2;
    const int64_t frames = 300000;
    std::vector<uint8_t> samples(static_cast<size_t>(frames * channels * 2));
    for (size_t k = 0; k < samples.size(); ++k) {
        // A plain counter would repeat every 256 bytes, 64 frames here, and a block misplaced by
        // that much would still match; the multiplication spreads the values instead.
        samples[k] = static_cast<uint8_t>((k * 2654435761u) >> 13);
    }
    {
        Wave::CWavWriter writer;
        ASSERT_TRUE(writer.Open("wave-input.wav", channels, 44100, Wave::CWavWriter::TFormat::kPCM16));
        ASSERT_TRUE(writer.WriteRaw(samples.data(), frames));
        ASSERT_TRUE(writer.Close()) << writer.GetError();
    }
    std::vector<SReadCase> cases = {
        {"small blocks in order", {}},
        {"one large block", {{0, frames}}},
        {"small, large, then small again across the read ahead's end",
         {{0, 100}, {100, 200000}, {262000, 5000}, {267000, 33000}}},
        {"backwards and repeated", {{299990, 10}, {5, 7}, {0, 12}, {5, 7}, {150000, 1}}},
    };
    // 293 blocks of 1023 frames leave 261 for the last one.
    for (int64_t first = 0; first < frames; first += 1023) {
        cases[0].reads.emplace_back(first, std::min<int64_t>(1023, frames - first));
    }
    for (const SReadCase &c : cases) {
        QuarvexHost::CWaveFileInput input;
        std::string error;
        bool unsupported = false;
        ASSERT_TRUE(input.Open("wave-input.wav", &error, &unsupported)) << error;
        ASSERT_EQ(frames, input.Frames());
        for (const auto &read : c.reads) {
            std::vector<uint8_t> block(static_cast<size_t>(read.second * channels * 2));
            ASSERT_TRUE(input.Read(read.first, read.second, block.data())) << c.name;
            ASSERT_EQ(0,
                      std::memcmp(block.data(), &samples[static_cast<size_t>(read.first * channels * 2)], block.size()))
                << c.name << ": frames " << read.first << " to " << read.first + read.second;
        }
        std::vector<uint8_t> block(8);
        // One frame is left but two are asked for: the read is refused rather than cut short.
        EXPECT_FALSE(input.Read(frames - 1, 2, block.data())) << c.name << ": past the end";
    }
}

} // namespace WaveFileInputTest
