// BMP files made in memory for the tests of the bitmap loaders: 1, 8, 24 and 32 bits, bottom-up or
// top-down, from a function that gives each pixel's B, G, R, A.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace BMPFiles {

struct CBGRA {
    uint8_t b, g, r, a;
};

inline void Put16(std::vector<uint8_t> &out, size_t at, uint32_t value) {
    out[at] = uint8_t(value), out[at + 1] = uint8_t(value >> 8);
}

inline void Put32(std::vector<uint8_t> &out, size_t at, uint32_t value) {
    Put16(out, at, value & 0xFFFF);
    Put16(out, at + 2, value >> 16);
}

// height < 0: top-down rows. 8-bit files take the green byte as the index of a grey palette, 1-bit
// files are black and white by green >= 128.
inline std::vector<uint8_t> MakeBMP(int width, int height, int bitsPerPixel,
                                    const std::function<CBGRA(int x, int y)> &pixel) {
    const int rows = height < 0 ? -height : height;
    const size_t stride = (size_t(width) * bitsPerPixel + 31) / 32 * 4;
    const size_t colours = bitsPerPixel <= 8 ? size_t(1) << bitsPerPixel : 0;
    const size_t offset = 14 + 40 + colours * 4;
    std::vector<uint8_t> out(offset + stride * rows, 0);
    out[0] = 'B', out[1] = 'M';
    Put32(out, 2, uint32_t(out.size()));
    Put32(out, 10, uint32_t(offset));
    Put32(out, 14, 40);
    Put32(out, 18, uint32_t(width));
    Put32(out, 22, uint32_t(height));
    Put16(out, 26, 1);
    Put16(out, 28, uint32_t(bitsPerPixel));
    Put32(out, 34, uint32_t(stride * rows));
    for (size_t i = 0; i < colours; ++i) {
        const uint8_t grey = uint8_t(colours == 2 ? i * 255 : i);
        out[54 + i * 4] = out[55 + i * 4] = out[56 + i * 4] = grey;
    }
    for (int y = 0; y < rows; ++y) {
        // the file's row of picture row y
        const int fileRow = height < 0 ? y : rows - 1 - y;
        uint8_t *row = out.data() + offset + size_t(fileRow) * stride;
        for (int x = 0; x < width; ++x) {
            const CBGRA p = pixel(x, y);
            switch (bitsPerPixel) {
            case 32:
                row[4 * x] = p.b, row[4 * x + 1] = p.g, row[4 * x + 2] = p.r, row[4 * x + 3] = p.a;
                break;
            case 24:
                row[3 * x] = p.b, row[3 * x + 1] = p.g, row[3 * x + 2] = p.r;
                break;
            case 8:
                row[x] = p.g;
                break;
            case 1:
                if (p.g >= 128)
                    row[x >> 3] |= uint8_t(0x80 >> (x & 7));
                break;
            }
        }
    }
    return out;
}

} // namespace BMPFiles
