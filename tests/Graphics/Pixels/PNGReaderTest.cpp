/*
 * Encodes small pictures to PNG bytes, hands them to ReadPNG and checks the pixels, size and alpha
 * flag that come back. A target object supplies the pixel buffer and counts the requests, so a
 * failed read can be held to giving back exactly what it took. Two tables drive the larger tests:
 * pictures with the value expected at one pixel, and broken files with whether the reader should
 * get as far as the allocation. Before each read the flag is set to the opposite of the expected
 * value, so a reader that left it untouched would fail.
 */
#include "Wexel/Graphics/Pixels/PNGReader.h"

#include "Graphics/Pixels/PNGFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace PNGReaderTest {

using namespace PNGFiles;
using Wexel::Graphics::IPNGPixelsTarget;
using Wexel::Graphics::ReadPNG;

// Pixels in a vector, with what the reader asked of it.
class CVectorTarget : public IPNGPixelsTarget {
public:
    uint8_t *AllocatePixels(int width, int height) override {
        ++allocations;
        this->width = width;
        this->height = height;
        // The fill value makes a pixel that the reader skipped show up as 205 in each channel
        // instead of a plausible 0 or 255. The cast comes first so that the product is computed in
        // size_t.
        pixels.assign(size_t(width) * height * 4, 0xCD);
        return pixels.data();
    }
    void DiscardPixels() override {
        ++discards;
        pixels.clear();
    }
    // B, G, R, A of the pixel.
    std::vector<int> At(int x, int y) const {
        // Rows lie top to bottom without padding, 4 bytes a pixel. There is no range check, and
        // after DiscardPixels the vector is empty, so call this only after a successful read.
        const uint8_t *p = pixels.data() + (size_t(y) * width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    int allocations = 0;
    int discards = 0;
};

struct DecodeCase {
    const char *name;
    CPNGPicture picture;
    int x, y;
    std::vector<int> bgra;
    bool hasAlpha;
};

// One row of four pixels over a fixed four-colour palette. The rows hold packed indexes, high bits
// first: 0x1B at 2 bits is 00 01 10 11, so pixel 3 takes entry 3, blue. The transparency list may
// be shorter than the palette; an entry it does not reach is opaque.
CPNGPicture PalettePicture(int bitDepth, std::vector<uint8_t> packedRows, std::vector<uint8_t> transparency = {}) {
    CPNGPicture picture;
    picture.width = 4;
    picture.height = 1;
    picture.colorType = PNG_COLOR_TYPE_PALETTE;
    picture.bitDepth = bitDepth;
    picture.palette = {{10, 20, 30}, {200, 100, 0}, {255, 255, 255}, {0, 0, 255}};
    picture.transparency = std::move(transparency);
    picture.rows = std::move(packedRows);
    return picture;
}

CPNGPicture Grey16() {
    CPNGPicture picture;
    picture.width = 2;
    picture.height = 1;
    picture.colorType = PNG_COLOR_TYPE_GRAY;
    picture.bitDepth = 16;
    // PNG stores 16-bit samples high byte first, so the first sample is 0x807F and is expected
    // back as 128.
    picture.rows = {0x80, 0x7F, 0xFF, 0xFF};
    return picture;
}

CPNGPicture Grey1() {
    CPNGPicture picture;
    picture.width = 8;
    picture.height = 1;
    picture.colorType = PNG_COLOR_TYPE_GRAY;
    picture.bitDepth = 1;
    picture.rows = {0x40}; // only the second pixel white
    return picture;
}

CPNGPicture Interlaced() {
    // 3 x 3 pixels of 3 bytes make 27. The last pixel, (2, 2), starts at (2 * 3 + 2) * 3 = 24, the
    // index set below.
    CPNGPicture picture = Picture8(3, 3, PNG_COLOR_TYPE_RGB, std::vector<uint8_t>(27, 0));
    picture.interlaced = true;
    // the last pixel, which comes in a late pass, red
    picture.rows[24] = 255;
    return picture;
}

TEST(PNGReader, EveryKindOfPictureBecomesPremultipliedBGRA) {
    // The flag follows the alpha found, not the colour type: RGBA with alpha 255 throughout
    // expects false. It also covers the whole picture, so the opaque pixel past the tRNS entries
    // still expects true. In the case that rounds up, 129 x 128 / 255 = 64.7 and 1 x 128 / 255 =
    // 0.502 must give 65 and 1, where truncation would give 64 and 0.
    const DecodeCase cases[] = {
        {"RGB opaque", Picture8(2, 1, PNG_COLOR_TYPE_RGB, {1, 2, 3, 250, 128, 7}), 1, 0, {7, 128, 250, 255}, false},
        // rounded premultiplication: 200 x 128 / 255 = 100.4, 100 x 128 / 255 = 50.2
        {"RGBA half", Picture8(1, 1, PNG_COLOR_TYPE_RGBA, {200, 100, 0, 128}), 0, 0, {0, 50, 100, 128}, true},
        {"RGBA rounds up", Picture8(1, 1, PNG_COLOR_TYPE_RGBA, {255, 129, 1, 128}), 0, 0, {1, 65, 128, 128}, true},
        {"RGBA opaque everywhere", Picture8(1, 1, PNG_COLOR_TYPE_RGBA, {9, 8, 7, 255}), 0, 0, {7, 8, 9, 255}, false},
        {"RGBA transparent", Picture8(1, 1, PNG_COLOR_TYPE_RGBA, {255, 255, 255, 0}), 0, 0, {0, 0, 0, 0}, true},
        {"grey with alpha", Picture8(1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, {200, 255}), 0, 0, {200, 200, 200, 255}, false},
        {"grey 16-bit", Grey16(), 0, 0, {128, 128, 128, 255}, false},
        {"grey 1-bit", Grey1(), 1, 0, {255, 255, 255, 255}, false},
        {"grey 1-bit black", Grey1(), 0, 0, {0, 0, 0, 255}, false},
        {"palette 4-bit", PalettePicture(4, {0x01, 0x23}), 1, 0, {0, 100, 200, 255}, false},
        {"palette 2-bit", PalettePicture(2, {0x1B}), 3, 0, {255, 0, 0, 255}, false},
        {"palette with tRNS", PalettePicture(8, {0, 1, 2, 3}, {0, 128}), 1, 0, {0, 50, 100, 128}, true},
        {"palette with tRNS cleared", PalettePicture(8, {0, 1, 2, 3}, {0, 128}), 0, 0, {0, 0, 0, 0}, true},
        {"palette past tRNS opaque", PalettePicture(8, {0, 1, 2, 3}, {0, 128}), 2, 0, {255, 255, 255, 255}, true},
        {"interlaced", Interlaced(), 2, 2, {0, 0, 255, 255}, false},
    };
    for (const DecodeCase &c : cases) {
        const std::vector<uint8_t> file = Encode(c.picture);
        ASSERT_FALSE(file.empty()) << c.name;
        CVectorTarget target;
        bool hasAlpha = !c.hasAlpha;
        ASSERT_TRUE(ReadPNG(file.data(), file.size(), target, hasAlpha)) << c.name;
        EXPECT_EQ(c.picture.width, target.width) << c.name;
        EXPECT_EQ(c.picture.height, target.height) << c.name;
        EXPECT_EQ(c.bgra, target.At(c.x, c.y)) << c.name;
        EXPECT_EQ(c.hasAlpha, hasAlpha) << c.name;
        EXPECT_EQ(0, target.discards) << c.name;
    }
}

TEST(PNGReader, SixteenBitColourKeepsItsHighBytes) {
    CPNGPicture picture;
    picture.width = 1;
    picture.height = 1;
    picture.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    picture.bitDepth = 16;
    // Samples 0xFF00, 0x80FF, 0x0010 and alpha 0xFFFF. Red tells the two ways of narrowing apart:
    // its high byte is 255, while scaling by 255 / 65535 would round to 254.
    picture.rows = {0xFF, 0x00, 0x80, 0xFF, 0x00, 0x10, 0xFF, 0xFF};
    const std::vector<uint8_t> file = Encode(picture);
    CVectorTarget target;
    bool hasAlpha = true;
    ASSERT_TRUE(ReadPNG(file.data(), file.size(), target, hasAlpha));
    EXPECT_EQ((std::vector<int>{0, 128, 255, 255}), target.At(0, 0));
    EXPECT_FALSE(hasAlpha);
}

struct DamageCase {
    const char *name;
    std::vector<uint8_t> file;
    // whether the reader got as far as asking for the pixels, which it then gave back
    bool allocated;
};

std::vector<uint8_t> Cut(std::vector<uint8_t> file, size_t length) {
    file.resize(length);
    return file;
}

// XOR with a non-zero value changes the byte whatever it was. The position must lie inside the
// file.
std::vector<uint8_t> Flip(std::vector<uint8_t> file, size_t position) {
    file[position] ^= 0x55;
    return file;
}

// A linear congruential generator with a fixed seed, so each run tests the same bytes. The top
// byte of the state is used because the low bits of such a generator repeat after short periods.
std::vector<uint8_t> Noise(size_t size) {
    std::vector<uint8_t> bytes(size);
    uint32_t state = 12345;
    for (uint8_t &byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = uint8_t(state >> 24);
    }
    return bytes;
}

TEST(PNGReader, DamagedTruncatedAndOversizedFilesAreRefusedAndFreeWhatTheyTook) {
    // Noise hardly compresses, which keeps the encoded file long enough for the offsets used
    // below; the size assertion guards them.
    std::vector<uint8_t> noise = Noise(64 * 64 * 3);
    const std::vector<uint8_t> good = Encode(Picture8(64, 64, PNG_COLOR_TYPE_RGB, noise));
    ASSERT_GT(good.size(), 200u);
    const size_t idat = 8 + 25; // signature and IHDR chunk: the image data chunk starts here
    std::vector<uint8_t> notPNG(good.begin(), good.end());
    notPNG[1] = 'X';
    // Offsets follow the chunk layout of length 4, type 4, data, checksum 4. A cut at 20 ends
    // after the width; a flip at 8 + 12 hits the first byte of the height, so the header's
    // checksum no longer matches. Cutting 12 + 6 bytes removes the closing IEND chunk, then the
    // checksum before it and two bytes of data. A flip at idat + 40 lands 32 bytes into the image
    // data.
    const DamageCase cases[] = {
        {"empty", {}, false},
        {"signature only", Cut(good, 8), false},
        {"not a PNG", notPNG, false},
        {"header cut", Cut(good, 20), false},
        {"header checksum wrong", Flip(good, 8 + 12), false},
        {"data cut in the middle", Cut(good, good.size() / 2), true},
        {"data cut before its checksum", Cut(good, good.size() - 12 - 6), true},
        {"data damaged", Flip(good, idat + 40), true},
        {"too wide for a section", WithHeaderSize(good, 40000, 1), false},
        {"too many pixels", WithHeaderSize(good, 20000, 20000), false},
        {"zero height", WithHeaderSize(good, 64, 0), false},
        {"larger than its data", WithHeaderSize(good, 64, 4096), true},
        {"noise", Noise(4000), false},
    };
    for (const DamageCase &c : cases) {
        CVectorTarget target;
        bool hasAlpha = true;
        EXPECT_FALSE(ReadPNG(c.file.data(), c.file.size(), target, hasAlpha)) << c.name;
        EXPECT_FALSE(hasAlpha) << c.name;
        EXPECT_EQ(c.allocated ? 1 : 0, target.allocations) << c.name;
        // Each buffer handed out must be discarded once, and a read that fails before allocating
        // must not discard at all.
        EXPECT_EQ(target.allocations, target.discards) << c.name;
    }
}

TEST(PNGReader, ARefusedAllocationFailsTheRead) {
    class CRefusingTarget : public IPNGPixelsTarget {
    public:
        uint8_t *AllocatePixels(int, int) override { return nullptr; }
        // Counted to show that a refused request is not followed by a discard: there is no buffer
        // to give back.
        void DiscardPixels() override { ++discards; }
        int discards = 0;
    } target;
    const std::vector<uint8_t> file = Encode(Picture8(1, 1, PNG_COLOR_TYPE_RGB, {1, 2, 3}));
    bool hasAlpha = true;
    EXPECT_FALSE(ReadPNG(file.data(), file.size(), target, hasAlpha));
    EXPECT_FALSE(hasAlpha);
    EXPECT_EQ(0, target.discards);
}

TEST(PNGReader, ReadsFromAFileAsFromMemory) {
    const std::vector<uint8_t> file = Encode(Picture8(1, 1, PNG_COLOR_TYPE_RGBA, {200, 100, 0, 128}));
    std::FILE *stream = std::tmpfile();
    ASSERT_NE(nullptr, stream);
    std::fwrite(file.data(), 1, file.size(), stream);
    // The position is at the end after writing, and C requires a repositioning call between
    // writing to a stream and reading from it.
    std::rewind(stream);
    CVectorTarget target;
    bool hasAlpha = false;
    EXPECT_TRUE(ReadPNG(stream, target, hasAlpha));
    // The test closes the stream itself, so ReadPNG has to leave it open.
    std::fclose(stream);
    EXPECT_EQ((std::vector<int>{0, 50, 100, 128}), target.At(0, 0));
    EXPECT_TRUE(hasAlpha);
    bool nullHasAlpha = true;
    EXPECT_FALSE(ReadPNG(static_cast<std::FILE *>(nullptr), target, nullHasAlpha));
    EXPECT_FALSE(nullHasAlpha);
}

} // namespace PNGReaderTest
