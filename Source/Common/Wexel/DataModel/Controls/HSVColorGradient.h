#pragma once

#include <cstdint>

namespace Wexel::DataModel::Controls {

// A colour between a low and a high colour for a fraction from 0 to 1, interpolated in hue,
// saturation and value: hue in sixths of the circle (0 red, 2 green, 4 blue) moving linearly
// between the two hues without wrapping around, saturation 0 to 1, value 0 to 255. Black to
// white at first. The colour maps and the OpenGL colour surface draw their values with one.
class CHSVColorGradient {
public:
    void SetLowColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void SetHighColor(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    // 8-bit R, G, B; left untouched for a fraction whose hue leaves 0..6.
    void GetColorAt(double fraction, std::uint8_t rgb[3]) const;
    // R, G, B from 0 to 1, for OpenGL; left untouched likewise.
    void GetGLColorAt(double fraction, double rgb[3]) const;

private:
    struct CHSV {
        double hue = 0;
        double saturation = 0;
        double value = 0;
    };
    static CHSV ToHSV(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    CHSV At(double fraction) const;

    CHSV m_low;
    CHSV m_high{0, 0, 255};
};

} // namespace Wexel::DataModel::Controls
