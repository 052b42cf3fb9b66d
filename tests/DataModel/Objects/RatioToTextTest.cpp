/*
 * Checks the conversion between a ratio stored as one number and its "a:b" text. Values below one
 * are shown as their inverse on the left, values above one on the right, and zero as an infinite
 * ratio. Reading divides the second side by the first, and text that is no usable ratio falls back
 * to a plain number. The round trips confirm that both directions agree within the decimals shown.
 */
#include "Wexel/DataModel/Objects/RatioToText.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace RatioToTextTest {

namespace {

using namespace Wexel::DataModel::Objects;

// The converter allocates the text with new[], so it is copied and then freed here.
std::string TextOf(const IParamValueToText &converter, double value) {
    char *text = nullptr;
    converter.ToText(value, &text);
    std::string result = text ? text : "(null)";
    delete[] text;
    return result;
}

struct SToTextCase {
    const char *format;
    double value;
    const char *text;
};

// 0.25 shows as 4.00:1, since 1 / 0.25 is 4, and 2 shows as 1:2.00. Exactly 1 is a fixed text that
// ignores the format. Zero of either sign has no finite inverse and shows as infinite, and so does
// NaN.
TEST(RatioToText, ShowsInverseRatiosBelowOneAndExpansionRatiosAboveIt) {
    const SToTextCase cases[] = {
        {"%.2f", 0.25, "4.00:1"},
        {"%.2f", 0.5, "2.00:1"},
        {"%.1f", 0.5, "2.0:1"},
        {"%.2f", 2, "1:2.00"},
        {"%.1f", 30, "1:30.0"},
        {"%.2f", 1, "1:1"},
        {"%.1f", 1, "1:1"},
        {"%.2f", 0, "oo:1"},
        {"%.1f", 0, "oo:1"},
        {"%.2f", -0.0, "oo:1"},
        {"%.2f", std::numeric_limits<double>::quiet_NaN(), "oo:1"},
        {"%.0f", 0.3, "3:1"},
    };
    for (const SToTextCase &c : cases) {
        CRatioToText converter(c.format);
        EXPECT_EQ(c.text, TextOf(converter, c.value)) << c.format << " " << c.value;
    }
}

TEST(RatioToText, LongFormattedNumbersAreKeptWhole) {
    CRatioToText converter("%.150f");
    const std::string text = TextOf(converter, 2);
    // The length is made of "1:", the digit 2, the point and 150 decimals, so nothing may be cut.
    EXPECT_EQ(2u + 1 + 1 + 150, text.size());
    EXPECT_EQ("1:2.000", text.substr(0, 7));
}

struct SFromTextCase {
    const char *text;
    bool read;
    double value;
};

TEST(RatioToText, ReadsRatiosOrPlainNumbers) {
    // The value is the second side over the first: "4:1" gives 1 / 4 and "2dB:3dB" gives 3 / 2.
    // The infinite form is recognized by its beginning, so text after it does no harm, but "oo"
    // without the second side fails.
    const SFromTextCase cases[] = {
        {"4:1", true, 0.25},
        {"1:2", true, 2},
        {"1:30", true, 30},
        {"2.5:1", true, 0.4},
        {"4.00:1", true, 0.25},
        {"oo:1", true, 0},
        {"oo:1 and more", true, 0},
        {"0.5", true, 0.5},
        {"3", true, 3},
        // Neither side may be empty, and a first side of 0 is no ratio: the plain number parser
        // reads what it can.
        {"0:1", true, 0},
        {":1", false, -1},
        {"4:", true, 4},
        {"4:x", true, 4},
        // Further sides and characters after a number are ignored.
        {"2:1:7", true, 0.5},
        {"2dB:3dB", true, 1.5},
        {" 4 : 1", true, 0.25},
        {"x:1", false, -1},
        {"", false, -1},
        {"oo", false, -1},
    };
    CRatioToText converter("%.2f");
    for (const SFromTextCase &c : cases) {
        // The -1 stays in place when a read fails, and the failing rows expect exactly that.
        double value = -1;
        EXPECT_EQ(c.read, converter.FromText(c.text, &value)) << c.text;
        EXPECT_DOUBLE_EQ(c.value, value) << c.text;
    }
}

TEST(RatioToText, NullTextOrTargetReadsNothing) {
    CRatioToText converter("%.2f");
    double value = 7;
    EXPECT_FALSE(converter.FromText(nullptr, &value));
    EXPECT_EQ(7, value);
    EXPECT_FALSE(converter.FromText("4:1", nullptr));
}

TEST(RatioToText, TextReadsBackAsTheValueWithinTheFormatsPrecision) {
    CRatioToText compressor("%.2f");
    CRatioToText gate("%.1f");
    for (double value : {0.0, 0.1, 0.25, 0.3333, 0.5, 0.8, 1.0}) {
        double back = -1;
        ASSERT_TRUE(compressor.FromText(TextOf(compressor, value).c_str(), &back)) << value;
        // The shown ratio 1 / value is rounded to two decimals.
        const double shown = value == 0 ? 0 : 1 / value;
        // The comparison is made on the inverse because that is what was rounded: 0.3333 shows as
        // 3.00:1 and reads back as 1 / 3. Zero is handled apart to avoid dividing by it.
        EXPECT_NEAR(shown, back == 0 ? 0 : 1 / back, 0.005 + 1e-12) << value;
    }
    for (double value : {1.0, 1.5, 2.0, 7.25, 30.0}) {
        double back = -1;
        ASSERT_TRUE(gate.FromText(TextOf(gate, value).c_str(), &back)) << value;
        // One decimal allows an error of 0.05, and 7.25 lies right on that limit, so the tiny
        // extra margin absorbs floating-point error.
        EXPECT_NEAR(value, back, 0.05 + 1e-12) << value;
    }
}

TEST(RatioToText, CloneKeepsTheFormat) {
    CRatioToText converter("%.1f");
    std::unique_ptr<IParamValueToText> clone(converter.Clone());
    // One decimal in the clone's text shows that it took over the format.
    EXPECT_EQ("2.0:1", TextOf(*clone, 0.5));
    CRatioToText copy(converter);
    EXPECT_STREQ("%.1f", copy.GetFormat());
}

} // namespace

} // namespace RatioToTextTest
