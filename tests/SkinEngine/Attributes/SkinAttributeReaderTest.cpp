// The one reader of skin element attributes: exact switches, numbers, keyword tables, pixel and
// percentage lengths, 0-to-1 shares, the font size arithmetic and the window style word.
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/SkinEngine/Attributes/SkinAttributeKeywords.h"
#include "Wexel/SkinEngine/Attributes/SkinAttributeReader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace SkinAttributeReaderTest {

using Wexel::AppEngine::CAttributeLength;
using Wexel::AppEngine::CSkinAttributeReader;
using Wexel::Containers::CNamedAttributes;

// The attributes with "value" set to the text, or without it for null.
CNamedAttributes WithValue(const char *text) {
    // SetValue is skipped for null, so an absent attribute and an empty one stay two separate
    // cases in the tables below.
    CNamedAttributes attributes;
    if (text)
        attributes.SetValue("value", text);
    return attributes;
}

TEST(SkinAttributeReader, SwitchesTakeOnlyTheExactTexts) {
    // The two queries differ only in what they make of a text that is neither exact word. An
    // absent value, "1" or "True" gives false from IsTrue and true from IsNotFalse, so the caller
    // picks the default by picking the query.
    struct CCase {
        const char *text;
        bool isTrue;
        bool isNotFalse;
    };
    const CCase cases[] = {{nullptr, false, true}, {"true", true, true},   {"false", false, false},
                           {"True", false, true},  {"FALSE", false, true}, {" true", false, true},
                           {"1", false, true},     {"", false, true},      {"false ", false, true}};
    for (const CCase &c : cases) {
        const CNamedAttributes attributes = WithValue(c.text);
        const CSkinAttributeReader reader(attributes);
        // The label shows null as "(absent)", so a failure there is not mistaken for one in the
        // empty row.
        EXPECT_EQ(reader.IsTrue("value"), c.isTrue) << (c.text ? c.text : "(absent)");
        EXPECT_EQ(reader.IsNotFalse("value"), c.isNotFalse) << (c.text ? c.text : "(absent)");
    }
}

TEST(SkinAttributeReader, LengthsArePixelsOrShares) {
    // The kind tells which number counts. The other one is expected to be 0, and both are 0 for
    // kNone.
    struct CCase {
        const char *text;
        CAttributeLength::EKind kind;
        int pixels;
        float fraction;
    };
    // A percentage is divided by 100, so "12.5%" gives 0.125, and it is not clamped: "150%" stays
    // 1.5. A unit without a number gives kNone, not a length of zero.
    const CCase cases[] = {
        {"24", CAttributeLength::kPixels, 24, 0},
        {"24px", CAttributeLength::kPixels, 24, 0},
        {"-3px", CAttributeLength::kPixels, -3, 0},
        {"50%", CAttributeLength::kFraction, 0, 0.5f},
        {"12.5%", CAttributeLength::kFraction, 0, 0.125f},
        {"150%", CAttributeLength::kFraction, 0, 1.5f},
        {"%", CAttributeLength::kNone, 0, 0},
        {"px", CAttributeLength::kNone, 0, 0},
        {"", CAttributeLength::kNone, 0, 0},
        {nullptr, CAttributeLength::kNone, 0, 0},
        {"wide", CAttributeLength::kNone, 0, 0},
    };
    for (const CCase &c : cases) {
        const CNamedAttributes attributes = WithValue(c.text);
        const CAttributeLength length = CSkinAttributeReader(attributes).Length("value");
        const char *shown = c.text ? c.text : "(absent)";
        EXPECT_EQ(length.kind, c.kind) << shown;
        EXPECT_EQ(length.pixels, c.pixels) << shown;
        EXPECT_FLOAT_EQ(length.fraction, c.fraction) << shown;
    }
}

TEST(SkinAttributeReader, SharesAreClampedAndAbsentOrEmptyLeavesTheValue) {
    struct CCase {
        const char *text;
        bool read;
        double value;
    };
    // Each non-empty text here counts as read, even one without a number: "abc" gives 1 and "nan"
    // gives 0. Results outside the range are held to it, so "-1" gives 0 and "150%" gives 1.
    const CCase cases[] = {{"50%", true, 0.5}, {"0.5", true, 0.5}, {"-1", true, 0},       {"2", true, 1},
                           {"150%", true, 1},  {"0%", true, 0},    {"abc", true, 1},      {"abc%", true, 1},
                           {"nan", true, 0},   {"", false, 0.25},  {nullptr, false, 0.25}};
    for (const CCase &c : cases) {
        const CNamedAttributes attributes = WithValue(c.text);
        // No row that is read expects 0.25, so finding it afterwards proves that Fraction left the
        // variable alone. It is set anew for each row, so no result carries over.
        double value = 0.25;
        EXPECT_EQ(CSkinAttributeReader(attributes).Fraction("value", value), c.read) << (c.text ? c.text : "(absent)");
        EXPECT_DOUBLE_EQ(value, c.value) << (c.text ? c.text : "(absent)");
    }
}

TEST(SkinAttributeReader, KeywordsMatchExactlyInTableOrder) {
    struct CCase {
        const char *text;
        int value;
    };
    // "size" and "size_h" share a beginning, which shows that the whole word must match. The
    // numbers are those of kCursorKeywords, so a change to that table has to be repeated here.
    const CCase cases[] = {{"hand", 1},   {"Hand", -1},  {"size_h", 6},     {"size", 5},
                           {"Ibeam", 12}, {"ibeam", -1}, {"open_hand", 13}, {"working", 11},
                           {"", -1},      {nullptr, -1}, {"normal", 0},     {"size_up_right", 9}};
    for (const CCase &c : cases) {
        const CNamedAttributes attributes = WithValue(c.text);
        // The fallback is -1 because 0 is a real result, that of "normal".
        EXPECT_EQ(CSkinAttributeReader(attributes).Keyword("value", Wexel::AppEngine::kCursorKeywords, -1), c.value)
            << (c.text ? c.text : "(absent)");
    }
    // The first of two equal words wins.
    const CNamedAttributes attributes = WithValue("a");
    // The values 1 and 2 both differ from the fallback 0, so the result tells which entry matched,
    // if one did.
    const Wexel::AppEngine::CAttributeKeyword twice[] = {{"a", 1}, {"a", 2}};
    EXPECT_EQ(CSkinAttributeReader(attributes).Keyword("value", twice, 0), 1);
}

TEST(SkinAttributeReader, NumbersTakeTheirDefaultsWhenNoneStarts) {
    CNamedAttributes attributes;
    // A number is read from the start of the text and what follows is ignored, so "12px" gives 12.
    // "twelve" starts with no digit and gives the default.
    attributes.SetValue("int", "12px");
    attributes.SetValue("real", "0.25 of it");
    attributes.SetValue("word", "twelve");
    const CSkinAttributeReader reader(attributes);
    EXPECT_EQ(reader.Int("int", -1), 12);
    EXPECT_EQ(reader.Int("word", -1), -1);
    EXPECT_EQ(reader.Int("missing", 7), 7);
    EXPECT_DOUBLE_EQ(reader.Double("real", 1), 0.25);
    EXPECT_FLOAT_EQ(reader.Float("word", 1.5f), 1.5f);
}

TEST(FontSize, SignedAndPercentSizesAreRelativeToTheCurrentHeight) {
    // The field given separates a size of zero from no size at all: "0" is given with height 0,
    // while "big" is not given and has height 0 too.
    struct CCase {
        const char *text;
        bool given;
        int height;
        bool relative;
    };
    // With a current height of 12, "+2" gives 14, "50%" gives 6 and "-20" would give -8 but is
    // held at 0. The last two rows guard against overflow: 12 * 2147483647 / 100 needs an
    // intermediate product wider than 32 bits and is cut to 257698037, and 12 + 2147483647 stops
    // at the largest int.
    const CCase cases[] = {
        {"14", true, 14, false},
        {"+2", true, 14, true},
        {"-20", true, 0, true},
        {"150%", true, 18, true},
        {"-50%", true, 0, true},
        {"50%", true, 6, true},
        {"-2", true, 10, true},
        {"-11", true, 1, true},
        {"-12", true, 0, true},
        {"0", true, 0, false},
        {"big", false, 0, false},
        {"", false, 0, false},
        {nullptr, false, 0, false},
        {"2147483647%", true, 257698037, true},
        {"+2147483647", true, 2147483647, true},
    };
    for (const CCase &c : cases) {
        // The second argument is the current height that the signed and percent rows build on.
        const Wexel::AppEngine::CFontSize size = Wexel::AppEngine::ReadFontSize(c.text, 12);
        const char *shown = c.text ? c.text : "(absent)";
        EXPECT_EQ(size.given, c.given) << shown;
        EXPECT_EQ(size.height, c.height) << shown;
        EXPECT_EQ(size.relative, c.relative) << shown;
    }
}

TEST(WindowStyle, FlagsOnByDefaultGoOnlyForFalseAndTheOthersComeOnlyForTrue) {
    struct CCase {
        const char *attribute;
        const char *text;
        int style;
    };
    // The sum is 0x37. The bits 0x08, 0x40 and 0x80 are off until their attribute is "true".
    const int defaults = 0x01 | 0x02 | 0x04 | 0x10 | 0x20;
    // Each row changes one attribute, so exactly one bit may move: "enable_close" set to "false"
    // gives 0x36, and "borderless" set to "true" gives 0x3F. Words in another case, or "yes",
    // leave 0x37.
    const CCase cases[] = {
        {nullptr, nullptr, defaults},
        {"enable_close", "false", defaults & ~0x01},
        {"enable_close", "False", defaults},
        {"enable_minimize", "false", defaults & ~0x02},
        {"enable_maximize", "false", defaults & ~0x04},
        {"borderless", "true", defaults | 0x08},
        {"borderless", "yes", defaults},
        {"enable_sys_menu", "false", defaults & ~0x10},
        {"enable_titlebar", "false", defaults & ~0x20},
        {"floating", "true", defaults | 0x40},
        {"enable_resize", "true", defaults | 0x80},
        {"enable_resize", "TRUE", defaults},
    };
    for (const CCase &c : cases) {
        CNamedAttributes attributes;
        // The first row names no attribute and so checks the style of an element that sets
        // nothing.
        if (c.attribute)
            attributes.SetValue(c.attribute, c.text);
        EXPECT_EQ(Wexel::AppEngine::ReadWindowStyle(CSkinAttributeReader(attributes)), c.style)
            << (c.attribute ? c.attribute : "(none)") << "=" << (c.text ? c.text : "");
    }
}

} // namespace SkinAttributeReaderTest
