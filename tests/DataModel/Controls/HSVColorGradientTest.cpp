/*
 * Checks the colours a gradient gives between a low and a high colour when hue, saturation and
 * value are interpolated instead of red, green and blue. Both ends are set first, then a colour is
 * asked for at a fraction and written into the caller's array, as bytes or as doubles from 0 to 1.
 * The arrays are filled beforehand, so a call that writes nothing can be told from one that does.
 */
#include "Wexel/DataModel/Controls/HSVColorGradient.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace HSVColorGradientTest {

using Wexel::DataModel::Controls::CHSVColorGradient;

struct CRGB {
    std::uint8_t r, g, b;
};

TEST(HSVColorGradient, InterpolatesInHueSaturationAndValue) {
    struct CCase {
        const char *name;
        CRGB low, high;
        double fraction;
        CRGB expected;
    } const cases[] = {
        {"black to white half way", {0, 0, 0}, {255, 255, 255}, 0.5, {127, 127, 127}},
        {"red to blue passes through green", {255, 0, 0}, {0, 0, 255}, 0.5, {0, 255, 0}},
        {"grey to red: hue 0, saturation 0.5, value 191.5", {128, 128, 128}, {255, 0, 0}, 0.5, {191, 95, 95}},
        {"the low end", {10, 200, 30}, {0, 0, 255}, 0, {10, 200, 30}},
        {"the high end", {10, 200, 30}, {250, 20, 90}, 1, {250, 20, 90}},
        {"yellow to cyan", {255, 255, 0}, {0, 255, 255}, 0.5, {0, 255, 0}},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        CHSVColorGradient gradient;
        gradient.SetLowColor(test.low.r, test.low.g, test.low.b);
        gradient.SetHighColor(test.high.r, test.high.g, test.high.b);
        // No expected colour is within 1 of this filling in all three channels.
        std::uint8_t rgb[3] = {1, 2, 3};
        gradient.GetColorAt(test.fraction, rgb);
        // The half way results are not whole numbers, such as 127.5 or 95.75, so either rounding
        // is accepted.
        EXPECT_NEAR(test.expected.r, rgb[0], 1);
        EXPECT_NEAR(test.expected.g, rgb[1], 1);
        EXPECT_NEAR(test.expected.b, rgb[2], 1);
    }
}

TEST(HSVColorGradient, GivesOpenGLColoursFromZeroToOne) {
    CHSVColorGradient gradient;
    double rgb[3] = {9, 9, 9};
    // No colour has been set yet: the high end starts as white.
    gradient.GetGLColorAt(1, rgb);
    EXPECT_DOUBLE_EQ(1, rgb[0]);
    EXPECT_DOUBLE_EQ(1, rgb[1]);
    EXPECT_DOUBLE_EQ(1, rgb[2]);
    gradient.GetGLColorAt(0, rgb);
    EXPECT_DOUBLE_EQ(0, rgb[0]);
    gradient.SetLowColor(0, 0, 255);
    gradient.SetHighColor(255, 0, 0);
    // Blue is hue 4 and red hue 0, so a quarter of the way is 4 - 0.25 * 4 = 3.
    gradient.GetGLColorAt(0.25, rgb);
    // Hue 3: the cyan between blue and green, at full value.
    EXPECT_DOUBLE_EQ(0, rgb[0]);
    EXPECT_DOUBLE_EQ(1, rgb[1]);
    EXPECT_DOUBLE_EQ(1, rgb[2]);
}

TEST(HSVColorGradient, LeavesTheColourAloneWhereTheHueHasNoSextant) {
    CHSVColorGradient gradient;
    gradient.SetLowColor(255, 0, 0);
    gradient.SetHighColor(255, 0, 255);
    std::uint8_t rgb[3] = {1, 2, 3};
    // Far beyond the high end the hue runs past 6, and far enough to have no row at all.
    gradient.GetColorAt(1e12, rgb);
    EXPECT_EQ(1, rgb[0]);
    double gl[3] = {0.5, 0.5, 0.5};
    // The same on the negative side.
    gradient.GetGLColorAt(-1e12, gl);
    EXPECT_EQ(0.5, gl[0]);
}

} // namespace HSVColorGradientTest
