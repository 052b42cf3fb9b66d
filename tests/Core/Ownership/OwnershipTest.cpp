// Ownership holders: who deletes the held object, and when.
#include "Wexel/Core/Ownership/Ownership.h"
#include "Core/Ownership/OwnershipTestSupport.h"

#include <gtest/gtest.h>

namespace OwnershipTest {

using namespace Wexel::Core;
using OwnershipTest::CTracked;

namespace {

// Uses the live-instance count of CTracked to show when ownership holders delete or clone. The
// second argument states ownership, 1 for owned and 0 for borrowed.
TEST(Ownership, SettingTheHeldObjectAgainKeepsItAlive) {
    int alive = 0;
    CTracked *object = new CTracked(&alive);
    {
        TOwnership<CTracked> holder(object, 1);
        // The held pointer comes in again, so deleting the old object first would leave the holder
        // with a dead one.
        holder.Set(object, 1);
        EXPECT_EQ(1, alive);
        holder.Set(new CTracked(&alive), 1);
        EXPECT_EQ(1, alive);
        CTracked borrowed(&alive);
        // The owned object goes (1 to 0 beside borrowed's own 1), and borrowed is left for its
        // scope to destroy.
        holder.Set(&borrowed, 0);
        EXPECT_EQ(1, alive);
    }
    EXPECT_EQ(0, alive);
}

TEST(Ownership, CopyWithCloneOwnsAClone) {
    int alive = 0;
    TOwnershipWithClone<CTracked> holder(new CTracked(&alive), 1);
    TOwnershipWithClone<CTracked> copy(holder);
    EXPECT_EQ(2, alive);
    EXPECT_NE(holder.Get(), copy.Get());
    EXPECT_TRUE(copy.IsOwner());
    TOwnershipWithClone<CTracked> empty;
    TOwnershipWithClone<CTracked> emptyCopy(empty);
    EXPECT_EQ(nullptr, emptyCopy.Get());
    // The target was empty, so the clone adds one: 2 to 3.
    emptyCopy = holder;
    EXPECT_EQ(3, alive);
    // One clone replaces another, so the count stays at 3.
    copy = holder;
    EXPECT_EQ(3, alive);
    EXPECT_NE(holder.Get(), copy.Get());
    copy = empty;
    EXPECT_EQ(nullptr, copy.Get());
    EXPECT_EQ(2, alive);
}

} // namespace

} // namespace OwnershipTest
