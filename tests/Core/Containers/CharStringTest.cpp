// The owning string value.
#include "Wexel/Core/Containers/CharString.h"

#include <gtest/gtest.h>

#include <cstring>

namespace CharStringTest {

using namespace Wexel::Core;

namespace {

TEST(CharString, AdoptAndDetachHandOverTheBuffer) {
    CCharString empty(nullptr);
    EXPECT_STREQ("", empty.GetCString());
    CCharString value("abc");
    CCharString copy(value);
    EXPECT_NE(value.GetCString(), copy.GetCString());
    EXPECT_TRUE(value == copy);
    // Adopt takes this very pointer and makes no copy, so the three bytes hold "xy" and its
    // terminating zero.
    char *buffer = new char[3];
    std::strcpy(buffer, "xy");
    value.Adopt(buffer);
    EXPECT_EQ(buffer, value.GetCString());
    // Detach gives the same pointer back and leaves the value reading as "", so the test must free
    // the buffer itself.
    EXPECT_EQ(buffer, value.Detach());
    EXPECT_STREQ("", value.GetCString());
    delete[] buffer;
    value.Adopt(nullptr);
    EXPECT_STREQ("", value.GetCString());
    copy = "replaced";
    EXPECT_STREQ("replaced", copy.GetCString());
}

} // namespace

} // namespace CharStringTest
