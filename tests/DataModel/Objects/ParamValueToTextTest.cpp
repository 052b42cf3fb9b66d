/*
 * Checks how a parameter value becomes display text and how such text is read back. A number is
 * formatted printf-style, may be rounded to significant digits, given a unit prefix or stripped of
 * trailing zeros, and the result replaces the value key in a template. Two further converters show
 * a fixed word at one end of the range and read that word back as the limit itself. The tests also
 * pin down what the setters announce to listeners and what a clone takes along. Texts are compared
 * exactly, so they depend on the numeric locale, which one test changes and puts back.
 */
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include "Support/EventCounter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace ParamValueToTextTest {

namespace {

using namespace Wexel::DataModel::Objects;
using WexelTest::CEventCounter;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Frees the new[] buffer the converter hands over. A null result turns into "(null)", which keeps
// it distinct from an empty text in the comparisons.
std::string TextOf(const IParamValueToText &converter, double value) {
    char *text = nullptr;
    converter.ToText(value, &text);
    std::string result = text ? text : "(null)";
    delete[] text;
    return result;
}

// One row of settings, input and expected text. A digits value of -1 leaves the number unrounded
// and is also what a new converter starts with.
struct SNumberCase {
    const char *format;
    bool prefixes;
    int digits;
    bool dropZeros;
    bool space;
    double value;
    const char *text;
};

TEST(ParamValueToText, FormatsNumbers) {
    // Large prefixes start at their unit, so 1005 becomes 1.01k, while small ones apply below
    // theirs: 0.0005 is under 0.001 and shows as 0.50m, but 0.002 is not and stays 0.00. In the
    // same way 2.5e-6 still counts in m and prints 0.00m, and 2.5e-7 moves on to 0.25u. Negative
    // numbers, and values as large as 5e15, are printed without a prefix.
    const SNumberCase cases[] = {
        {"%.2f", false, -1, false, false, 1234.5, "1234.50"},
        {"%.2f", true, -1, false, false, 1234.5, "1.23k"},
        {"%.2f", true, -1, false, true, 1234.5, "1.23 k"},
        {"%.2f", false, -1, false, true, 2, "2.00 "},
        {"%.0f", false, -1, false, false, 2.5, "2"},
        {"%.1f", false, -1, false, false, -0.04, "-0.0"},
        // Unit prefixes.
        {"%.2f", true, -1, false, false, 0.0005, "0.50m"},
        {"%.2f", true, -1, false, false, 0.002, "0.00"},
        {"%.2f", true, -1, false, false, 5e-10, "0.50n"},
        {"%.2f", true, -1, false, false, 2.5e-6, "0.00m"},
        {"%.2f", true, -1, false, false, 2.5e-7, "0.25u"},
        {"%.2f", true, -1, false, false, -2000, "-2000.00"},
        {"%.2f", true, -1, false, false, 0, "0.00"},
        {"%.2f", true, -1, false, false, 1005, "1.01k"},
        {"%.2f", true, -1, false, false, 999, "999.00"},
        {"%.2f", true, -1, false, false, 2.2e6, "2.20M"},
        {"%.2f", true, -1, false, false, 3e9, "3.00G"},
        {"%.2f", true, -1, false, false, 4e12, "4.00T"},
        {"%.0f", true, -1, false, false, 5e15, "5000000000000000"},
        {"%.2f", true, -1, false, false, NaN, "nan"},
        // Significant digits.
        {"%.0f", false, 3, false, false, 1234.5, "1230"},
        {"%.3f", false, 2, false, false, 0.056, "0.060"},
        {"%.3f", false, 2, false, false, -0.056, "-0.060"},
        {"%.2f", false, 3, false, false, 1.2345, "1.23"},
        {"%.2f", false, 2, false, false, 0, "0.00"},
        {"%.2f", true, 2, false, false, 14999, "15.00k"},
        // Dropped trailing zeros.
        {"%.2f", false, -1, true, false, 1.5, "1.5"},
        {"%.2f", false, -1, true, false, 2, "2"},
        {"%.2f", false, -1, true, false, 0, "0"},
        {"%.2f", false, -1, true, false, 100, "100"},
        {"%.0f", false, -1, true, false, 100, "100"},
        {"%.3f", false, -1, true, false, 1.5, "1.5"},
        {"%.2f", false, 2, true, false, 0, "0.0"},
        {"%.4f", false, 2, true, false, 1.2, "1.2"},
        {"%.2f", true, -1, true, true, 1500, "1.5 k"},
    };
    for (const auto &c : cases) {
        CParamValueToText converter(c.format, c.prefixes, "{value}");
        // Rounding changes the number but not the count of decimals the format prints: 0.056 at 2
        // digits becomes 0.06, which "%.3f" writes as 0.060.
        converter.SetSignificantDigits(c.digits);
        // Zeros are removed behind a decimal point, together with the point if nothing is left
        // after it: 2.00 becomes 2. The zeros of 100 belong to the integer and stay, even when the
        // format prints no point at all.
        converter.SetDropTrailingZeros(c.dropZeros);
        // The space goes between number and prefix, and is written even when no prefix follows, as
        // in "2.00 ".
        converter.SetAddSpaceAfterValue(c.space);
        EXPECT_EQ(TextOf(converter, c.value), c.text)
            << c.format << " prefixes " << c.prefixes << " digits " << c.digits << " drop " << c.dropZeros << " space "
            << c.space << " value " << c.value;
    }
}

TEST(ParamValueToText, ExpandsTemplates) {
    // A doubled opening brace stands for one literal brace, so "{{{value}" yields a brace followed
    // by the number. Unknown keys and braces that are never closed are copied through unchanged.
    const struct {
        const char *textTemplate;
        const char *text;
    } cases[] = {
        {"{value}", "1.50"},
        {"Gain: {value} dB", "Gain: 1.50 dB"},
        {"{value}/{value}", "1.50/1.50"},
        {"{unit} {value}", "{unit} 1.50"},
        {"{{value}", "{value}"},
        {"a{{b}c", "a{b}c"},
        {"{{{value}", "{1.50"},
        {"x{value", "x{value"},
        {"abc{", "abc{"},
        {"{value} {", "1.50 {"},
        {"{a{value}}", "{a{value}1.50}"},
        {"{}", "{}"},
        {"", ""},
        {"no keys", "no keys"},
    };
    for (const auto &c : cases) {
        const CParamValueToText converter("%.2f", false, c.textTemplate);
        EXPECT_EQ(TextOf(converter, 1.5), c.text) << c.textTemplate;
    }
}

TEST(ParamValueToText, CutsAVeryLongNumberInsteadOfOverflowing) {
    const CParamValueToText converter("%.600f", false, "[{value}]");
    const std::string text = TextOf(converter, 1);
    // The full number would take 602 characters: one digit, the point and 600 decimals. It is cut
    // to 511, and the two brackets come from the template, outside that limit.
    EXPECT_EQ(text.size(), 511u + 2u);
    EXPECT_EQ(text.substr(0, 4), "[1.0");
}

// Parsing takes the number at the start and ignores what follows. A prefix is not applied on the
// way back: "2k" reads as 2, although this converter writes prefixes itself.
TEST(ParamValueToText, FromTextReadsTheLeadingNumber) {
    const CParamValueToText converter("%.2f", true, "{value} dB");
    const struct {
        const char *text;
        bool read;
        double value;
    } cases[] = {{"1.5", true, 1.5}, {" -3 dB", true, -3}, {"2k", true, 2}, {"dB", false, 0}, {"", false, 0}};
    for (const auto &c : cases) {
        // The 99 is a marker that shows a failed read leaves the target untouched.
        double value = 99;
        EXPECT_EQ(converter.FromText(c.text, &value), c.read) << c.text;
        EXPECT_EQ(value, c.read ? c.value : 99) << c.text;
    }
    double value = 99;
    EXPECT_FALSE(converter.FromText(nullptr, &value));
}

TEST(ParamValueToText, FollowsTheCurrentLocale) {
    // The name is copied into a string because a later setlocale call may overwrite the buffer
    // behind the returned pointer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // Locale names differ between platforms, so several are tried. A failed setlocale changes
    // nothing, which is why the skip needs no restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "German_Germany.1252") &&
        !std::setlocale(LC_NUMERIC, "de-DE"))
        GTEST_SKIP() << "no locale with a decimal comma";
    CParamValueToText converter("%.3f", false, "{value}");
    converter.SetDropTrailingZeros(true);
    const std::string text = TextOf(converter, 2.5);
    double value = 0;
    const bool read = converter.FromText("0,25", &value);
    // The locale is process-wide, so it is restored before the checks and cannot leak into other
    // tests.
    std::setlocale(LC_NUMERIC, previous.c_str());
    // The formatted text is "2,500" here. Dropping its zeros works only if the locale's own
    // decimal sign is recognized, not just a point.
    EXPECT_EQ(text, "2,5");
    EXPECT_TRUE(read);
    EXPECT_EQ(value, 0.25);
}

// One converter runs through all rows, so their order matters: each "new" row leaves a setting
// behind that the following rows and the final text build on.
TEST(ParamValueToText, SettersNotifyOnlyOnAChange) {
    CParamValueToText converter("%.2f", false, "{value}");
    CEventCounter changed(converter.GetChangeEvent());
    const struct {
        const char *what;
        std::function<void()> set;
        int events;
    } cases[] = {
        {"same content", [&] { converter.SetContent("{value}"); }, 0},
        {"new content", [&] { converter.SetContent("{value} Hz"); }, 1},
        {"same format", [&] { converter.SetFormat("%.2f"); }, 0},
        {"new format", [&] { converter.SetFormat("%.1f"); }, 1},
        {"same prefixes", [&] { converter.SetValueSuffix(false); }, 0},
        {"new prefixes", [&] { converter.SetValueSuffix(true); }, 1},
        {"same digits", [&] { converter.SetSignificantDigits(-1); }, 0},
        {"new digits", [&] { converter.SetSignificantDigits(3); }, 1},
        {"same drop", [&] { converter.SetDropTrailingZeros(false); }, 0},
        {"new drop", [&] { converter.SetDropTrailingZeros(true); }, 1},
        {"same space", [&] { converter.SetAddSpaceAfterValue(false); }, 0},
        {"new space", [&] { converter.SetAddSpaceAfterValue(true); }, 1},
    };
    for (const auto &c : cases) {
        c.set();
        // Take returns the events since the previous Take, so a row is not charged with those of
        // the row before.
        EXPECT_EQ(changed.Take(), c.events) << c.what;
    }
    // All changed settings act together: one decimal, three digits, zeros dropped, a prefix after
    // a space, and the new template ending in Hz.
    EXPECT_EQ(TextOf(converter, 1500), "1.5 k Hz");
}

TEST(ParamValueToText, CloneCopiesEverySettingButNoListener) {
    CParamValueToText converter("%.2f", true, "<{value}>");
    converter.SetSignificantDigits(2);
    converter.SetDropTrailingZeros(true);
    converter.SetAddSpaceAfterValue(true);
    CEventCounter changed(converter.GetChangeEvent());
    const std::unique_ptr<IParamValueToText> clone(converter.Clone());
    // 1234 at two significant digits is 1200, hence 1.2 k. Losing any one of the copied settings
    // would alter this text.
    EXPECT_EQ(TextOf(*clone, 1234), "<1.2 k>");
    // Changing the clone must not reach the listener attached to the original.
    dynamic_cast<CParamValueToText &>(*clone).SetFormat("%.0f");
    EXPECT_EQ(changed.Take(), 0);
}

TEST(ParamValueToText, OffThresholdShowsItsTextAtAndBelowTheThreshold) {
    const CParamValueToTextWithOffThreshold converter(-60, "%.1f", "Off", false, "{value} dB");
    EXPECT_EQ(TextOf(converter, -60), "Off");
    EXPECT_EQ(TextOf(converter, -80), "Off");
    // NaN counts as off here, whereas the ceiling converter prints it as a number. Inverting
    // either comparison would change what NaN shows.
    EXPECT_EQ(TextOf(converter, NaN), "Off");
    EXPECT_EQ(TextOf(converter, -59.9), "-59.9 dB");
    double value = 0;
    // The word reads back as the threshold itself, so a value of -80 returns as -60. The match is
    // case-sensitive: "off" is neither the word nor a number and fails.
    EXPECT_TRUE(converter.FromText("Off", &value));
    EXPECT_EQ(value, -60);
    EXPECT_TRUE(converter.FromText("-12", &value));
    EXPECT_EQ(value, -12);
    EXPECT_FALSE(converter.FromText("off", &value));

    // Cloning through the base interface must still give the derived converter with its threshold
    // and word, not a plain number converter.
    const std::unique_ptr<IParamValueToText> clone(converter.Clone());
    EXPECT_EQ(TextOf(*clone, -70), "Off");
    EXPECT_EQ(TextOf(*clone, 0), "0.0 dB");
}

// Mirror image of the threshold: the limit itself already shows the word, and the word reads back
// as the limit.
TEST(ParamValueToText, OffCeilingShowsItsTextAtAndAboveTheCeiling) {
    const CParamValueToTextWithOffCeiling converter(20000, "%.0f", "Bypass", false, "{value} Hz");
    EXPECT_EQ(TextOf(converter, 20000), "Bypass");
    EXPECT_EQ(TextOf(converter, 25000), "Bypass");
    EXPECT_EQ(TextOf(converter, 19999), "19999 Hz");
    EXPECT_EQ(TextOf(converter, NaN), "nan Hz");
    double value = 0;
    EXPECT_TRUE(converter.FromText("Bypass", &value));
    EXPECT_EQ(value, 20000);
    const std::unique_ptr<IParamValueToText> clone(converter.Clone());
    EXPECT_EQ(TextOf(*clone, 30000), "Bypass");
}

} // namespace

} // namespace ParamValueToTextTest
