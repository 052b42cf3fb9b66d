// The framework string: growth, searching, editing and formatting.
#include "Wexel/Core/Containers/String.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using Wexel::Core::CString;

namespace {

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
    EXPECT_EQ(303, s.GetLength());
    EXPECT_EQ(0, std::strncmp(s.GetCString(), "abcxyzxyz", 9));
}

TEST(String, EmptyStringsNeverReadAsNull) {
    CString fromNull(static_cast<const char *>(nullptr));
    EXPECT_EQ(0, fromNull.GetCount());
    EXPECT_EQ(nullptr, fromNull.GetBuffer());
    EXPECT_STREQ("", fromNull.GetCString());
    CString s("text");
    s.SetSize(0, true);
    EXPECT_EQ(nullptr, s.GetBuffer());
    EXPECT_STREQ("", s.GetCString());
    EXPECT_TRUE(s == static_cast<const char *>(nullptr));
}

TEST(String, FormatGrowsBeyondTheReservedRoom) {
    CString s;
    s.Reserve(4);
    EXPECT_TRUE(s.Format("%s-%d", "a long formatted text", 12345));
    EXPECT_STREQ("a long formatted text-12345", s.GetCString());
    EXPECT_EQ(27, s.GetLength());
    const std::string big(5000, 'q');
    EXPECT_TRUE(s.Format("[%s]", big.c_str()));
    EXPECT_EQ(5002, s.GetLength());
}

} // namespace
