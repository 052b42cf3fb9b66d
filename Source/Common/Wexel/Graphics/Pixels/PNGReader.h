#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace Wexel::Graphics {

// Where a PNG reader puts the picture: asked once for the pixels of the decoded size, after the
// header has been read and checked. Rows are top-down, width x 4 bytes each, without padding.
class IPNGPixelsTarget {
public:
    // Null refuses the picture (no memory, no section).
    virtual uint8_t *AllocatePixels(int width, int height) = 0;
    // The read failed after AllocatePixels succeeded: whatever it made is to be freed.
    virtual void DiscardPixels() = 0;
    virtual ~IPNGPixelsTarget() = default;
};

// The largest picture a PNG file may hold: each side as cairo's image surfaces allow, and 64 million
// pixels (256 MB of 32-bit pixels) in all. Larger headers are refused before anything is allocated.
constexpr int kMaxPNGSide = 32767;
constexpr int64_t kMaxPNGPixels = int64_t(1) << 26;

// Reads a PNG stream into 32-bit pixels premultiplied by their alpha, as a top-down 32-bit section
// and cairo's ARGB32 hold them: bytes B, G, R, A, each colour (c x A + 127) / 255. Palettes, tRNS
// transparency, grey, 16-bit and packed samples all come out that way; a picture without alpha is
// opaque. hasAlpha tells whether some pixel is not fully opaque. A damaged, truncated or oversized
// stream, or a refused allocation, returns false: the target's pixels are then discarded and
// hasAlpha is false. Nothing is written to the console.
bool ReadPNG(FILE *file, IPNGPixelsTarget &target, bool &hasAlpha);
bool ReadPNG(const uint8_t *data, size_t size, IPNGPixelsTarget &target, bool &hasAlpha);

} // namespace Wexel::Graphics
