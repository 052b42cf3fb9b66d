/*
 * Writes colours through the accessor that CreateDIBPixelAccess makes over a plain byte vector,
 * then checks both what GetPixel returns and which bytes changed. GetDIBBytes gives the buffer
 * size, so the two functions must agree on the row stride. Depths of 8, 16, 24 and 32 bits are
 * covered, and 1 and 4 bits are expected to be refused.
 */
#include "Wexel/Graphics/Pixels/PixelAccess.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace PixelAccessTest {

using Wexel::Core::C2DPoint;
using namespace Wexel::Graphics;

struct RoundTripCase {
    int bitsPerPixel;
    CRGBColor written;
    CRGBColor read;
};

TEST(PixelAccess, ColoursComeBackAsEachDepthStoresThem) {
    // At 8 bits one value is kept and comes back as grey. At 16 bits red and blue lose their low
    // three bits: 255 returns as 248 and 7 as 0.
    const RoundTripCase cases[] = {
        {8, {10, 20, 30}, {20, 20, 20}},
        {8, {255, 255, 255}, {255, 255, 255}},
        {16, {255, 128, 7}, {248, 128, 0}},
        {16, {8, 16, 255}, {8, 16, 248}},
        {24, {255, 128, 7}, {255, 128, 7}},
        {32, {1, 2, 3}, {1, 2, 3}},
    };
    for (const RoundTripCase &c : cases) {
        {
            // an odd width, so that every row is padded
            const int width = 3, height = 2;
            // DIB rows are rounded up to 4 bytes: three pixels take 3, 6 or 9 bytes at 8, 16 and
            // 24 bits and become 4, 8 and 12. At 32 bits the 12 bytes need no padding.
            std::vector<uint8_t> bits(static_cast<size_t>(GetDIBBytes(c.bitsPerPixel, width, height)), 0);
            std::unique_ptr<IRGBPixelAccess> access(CreateDIBPixelAccess(bits.data(), c.bitsPerPixel, width));
            ASSERT_NE(nullptr, access);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    access->SetPixel(C2DPoint(x, y), c.written);
                    CRGBColor color;
                    EXPECT_EQ(c.read, access->GetPixel(C2DPoint(x, y), color))
                        << c.bitsPerPixel << " bits at " << x << ", " << y;
                    // Resetting the pixel lets the loop below find stray writes, such as one into
                    // the padding. At 32 bits a byte of 255 is accepted too, since the fourth byte
                    // of a pixel may be set.
                    access->SetPixel(C2DPoint(x, y), CRGBColor());
                }
            }
            for (uint8_t byte : bits)
                EXPECT_TRUE(byte == 0 || (c.bitsPerPixel == 32 && byte == 255)) << c.bitsPerPixel << " bits";
        }
    }
}

struct LayoutCase {
    int bitsPerPixel;
    int width;
    int stride;
    int bytesPerPixel;
};

TEST(PixelAccess, RowsArePaddedAndReadFromTheTop) {
    // The stride is the row's bits rounded up to 32: five pixels of 24 bits are 120 bits, so 128
    // bits or 16 bytes.
    const LayoutCase cases[] = {{8, 5, 8, 1}, {16, 3, 8, 2}, {24, 5, 16, 3}, {32, 3, 12, 4}};
    for (const LayoutCase &c : cases) {
        const int height = 3;
        ASSERT_EQ(int64_t(c.stride) * height, GetDIBBytes(c.bitsPerPixel, c.width, height));
        std::vector<uint8_t> bits(size_t(c.stride) * height, 0);
        std::unique_ptr<IRGBPixelAccess> access(CreateDIBPixelAccess(bits.data(), c.bitsPerPixel, c.width));
        // the second pixel of the second row: one stride and one pixel in
        access->SetPixel(C2DPoint(1, 1), CRGBColor(255, 255, 255));
        // For the 24-bit case this is 16 + 3 = 19, so bytes 19 to 21 must be non-zero and the
        // others zero. White is written because it leaves no byte of the pixel at 0.
        const size_t first = size_t(c.stride) + c.bytesPerPixel;
        for (size_t i = 0; i < bits.size(); ++i) {
            const bool inPixel = i >= first && i < first + c.bytesPerPixel;
            EXPECT_EQ(inPixel, bits[i] != 0) << c.bitsPerPixel << " bits, byte " << i;
        }
    }
}

TEST(PixelAccess, OnlySectionDepthsWithBitsHaveDirectAccess) {
    uint8_t bits[16] = {};
    EXPECT_EQ(nullptr, CreateDIBPixelAccess(bits, 1, 8));
    EXPECT_EQ(nullptr, CreateDIBPixelAccess(bits, 4, 8));
    EXPECT_EQ(nullptr, CreateDIBPixelAccess(nullptr, 32, 1));
    EXPECT_EQ(0, GetDIBBytes(1, 8, 1));
}

} // namespace PixelAccessTest
