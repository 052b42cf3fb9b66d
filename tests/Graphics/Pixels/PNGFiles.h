// PNG files made in memory for the tests of the readers: any colour type, bit depth, palette,
// transparency and interlacing, and damaged copies of them.
#pragma once

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace PNGFiles {

struct CPNGPicture {
    int width = 0;
    int height = 0;
    int colorType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    // Rows as the file stores them, packed: rowBytes each.
    std::vector<uint8_t> rows;
    std::vector<png_color> palette;
    std::vector<uint8_t> transparency;

    int Channels() const {
        switch (colorType) {
        case PNG_COLOR_TYPE_GRAY:
        case PNG_COLOR_TYPE_PALETTE:
            return 1;
        case PNG_COLOR_TYPE_GRAY_ALPHA:
            return 2;
        case PNG_COLOR_TYPE_RGB:
            return 3;
        default:
            return 4;
        }
    }
    size_t RowBytes() const { return (size_t(width) * Channels() * bitDepth + 7) / 8; }
};

inline void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
    auto *out = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

inline std::vector<uint8_t> Encode(const CPNGPicture &picture) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, nullptr);
    png_set_IHDR(png, info, picture.width, picture.height, picture.bitDepth, picture.colorType,
                 picture.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!picture.palette.empty())
        png_set_PLTE(png, info, picture.palette.data(), static_cast<int>(picture.palette.size()));
    if (!picture.transparency.empty())
        png_set_tRNS(png, info, picture.transparency.data(), static_cast<int>(picture.transparency.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> rows(picture.height);
    for (int y = 0; y < picture.height; ++y)
        rows[y] = const_cast<png_bytep>(picture.rows.data() + y * picture.RowBytes());
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A picture of one colour type with 8-bit samples, given row after row.
inline CPNGPicture Picture8(int width, int height, int colorType, std::vector<uint8_t> samples) {
    CPNGPicture picture;
    picture.width = width;
    picture.height = height;
    picture.colorType = colorType;
    picture.rows = std::move(samples);
    return picture;
}

inline uint32_t ReadBigEndian(const uint8_t *bytes) {
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

inline void WriteBigEndian(uint8_t *bytes, uint32_t value) {
    bytes[0] = uint8_t(value >> 24), bytes[1] = uint8_t(value >> 16), bytes[2] = uint8_t(value >> 8);
    bytes[3] = uint8_t(value);
}

// The file with another size in its header, the header's checksum made right again, so that only
// the size is wrong.
inline std::vector<uint8_t> WithHeaderSize(std::vector<uint8_t> file, uint32_t width, uint32_t height) {
    // signature (8), then the IHDR chunk: length (4), type (4), width, height, ..., CRC
    uint8_t *chunk = file.data() + 8;
    WriteBigEndian(chunk + 8, width);
    WriteBigEndian(chunk + 12, height);
    const uint32_t length = ReadBigEndian(chunk);
    const uLong crc = crc32(0L, chunk + 4, 4 + length);
    WriteBigEndian(chunk + 8 + length, static_cast<uint32_t>(crc));
    return file;
}

} // namespace PNGFiles
