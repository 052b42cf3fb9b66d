/*
 * Checks which BMP headers are accepted before any pixel is read. Sound files are built in memory,
 * then single header fields are overwritten or the end is cut off, so that each case breaks one
 * promise about the picture. The helpers take the file by value, which leaves the good originals
 * unchanged from case to case.
 */
#include "Wexel/Graphics/Pixels/BMPHeader.h"

#include "Graphics/Pixels/BMPFiles.h"

#include <gtest/gtest.h>

#include <vector>

namespace BMPHeaderTest {

using namespace BMPFiles;
using Wexel::Graphics::IsSoundBMPHeader;

CBGRA Grey(int x, int y) {
    // Stays within a byte for the small sizes used here: the largest, (8, 1), gives 129. At 1 bit
    // that column is white and the ones before it are black.
    const uint8_t v = uint8_t(x * 16 + y);
    return {v, v, v, 255};
}

bool IsSound(const std::vector<uint8_t> &file) {
    // Hands over no more than the header's bytes but the length of the whole file, as the check
    // compares the two without seeing the pixels.
    return IsSoundBMPHeader(file.data(), file.size() < Wexel::Graphics::kBMPHeaderBytes ? file.size()
                                                                                        : Wexel::Graphics::kBMPHeaderBytes,
                            file.size());
}

std::vector<uint8_t> Changed(std::vector<uint8_t> file, size_t at, std::vector<uint8_t> bytes) {
    // Overwrites in place and never grows the file: the bytes must fit between the offset and the
    // end.
    for (size_t i = 0; i < bytes.size(); ++i)
        file[at + i] = bytes[i];
    return file;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> file, size_t length) {
    file.resize(length);
    return file;
}

TEST(BMPHeader, FilesThatHoldTheirPicturePass) {
    // The widths make rows that need padding: 5 pixels of 24 bits are 15 bytes, stored as 16. The
    // height of -3 stands for rows stored from the top.
    const std::vector<uint8_t> files[] = {
        MakeBMP(5, 3, 32, Grey), MakeBMP(5, -3, 32, Grey), MakeBMP(5, 3, 24, Grey),
        MakeBMP(5, 3, 8, Grey),  MakeBMP(9, 2, 1, Grey),
    };
    for (const auto &file : files)
        EXPECT_TRUE(IsSound(file)) << file.size() << " bytes";
}

struct DamageCase {
    const char *name;
    std::vector<uint8_t> file;
};

TEST(BMPHeader, HeadersThatPromiseMoreThanTheFileHoldsAreRefused) {
    const std::vector<uint8_t> good = MakeBMP(5, 3, 24, Grey);
    const std::vector<uint8_t> palette = MakeBMP(5, 3, 8, Grey);
    // Fields are little-endian at fixed offsets: 10 pixel start, 14 header size, 18 width, 22
    // height, 26 planes, 28 depth, 30 compression, 46 colours used. So {0x00, 0x10} at 22 means
    // 4096 rows of 16 bytes where the file holds 48 bytes, and {0x2C, 0x01} at 46 means 300
    // colours where 8 bits allow 256.
    const DamageCase cases[] = {
        {"empty", {}},
        {"not a bitmap", Changed(good, 0, {'P', 'K'})},
        {"cut in the header", Cut(good, 30)},
        {"pixels cut", Cut(good, good.size() - 1)},
        {"unknown header size", Changed(good, 14, {41, 0, 0, 0})},
        {"two planes", Changed(good, 26, {2, 0})},
        {"seven bits", Changed(good, 28, {7, 0})},
        {"zero width", Changed(good, 18, {0, 0, 0, 0})},
        {"negative width", Changed(good, 18, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"zero height", Changed(good, 22, {0, 0, 0, 0})},
        {"too wide", Changed(good, 18, {0x00, 0x80, 0, 0})},
        {"too many pixels", Changed(Changed(good, 18, {0x00, 0x7F, 0, 0}), 22, {0x00, 0x7F, 0, 0})},
        {"taller than its pixels", Changed(good, 22, {0x00, 0x10, 0, 0})},
        {"JPEG inside", Changed(good, 30, {4, 0, 0, 0})},
        {"run-length coded 24 bits", Changed(good, 30, {1, 0, 0, 0})},
        {"pixels past the end", Changed(good, 10, {0xFF, 0xFF, 0, 0})},
        {"pixels inside the header", Changed(good, 10, {20, 0, 0, 0})},
        {"more colours than the depth has", Changed(palette, 46, {0x2C, 0x01, 0, 0})},
        {"palette past the end", Cut(palette, 14 + 40 + 100)},
        {"run-length coded top-down", Changed(Changed(palette, 30, {1, 0, 0, 0}), 22, {0xFD, 0xFF, 0xFF, 0xFF})},
    };
    for (const DamageCase &c : cases)
        EXPECT_FALSE(IsSound(c.file)) << c.name;
    // No bytes at hand while the file claims 100: the count must be checked before the pointer is
    // read.
    EXPECT_FALSE(IsSoundBMPHeader(nullptr, 0, 100));
}

} // namespace BMPHeaderTest
