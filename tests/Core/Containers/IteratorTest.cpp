// Container iterators: a walk from Reset to the end, safe at the end.
#include "Wexel/Core/Containers/Iterator.h"

#include <gtest/gtest.h>

#include <list>
#include <map>

namespace IteratorTest {

using namespace Wexel::Containers;

namespace {

TEST(Iterator, WalksTheContainerAndIsSafeAtTheEnd) {
    std::map<int, double> map{{1, 0.5}, {2, 1.5}};
    TStdIterator<std::map<int, double>, double, TMappedSelector> values(map);
    // A new iterator stands at the end, so Reset has to come before the first read.
    EXPECT_TRUE(values.IsDone());
    double sum = 0;
    for (values.Reset(); !values.IsDone(); values.Next()) {
        sum += values.GetValue();
        // GetValue gives a reference into the map. The sum takes each value before it is doubled,
        // so it is 0.5 + 1.5 = 2, while map[2] ends at 3.
        values.GetValue() *= 2;
    }
    EXPECT_EQ(2.0, sum);
    EXPECT_EQ(3.0, map[2]);
    // Next at the end must stay there and not step past it.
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

} // namespace IteratorTest
