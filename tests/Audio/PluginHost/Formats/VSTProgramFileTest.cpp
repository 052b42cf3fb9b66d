/*
 * Checks the reader and writer of program and bank files against the byte layout and against each
 * other. Most tests write a file from one fake plug-in, look at fixed offsets or damage some
 * bytes, and read it into a second one, whose values and call log show what arrived. The four
 * forms are a program or a bank, each with parameter values or with a chunk. Refused files must
 * leave the plug-in untouched.
 */
#include "Wexel/Audio/PluginHost/Formats/VSTProgramFile.h"

#include "Audio/PluginHost/Formats/FakeProgramsTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace VSTProgramFileTest {

using VSTProgramFileTestSupport::CFakeTarget;
using Wexel::Audio::VSTHost::IsVSTBankFileName;
using Wexel::Audio::VSTHost::ReadVSTProgramFile;
using Wexel::Audio::VSTHost::WriteVSTProgramFile;

using Bytes = std::vector<uint8_t>;

// Puts the number together byte by byte, highest first, so the result does not depend on the
// machine's byte order. The bytes are widened to unsigned before the shift, since a top byte of
// 0x80 or more would not fit a signed int.
int32_t IntAt(const Bytes &bytes, std::size_t offset) {
    return static_cast<int32_t>((uint32_t(bytes[offset]) << 24) | (uint32_t(bytes[offset + 1]) << 16) |
                                (uint32_t(bytes[offset + 2]) << 8) | uint32_t(bytes[offset + 3]));
}

// The counterpart of IntAt, used to spoil a single header field. The offset must leave four bytes
// in the file, as nothing checks it here.
void PutInt(Bytes &bytes, std::size_t offset, int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    bytes[offset] = static_cast<uint8_t>(bits >> 24);
    bytes[offset + 1] = static_cast<uint8_t>(bits >> 16);
    bytes[offset + 2] = static_cast<uint8_t>(bits >> 8);
    bytes[offset + 3] = static_cast<uint8_t>(bits);
}

std::string Text(const Bytes &bytes, std::size_t offset, std::size_t size) {
    return std::string(reinterpret_cast<const char *>(bytes.data() + offset), size);
}

bool Read(const Bytes &bytes, CFakeTarget &target) {
    return ReadVSTProgramFile(bytes.data(), bytes.size(), target);
}

TEST(VSTProgramFileTest, AProgramFileIsTheBigEndianImageOfTheCurrentProgram) {
    CFakeTarget target(2, 3);
    target.values[0] = {0.25f, 0.5f, 1.0f};
    target.names[0] = "Warm";
    const Bytes file = WriteVSTProgramFile(target, false);
    // Seven 4-byte fields make 28 bytes, the name takes 28 more, and three floats add 12: 68 in
    // all.
    ASSERT_EQ(56u + 12u, file.size());
    EXPECT_EQ("CcnK", Text(file, 0, 4));
    EXPECT_EQ(0, IntAt(file, 4));
    EXPECT_EQ("FxCk", Text(file, 8, 4));
    EXPECT_EQ(1, IntAt(file, 12));
    EXPECT_EQ(0x41424344, IntAt(file, 16));
    EXPECT_EQ(7, IntAt(file, 20));
    EXPECT_EQ(3, IntAt(file, 24));
    EXPECT_EQ(std::string("Warm") + std::string(24, '\0'), Text(file, 28, 28));
    // The bits of 0.25f; the third value, 1.0f, lies at 56 + 2 * 4 = 64.
    EXPECT_EQ(0x3E800000, IntAt(file, 56));
    EXPECT_EQ(0x3F800000, IntAt(file, 64));

    CFakeTarget other(2, 3);
    EXPECT_TRUE(Read(file, other));
    EXPECT_EQ(target.values[0], other.values[0]);
    EXPECT_EQ("Warm", other.names[0]);
}

// The writer keeps the last of the 28 name bytes for a terminator, while the reader accepts a name
// that fills all 28.
TEST(VSTProgramFileTest, NamesAreCutToTwentySevenCharacters) {
    CFakeTarget target(1, 0);
    target.names[0] = std::string(27, 'a');
    Bytes file = WriteVSTProgramFile(target, false);
    EXPECT_EQ(std::string(27, 'a') + '\0', Text(file, 28, 28));
    target.names[0] = std::string(40, 'b');
    file = WriteVSTProgramFile(target, false);
    EXPECT_EQ(std::string(27, 'b') + '\0', Text(file, 28, 28));
    // A name of 28 characters without terminator is read whole.
    std::memset(file.data() + 28, 'c', 28);
    EXPECT_TRUE(Read(file, target));
    EXPECT_EQ(std::string(28, 'c'), target.names[0]);
}

TEST(VSTProgramFileTest, ABankHasA156ByteHeaderThenEveryProgramAndKeepsTheCurrentOne) {
    CFakeTarget target(3, 2);
    for (int k = 0; k < 3; ++k)
        target.values[k] = {0.1f * k, 0.2f * k};
    target.current = 1;
    const Bytes file = WriteVSTProgramFile(target, true);
    // Each program inside the bank is a full program file with its own header: 56 bytes and two
    // floats make 64, so the bank has 156 + 192 = 348.
    ASSERT_EQ(156u + 3u * (56u + 8u), file.size());
    EXPECT_EQ("FxBk", Text(file, 8, 4));
    EXPECT_EQ(3, IntAt(file, 24));
    EXPECT_EQ(std::string(128, '\0'), Text(file, 28, 128));
    // The second program starts at 156 + 64 = 220, and its kind follows 8 bytes later.
    EXPECT_EQ("FxCk", Text(file, 156 + 64 + 8, 4));
    EXPECT_EQ(1, target.current);
    // The program that was current is selected last, so the plug-in ends where it started. Reading
    // below keeps the same order.
    EXPECT_EQ("select 0;select 2;select 1;", target.calls);

    CFakeTarget other(3, 2);
    other.current = 1;
    EXPECT_TRUE(Read(file, other));
    EXPECT_EQ("select 0;select 2;select 1;", other.calls);
    EXPECT_EQ(1, other.current);
    EXPECT_EQ(target.values, other.values);
}

TEST(VSTProgramFileTest, ChunkFilesCarryTheChunkAfterTheirHeaders) {
    CFakeTarget target(4, 5, true);
    target.chunk = {'a', 'b', 'c'};
    Bytes program = WriteVSTProgramFile(target, false);
    // The chunk's size follows the 56-byte header and its data starts at 60, so three bytes end at
    // 63. In a bank the size is at 156 and the data at 160.
    ASSERT_EQ(63u, program.size());
    EXPECT_EQ("FPCh", Text(program, 8, 4));
    EXPECT_EQ(5, IntAt(program, 24));
    EXPECT_EQ(3, IntAt(program, 56));
    EXPECT_EQ("abc", Text(program, 60, 3));
    Bytes bank = WriteVSTProgramFile(target, true);
    ASSERT_EQ(163u, bank.size());
    EXPECT_EQ("FBCh", Text(bank, 8, 4));
    // The field at 24 counts programs in a bank, but parameters in a program file, where it was 5
    // above.
    EXPECT_EQ(4, IntAt(bank, 24));
    EXPECT_EQ(3, IntAt(bank, 156));
    EXPECT_EQ("abc", Text(bank, 160, 3));
    EXPECT_EQ("get program chunk;get bank chunk;", target.calls);

    CFakeTarget other(4, 5, true);
    EXPECT_TRUE(Read(program, other));
    EXPECT_TRUE(Read(bank, other));
    EXPECT_EQ("set program chunk 3;set bank chunk 3;", other.calls);
    // Without a chunk only the header is written.
    target.chunk.clear();
    // 56 bytes of header and a 4-byte size.
    EXPECT_EQ(60u, WriteVSTProgramFile(target, false).size());
}

TEST(VSTProgramFileTest, ReversedMagicsAreReadAndLaterVersionsRefused) {
    CFakeTarget target(1, 1);
    target.values[0] = {0.75f};
    Bytes file = WriteVSTProgramFile(target, false);
    Bytes reversed = file;
    // Only the two magics are turned round; the numbers stay big-endian, so the reader must not
    // swap the whole file.
    std::reverse(reversed.begin(), reversed.begin() + 4);
    std::reverse(reversed.begin() + 8, reversed.begin() + 12);
    CFakeTarget other(1, 1);
    EXPECT_TRUE(Read(reversed, other));
    EXPECT_EQ(0.75f, other.values[0][0]);
    // The field at 12 is the format version, written as 1.
    PutInt(file, 12, 2);
    EXPECT_FALSE(Read(file, other));
}

// Each case damages one thing in a file that is otherwise well formed. The program file is 56 + 2
// * 4 = 64 bytes long and the bank 348, so the cuts fall inside a header, a size field or the
// data.
TEST(VSTProgramFileTest, FilesThatDoNotHoldWhatTheyAnnounceAreRefusedWhole) {
    CFakeTarget source(3, 2);
    const Bytes program = WriteVSTProgramFile(source, false);
    const Bytes bank = WriteVSTProgramFile(source, true);
    CFakeTarget chunks(1, 1, true);
    chunks.chunk = {1, 2, 3, 4};
    const Bytes chunkProgram = WriteVSTProgramFile(chunks, false);
    const Bytes chunkBank = WriteVSTProgramFile(chunks, true);
    const struct {
        const char *what;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"27 bytes", Bytes(program.begin(), program.begin() + 27)},
        {"program cut", Bytes(program.begin(), program.end() - 1)},
        {"program header cut", Bytes(program.begin(), program.begin() + 40)},
        {"negative parameter count",
         [&] {
             Bytes b = program;
             PutInt(b, 24, -1);
             return b;
         }()},
        {"huge parameter count",
         [&] {
             Bytes b = program;
             // Times four bytes this is 4 in 32 bits, so a wrapped sum of 60 would seem to fit
             // into the 64-byte file.
             PutInt(b, 24, 0x40000001);
             return b;
         }()},
        {"unknown kind",
         [&] {
             Bytes b = program;
             PutInt(b, 8, 0x12345678);
             return b;
         }()},
        {"not a file",
         [&] {
             Bytes b = program;
             PutInt(b, 0, 0x12345678);
             return b;
         }()},
        {"negative chunk",
         [&] {
             Bytes b = chunkProgram;
             PutInt(b, 56, -4);
             return b;
         }()},
        // 60 + 0x7FFFFFFF wraps to a small number in 32 bits.
        {"huge chunk",
         [&] {
             Bytes b = chunkProgram;
             PutInt(b, 56, 0x7FFFFFFF);
             return b;
         }()},
        {"chunk cut", Bytes(chunkProgram.begin(), chunkProgram.end() - 1)},
        {"bank chunk cut", Bytes(chunkBank.begin(), chunkBank.end() - 1)},
        {"bank chunk header only", Bytes(chunkBank.begin(), chunkBank.begin() + 158)},
        {"negative program count",
         [&] {
             Bytes b = bank;
             PutInt(b, 24, -2);
             return b;
         }()},
        {"bank cut", Bytes(bank.begin(), bank.end() - 1)},
        // The parameter count sits in the first program, past the end of this file.
        {"bank without programs", Bytes(bank.begin(), bank.begin() + 160)},
        {"bank of more programs",
         [&] {
             Bytes b = bank;
             // Four programs would need 156 + 4 * 64 = 412 bytes, but only 348 are there.
             PutInt(b, 24, 4);
             return b;
         }()},
        {"bank negative parameters",
         [&] {
             Bytes b = bank;
             // 156 + 24 is the parameter count in the header of the bank's first program.
             PutInt(b, 156 + 24, -1);
             return b;
         }()},
        {"bank huge parameters",
         [&] {
             Bytes b = bank;
             // Times four this is 0xFFFFFFC8, which is -56 in 32 bits: with the 56-byte header a
             // program would seem to take no room at all.
             PutInt(b, 156 + 24, 0x3FFFFFF2);
             return b;
         }()},
    };
    for (const auto &c : cases) {
        CFakeTarget target(3, 2);
        target.values[0] = {0.5f, 0.5f};
        EXPECT_FALSE(Read(c.file, target)) << c.what;
        // An empty log means that the refusal came before any program was selected or any chunk
        // handed over, not halfway through the file.
        EXPECT_EQ("", target.calls) << c.what;
        EXPECT_EQ(0.5f, target.values[0][0]) << c.what;
        EXPECT_FALSE(target.outOfRange) << c.what;
    }
}

// A file larger than the plug-in is accepted and cut to fit: of six programs with four parameters,
// two programs with two parameters each arrive.
TEST(VSTProgramFileTest, ProgramsAndParametersBeyondThePluginsAreNotPassedOn) {
    CFakeTarget big(6, 4);
    for (int k = 0; k < 6; ++k)
        big.values[k] = {0.1f, 0.2f, 0.3f, 0.4f};
    const Bytes bank = WriteVSTProgramFile(big, true);
    CFakeTarget small(2, 2);
    EXPECT_TRUE(Read(bank, small));
    EXPECT_FALSE(small.outOfRange);
    // Program 0 is current, so it comes last again, and no select is made for programs 2 to 5.
    EXPECT_EQ("select 1;select 0;", small.calls);
    EXPECT_EQ(std::vector<float>({0.1f, 0.2f}), small.values[1]);
    const Bytes program = WriteVSTProgramFile(big, false);
    EXPECT_TRUE(Read(program, small));
    EXPECT_FALSE(small.outOfRange);
}

// Only the end of the name decides: a dot in a folder does no harm, "x.fxb.fxp" is no bank, and
// "fxb" without a dot has no extension. Null gives false.
TEST(VSTProgramFileTest, OnlyALowerCaseFxbExtensionMakesABank) {
    EXPECT_TRUE(IsVSTBankFileName("x.fxb"));
    EXPECT_TRUE(IsVSTBankFileName("C:\\a.b\\x.fxb"));
    EXPECT_FALSE(IsVSTBankFileName("x.FXB"));
    EXPECT_FALSE(IsVSTBankFileName("x.fxp"));
    EXPECT_FALSE(IsVSTBankFileName("x.fxb.fxp"));
    EXPECT_FALSE(IsVSTBankFileName("fxb"));
    EXPECT_FALSE(IsVSTBankFileName(nullptr));
}

} // namespace VSTProgramFileTest
