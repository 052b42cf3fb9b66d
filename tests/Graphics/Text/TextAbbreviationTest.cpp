#include "Wexel/Graphics/Text/TextAbbreviation.h"

#include <gtest/gtest.h>

#include <iterator>

namespace TextAbbreviationTest {

using Wexel::Core::CString;
using Wexel::Graphics::AbbreviateText;

struct AbbreviationCase {
    const char *text;
    int length;
    bool punctuation;
    const char *expected;
};

TEST(TextAbbreviation, ShortensByTheStagesInTheirOrder) {
    const AbbreviationCase cases[] = {
        // vowels from the last word first, then the word before
        {"Low Pass Filter", 10, true, "LowPssFltr"},
        // only spaces to lose: the last separators go, the earlier ones stay
        {"Gain Left", 8, true, "GainLeft"},
        {"a b c d", 5, true, "a bcd"},
        // vowels, then interior lower-case letters, the first and last kept longest
        {"Threshold", 3, true, "Thd"},
        // exactly as long as wanted, or shorter: unchanged, spaces included
        {"Gain", 4, true, "Gain"},
        {"Out Gain", 20, true, "Out Gain"},
        // parentheses are protected and capitals are only cut
        {"A (B)", 3, true, "A(B"},
        // punctuation goes before vowels, from the end of the word
        {"Mix-In.", 5, true, "MixIn"},
        // without the punctuation switch it stays and letters go instead
        {"Mix-In.", 5, false, "Mx-I."},
        // doubled letters go after the vowels
        {"Shuffle", 4, true, "Shfl"},
        // digits stay until the final cut
        {"Band 12345", 5, true, "B1234"},
        // only spaces, wanted length 0: nothing left
        {"   ", 0, true, ""},
        // a one-letter word keeps its letter; the cut takes what is still too long
        {"x Y Z", 1, true, "x"},
    };
    for (const AbbreviationCase &c : cases) {
        EXPECT_STREQ(c.expected, AbbreviateText(CString(c.text), c.length, c.punctuation).GetCString())
            << "\"" << c.text << "\" to " << c.length;
    }
}

TEST(TextAbbreviation, ResultsNeverExceedTheWantedLengthOnceShortened) {
    const char *texts[] = {"Low Pass Filter", "Compressor Attack (ms)", "x", "Ünïcödé Gain", "!!!!", "a  b  c"};
    for (const char *text : texts) {
        const int length = CString(text).GetLength();
        for (int wanted = 0; wanted < length; ++wanted) {
            const CString result = AbbreviateText(CString(text), wanted, true);
            EXPECT_LE(result.GetLength(), wanted) << "\"" << text << "\" to " << wanted;
        }
    }
}

TEST(TextAbbreviation, BytesOfMultiByteCharactersAreOnlyCut) {
    // "Grün Ton": the two bytes of ü belong to no class, so vowels and lower-case letters go first
    const CString result = AbbreviateText(CString("Gr\xC3\xBCn Ton"), 4, true);
    EXPECT_STREQ("G\xC3\xBC" "T", result.GetCString());
}

} // namespace TextAbbreviationTest
