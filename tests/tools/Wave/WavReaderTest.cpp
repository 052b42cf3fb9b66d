/*
 * Tests CWavReader and CWavWriter against each other and against bytes worked out by hand. Encode
 * writes samples into a string, and Decode opens such a string and gathers what the reader
 * reports, so a test can patch, cut or extend the bytes in between. The patching offsets hold for
 * the 44-byte header of the PCM files; the writer's float files have a longer format record. A
 * round trip alone would hide an error made the same way on both sides, which the comparisons of
 * single bytes can show.
 */
#include "Wave/WavReader.h"
#include "Wave/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace WavReaderTest {

using Wave::CWavReader;
using Wave::CWavWriter;

namespace {

// Helpers that return a value use EXPECT, because ASSERT returns without one and would not compile
// here. The number of samples has to be a multiple of the channels, or the division drops the
// rest.
std::string Encode(const std::vector<float> &samples, int channels, int rate, CWavWriter::TFormat format) {
    std::stringstream stream;
    CWavWriter writer;
    EXPECT_TRUE(writer.Open(stream, channels, rate, format));
    EXPECT_TRUE(writer.Write(samples.data(), static_cast<int64_t>(samples.size()) / channels));
    EXPECT_TRUE(writer.Close()) << writer.GetError();
    return stream.str();
}

// Opens bytes as a file; the samples read when it opens, the error otherwise.
struct SDecoded {
    bool opened = false;
    std::string error;
    CWavReader::TFault fault = CWavReader::TFault::kNone;
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;
};

SDecoded Decode(const std::string &bytes) {
    std::istringstream stream(bytes);
    CWavReader reader;
    SDecoded decoded;
    decoded.opened = reader.Open(stream);
    // Read before the early return, so that a refused file hands back its message and fault; the
    // format and samples then keep their defaults.
    decoded.error = reader.GetError();
    decoded.fault = reader.GetFault();
    if (!decoded.opened)
        return decoded;
    decoded.channels = reader.GetChannels();
    decoded.rate = reader.GetSampleRate();
    // One float for each channel of each frame, while Read itself counts in frames.
    decoded.samples.resize(static_cast<size_t>(reader.GetFramesCount() * reader.GetChannels()));
    EXPECT_EQ(reader.GetFramesCount(), reader.Read(decoded.samples.data(), reader.GetFramesCount()));
    return decoded;
}

// The low byte goes first, as RIFF files store their numbers.
void Patch16(std::string &bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>(value >> 8);
}

// Low byte first as well: 1000 is 0x3E8 and becomes E8 03 00 00.
void Patch32(std::string &bytes, size_t offset, uint32_t value) {
    for (int k = 0; k < 4; ++k)
        bytes[offset + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

// Offsets in a 16-bit PCM file: format record at 20, data size at 40.
constexpr size_t FormatTag = 20, Channels = 22, Rate = 24, BlockAlign = 32, Bits = 34, FormatSize = 16, DataSize = 40;

// Eight values that a float holds exactly, so results can be compared for equality; they make four
// stereo frames or eight mono ones.
const std::vector<float> Stereo = {0.0f, 0.25f, -0.5f, 0.75f, 1.0f, -1.0f, 0.125f, -0.0625f};

} // namespace

TEST(WavReader, FloatFilesKeepEverySampleExactly) {
    for (const int channels : {1, 2}) {
        const SDecoded decoded = Decode(Encode(Stereo, channels, 48000, CWavWriter::TFormat::kFloat32));
        ASSERT_TRUE(decoded.opened) << decoded.error;
        EXPECT_EQ(channels, decoded.channels);
        EXPECT_EQ(48000, decoded.rate);
        EXPECT_EQ(Stereo, decoded.samples);
    }
}

TEST(WavReader, PCMFilesKeepSamplesWithinOneStepAndClipTheRest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Beyond the range the values clip to 1 and -1, and NaN becomes silence. 1e-6 is about 0.03 of
    // a step and rounds to 0. The tolerance is half a step, the most that rounding to the nearest
    // can cost.
    const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.5f, -1.5f, nan, 1e-6f, -0.999f};
    const std::vector<float> expected = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.0f, 0.0f, -0.999f};
    const SDecoded decoded = Decode(Encode(samples, 2, 44100, CWavWriter::TFormat::kPCM16));
    ASSERT_TRUE(decoded.opened) << decoded.error;
    ASSERT_EQ(expected.size(), decoded.samples.size());
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_NEAR(expected[k], decoded.samples[k], 0.5 / 32767) << k;
}

TEST(WavReader, EightBitFilesAreUnsignedAroundTheMiddle) {
    const std::vector<float> samples = {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -2.0f};
    const std::string bytes = Encode(samples, 1, 8000, CWavWriter::TFormat::kPCM8);
    ASSERT_EQ(44u + samples.size(), bytes.size());
    // Silence is 0x80 and full scale lies 127 steps to either side, at 0xFF and 0x01. 0.5 * 127 =
    // 63.5 is written as 64, so the byte is 0x80 + 64 = 0xC0 and reads back as 64 / 127, not as
    // 0.5.
    EXPECT_EQ(std::string("\x80\xFF\x01\xC0\xFF\x01", 6), bytes.substr(44));
    const SDecoded decoded = Decode(bytes);
    ASSERT_TRUE(decoded.opened) << decoded.error;
    const std::vector<float> expected = {0.0f, 1.0f, -1.0f, 64.0f / 127, 1.0f, -1.0f};
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_FLOAT_EQ(expected[k], decoded.samples[k]) << k;
}

// The host passes a file's samples through untouched: raw bytes go out as they came in.
TEST(WavReader, RawBytesRoundTripInEveryFormat) {
    struct SCase {
        CWavWriter::TFormat format;
        int bits;
    };
    for (const SCase c : {SCase{CWavWriter::TFormat::kPCM8, 8}, SCase{CWavWriter::TFormat::kPCM16, 16},
                          SCase{CWavWriter::TFormat::kFloat32, 32}}) {
        // As 32-bit float the first four bytes are 0x7FFF8000, a NaN, which equals nothing, so the
        // test compares bytes and not samples.
        const std::vector<uint8_t> raw = {0x00, 0x80, 0xFF, 0x7F, 0x01, 0xFE, 0x12, 0x34,
                                          0x56, 0x3F, 0x00, 0x80, 0xC0, 0x3F, 0x80, 0xBF};
        // The same 16 bytes make 8, 4 or 2 stereo frames at 8, 16 and 32 bits.
        const int64_t frames = static_cast<int64_t>(raw.size()) / (2 * c.bits / 8);
        std::stringstream stream;
        CWavWriter writer;
        ASSERT_TRUE(writer.Open(stream, 2, 22050, c.format));
        ASSERT_TRUE(writer.WriteRaw(raw.data(), frames));
        ASSERT_TRUE(writer.Close()) << writer.GetError();
        CWavReader reader;
        ASSERT_TRUE(reader.Open(stream)) << reader.GetError();
        EXPECT_EQ(c.bits, reader.GetBitsPerSample());
        EXPECT_EQ(c.bits == 32, reader.IsFloat());
        EXPECT_EQ(frames, reader.GetFramesCount());
        std::vector<uint8_t> back(raw.size());
        // Asks for five more frames than the file holds. The count must stop at the file's end,
        // and so must the writing, since back has no room for more.
        EXPECT_EQ(frames, reader.ReadRaw(back.data(), frames + 5));
        EXPECT_EQ(raw, back) << c.bits;
    }
}

TEST(WavReader, ReadsInBlocksUpToTheLastFrame) {
    std::vector<float> samples(20);
    for (size_t k = 0; k < samples.size(); ++k)
        samples[k] = static_cast<float>(k);
    std::istringstream stream(Encode(samples, 2, 8000, CWavWriter::TFormat::kFloat32));
    CWavReader reader;
    ASSERT_TRUE(reader.Open(stream));
    std::vector<float> block(6);
    std::vector<int64_t> counts;
    std::vector<float> all;
    // The block has room for three stereo frames, so the 10 frames come as 3, 3, 3 and 1, and the
    // 0 after them ends the loop. Reaching the end leaves no error behind.
    while (const int64_t n = reader.Read(block.data(), 3)) {
        counts.push_back(n);
        all.insert(all.end(), block.begin(), block.begin() + n * 2);
    }
    EXPECT_EQ((std::vector<int64_t>{3, 3, 3, 1}), counts);
    EXPECT_EQ(samples, all);
    EXPECT_EQ("", reader.GetError());
}

TEST(WavReader, SkipsUnknownChunksAndReadsExtensibleFloat) {
    std::string bytes = Encode(Stereo, 2, 44100, CWavWriter::TFormat::kFloat32);
    // An odd-sized chunk with its pad byte, before the format record.
    bytes.insert(12, std::string("LIST\x03\0\0\0abc\0", 12));
    // The added chunk is 4 bytes of name, 4 of size, 3 of data and 1 of padding. A reader that
    // skipped only the 3 would take the pad byte for the start of the next chunk's name.
    const SDecoded plain = Decode(bytes);
    ASSERT_TRUE(plain.opened) << plain.error;
    EXPECT_EQ(Stereo, plain.samples);

    // The same samples described by an extensible format record.
    std::string extensible = Encode(Stereo, 2, 44100, CWavWriter::TFormat::kFloat32);
    // The first 16 bytes mean the same in both kinds of record and are copied. Then 0xFFFE marks
    // the record as extensible, 22 is the length of its extension, and the 3 at offset 24, where
    // the subformat starts, says float. The other fields stay zero.
    std::string record(40, '\0');
    record.replace(0, 16, extensible.substr(20, 16));
    Patch16(record, 0, 0xFFFE);
    Patch16(record, 16, 22);
    Patch16(record, 24, 3);
    // The float file's format record takes 18 bytes after its 4-byte size; both give way to the
    // size 40, 0x28, and the new record.
    extensible.replace(16, 4 + 18, std::string("\x28\0\0\0", 4) + record);
    const SDecoded decoded = Decode(extensible);
    ASSERT_TRUE(decoded.opened) << decoded.error;
    EXPECT_EQ(Stereo, decoded.samples);
}

TEST(WavReader, EveryTruncatedFileIsRefusedWithAMessage) {
    const std::string bytes = Encode(Stereo, 2, 44100, CWavWriter::TFormat::kPCM16);
    // The file is 44 + 16 = 60 bytes, so the cuts run from an empty file through the header and
    // the data to one that lacks just its last byte.
    for (size_t length = 0; length < bytes.size(); ++length) {
        const SDecoded decoded = Decode(bytes.substr(0, length));
        EXPECT_FALSE(decoded.opened) << length;
        EXPECT_FALSE(decoded.error.empty()) << length;
    }
}

// A damaged chunk name reaches the message as text: its bytes outside printable ASCII as \xNN, never
// raw (a NUL cut the message short, a line feed broke it in two).
TEST(WavReader, AChunkNameInAMessageIsPrintableText) {
    std::string bytes = Encode(Stereo, 2, 44100, CWavWriter::TFormat::kPCM16);
    // Offset 12 holds the chunk's name. With the low byte first the value becomes 66 0A FF 00: an
    // f, a line feed, a byte beyond ASCII and a NUL. The size of 1000, past the end of the file,
    // then makes the reader name the chunk.
    Patch32(bytes, FormatSize - 4, 0x00FF0A66);
    Patch32(bytes, FormatSize, 1000);
    const SDecoded decoded = Decode(bytes);
    EXPECT_FALSE(decoded.opened);
    EXPECT_EQ(0u, decoded.error.find("chunk 'f\\x0A\\xFF\\x00' claims 1000 bytes")) << decoded.error;
}

TEST(WavReader, RefusesWhatItCannotReadAndSaysWhy) {
    using TFault = CWavReader::TFault;
    const std::string valid = Encode(Stereo, 2, 44100, CWavWriter::TFormat::kPCM16);
    struct SCase {
        const char *name;
        size_t offset;
        uint32_t value;
        // Picks a 4-byte field over a 2-byte one, so that a patch does not spill into the field
        // after it.
        bool wide;
        const char *message;
        // A damaged file against a sound one that the reader does not take.
        TFault fault;
    };
    // Each row patches one field, which can put others out of step: three channels no longer fit
    // the block alignment of 4. The expected message then also settles which complaint comes
    // first.
    const SCase cases[] = {
        {"24-bit PCM", Bits, 24, false, "24-bit PCM is not supported", TFault::kEncoding},
        {"32-bit PCM", Bits, 32, false, "32-bit PCM is not supported", TFault::kEncoding},
        {"ADPCM", FormatTag, 2, false, "sample format 2", TFault::kEncoding},
        {"extensible without its record", FormatTag, 0xFFFE, false, "extensible format chunk too short",
         TFault::kDamaged},
        {"three channels", Channels, 3, false, "3 channels", TFault::kChannels},
        {"no channel", Channels, 0, false, "0 channels", TFault::kDamaged},
        {"a zero rate", Rate, 0, true, "sample rate 0", TFault::kDamaged},
        {"a rate beyond a megahertz", Rate, 2000000, true, "sample rate 2000000", TFault::kSampleRate},
        {"a lying block alignment", BlockAlign, 2, false, "block alignment 2", TFault::kDamaged},
        {"a short format record", FormatSize, 12, true, "format chunk too short", TFault::kDamaged},
        {"a data size past the end", DataSize, 0xFFFFFFF0u, true, "claims 4294967280 bytes", TFault::kDamaged},
        {"a data size of half a frame", DataSize, 2, true, "not a whole number of frames", TFault::kDamaged},
        {"a format size past the end", FormatSize, 1000, true, "chunk 'fmt ' claims 1000", TFault::kDamaged},
    };
    for (const SCase &c : cases) {
        std::string bytes = valid;
        if (c.wide)
            Patch32(bytes, c.offset, c.value);
        else
            Patch16(bytes, c.offset, static_cast<uint16_t>(c.value));
        const SDecoded decoded = Decode(bytes);
        EXPECT_FALSE(decoded.opened) << c.name;
        EXPECT_NE(std::string::npos, decoded.error.find(c.message)) << c.name << ": " << decoded.error;
        EXPECT_EQ(c.fault, decoded.fault) << c.name;
    }

    std::string riffx = valid;
    // RIFX is the variant that stores its numbers with the high byte first, so it must not be read
    // as RIFF.
    riffx[3] = 'X';
    EXPECT_EQ("not a RIFF/WAVE file", Decode(riffx).error);
    EXPECT_EQ(TFault::kNotWave, Decode(riffx).fault);
    // The data chunk moved before the format record.
    std::string early = valid.substr(0, 12) + valid.substr(36) + valid.substr(12, 24);
    // In the valid file the format chunk is the 24 bytes from 12, its head included, and the data
    // chunk starts at 36.
    EXPECT_EQ("data chunk before the format chunk", Decode(early).error);
}

TEST(WavReader, AMissingFileIsNamedInTheError) {
    // Goes through the Open that takes a path, where Decode hands over a stream.
    CWavReader reader;
    EXPECT_FALSE(reader.Open(std::string("no-such-folder/no-such-file.wav")));
    EXPECT_EQ("cannot open no-such-folder/no-such-file.wav", reader.GetError());
}

// Chunks are padded to an even length: 8-bit mono data of an odd number of frames gets a pad byte,
// counted in the RIFF size and not in the data size, and a chunk after it is where the format puts it.
TEST(WavWriter, OddLengthDataIsFollowedByAPadByte) {
    for (const int frames : {3, 4}) {
        const std::vector<float> samples(static_cast<size_t>(frames), 0.5f);
        std::string bytes = Encode(samples, 1, 8000, CWavWriter::TFormat::kPCM8);
        // Three frames get one pad byte and four get none, so both files are 48 bytes long with a
        // RIFF size of 40; the data size tells them apart.
        const size_t padded = 44 + static_cast<size_t>(frames) + static_cast<size_t>(frames % 2);
        ASSERT_EQ(padded, bytes.size()) << frames;
        EXPECT_EQ(std::string(static_cast<size_t>(frames), '\xC0'), bytes.substr(44, static_cast<size_t>(frames)));
        EXPECT_EQ(0u, bytes.size() % 2);
        EXPECT_EQ(bytes.size() - 8, static_cast<uint8_t>(bytes[4]) | static_cast<uint8_t>(bytes[5]) << 8);
        EXPECT_EQ(frames, bytes[DataSize]);

        bytes += std::string("LIST\x04\0\0\0abcd", 12);
        // The added chunk is 12 bytes, so the RIFF size grows from 40 to 52. The samples read back
        // must still number 3 or 4: a pad byte taken as data would add one.
        Patch32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
        const SDecoded decoded = Decode(bytes);
        ASSERT_TRUE(decoded.opened) << decoded.error;
        EXPECT_EQ(std::vector<float>(static_cast<size_t>(frames), 64.0f / 127), decoded.samples) << frames;
    }
}

TEST(WavWriter, RefusesLayoutsItCannotWrite) {
    std::stringstream stream;
    CWavWriter writer;
    // Three channels are refused and the writer stays unopened, so Write and Close report failure
    // too.
    EXPECT_FALSE(writer.Open(stream, 3, 44100, CWavWriter::TFormat::kFloat32));
    EXPECT_FALSE(writer.GetError().empty());
    const float sample = 0.0f;
    EXPECT_FALSE(writer.Write(&sample, 1));
    EXPECT_FALSE(writer.Close());
}

} // namespace WavReaderTest
