/*
 * Decides from a BMP file's headers and length alone whether they describe a picture that fits in
 * the file. The checks build on each other: the information header's size picks the field layout,
 * the fields give size, depth and compression, and these give the space that palette and pixels
 * need. The first check that fails ends the test.
 */
#include "Wexel/Graphics/Pixels/BMPHeader.h"

#include "Wexel/Graphics/Pixels/PNGReader.h"

namespace Wexel::Graphics {

namespace {

// Built byte by byte, so neither alignment nor the machine's byte order matters.
uint32_t Read16(const uint8_t *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}

uint32_t Read32(const uint8_t *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

enum Compression : uint32_t { kRGB = 0, kRLE8 = 1, kRLE4 = 2, kBitFields = 3 };

} // namespace

bool IsSoundBMPHeader(const uint8_t *header, size_t headerSize, uint64_t fileSize) {
    const size_t fileHeader = 14;
    if (!header || headerSize < fileHeader + 12 || fileSize < headerSize || header[0] != 'B' || header[1] != 'M')
        return false;
    const uint64_t pixelsOffset = Read32(header + 10);
    const uint8_t *info = header + fileHeader;
    const uint32_t infoSize = Read32(info);
    const bool core = infoSize == 12;
    if (!core && infoSize != 40 && infoSize != 52 && infoSize != 56 && infoSize != 108 && infoSize != 124)
        return false;
    if (headerSize < fileHeader + infoSize)
        return false;
    int64_t width, height;
    uint32_t planes, bitsPerPixel, compression = kRGB, coloursUsed = 0;
    // The 12-byte header has unsigned 16-bit sides and no compression or palette count, so those
    // keep their defaults.
    if (core) {
        width = Read16(info + 4);
        height = Read16(info + 6);
        planes = Read16(info + 8);
        bitsPerPixel = Read16(info + 10);
    } else {
        width = int32_t(Read32(info + 4));
        // A negative height marks a top-down picture. Held in 64 bits, even the lowest 32-bit
        // value can be negated.
        height = int32_t(Read32(info + 8));
        planes = Read16(info + 12);
        bitsPerPixel = Read16(info + 14);
        compression = Read32(info + 16);
        coloursUsed = Read32(info + 32);
    }
    const int64_t rows = height < 0 ? -height : height;
    if (planes != 1 || width <= 0 || rows == 0 || width > kMaxPNGSide || rows > kMaxPNGSide ||
        width * rows > kMaxPNGPixels)
        return false;
    switch (bitsPerPixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    const bool compressed = compression == kRLE8 || compression == kRLE4;
    if (!(compression == kRGB || (compression == kRLE8 && bitsPerPixel == 8) ||
          (compression == kRLE4 && bitsPerPixel == 4) ||
          (compression == kBitFields && (bitsPerPixel == 16 || bitsPerPixel == 32))))
        return false;
    // a top-down file cannot be compressed
    if (compressed && height < 0)
        return false;
    uint64_t tableEnd = fileHeader + infoSize;
    // After a 40-byte header the three colour masks follow as 12 extra bytes; the longer headers
    // contain them.
    if (compression == kBitFields && infoSize == 40)
        tableEnd += 12;
    if (bitsPerPixel <= 8) {
        // A count of 0 means a full palette: at 8 bits 256 entries of 4 bytes, so with a 40-byte
        // header the table ends at 14 + 40 + 1024 = 1078.
        const uint64_t colours = coloursUsed != 0 ? coloursUsed : uint64_t(1) << bitsPerPixel;
        if (colours > (uint64_t(1) << bitsPerPixel))
            return false;
        tableEnd += colours * (core ? 3 : 4);
    }
    if (tableEnd > fileSize || pixelsOffset < fileHeader + infoSize || pixelsOffset >= fileSize)
        return false;
    // The length of run-length data depends on its content, so it cannot be worked out here.
    if (compressed)
        return true;
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 * 4 = 16
    // bytes.
    const uint64_t stride = (uint64_t(width) * bitsPerPixel + 31) / 32 * 4;
    return pixelsOffset + stride * uint64_t(rows) <= fileSize;
}

} // namespace Wexel::Graphics
