/*
 * Blends two colours by way of hue, saturation and value. The setters convert an end colour once
 * with ToHSV and keep the result; both getters interpolate the stored ends with At and turn the
 * blend back with HSVToRGB, one with the value at 0..255, the other with it scaled to 0..1.
 * Nothing else is cached, so a new end colour shows in the next query.
 */
#include "Wexel/DataModel/Controls/HSVColorGradient.h"

#include <algorithm>
#include <cmath>

namespace Wexel::DataModel::Controls {

namespace {

// R, G, B of a hue, saturation and value, in the value's scale; false for a hue outside 0..6.
bool HSVToRGB(double hue, double saturation, double value, double rgb[3]) {
    if (saturation == 0) {
        rgb[0] = rgb[1] = rgb[2] = value;
        return true;
    }
    // Only the six sextants have a row; far-off or undefined hues have none.
    if (!(std::fabs(hue) < 256))
        return false;
    // m is the smallest component and d the spread above it; in each row one component is the
    // value, one is m and the third slides between them.
    const double m = (1 - saturation) * value;
    const double d = value - m;
    switch (static_cast<int>(hue) % 256) {
    case 0:
        rgb[0] = value, rgb[1] = d * hue + m, rgb[2] = m;
        return true;
    case 1:
        rgb[0] = d * (2 - hue) + m, rgb[1] = value, rgb[2] = m;
        return true;
    case 2:
        rgb[0] = m, rgb[1] = value, rgb[2] = d * (hue - 2) + m;
        return true;
    case 3:
        rgb[0] = m, rgb[1] = d * (4 - hue) + m, rgb[2] = value;
        return true;
    case 4:
        rgb[0] = d * (hue - 4) + m, rgb[1] = m, rgb[2] = value;
        return true;
    case 5:
        rgb[0] = value, rgb[1] = m, rgb[2] = d * (6 - hue) + m;
        return true;
    default:
        return false;
    }
}

} // namespace

CHSVColorGradient::CHSV CHSVColorGradient::ToHSV(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    CHSV hsv;
    const int largest = std::max({r, g, b}), smallest = std::min({r, g, b});
    // Black keeps all zeros; the saturation below would divide by zero.
    if (largest == 0)
        return hsv;
    hsv.value = largest;
    const double d = largest - smallest;
    hsv.saturation = d / largest;
    // A grey keeps hue 0, the same as red, so a blend from white passes through other hues:
    // halfway from white to blue the hue is 2 and the saturation 0.5, a pale green.
    if (d == 0)
        return hsv;
    if (largest == r)
        hsv.hue = (g - b) / d;
    else if (largest == g)
        hsv.hue = (b - r) / d + 2;
    else
        hsv.hue = (r - g) / d + 4;
    // A mostly red colour with more blue than green comes out negative: 255, 0, 128 gives about
    // -0.502, stored as 5.498.
    if (hsv.hue < 0)
        hsv.hue += 6;
    return hsv;
}

void CHSVColorGradient::SetLowColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    m_low = ToHSV(r, g, b);
}

void CHSVColorGradient::SetHighColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    m_high = ToHSV(r, g, b);
}

CHSVColorGradient::CHSV CHSVColorGradient::At(double fraction) const {
    CHSV hsv;
    hsv.hue = m_low.hue + (m_high.hue - m_low.hue) * fraction;
    hsv.saturation = m_low.saturation + (m_high.saturation - m_low.saturation) * fraction;
    hsv.value = m_low.value + (m_high.value - m_low.value) * fraction;
    return hsv;
}

void CHSVColorGradient::GetColorAt(double fraction, std::uint8_t rgb[3]) const {
    const CHSV hsv = At(fraction);
    double components[3];
    if (!HSVToRGB(hsv.hue, hsv.saturation, hsv.value, components))
        return;
    // Only a fraction far outside 0..1 leaves the range of an integer.
    for (double component : components)
        if (!(std::fabs(component) < 1e9))
            return;
    // The decimals are cut off, not rounded: 127.5 is stored as 127.
    for (int i = 0; i < 3; ++i)
        rgb[i] = static_cast<std::uint8_t>(static_cast<int>(components[i]));
}

void CHSVColorGradient::GetGLColorAt(double fraction, double rgb[3]) const {
    const CHSV hsv = At(fraction);
    double components[3];
    if (HSVToRGB(hsv.hue, hsv.saturation, hsv.value / 255.0, components))
        std::copy(components, components + 3, rgb);
}

} // namespace Wexel::DataModel::Controls
