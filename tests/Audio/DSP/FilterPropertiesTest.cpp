/*
 * Checks a property set that keeps values, reference-counted string items and dirty flags for
 * several kinds of value. Most tests start from one prepared set, change or copy it, and then read
 * the counts, flags and reference counts. Values and flags are separate state: storing a value
 * does not flag it, and emptying the items does not clear flags. Reference counts show that each
 * set holds its own reference to a shared item.
 */
#include "Wexel/Audio/DSP/FilterProperties.h"

#include "Wexel/Core/Containers/CharString.h"

#include <gtest/gtest.h>

namespace FilterPropertiesTest {

using namespace Wexel::Audio::DSP;
using Wexel::Core::CCharString;
using Wexel::Core::RefCountItem;

namespace {

CStringItem *NewText(const char *text) {
    return new RefCountItem<const char *, CCharString>(text);
}

// Stores a new item as the set's only holder.
void StoreText(CFilterProperties &set, int index, const char *text) {
    CStringItem *item = NewText(text);
    set.GetStringsValues().SetValue(index, item);
    // A new item starts with one reference for its creator and the set adds its own. Giving the
    // first back leaves a count of 1; without this the item would outlive the set.
    item->Release();
}

// A set with three parameters and two strings, every value written and flagged.
CFilterProperties MakeSet() {
    CFilterProperties set;
    set.SetCount(kParamValues, 3, false);
    set.SetCount(kStringValues, 2, false);
    for (int i = 0; i < 3; ++i) {
        // Gives 0.5, 1.5 and 2.5, values that later tests look up by index.
        set.GetParamsValues().SetValue(i, i + 0.5);
        set.GetDirtyStates(kParamValues).GetAt(i).SetDirty();
    }
    StoreText(set, 0, "first");
    StoreText(set, 1, "second");
    // Only the second text is flagged, so copies can be checked flag by flag and not just per
    // kind.
    set.GetDirtyStates(kStringValues).GetAt(1).SetDirty();
    return set;
}

} // namespace

TEST(FilterPropertiesTest, EmptyKindsAreNeverDirty) {
    CFilterProperties set;
    for (int kind = 0; kind < kValueKindsCount; ++kind) {
        EXPECT_EQ(0, set.GetDirtyStates(kind).GetCount());
        EXPECT_FALSE(set.IsDirty(kind));
    }
    EXPECT_FALSE(set.IsAnyDirty());
    EXPECT_EQ(0, set.GetStringsValues().GetCount());
}

TEST(FilterPropertiesTest, DirtyFlagsAreReadPerKindAndCleared) {
    CFilterProperties set = MakeSet();
    EXPECT_TRUE(set.IsDirty(kParamValues));
    EXPECT_TRUE(set.IsDirty(kStringValues));
    EXPECT_FALSE(set.IsDirty(kCurveValues));
    set.ClearDirtyStates();
    EXPECT_FALSE(set.IsAnyDirty());
    // One flag makes its own kind dirty, and the set as a whole, but not the other kinds.
    set.GetDirtyStates(kStringValues).GetAt(0).SetDirty();
    EXPECT_FALSE(set.IsDirty(kParamValues));
    EXPECT_TRUE(set.IsAnyDirty());
}

TEST(FilterPropertiesTest, WritingAValueLeavesItsFlag) {
    CFilterProperties set = MakeSet();
    set.ClearDirtyStates();
    set.GetParamsValues().SetValue(0, 9.0);
    StoreText(set, 0, "changed");
    EXPECT_FALSE(set.IsAnyDirty());
    EXPECT_STREQ("changed", set.GetStringsValues().GetValue(0)->GetValue());
}

TEST(FilterPropertiesTest, CopiesShareItemsAndGiveTheirReferencesBack) {
    CFilterProperties set = MakeSet();
    CStringItem *item = set.GetStringsValues().GetValue(0);
    // This pointer is borrowed: the set holds the only reference.
    EXPECT_EQ(1u, item->GetRefCount());
    {
        CFilterProperties copy(set);
        EXPECT_EQ(2u, item->GetRefCount());
        EXPECT_EQ(item, copy.GetStringsValues().GetValue(0));
        EXPECT_EQ(1.5, copy.GetParamsValues().GetValue(1));
        EXPECT_TRUE(copy.GetDirtyStates(kStringValues).GetAt(1).IsDirty());
        EXPECT_FALSE(copy.GetDirtyStates(kStringValues).GetAt(0).IsDirty());
        // Assignment must take references just as copy construction does: set, copy and this one
        // make 3. Both copies end with the block, which brings the count back to 1.
        CFilterProperties assigned;
        assigned = set;
        EXPECT_EQ(3u, item->GetRefCount());
    }
    EXPECT_EQ(1u, item->GetRefCount());
}

TEST(FilterPropertiesTest, AssigningASmallerSetShrinksEveryKind) {
    CFilterProperties target = MakeSet();
    CStringItem *dropped = target.GetStringsValues().GetValue(1);
    // An extra reference keeps the item alive after the set drops it, so that its count can still
    // be read.
    dropped->AddRef();
    CFilterProperties source;
    source.SetCount(kParamValues, 1, false);
    source.SetCount(kStringValues, 1, false);
    source.GetParamsValues().SetValue(0, 4.0);
    target = source;
    EXPECT_EQ(1, target.GetParamsValues().GetCount());
    EXPECT_EQ(1, target.GetStringsValues().GetCount());
    EXPECT_EQ(1, target.GetDirtyStates(kParamValues).GetCount());
    EXPECT_EQ(1, target.GetDirtyStates(kStringValues).GetCount());
    // The source never stored a text in its one entry, so the target's "first" is replaced by null
    // as well.
    EXPECT_EQ(nullptr, target.GetStringsValues().GetValue(0));
    EXPECT_EQ(1u, dropped->GetRefCount()) << "a dropped entry gives its item back at once";
    dropped->Release();
}

TEST(FilterPropertiesTest, CopyFromTakesValuesItemsAndFlags) {
    CFilterProperties source = MakeSet();
    CFilterProperties target;
    // Five entries against two in the source: copying has to shrink the target, not just overwrite
    // the front.
    target.SetCount(kStringValues, 5, false);
    target.CopyFrom(source);
    EXPECT_EQ(3, target.GetParamsValues().GetCount());
    EXPECT_EQ(2, target.GetStringsValues().GetCount());
    EXPECT_EQ(source.GetStringsValues().GetValue(1), target.GetStringsValues().GetValue(1));
    // The item is shared, not duplicated: one reference for each set.
    EXPECT_EQ(2u, source.GetStringsValues().GetValue(1)->GetRefCount());
    EXPECT_TRUE(target.GetDirtyStates(kParamValues).GetAt(2).IsDirty());
    EXPECT_FALSE(target.GetDirtyStates(kStringValues).GetAt(0).IsDirty());
}

TEST(FilterPropertiesTest, StoringTheHeldItemAgainKeepsItsCount) {
    CFilterProperties set = MakeSet();
    CStringItem *item = set.GetStringsValues().GetValue(0);
    // The set holds the only reference, so releasing the old item before taking the new one would
    // destroy the very item being stored.
    set.GetStringsValues().SetValue(0, item);
    EXPECT_EQ(1u, item->GetRefCount());
    EXPECT_STREQ("first", item->GetValue());
}

TEST(FilterPropertiesTest, ReleaseItemsEmptiesEntriesAndKeepsTheRest) {
    CFilterProperties set = MakeSet();
    CStringItem *kept = set.GetStringsValues().GetValue(0);
    // Taken before the release for the same reason as any borrowed item: the set's reference is
    // about to go.
    kept->AddRef();
    set.ReleaseItems();
    EXPECT_EQ(1u, kept->GetRefCount());
    kept->Release();
    // Entries become null but the count stays, and parameters and flags are untouched.
    EXPECT_EQ(2, set.GetStringsValues().GetCount());
    EXPECT_EQ(nullptr, set.GetStringsValues().GetValue(0));
    EXPECT_EQ(nullptr, set.GetStringsValues().GetValue(1));
    EXPECT_EQ(2.5, set.GetParamsValues().GetValue(2));
    EXPECT_TRUE(set.GetDirtyStates(kStringValues).GetAt(1).IsDirty());
}

TEST(FilterPropertiesTest, RegrownEntriesStartEmptyAndClear) {
    CFilterProperties set = MakeSet();
    // Entry 1 held "second" and was flagged; after shrinking to zero and growing back, neither the
    // item nor the flag may reappear.
    set.SetCount(kStringValues, 0, false);
    set.SetCount(kStringValues, 2, false);
    EXPECT_EQ(nullptr, set.GetStringsValues().GetValue(1));
    EXPECT_FALSE(set.IsDirty(kStringValues));
}

} // namespace FilterPropertiesTest
