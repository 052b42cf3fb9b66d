/*
 * Writes small BMP and PNG files to temporary paths, loads them with LoadBitmapFile and checks the
 * size, depth, pixels and transparency flag that come back. One table holds files that must load,
 * one pairs names with contents to show how the reader is chosen, and one holds damaged files that
 * must give a null bitmap. A single colour function feeds both the BMP and the PNG pictures, so
 * their expected pixels can be compared. A loaded bitmap belongs to the test, which deletes it.
 */
#include "Wexel/Graphics/Bitmaps/BitmapFile.h"
#include "Wexel/Graphics/Drawing/GDIRoutines.h"
#include "Wexel/Graphics/Images/PNGFile.h"

#include "Graphics/Support/GDIObjectsLevel.h"
#include "Graphics/Pixels/BMPFiles.h"
#include "Graphics/Pixels/PNGFiles.h"
#include "Graphics/Support/TempFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace BitmapFileTest {

using namespace Wexel::Graphics;
using Wexel::Core::C2DSize;
using GraphicsTest::CGDIObjectsLevel;
using GraphicsTest::CTempFile;

uint32_t PixelOf(HBITMAP bitmap, int x, int y) {
    const C2DSize size = GetBitmapSize(bitmap);
    // Counts rows from the top without padding, which holds only for top-down 32-bit sections: in
    // a bitmap 2 wide, (1, 2) is element 5.
    return static_cast<const uint32_t *>(GetBitmapBits(bitmap))[y * size.width + x];
}

// Every row a different colour, so that an upside-down picture shows.
BMPFiles::CBGRA RowColour(int x, int y) {
    // Pixel (1, 0) is blue 0, green 21, red 129, alpha 128; pixel (1, 2) is blue 20, green 21, red
    // 129, alpha 255.
    return {uint8_t(10 * y), uint8_t(20 + x), uint8_t(129), uint8_t(y == 0 ? 128 : 255)};
}

struct LoadCase {
    const char *name;
    std::vector<uint8_t> file;
    const char *extension;
    int width, height;
    // premultiplied 0xAARRGGBB of the pixels (1, 0) and (1, 2)
    uint32_t top, bottom;
    bool hasAlpha;
};

// The same 2 x 3 picture as the BMP cases, top row first, with four samples a pixel in the order
// red, green, blue, alpha.
std::vector<uint8_t> PNGRows() {
    std::vector<uint8_t> samples;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x) {
            const BMPFiles::CBGRA p = RowColour(x, y);
            samples.insert(samples.end(), {p.r, p.g, p.b, p.a});
        }
    return samples;
}

class BitmapFile : public CGDIObjectsLevel {};

// Whatever the file, the result is a top-down 32-bit section the right way up, premultiplied: the
// PNG loader rounds, the system's loader path truncates (129 x 128 / 255 = 64.8).
TEST_F(BitmapFile, EveryFileBecomesATopDown32BitSectionTheRightWayUp) {
    // Green 21 at alpha 128 is 10.5, so the BMP path expects 0x0A and the PNG path 0x0B. The
    // 24-bit file has no alpha, so its top row stays opaque and unscaled. In the 8-bit case each
    // channel is 0x15, the green value 21, in both rows.
    const LoadCase cases[] = {
        {"32-bit bottom-up BMP", BMPFiles::MakeBMP(2, 3, 32, RowColour), ".bmp", 2, 3, 0x80400A00u, 0xFF811514u,
         true},
        {"24-bit BMP", BMPFiles::MakeBMP(2, 3, 24, RowColour), ".BMP", 2, 3, 0xFF811500u, 0xFF811514u, false},
        {"8-bit BMP", BMPFiles::MakeBMP(2, 3, 8, RowColour), ".dib", 2, 3, 0xFF151515u, 0xFF151515u, false},
        {"PNG", PNGFiles::Encode(PNGFiles::Picture8(2, 3, PNG_COLOR_TYPE_RGBA, PNGRows())), ".png", 2, 3,
         0x80410B00u, 0xFF811514u, true},
        {"PNG in capitals", PNGFiles::Encode(PNGFiles::Picture8(2, 3, PNG_COLOR_TYPE_RGBA, PNGRows())), ".PnG", 2, 3,
         0x80410B00u, 0xFF811514u, true},
    };
    for (const LoadCase &c : cases) {
        CTempFile file(std::string("load") + c.extension, c.file);
        // Starts as the opposite of the expected value, so a loader that leaves the flag alone
        // fails.
        bool hasAlpha = !c.hasAlpha;
        HBITMAP bitmap = LoadBitmapFile(file.Path(), &hasAlpha);
        ASSERT_NE(nullptr, bitmap) << c.name;
        EXPECT_EQ(C2DSize(c.width, c.height), GetBitmapSize(bitmap)) << c.name;
        EXPECT_EQ(32, GetBitmapBitsPerPixel(bitmap)) << c.name;
        EXPECT_EQ(c.top, PixelOf(bitmap, 1, 0)) << c.name << std::hex << " got " << PixelOf(bitmap, 1, 0);
        EXPECT_EQ(c.bottom, PixelOf(bitmap, 1, 2)) << c.name << std::hex << " got " << PixelOf(bitmap, 1, 2);
        EXPECT_EQ(c.hasAlpha, hasAlpha) << c.name;
        DeleteObject(bitmap);
        EXPECT_TRUE(file.CanBeDeleted()) << c.name;
    }
}

TEST_F(BitmapFile, AFileNamedPNGIsReadAsPNGAndAnyOtherAsABitmap) {
    const std::vector<uint8_t> png = PNGFiles::Encode(PNGFiles::Picture8(1, 1, PNG_COLOR_TYPE_RGB, {1, 2, 3}));
    const std::vector<uint8_t> bmp = BMPFiles::MakeBMP(1, 1, 24, [](int, int) { return BMPFiles::CBGRA{3, 2, 1, 0}; });
    // The end of the name alone picks the reader, in either case of letters: "c.png.bmp" is read
    // as a bitmap, and PNG bytes named "d.bmp" are refused rather than recognised.
    const struct {
        const char *name;
        const std::vector<uint8_t> *bytes;
        bool loads;
    } cases[] = {
        {"a.png", &png, true}, {"b.PNG", &png, true},     {"c.png.bmp", &bmp, true}, {"noextension", &bmp, true},
        {"d.bmp", &png, false}, {"e.png", &bmp, false}, {"f", &png, false},
    };
    for (const auto &c : cases) {
        CTempFile file(c.name, *c.bytes);
        bool hasAlpha = true;
        HBITMAP bitmap = LoadBitmapFile(file.Path(), &hasAlpha);
        EXPECT_EQ(c.loads, bitmap != nullptr) << c.name;
        // Neither source file has alpha, and a refused file must clear the flag too, so false is
        // right for all rows.
        EXPECT_FALSE(hasAlpha) << c.name;
        DeleteGDIObject(bitmap);
    }
}

struct RefusedCase {
    const char *name;
    const char *extension;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t length) {
    bytes.resize(length);
    return bytes;
}

// Works on a copy, so one source file serves several rows. The patch must fit within the bytes,
// since the loop does not check the end.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t at, std::vector<uint8_t> patch) {
    for (size_t i = 0; i < patch.size(); ++i)
        bytes[at + i] = patch[i];
    return bytes;
}

// Refused with a null bitmap and no transparency, no file left open and no GDI object left behind.
TEST_F(BitmapFile, DamagedTruncatedAndOversizedFilesAreRefused) {
    std::vector<uint8_t> samples(64 * 64 * 3);
    // A varied pattern, cut to the low byte: sample 1 is 7919 / 8 = 989, stored as 221. It
    // compresses worse than a flat colour, which leaves image data to cut and damage.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = uint8_t(i * 7919 >> 3);
    const std::vector<uint8_t> png = PNGFiles::Encode(PNGFiles::Picture8(64, 64, PNG_COLOR_TYPE_RGB, samples));
    const std::vector<uint8_t> bmp = BMPFiles::MakeBMP(64, 64, 32, RowColour);
    // A BMP with the 40-byte info header has 54 bytes of headers, the offset of the pixels at byte
    // 10, the width at 18 and the height at 22, all little-endian: 0x30, 0x75 is 0x7530, or 30000.
    const RefusedCase cases[] = {
        {"empty PNG", ".png", {}},
        {"truncated PNG", ".png", Cut(png, png.size() / 2)},
        {"PNG without its image data", ".png", Cut(png, 60)},
        {"damaged PNG", ".png", Patched(png, 100, {0xDE, 0xAD, 0xBE, 0xEF})},
        {"oversized PNG", ".png", PNGFiles::WithHeaderSize(png, 30000, 30000)},
        {"PNG taller than its data", ".png", PNGFiles::WithHeaderSize(png, 64, 20000)},
        {"empty BMP", ".bmp", {}},
        {"truncated BMP", ".bmp", Cut(bmp, bmp.size() / 2)},
        {"BMP header only", ".bmp", Cut(bmp, 54)},
        {"oversized BMP", ".bmp", Patched(Patched(bmp, 18, {0x30, 0x75, 0, 0}), 22, {0x30, 0x75, 0, 0})},
        {"BMP with a lying offset", ".bmp", Patched(bmp, 10, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"not a bitmap", ".bmp", std::vector<uint8_t>(200, 'x')},
    };
    for (const RefusedCase &c : cases) {
        CTempFile file(std::string("refused") + c.extension, c.bytes);
        bool hasAlpha = true;
        EXPECT_EQ(nullptr, LoadBitmapFile(file.Path(), &hasAlpha)) << c.name;
        EXPECT_FALSE(hasAlpha) << c.name;
        EXPECT_TRUE(file.CanBeDeleted()) << c.name;
    }
}

TEST_F(BitmapFile, NoPathNoFile) {
    bool hasAlpha = true;
    EXPECT_EQ(nullptr, LoadBitmapFile("", &hasAlpha));
    EXPECT_EQ(nullptr, LoadBitmapFile(nullptr, &hasAlpha));
    // An empty or null path is turned away before the flag is touched, while a named file that is
    // missing clears it, as the next checks show.
    EXPECT_TRUE(hasAlpha);
    EXPECT_EQ(nullptr, LoadBitmapFile("C:\\no such folder\\missing.png", &hasAlpha));
    EXPECT_FALSE(hasAlpha);
    hasAlpha = true;
    EXPECT_EQ(nullptr, LoadBitmapFile("C:\\no such folder\\missing.bmp", &hasAlpha));
    EXPECT_FALSE(hasAlpha);
    EXPECT_EQ(nullptr, LoadPNGFile(nullptr, nullptr));
}

} // namespace BitmapFileTest
