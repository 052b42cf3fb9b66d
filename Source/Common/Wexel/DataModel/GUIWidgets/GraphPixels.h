#pragma once

#include <cmath>
#include <cstdint>

namespace Wexel::DataModel::GUIWidgets {

// The arithmetic the graphs, grids and colour maps share to turn display positions into pixels.

// A display position the curve graphs can place: positive infinity above the top (2), negative
// infinity and not-a-number below the bottom (-1).
inline double FinitePosition(double position) {
    if (std::isfinite(position))
        return position;
    return position >= 0 ? 2.0 : -1.0;
}

// A clamped display position for a colour: not-a-number shows as the low end.
inline double ColorPosition(double position) {
    return std::isnan(position) ? 0.0 : position;
}

// The integer part of a pixel coordinate, held within the 32-bit range (not-a-number gives 0), so
// that no value of a curve or an axis reaches an undefined conversion.
inline int32_t TruncatePixel(double value) {
    if (!(value > -2147483648.0))
        return value < 0 ? INT32_MIN : 0;
    if (!(value < 2147483647.0))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

// A 32-bit pixel of the framework's bitmaps (premultiplied A, R, G, B from the top byte down).
inline uint32_t PremultipliedPixel(const uint8_t rgb[3], int alpha) {
    if (alpha >= 255)
        return 0xFF000000u | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
    auto scale = [alpha](uint8_t c) { return uint32_t((c * alpha + 127) / 255); };
    return uint32_t(alpha) << 24 | scale(rgb[0]) << 16 | scale(rgb[1]) << 8 | scale(rgb[2]);
}

// The alpha byte of an opacity from 0 to 1.
inline int OpacityAlpha(double opacity) {
    const int32_t alpha = TruncatePixel(opacity * 255.0 + 0.5);
    return alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
}

} // namespace Wexel::DataModel::GUIWidgets
