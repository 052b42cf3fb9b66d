#include "QuarvexHost/MeteredInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace MeteredInputTest {

namespace {

// Audio in memory that counts the frames read from it, and fails to read those from a frame on
// when told.
class CCountingInput : public QuarvexHost::IAudioInput {
public:
    CCountingInput(const std::vector<uint8_t> &samples, int blockAlign, int64_t failFrom = -1)
        : m_input(samples, blockAlign), m_failFrom(failFrom) {}

    int64_t Frames() const override { return m_input.Frames(); }
    bool Read(int64_t first, int64_t frames, uint8_t *destination) const override {
        m_framesRead += frames;
        return (m_failFrom < 0 || first + frames <= m_failFrom) && m_input.Read(first, frames, destination);
    }
    int64_t FramesRead() const { return m_framesRead; }

private:
    QuarvexHost::CMemoryAudioInput m_input;
    int64_t m_failFrom;
    mutable int64_t m_framesRead = 0;
};

struct SReadCase {
    const char *name;
    // The blocks a reader asks for, as first frame and count, before the levels are measured.
    std::vector<std::pair<int64_t, int64_t>> reads;
    // The frames the measuring then reads itself.
    int64_t framesMeasuredAfter;
};

} // namespace

// Whatever a reader read before, the levels are those of the whole input; what was read in order
// from the start is not read again.
TEST(MeteredInput, LevelsAreTheWholeInputsAndInOrderReadsAreNotReadAgain) {
    const QuarvexHost::SAudioFormat format{2, 44100, 32, true};
    const int64_t frames = 100000;
    std::vector<uint8_t> bytes(static_cast<size_t>(frames * format.BlockAlign()));
    for (size_t k = 0; k < bytes.size() / 4; ++k) {
        const float value = static_cast<float>(std::sin(0.01 * static_cast<double>(k)) * 0.7);
        std::memcpy(&bytes[4 * k], &value, 4);
    }
    const QuarvexHost::SLevels whole = QuarvexHost::MeasureLevels(bytes, format);
    const SReadCase cases[] = {
        {"nothing read", {}, frames},
        {"read through in blocks", {{0, 40000}, {40000, 40000}, {80000, 20000}}, 0},
        {"read half way", {{0, 512}, {512, 30000}}, frames - 30512},
        {"read out of order", {{1000, 512}, {0, 1000}, {5000, 100}}, frames - 1000},
        {"a block read twice", {{0, 700}, {0, 700}, {700, 300}}, frames - 1000},
    };
    for (const SReadCase &c : cases) {
        const CCountingInput memory(bytes, format.BlockAlign());
        const QuarvexHost::CMeteredInput input(memory, format);
        std::vector<uint8_t> block;
        int64_t framesRead = 0;
        for (const auto &read : c.reads) {
            block.resize(static_cast<size_t>(read.second * format.BlockAlign()));
            ASSERT_TRUE(input.Read(read.first, read.second, block.data())) << c.name;
            EXPECT_EQ(0, std::memcmp(block.data(), &bytes[static_cast<size_t>(read.first * format.BlockAlign())],
                                     block.size()))
                << c.name;
            framesRead += read.second;
        }
        QuarvexHost::SLevels levels;
        ASSERT_TRUE(input.MeasureLevels(&levels)) << c.name;
        EXPECT_EQ(whole.peak, levels.peak) << c.name;
        EXPECT_EQ(whole.rms, levels.rms) << c.name;
        EXPECT_EQ(c.framesMeasuredAfter, memory.FramesRead() - framesRead) << c.name;
    }
}

// A read that fails fails the reader, and a measuring that cannot read the rest fails too.
TEST(MeteredInput, AFailedReadIsReported) {
    const QuarvexHost::SAudioFormat format{1, 8000, 16, false};
    const std::vector<uint8_t> bytes(2000);
    const CCountingInput memory(bytes, format.BlockAlign(), 600);
    const QuarvexHost::CMeteredInput input(memory, format);
    std::vector<uint8_t> block(1000);
    EXPECT_TRUE(input.Read(0, 500, block.data()));
    EXPECT_FALSE(input.Read(500, 500, block.data()));
    QuarvexHost::SLevels levels;
    EXPECT_FALSE(input.MeasureLevels(&levels));
}

} // namespace MeteredInputTest
