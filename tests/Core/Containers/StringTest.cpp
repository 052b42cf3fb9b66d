// The framework string: growth, searching, editing and formatting.
#include "Wexel/Core/Containers/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace StringTest {

using Wexel::Core::CString;

namespace {

// Each row gives a starting capacity, a new count and the capacity expected after it. Growth goes
// past the need: 12 to hold 13 becomes 20, where half as much again would be 18 and 20 is the next
// multiple of four. Shrinking must be allowed and worthwhile: 12 drops to 8 for a count of 7 but
// stays at 12 for 8.
TEST(String, ExponentialGrowthFollowsCapacityRules) {
    struct Case {
        int capacity;
        int count;
        bool allowShrink;
        int expected;
    } cases[] = {
        {8, 9, false, 12}, {8, 20, false, 20}, {12, 7, false, 12}, {12, 7, true, 8},    {12, 8, true, 12},
        {0, 1, false, 4},  {4, 0, true, 0},    {4, 0, false, 4},   {12, 13, false, 20},
    };
    for (const Case &c : cases) {
        CString s;
        s.SetSize(c.capacity, false);
        // The second SetSize means nothing from a wrong start, so this one ends the test instead
        // of only reporting.
        ASSERT_EQ(c.capacity, s.GetCapacity());
        s.SetSize(c.count, c.allowShrink);
        EXPECT_EQ(c.expected, s.GetCapacity()) << c.capacity << " -> " << c.count;
        EXPECT_EQ(c.count, s.GetCount());
    }
}

TEST(String, GrowthKeepsTheText) {
    CString s("abc");
    for (int i = 0; i < 100; ++i)
        s.Append("xyz");
    // 3 characters and 100 times 3 more.
    EXPECT_EQ(303, s.GetLength());
    // Nine characters cover the first text and two appended pieces, so a growth step that lost the
    // old content would show.
    EXPECT_EQ(0, std::strncmp(s.GetCString(), "abcxyzxyz", 9));
}

TEST(String, EmptyStringsNeverReadAsNull) {
    // The cast picks the constructor that takes a C string. The result has no buffer and a count
    // of 0, yet GetCString still gives a readable "", so code that uses GetBuffer has to expect
    // null.
    CString fromNull(static_cast<const char *>(nullptr));
    EXPECT_EQ(0, fromNull.GetCount());
    EXPECT_EQ(nullptr, fromNull.GetBuffer());
    EXPECT_STREQ("", fromNull.GetCString());
    CString s("text");
    // Size 0 with shrinking allowed gives the buffer up altogether, terminator included.
    s.SetSize(0, true);
    EXPECT_EQ(nullptr, s.GetBuffer());
    EXPECT_STREQ("", s.GetCString());
    // In a comparison a null pointer counts as empty text.
    EXPECT_TRUE(s == static_cast<const char *>(nullptr));
}

TEST(String, FormatGrowsBeyondTheReservedRoom) {
    CString s;
    // Room for 4 characters is far too little for the 27 that follow, so Format has to enlarge the
    // buffer itself.
    s.Reserve(4);
    EXPECT_TRUE(s.Format("%s-%d", "a long formatted text", 12345));
    EXPECT_STREQ("a long formatted text-12345", s.GetCString());
    EXPECT_EQ(27, s.GetLength());
    const std::string big(5000, 'q');
    EXPECT_TRUE(s.Format("[%s]", big.c_str()));
    // 5000 letters and the two brackets.
    EXPECT_EQ(5002, s.GetLength());
}

} // namespace

namespace {

TEST(String, SearchesFollowTheirStartRules) {
    const CString xyz("xyz"), xyzx("xyzx"), empty;
    // The terminator can be found like any other character, here at index 3.
    EXPECT_EQ(3, xyz.FindChar(0, 0));
    EXPECT_EQ(-1, xyz.FindChar('x', 1));
    EXPECT_EQ(-1, xyz.FindChar('x', 4));
    // A start of -1 or one beyond the end searches back from the end. A start of 2 looks at
    // indexes 2, 1 and 0, so it misses the x at 3 and finds the one at 0.
    EXPECT_EQ(3, xyzx.ReverseFindChar('x', -1));
    EXPECT_EQ(0, xyzx.ReverseFindChar('x', 2));
    EXPECT_EQ(3, xyzx.ReverseFindChar('x', 99));
    EXPECT_EQ(-1, xyzx.ReverseFindChar('q', -1));
    // FindOneOf counts from the start position while Find gives an index into the whole text: z
    // sits at index 2, so a start of 1 gives 1 here and 2 from Find.
    EXPECT_EQ(1, xyz.FindOneOf("z", 1));
    EXPECT_EQ(2, xyz.Find("z", 1));
    EXPECT_EQ(-1, xyz.Find("x", 1));
    EXPECT_EQ(-1, xyz.Find("z", 3));
    EXPECT_EQ(0, empty.FindChar(0, 0));
    EXPECT_EQ(-1, empty.Find("", 0));
    EXPECT_EQ(-1, xyz.FindOneOf("x", 4));
    // Without a match the distance to the terminator comes back, which is 0 when the search starts
    // on the terminator. The result alone therefore doesn't tell whether a character was found.
    EXPECT_EQ(0, xyz.FindOneOf("q", 3));
    // A string without a buffer gives -1, but one built from "" gives 0, so the two kinds of empty
    // string differ here.
    EXPECT_EQ(-1, empty.FindOneOf("x", 0));
    EXPECT_EQ(0, CString("").FindOneOf("x", 0));
}

TEST(String, GetAtGivesAStaticZeroOutsideTheText) {
    const CString xyz("xyz");
    // An index equal to the length is still inside and points to the string's own terminator. From
    // 4 on, or below 0, the pointer leads to a zero elsewhere.
    EXPECT_EQ(xyz.GetCString() + 3, xyz.GetAt(3));
    EXPECT_EQ('y', *xyz.GetAt(1));
    const char *before = xyz.GetAt(-1);
    const char *after = xyz.GetAt(4);
    EXPECT_EQ(0, *before);
    EXPECT_EQ(0, *after);
    // Only the addresses are compared; the text has no element at offset 4 to read.
    EXPECT_NE(xyz.GetCString() + 4, after);
}

TEST(String, ReplaceCountsAndRebuilds) {
    // Matches are taken from the left and don't overlap: "xx" in "xxx" matches once at 0 and
    // leaves one x, giving "yx". Replaced text is not searched again, or "aaaa" would shrink
    // further than "aa". An empty pattern matches nothing.
    struct Case {
        const char *text, *pattern, *replacement;
        int occurrences;
        const char *expected;
    } cases[] = {
        {"xxx", "xx", "y", 1, "yx"},
        {"xxx", "x", "", 3, ""},
        {"a.b.c", ".", "::", 2, "a::b::c"},
        {"abc", "d", "e", 0, "abc"},
        {"abc", "", "e", 0, "abc"},
        {"aaaa", "aa", "a", 2, "aa"},
        {"path/to/x", "/", "\\", 2, "path\\to\\x"},
    };
    for (const Case &c : cases) {
        CString s(c.text);
        EXPECT_EQ(c.occurrences, s.Replace(c.pattern, c.replacement)) << c.text;
        EXPECT_STREQ(c.expected, s.GetCString()) << c.text;
    }
    CString s("xxx");
    s.Replace("x", "");
    // When nothing is left the buffer goes too, so the count is 0 and not 1.
    EXPECT_EQ(nullptr, s.GetBuffer());
    EXPECT_EQ(0, s.GetCount());
}

TEST(String, SubStringsAndLeftParts) {
    // The last index is included, so 1 to 3 gives three characters. As last index -1 means the end
    // of the text, and 99 is cut to the end, but -2 gives an empty result, as does a last index
    // before the first.
    struct Case {
        const char *text;
        int first, last;
        const char *expected;
    } cases[] = {
        {"abcdef", 1, 3, "bcd"}, {"abcdef", 2, -1, "cdef"}, {"abcdef", 2, 99, "cdef"}, {"abcdef", 6, 8, ""},
        {"abcdef", 3, 2, ""},    {"abcdef", 0, 0, "a"},     {"abcdef", 2, -2, ""},     {"abcdef", 5, -1, "f"},
    };
    for (const Case &c : cases) {
        const CString source(c.text);
        // The old text proves that an empty result overwrites the target too.
        CString out("previous");
        source.GetSubString(c.first, c.last, out);
        EXPECT_STREQ(c.expected, out.GetCString()) << c.first << ".." << c.last;
        EXPECT_EQ(static_cast<int>(std::strlen(c.expected)), out.GetLength());
    }
    const CString source("abc");
    CString left;
    left.AssignLeft(source, 2);
    EXPECT_STREQ("ab", left.GetCString());
    // Asking for more characters than there are takes the whole text.
    left.AssignLeft(source, 10);
    EXPECT_STREQ("abc", left.GetCString());
    left.AssignLeft(source, 0);
    EXPECT_STREQ("", left.GetCString());
    CString self("hello world");
    // Source and target are one object, so the characters must be taken before the buffer is
    // changed or freed.
    self.AssignSubString(self, 6, -1);
    EXPECT_STREQ("world", self.GetCString());
}

TEST(String, EditingOperations) {
    CString s("world");
    s.Insert("hello ", 0);
    EXPECT_STREQ("hello world", s.GetCString());
    s.Insert("!", s.GetLength());
    EXPECT_STREQ("hello world!", s.GetCString());
    // A position past the end and a null text are both ignored, which the unchanged text below
    // confirms.
    s.Insert("x", 99);
    s.Insert(nullptr, 0);
    EXPECT_STREQ("hello world!", s.GetCString());
    s.Truncate(5);
    EXPECT_STREQ("hello", s.GetCString());
    // A negative length counts as 0. The terminator stays, so the count is 1, unlike after Replace
    // has removed everything.
    s.Truncate(-3);
    EXPECT_STREQ("", s.GetCString());
    EXPECT_EQ(1, s.GetCount());

    CString a;
    // Null and "" leave a string without a buffer as it is, but appending an empty CString gives
    // it a terminator and so a count of 1.
    a.Append(static_cast<const char *>(nullptr));
    a.Append("");
    EXPECT_EQ(0, a.GetCount());
    a.Append(CString());
    EXPECT_EQ(1, a.GetCount());
    a.Append("abcdef", 3);
    // A length of -1 appends nothing; it doesn't mean the whole text.
    a.Append("zz", -1);
    EXPECT_STREQ("abc", a.GetCString());
    // Here and in the append after it the source lies in the string's own buffer, which may move
    // when it grows. Offset 4 of "abcabc" is "bc", which gives "abcabcbc".
    a.Append(a);
    EXPECT_STREQ("abcabc", a.GetCString());
    a.Append(a.GetCString() + 4);
    EXPECT_STREQ("abcabcbc", a.GetCString());
}

TEST(String, AttachDetachAndDuplicateHandOverBuffers) {
    CString s;
    // Attach takes the buffer over without copying, so it has to come from new[]. Count and
    // capacity are worked out from the text: three letters and the terminator make 4.
    char *text = new char[4];
    std::strcpy(text, "abc");
    s.Attach(text);
    EXPECT_EQ(text, s.GetBuffer());
    EXPECT_EQ(4, s.GetCount());
    EXPECT_EQ(4, s.GetCapacity());
    // The copy belongs to the caller, who frees it with delete[].
    char *copy = s.Duplicate();
    EXPECT_STREQ("abc", copy);
    EXPECT_NE(text, copy);
    delete[] copy;
    // Detach gives back the very same pointer and forgets it, so freeing it is now the caller's
    // task.
    char *detached = s.Detach();
    EXPECT_EQ(text, detached);
    EXPECT_EQ(0, s.GetCount());
    EXPECT_EQ(0, s.GetCapacity());
    delete[] detached;
    // Even without a buffer Duplicate returns allocated text, never null, and it must be freed as
    // well.
    char *emptyCopy = s.Duplicate();
    EXPECT_STREQ("", emptyCopy);
    delete[] emptyCopy;
    s.Attach(nullptr);
    EXPECT_EQ(nullptr, s.GetBuffer());

    char *owned = new char[3];
    std::strcpy(owned, "hi");
    // With true the string adopts the pointer; with false it copies, which a local array needs
    // because it must not be passed to delete[].
    CString adopted(owned, true);
    EXPECT_EQ(owned, adopted.GetBuffer());
    char local[] = "copied";
    CString copied(local, false);
    EXPECT_NE(local, copied.GetBuffer());
    EXPECT_STREQ("copied", copied.GetCString());
}

TEST(String, ReserveKeepsTextAndMakesRoom) {
    CString s("abc");
    s.Reserve(40);
    // 40 characters and the terminator.
    EXPECT_GE(s.GetCapacity(), 41);
    EXPECT_STREQ("abc", s.GetCString());
    EXPECT_EQ(4, s.GetCount());
    s.Reserve(1, true);
    EXPECT_STREQ("abc", s.GetCString());
    CString longer("0123456789abcdefghijklmnopqrstuvwxyz");
    // The text has 36 characters, so allowing a shrink to 1 must not cut it.
    longer.Reserve(1, true);
    EXPECT_STREQ("0123456789abcdefghijklmnopqrstuvwxyz", longer.GetCString());
    CString empty;
    empty.Reserve(10);
    // Reserving room in a string without a buffer also writes a terminator, so the count rises
    // from 0 to 1.
    EXPECT_EQ(1, empty.GetCount());
    EXPECT_STREQ("", empty.GetCString());
}

TEST(String, FormatWritesTheWholeTextAndAcceptsItsOwnText) {
    CString s;
    s.Reserve(50);
    EXPECT_TRUE(s.Format("%d-%s", 7, "x"));
    EXPECT_STREQ("7-x", s.GetCString());
    EXPECT_EQ(4, s.GetCount());
    // A short result doesn't give back the room reserved before.
    EXPECT_GE(s.GetCapacity(), 51);
    // Both arguments point into the buffer that Format is about to fill, so the new text must be
    // complete before the old one is overwritten or freed.
    EXPECT_TRUE(s.Format("[%s][%s]", s.GetCString(), s.GetCString()));
    EXPECT_STREQ("[7-x][7-x]", s.GetCString());
    EXPECT_TRUE(s.Format("%.3f", 2.0 / 3.0));
    EXPECT_STREQ("0.667", s.GetCString());
    EXPECT_TRUE(s.Format("%s", ""));
    EXPECT_EQ(1, s.GetCount());
    EXPECT_FALSE(s.Format(nullptr));
}

TEST(String, ComparisonsAndConversions) {
    EXPECT_TRUE(CString("abc") == "abc");
    EXPECT_TRUE(CString() == "");
    EXPECT_TRUE(CString("a") != CString("b"));
    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE(CString() < CString("a"));
    // Characters compare as unsigned bytes. As a signed char \xe9 would be negative and sort
    // before 'a'.
    EXPECT_TRUE(CString("a") < CString("\xe9"));
    EXPECT_FALSE(CString("b") < CString("b"));

    // The conversion reads as far as the number goes, so "12ab" gives 12. The bool tells whether
    // any character was used.
    struct Case {
        const char *text;
        int base;
        bool used;
        int value;
    } ints[] = {
        {"12ab", 10, true, 12}, {"ab", 10, false, 0}, {"ff", 16, true, 255}, {"-7", 10, true, -7}, {"", 10, false, 0}};
    for (const Case &c : ints) {
        // Starting from 99 shows that a failed conversion writes 0 instead of leaving the variable
        // alone.
        int value = 99;
        EXPECT_EQ(c.used, CString(c.text).ToInt(value, c.base)) << c.text;
        EXPECT_EQ(c.value, value) << c.text;
    }
    double value = 5;
    // 2.5e1 is 25 and the x after it is ignored. 25 has an exact binary form, so comparing with
    // EXPECT_EQ is fine.
    EXPECT_TRUE(CString("2.5e1x").ToDouble(value));
    EXPECT_EQ(25.0, value);
    EXPECT_FALSE(CString("x").ToDouble(value));
    EXPECT_EQ(0.0, value);

    CString s("MiXeD 1");
    s.MakeUpper();
    EXPECT_STREQ("MIXED 1", s.GetCString());
    s.MakeLower();
    EXPECT_STREQ("mixed 1", s.GetCString());
    EXPECT_EQ(2, CString("abab").CountOccurrences("ab"));
    // After a match counting goes on behind it, so "aaa" holds "aa" once and not twice.
    EXPECT_EQ(1, CString("aaa").CountOccurrences("aa"));
    EXPECT_EQ(0, CString("aaa").CountOccurrences(nullptr));
}

TEST(String, CopiesOwnTheirBuffers) {
    CString a("abc");
    CString b(a);
    CString c;
    c = a;
    // Different buffers are what lets MakeUpper change b without touching a.
    EXPECT_NE(a.GetBuffer(), b.GetBuffer());
    EXPECT_NE(a.GetBuffer(), c.GetBuffer());
    b.MakeUpper();
    EXPECT_STREQ("abc", a.GetCString());
    c = static_cast<const char *>(nullptr);
    EXPECT_EQ(0, c.GetCount());
    // Self-assignment has to work for a string that has no buffer at all.
    c = c;
    // The source is the tail of the buffer being replaced, so it must be copied before that buffer
    // is reused or freed.
    a = a.GetCString() + 1;
    EXPECT_STREQ("bc", a.GetCString());
}

} // namespace

} // namespace StringTest
