// Free functions on C strings: searching, conversion, case and wildcard matching.
#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/Core/Containers/CStringHash.h"

#include <gtest/gtest.h>

namespace StringUtilitiesTest {

using namespace Wexel::CoreUtilities;

namespace {

TEST(StringUtilities, WildcardMatching) {
    // The field end names a character that closes the text as the terminator does: with ';' the
    // text "xyz;uvw" is matched as "xyz". Several rows force a star to take more after a false
    // start: "*abd" on "abcabd" fails at the first c and fits only from index 3. In "m*iss*ppi"
    // the first star takes nothing and the second takes "issi". Two stars in a row act like one.
    struct Case {
        const char *text, *pattern;
        bool caseSensitive;
        char end;
        bool match;
    } cases[] = {
        {"Skin.XML", "*.xml", false, 0, true},
        {"Skin.XML", "*.xml", true, 0, false},
        {"xyz;uvw", "x*", true, ';', true},
        {"xyz;uvw", "xyz", true, ';', true},
        {"xyz;uvw", "xyz;uvw", true, 0, true},
        {"xyz;uvw", "xyz", true, 0, false},
        {"", "*", true, 0, true},
        {"anything", "*", true, 0, true},
        {"", "", true, 0, true},
        {"a", "", true, 0, false},
        {"", "a", true, 0, false},
        {"dsp.input_curve3", "dsp.*", true, 0, true},
        {"dsp.input_curve3", "*curve*", true, 0, true},
        {"dsp.input_curve3", "*curve", true, 0, false},
        {"abcabd", "*abd", true, 0, true},
        {"aab", "*ab", true, 0, true},
        {"mississippi", "m*iss*ppi", true, 0, true},
        {"mississippi", "m*iss*x", true, 0, false},
        {"a*b", "a*b", true, 0, true},
        {"abc", "a**c", true, 0, true},
        {"ABC", "abc", false, 0, true},
        {"ABC", "abc", true, 0, false},
        {"x.Y", "X.y", false, 0, true},
        {"abc", "ab", true, 0, false},
        {"ab", "abc", true, 0, false},
        {"ab", "ab*", true, 0, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.match, StrWildcardMatch(c.text, c.pattern, c.caseSensitive, c.end))
            << '"' << c.text << "\" ~ \"" << c.pattern << '"';
    EXPECT_TRUE(StrHasWildcard("a*"));
    EXPECT_FALSE(StrHasWildcard("a"));
    EXPECT_FALSE(StrHasWildcard(nullptr));
}

TEST(StringUtilities, SearchesAcceptNullWhereTheyShould) {
    EXPECT_EQ(0, StrLength(nullptr));
    EXPECT_EQ(3, StrLength("abc"));
    // Null equals only null here, while CString treats a null pointer as equal to empty text.
    EXPECT_TRUE(StrEqual(nullptr, nullptr));
    EXPECT_FALSE(StrEqual(nullptr, ""));
    EXPECT_TRUE(StrEqual("a", "a"));
    EXPECT_EQ(2, StrCountOccurrences("a;b;c", ";"));
    EXPECT_EQ(0, StrCountOccurrences(nullptr, ";"));
    // An empty pattern counts as no occurrence.
    EXPECT_EQ(0, StrCountOccurrences("a", ""));
    EXPECT_EQ(3, StrFindChar("xyz", 0, 0));
    EXPECT_EQ(-1, StrFindChar(nullptr, 'x', 0));
    EXPECT_EQ(2, StrFind("xyz", "z", 1));
    EXPECT_EQ(-1, StrFind("xyz", "z", 3));
    EXPECT_EQ(-1, StrFind(nullptr, "z", 0));
    // As in CString the result is counted from the start position, so z at index 2 gives 1. A
    // start on the terminator gives -1, though, where the member function gives a distance of 0.
    EXPECT_EQ(1, StrFindOneOf("xyz", "z", 1));
    EXPECT_EQ(-1, StrFindOneOf("xyz", "z", 3));
    // A start of 0 searches the whole text from its end, just as -1 does; it doesn't mean that
    // only index 0 is looked at.
    EXPECT_EQ(3, StrReverseFindChar("xyzx", 'x', 0));
    EXPECT_EQ(0, StrReverseFindChar("xyzx", 'x', 2));
    EXPECT_EQ(4, StrReverseFindChar("xyzx", 0, -1));
    EXPECT_EQ(-1, StrReverseFindChar(nullptr, 'x', 0));
}

TEST(StringUtilities, ConversionsReportCharactersUsed) {
    int i = 42;
    // A null text uses no characters and leaves the variable as it was, so 42 survives.
    EXPECT_EQ(0, StrToInt(nullptr, i));
    EXPECT_EQ(42, i);
    EXPECT_EQ(2, StrToInt("12ab", i));
    EXPECT_EQ(12, i);
    EXPECT_EQ(0, StrToInt("ab", i));
    // The 0x prefix is accepted for base 16 and counts as used: four characters, value 31.
    EXPECT_EQ(4, StrToInt("0x1F", i, 16));
    EXPECT_EQ(31, i);
    double d = 1;
    EXPECT_EQ(0, StrToDouble(nullptr, d));
    EXPECT_EQ(1.0, d);
    // The sign and the dot count among the four characters used.
    EXPECT_EQ(4, StrToDouble("-2.5", d));
    EXPECT_EQ(-2.5, d);
}

TEST(StringUtilities, CaseChangesInPlace) {
    // An array and not a pointer to a literal, because the functions write into the text. Each
    // call works on the result of the one before, so their order matters to the expected strings.
    char text[] = "hello World";
    StrCapitalize(text);
    EXPECT_STREQ("Hello World", text);
    StrMakeUpper(text);
    EXPECT_STREQ("HELLO WORLD", text);
    StrMakeLower(text);
    EXPECT_STREQ("hello world", text);
    // These calls have no result to check; getting past them is the test.
    StrMakeUpper(nullptr);
    StrMakeLower(nullptr);
    StrCapitalize(nullptr);
    // The only byte is the terminator, so there is no first letter to change.
    char empty[] = "";
    StrCapitalize(empty);
}

TEST(CStringHash, IsFnv1aOverTheBytes) {
    // Known hash values pin the function down. The one-letter text takes a single round of mixing,
    // while "foobar" takes six and so depends on the order of the bytes as well.
    struct Case {
        const char *text;
        uint64_t hash;
    } cases[] = {
        {"", 0xcbf29ce484222325ULL},
        {"a", 0xaf63dc4c8601ec8cULL},
        {"foobar", 0x85944171f73967e8ULL},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.hash, HashCString(c.text)) << c.text;
    // The two bytes differ only in their top bit, so a hash that dropped it would make them equal.
    EXPECT_NE(HashCString("\xe9"), HashCString("\x69"));
    const CCharEquals equals;
    // The array has its own address, so the keys can be equal only if the text is compared and not
    // the pointers.
    char copy[] = "key";
    EXPECT_TRUE(equals("key", copy));
    EXPECT_FALSE(equals("key", "Key"));
}

} // namespace

} // namespace StringUtilitiesTest
