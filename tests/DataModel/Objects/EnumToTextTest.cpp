/*
 * Checks the conversion between a parameter value and the texts of a semicolon-separated list.
 * Going to text, the value is rounded to a whole number and the first value is subtracted to get
 * the index into the list. Going back, a listed text gives its index plus the first value, and a
 * text not in the list is tried as a whole number. The list, the first value and the case setting
 * together form the state that a clone has to take over.
 */
#include "Wexel/DataModel/Objects/EnumToText.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

namespace EnumToTextTest {

namespace {

using namespace Wexel::DataModel::Objects;

// ToText allocates the characters and the caller releases them with delete[], so the text is
// copied into the string first. A converter must set the pointer for out-of-range values too, as a
// string can't be built from null.
std::string TextOf(const IParamValueToText &converter, double value) {
    char *text = nullptr;
    converter.ToText(value, &text);
    std::string result = text;
    delete[] text;
    return result;
}

TEST(EnumToText, ShowsTheTextOfTheNearestWholeValue) {
    const CEnumToText converter("Off;On", 0);
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {0, "Off"},
        {0.4, "Off"},
        {0.5, "On"},
        {1.49, "On"},
        {-0.4, "Off"},
        {2, "Out Of Bounds"},
        {-0.6, "Out Of Bounds"},
        {1e300, "Out Of Bounds"},
        {-1e300, "Out Of Bounds"},
        {std::numeric_limits<double>::quiet_NaN(), "Out Of Bounds"},
        {std::numeric_limits<double>::infinity(), "Out Of Bounds"},
    };
    // The bounds apply after rounding: -0.4 becomes 0 and shows Off, -0.6 becomes -1 and is out.
    // NaN, infinity and 1e300 have no int equivalent, so they must be rejected before a cast.
    for (const auto &c : cases)
        EXPECT_EQ(TextOf(converter, c.value), c.text) << c.value;
}

TEST(EnumToText, FirstValueShiftsTheTexts) {
    const CEnumToText converter("One;Two;Three", 1);
    EXPECT_EQ(converter.GetFirstValue(), 1);
    EXPECT_EQ(TextOf(converter, 1), "One");
    EXPECT_EQ(TextOf(converter, 2), "Two");
    EXPECT_EQ(TextOf(converter, 0), "Out Of Bounds");
    EXPECT_EQ(TextOf(converter, 4), "Out Of Bounds");
    const CEnumToText negative("a;b", -2);
    EXPECT_EQ(TextOf(negative, -1.4), "b");
    // Halves round away from zero, before the first value is subtracted: -1.5 becomes -2, index 0.
    // Subtracting first would round 0.5 up to index 1 and show b.
    EXPECT_EQ(TextOf(negative, -1.5), "a");
}

TEST(EnumToText, SplitsAtEverySeparator) {
    const struct {
        const char *list;
        int count;
        double value;
        const char *text;
    } cases[] = {
        {"", 0, 0, "Out Of Bounds"}, {"One", 1, 0, "One"}, {"a;;c", 3, 1, ""},
        {"a;b;", 3, 2, ""},          {";", 2, 0, ""},      {"No Clip;Clip", 2, 1, "Clip"},
    };
    // Two separators make three texts, and empty ones count, even at the end. The empty list is
    // the exception with no text at all instead of one empty text.
    for (const auto &c : cases) {
        const CEnumToText converter(c.list, 0);
        EXPECT_EQ(converter.GetTextCount(), c.count) << c.list;
        EXPECT_EQ(TextOf(converter, c.value), c.text) << c.list;
    }
    EXPECT_EQ(CEnumToText(nullptr, 0).GetTextCount(), 0);
}

TEST(EnumToText, ReadsListedTextsThenWholeNumbers) {
    const CEnumToText converter("Off;On", 0);
    // Listed texts match whole and without regard to case. A number may have leading blanks and
    // trailing characters, and 7 is accepted although the list ends at 1.
    const struct {
        const char *text;
        bool read;
        double value;
    } cases[] = {
        {"On", true, 1}, {"on", true, 1},   {"ON", true, 1},   {"off", true, 0},    {"1", true, 1},
        {"7", true, 7},  {" 3 x", true, 3}, {"Onn", false, 0}, {"maybe", false, 0}, {"", false, 0},
    };
    for (const auto &c : cases) {
        double value = -1;
        EXPECT_EQ(converter.FromText(c.text, &value), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    double value = -1;
    EXPECT_FALSE(converter.FromText(nullptr, &value));
}

TEST(EnumToText, CaseSensitiveMatchingNeedsTheExactText) {
    CEnumToText converter("Off;On", 5);
    converter.SetCaseSensitive(true);
    double value = 0;
    EXPECT_TRUE(converter.FromText("On", &value));
    // Index 1 plus the first value 5.
    EXPECT_EQ(value, 6);
    EXPECT_FALSE(converter.FromText("on", &value));
}

TEST(EnumToText, WithoutTextsReadsWholeNumbers) {
    const CEnumToText converter("", 0);
    double value = 0;
    EXPECT_TRUE(converter.FromText("12", &value));
    EXPECT_EQ(value, 12);
    EXPECT_FALSE(converter.FromText("Off", &value));
}

TEST(EnumToText, SetTextsReplacesTheListAndCloneCopiesIt) {
    CEnumToText converter("a;b", 0);
    converter.SetTexts("x;y;z", 2);
    converter.SetCaseSensitive(true);
    // The new first value counts as well: 4 - 2 is index 2, and 1 now lies below the range.
    EXPECT_EQ(TextOf(converter, 4), "z");
    EXPECT_EQ(TextOf(converter, 1), "Out Of Bounds");
    const std::unique_ptr<IParamValueToText> clone(converter.Clone());
    EXPECT_EQ(TextOf(*clone, 3), "y");
    double value = 0;
    // Refusing the capital letter proves that the clone took over the case setting.
    EXPECT_FALSE(clone->FromText("Y", &value));
    EXPECT_TRUE(clone->FromText("y", &value));
    EXPECT_EQ(value, 3);
}

} // namespace

} // namespace EnumToTextTest
