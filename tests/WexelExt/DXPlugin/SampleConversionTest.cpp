/*
 * Checks the conversion between a host's 8-bit, 16-bit or float samples and the float samples that
 * processing works on. The first tests pin down the two conversion functions and the silence test
 * value by value. The fixture tests then follow a block through the converter: ConvertInput
 * prepares both sides, the processing reads GetInput and writes GetOutput, and ConvertOutput
 * delivers the result to the host's buffer. The pointers depend on the last ConvertInput, so they
 * are fetched again for each block.
 */
#include "WexelExt/DXPlugin/SampleConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace SampleConversionTest {

using namespace WexelExt::DXPlugin;

namespace {

// Comparing bit patterns pins the exact single-precision value, where a comparison with tolerance
// would accept its neighbours.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

} // namespace

TEST(SampleConversionTest, IntegerInputUsesTheSinglePrecisionFactors) {
    const int16_t words[] = {-32768, -32767, 0, 1, 32767};
    float out[5];
    ConvertToFloat(words, ESampleEncoding::Signed16, 5, out);
    EXPECT_EQ(0x38000100u, Bits(out[3])) << "1/32767 in single precision";
    // The scale is 1/32767, so that 32767 gives exactly 1; -32768 then lands slightly below -1 and
    // must stay there to survive the way back.
    EXPECT_FLOAT_EQ(-1.0000305f, out[0]) << "not clamped";
    EXPECT_EQ(-1.0f, out[1]);
    EXPECT_EQ(0.0f, out[2]);
    EXPECT_EQ(1.0f, out[4]);

    const uint8_t bytes[] = {0, 127, 128, 129, 255};
    ConvertToFloat(bytes, ESampleEncoding::Unsigned8, 5, out);
    EXPECT_EQ(0x3C010204u, Bits(out[3])) << "1/127 in single precision";
    // 8-bit samples are centred on 128 and scaled by 1/127: (0 - 128) / 127 is -1.007874, and 255
    // gives exactly 1.
    EXPECT_FLOAT_EQ(-1.0078740f, out[0]);
    EXPECT_EQ(-out[3], out[1]);
    EXPECT_EQ(0.0f, out[2]);
    EXPECT_EQ(1.0f, out[4]);
}

TEST(SampleConversionTest, IntegerOutputIsLimitedRoundedToNearestAndWrittenBack) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The lower limits are the floats of the lowest integers, not -1, while the upper limit is 1.
    const float lowest16 = -32768.0f / 32767.0f;
    const float lowest8 = -128.0f / 127.0f;
    // Each row gives the input, then the integer and the limited float for both widths. For 0.5,
    // 16383.5 rounds to 16384 and 63.5 to 64, which is byte 192. For -1.4/127, the word is -361.2
    // rounded to -361 and the byte is 128 - 1 = 127. NaN goes to the lowest value. The float is
    // limited but not rounded, so 1.6/32767 stays as it is.
    const struct {
        float in;
        int16_t word;
        float limited16;
        uint8_t byte;
        float limited8;
    } cases[] = {
        {0.0f, 0, 0.0f, 128, 0.0f},
        {1.0f, 32767, 1.0f, 255, 1.0f},
        {1.5f, 32767, 1.0f, 255, 1.0f},
        {-1.0f, -32767, -1.0f, 1, -1.0f},
        {-3.0f, -32768, lowest16, 0, lowest8},
        {nan, -32768, lowest16, 0, lowest8},
        {0.5f, 16384, 0.5f, 192, 0.5f},
        {-0.5f, -16384, -0.5f, 64, -0.5f},
        {0.9999f, 32764, 0.9999f, 255, 0.9999f},
        {1.6f / 32767.0f, 2, 1.6f / 32767.0f, 128, 1.6f / 32767.0f},
        {-1.4f / 127.0f, -361, -1.4f / 127.0f, 127, -1.4f / 127.0f},
    };
    for (const auto &c : cases) {
        float sample = c.in;
        int16_t word = 0;
        ConvertFromFloat(&sample, 1, ESampleEncoding::Signed16, &word);
        EXPECT_EQ(c.word, word) << c.in;
        EXPECT_EQ(c.limited16, sample) << c.in;
        // The call above may have overwritten the sample with its limited value, so it is set
        // again.
        sample = c.in;
        uint8_t byte = 0;
        ConvertFromFloat(&sample, 1, ESampleEncoding::Unsigned8, &byte);
        EXPECT_EQ(c.byte, byte) << c.in;
        EXPECT_EQ(c.limited8, sample) << c.in;
    }
}

// A block that the processing leaves as it came goes out as it came in: every 16-bit and every
// 8-bit value.
TEST(SampleConversionTest, EveryIntegerSampleComesBackUnchanged) {
    // The round trip holds at the bottom end because the input side does not clamp -32768 and the
    // output side's lower limit is that same float.
    std::vector<int16_t> words(65536);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<int16_t>(static_cast<int>(i) - 32768);
    std::vector<float> floats(words.size());
    ConvertToFloat(words.data(), ESampleEncoding::Signed16, words.size(), floats.data());
    std::vector<int16_t> wordsBack(words.size());
    ConvertFromFloat(floats.data(), floats.size(), ESampleEncoding::Signed16, wordsBack.data());
    // Differences are counted, so a broken conversion gives one message instead of thousands.
    size_t changed = 0;
    for (size_t i = 0; i < words.size(); ++i)
        changed += wordsBack[i] != words[i];
    EXPECT_EQ(0u, changed) << "of 65536 16-bit values";

    std::vector<uint8_t> bytes(256);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    ConvertToFloat(bytes.data(), ESampleEncoding::Unsigned8, bytes.size(), floats.data());
    std::vector<uint8_t> bytesBack(bytes.size());
    // The float buffer still has 65536 elements from the first half, so the count must come from
    // bytes.
    ConvertFromFloat(floats.data(), bytes.size(), ESampleEncoding::Unsigned8, bytesBack.data());
    EXPECT_EQ(bytes, bytesBack);
}

TEST(SampleConversionTest, SilenceIsAtMostOneTenthOfANanoUnit) {
    // The two constants are adjacent floats on either side of 1e-10. The upper one is what 1e-10
    // rounds to in single precision, and it already counts as signal.
    const float belowThreshold = 9.9999994e-11f;
    const float nearestToThreshold = 1.00000001e-10f;
    EXPECT_TRUE(IsSilent(&belowThreshold, 1));
    EXPECT_FALSE(IsSilent(&nearestToThreshold, 1));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(IsSilent(&nan, 1)) << "NaN is no signal";
    const float block[] = {0.0f, -0.0f, -1e-3f};
    // The first two samples are zeros of either sign. Including the third makes the block audible
    // although it is negative, so the magnitude decides.
    EXPECT_TRUE(IsSilent(block, 2));
    EXPECT_FALSE(IsSilent(block, 3));
}

TEST(SampleConversionTest, EncodingsAreNamedByBitsPerSample) {
    EXPECT_EQ(ESampleEncoding::Unsigned8, SampleEncodingOf(8));
    EXPECT_EQ(ESampleEncoding::Signed16, SampleEncodingOf(16));
    EXPECT_EQ(ESampleEncoding::Float32, SampleEncodingOf(32));
    EXPECT_EQ(ESampleEncoding::Unsupported, SampleEncodingOf(24));
    CSampleConverter converter;
    int16_t in[2] = {};
    int16_t out[2] = {};
    // 24 bits is refused before any block is set up, which leaves both pointers null.
    EXPECT_FALSE(converter.ConvertInput(in, 24, 2, out, 16, 2, false));
    EXPECT_EQ(nullptr, converter.GetInput());
    EXPECT_EQ(nullptr, converter.GetOutput());
}

// Each side of a block is converted in its own encoding: a float side in the host's buffer, an
// integer side through the converter; the output never goes past the host's buffer.
class SampleConverterTest : public testing::Test {
protected:
    static constexpr size_t kCount = 4;
    // The processing: output = input / 2.
    void Halve() {
        for (size_t i = 0; i < kCount; ++i) {
            converter.GetOutput()[i] = converter.GetInput()[i] * 0.5f;
        }
    }

    CSampleConverter converter;
};

TEST_F(SampleConverterTest, FloatInputWithSixteenBitOutputStaysInsideTheOutputBuffer) {
    float in[kCount] = {1.0f, -1.0f, 0.5f, 0.0f};
    // The four extra elements are guards. Four floats take 16 bytes where the host's four words
    // take 8, so processing straight into this buffer would overwrite them.
    int16_t out[kCount + 4];
    std::fill(std::begin(out), std::end(out), int16_t(0x5A5A));
    ASSERT_TRUE(converter.ConvertInput(in, 32, kCount, out, 16, kCount, false));
    EXPECT_EQ(in, converter.GetInput()) << "float input is read in place";
    EXPECT_NE(static_cast<void *>(out), static_cast<void *>(converter.GetOutput()));
    Halve();
    // The size is in bytes, here 8, while the last argument counts samples.
    converter.ConvertOutput(out, kCount * sizeof(int16_t), 16, kCount);
    EXPECT_EQ(16384, out[0]);
    EXPECT_EQ(-16384, out[1]);
    // 0.5 halved is 0.25, and 0.25 * 32767 = 8191.75 rounds to 8192.
    EXPECT_EQ(8192, out[2]);
    EXPECT_EQ(0, out[3]);
    for (size_t i = kCount; i < kCount + 4; ++i) {
        EXPECT_EQ(0x5A5A, out[i]) << "written past the host's buffer at " << i;
    }
}

TEST_F(SampleConverterTest, SixteenBitInputWithFloatOutputDeliversTheProcessedSamples) {
    int16_t in[kCount] = {32767, -32767, 16384, 0};
    float out[kCount] = {};
    ASSERT_TRUE(converter.ConvertInput(in, 16, kCount, out, 32, kCount, false));
    EXPECT_EQ(out, converter.GetOutput()) << "float output is written in place";
    Halve();
    converter.ConvertOutput(out, sizeof out, 32, kCount);
    EXPECT_FLOAT_EQ(0.5f, out[0]);
    EXPECT_FLOAT_EQ(-0.5f, out[1]);
    // 16384 is slightly more than half of 32767, so the result is not exactly 0.25.
    EXPECT_FLOAT_EQ(16384.0f / 32767.0f / 2.0f, out[2]);
    EXPECT_EQ(0.0f, out[3]);
}

TEST_F(SampleConverterTest, EightBitInputWithSixteenBitOutput) {
    uint8_t in[kCount] = {255, 1, 128, 191};
    int16_t out[kCount] = {};
    ASSERT_TRUE(converter.ConvertInput(in, 8, kCount, out, 16, kCount, false));
    Halve();
    converter.ConvertOutput(out, sizeof out, 16, kCount);
    EXPECT_EQ(16384, out[0]);
    EXPECT_EQ(-16384, out[1]);
    EXPECT_EQ(0, out[2]);
    // 191 is 63 above the centre: 63 / 127 * 0.5 * 32767 is about 8127.2, and the tolerance of 1
    // allows for rounding.
    EXPECT_NEAR(63.0 / 127.0 * 0.5 * 32767.0, out[3], 1.0);
}

TEST_F(SampleConverterTest, EqualFormatsShareOneFloatBuffer) {
    int16_t samples[kCount] = {32767, -32767, 0, 2};
    // Input and output are the same host buffer here and the last argument is true. Processing
    // then overwrites its own input, which Halve allows because it reads each sample before
    // writing it.
    ASSERT_TRUE(converter.ConvertInput(samples, 16, kCount, samples, 16, kCount, true));
    EXPECT_EQ(converter.GetInput(), converter.GetOutput());
    Halve();
    converter.ConvertOutput(samples, sizeof samples, 16, kCount);
    EXPECT_EQ(16384, samples[0]);
    EXPECT_EQ(-16384, samples[1]);

    float floats[kCount] = {1.0f, 0.5f, 0.25f, 0.0f};
    ASSERT_TRUE(converter.ConvertInput(floats, 32, kCount, floats, 32, kCount, true));
    EXPECT_EQ(floats, converter.GetInput());
    EXPECT_EQ(floats, converter.GetOutput());

    int16_t out[kCount] = {};
    ASSERT_TRUE(converter.ConvertInput(samples, 16, kCount, out, 16, kCount, false));
    EXPECT_NE(converter.GetInput(), converter.GetOutput()) << "different buffers: a separate output";
}

TEST_F(SampleConverterTest, BlockWithoutInputStillHasRoomForItsOutput) {
    int16_t out[kCount] = {1, 1, 1, 1};
    ASSERT_TRUE(converter.ConvertInput(nullptr, 16, kCount, out, 16, kCount, true));
    // A null input stays null, so the processing must test it before reading; this test fills the
    // output directly instead of calling Halve.
    EXPECT_EQ(nullptr, converter.GetInput());
    ASSERT_NE(nullptr, converter.GetOutput());
    for (size_t i = 0; i < kCount; ++i) {
        converter.GetOutput()[i] = 0.25f;
    }
    converter.ConvertOutput(out, sizeof out, 16, kCount);
    EXPECT_EQ(8192, out[3]);
}

TEST_F(SampleConverterTest, BuffersGrowWithTheBlockAndAreFreed) {
    std::vector<int16_t> in(1000, 32767);
    std::vector<int16_t> out(1000);
    ASSERT_TRUE(converter.ConvertInput(in.data(), 16, 10, out.data(), 16, 10, false));
    // The second block is 100 times larger than the first, and reading sample 999 shows that the
    // buffers were enlarged for it.
    ASSERT_TRUE(converter.ConvertInput(in.data(), 16, 1000, out.data(), 16, 1000, false));
    EXPECT_EQ(1.0f, converter.GetInput()[999]);
    for (size_t i = 0; i < 1000; ++i) {
        converter.GetOutput()[i] = converter.GetInput()[i];
    }
    converter.ConvertOutput(out.data(), out.size() * sizeof(int16_t), 16, 1000);
    EXPECT_EQ(32767, out[999]);
    converter.Free();
    EXPECT_EQ(nullptr, converter.GetInput());
}

} // namespace SampleConversionTest
