#pragma once

#include <cstdint>

namespace Wexel::Graphics {

// A colour as three bytes, without alpha.
struct CRGBColor {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    CRGBColor() = default;
    CRGBColor(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const CRGBColor &other) const { return r == other.r && g == other.g && b == other.b; }
    bool operator!=(const CRGBColor &other) const { return !(*this == other); }
};

} // namespace Wexel::Graphics
