// The owning string value and the container iterators.
#include "Wexel/Core/Containers/CharString.h"
#include "Wexel/Core/Containers/Iterator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <map>

using namespace Wexel::Core;
using namespace Wexel::Containers;

namespace {

TEST(CharString, AdoptAndDetachHandOverTheBuffer) {
    CCharString empty(nullptr);
    EXPECT_STREQ("", empty.GetCString());
    CCharString value("abc");
    CCharString copy(value);
    EXPECT_NE(value.GetCString(), copy.GetCString());
    EXPECT_TRUE(value == copy);
    char *buffer = new char[3];
    std::strcpy(buffer, "xy");
    value.Adopt(buffer);
    EXPECT_EQ(buffer, value.GetCString());
    EXPECT_EQ(buffer, value.Detach());
    EXPECT_STREQ("", value.GetCString());
    delete[] buffer;
    value.Adopt(nullptr);
    EXPECT_STREQ("", value.GetCString());
    copy = "replaced";
    EXPECT_STREQ("replaced", copy.GetCString());
}

TEST(Iterator, WalksTheContainerAndIsSafeAtTheEnd) {
    std::map<int, double> map{{1, 0.5}, {2, 1.5}};
    TStdIterator<std::map<int, double>, double, TMappedSelector> values(map);
    EXPECT_TRUE(values.IsDone());
    double sum = 0;
    for (values.Reset(); !values.IsDone(); values.Next()) {
        sum += values.GetValue();
        values.GetValue() *= 2;
    }
    EXPECT_EQ(2.0, sum);
    EXPECT_EQ(3.0, map[2]);
    values.Next();
    EXPECT_TRUE(values.IsDone());

    TStdConstValueIterator<std::map<int, double>, int, TKeySelector> keys(map);
    keys.Reset();
    EXPECT_EQ(1, keys.GetValue());
    keys.Close();
    EXPECT_TRUE(keys.IsDone());

    const std::list<int> empty;
    TStdConstIterator<std::list<int>, int> none(empty);
    none.Reset();
    EXPECT_TRUE(none.IsDone());
}

} // namespace
