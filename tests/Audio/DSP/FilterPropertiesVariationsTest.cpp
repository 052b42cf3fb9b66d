/*
 * Checks the pair of property sets that bound a block and the lists of per-sample variations that
 * lead from the start set to the end set. The order is to size everything, write and flag values
 * in the end set, compute the variations for a block length, and then swap the sets for the next
 * block. The last tests cover the free functions that trim, count and rescale such lists, using
 * small hand-made vectors.
 */
#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"

#include "Wexel/Core/Containers/CharString.h"

#include <gtest/gtest.h>

#include <vector>

namespace FilterPropertiesVariationsTest {

using namespace Wexel::Audio::DSP;
using Wexel::Core::CCharString;
using Wexel::Core::RefCountItem;

namespace {

using V = std::vector<double>;

// Copies the vector out so that a whole one can be compared, and printed on failure, in a single
// check.
V Values(const Wexel::Containers::IConstValueVector<double> &vector) {
    V values;
    for (int i = 0; i < vector.GetCount(); ++i)
        values.push_back(vector.GetValue(i));
    return values;
}

// Three parameters and two strings, two vectors per list, both sets holding 1, 2, 3.
class FilterPropertiesVariationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The counts are listed in kind order, parameters first and strings second; the other
        // three kinds stay empty.
        const int counts[kValueKindsCount] = {3, 2, 0, 0, 0};
        changes.SetCounts(counts, 2);
        for (CFilterProperties *set : {&changes.GetStart(), &changes.GetEnd()}) {
            for (int i = 0; i < 3; ++i)
                set->GetParamsValues().SetValue(i, i + 1.0);
        }
    }

    void WriteParam(int index, double value) {
        changes.GetEnd().GetParamsValues().SetValue(index, value);
        changes.GetEnd().GetDirtyStates(kParamValues).GetAt(index).SetDirty();
    }

    void WriteText(int index, const char *text) {
        CStringItem *item = new RefCountItem<const char *, CCharString>(text);
        changes.GetEnd().GetStringsValues().SetValue(index, item);
        // The set took its own reference, so the creator's is given back.
        item->Release();
        changes.GetEnd().GetDirtyStates(kStringValues).GetAt(index).SetDirty();
    }

    CFilterPropertiesVariations changes;
};

} // namespace

TEST_F(FilterPropertiesVariationsTest, PreparedListsAreEmptyButHoldSizedVectors) {
    for (int kind = 0; kind < kValueKindsCount; ++kind)
        EXPECT_EQ(0, changes.GetVariations(kind).GetCount());
    // Raising the count only uncovers vectors that SetCounts already sized, 3 entries for
    // parameters and 2 for strings.
    changes.SetVariationsCount(2);
    EXPECT_EQ(3, changes.GetVariations(kParamValues).GetAt(1).GetCount());
    EXPECT_EQ(2, changes.GetVariations(kStringValues).GetAt(0).GetCount());
}

TEST_F(FilterPropertiesVariationsTest, ComputeVariationsMakesLinearRampsOfTheWrittenValues) {
    WriteParam(1, 6.0);
    WriteText(1, "new");
    // Parameter 1 goes from 2 to 6 over 4 samples, a step of 1. A text has no numeric difference,
    // so a written one ramps from 0 to 1, here 1 / 4 = 0.25.
    changes.ComputeVariations(4);
    ASSERT_EQ(1, changes.GetVariations(kParamValues).GetCount());
    EXPECT_EQ(V({0.0, 1.0, 0.0}), Values(changes.GetVariations(kParamValues).GetAt(0)));
    ASSERT_EQ(1, changes.GetVariations(kStringValues).GetCount());
    EXPECT_EQ(V({0.0, 0.25}), Values(changes.GetVariations(kStringValues).GetAt(0)));
    EXPECT_EQ(0, changes.GetVariations(kCurveValues).GetCount());
}

TEST_F(FilterPropertiesVariationsTest, ZeroSampleBlockGivesOneVectorOfZeros) {
    WriteParam(0, 5.0);
    // A length of zero cannot divide the difference. The written kind still gets one vector, all
    // zeros and not trimmed away, while the unwritten strings get none.
    changes.ComputeVariations(0);
    ASSERT_EQ(1, changes.GetVariations(kParamValues).GetCount());
    EXPECT_EQ(V({0.0, 0.0, 0.0}), Values(changes.GetVariations(kParamValues).GetAt(0)));
    EXPECT_EQ(0, changes.GetVariations(kStringValues).GetCount());
}

TEST_F(FilterPropertiesVariationsTest, NothingWrittenGivesNoVariations) {
    changes.ComputeVariations(64);
    for (int kind = 0; kind < kValueKindsCount; ++kind)
        EXPECT_EQ(0, changes.GetVariations(kind).GetCount());
}

TEST_F(FilterPropertiesVariationsTest, SwapPropertiesTradesTheSetsAndClearsEverything) {
    // Remembered by address, because the swap must exchange the two objects rather than copy
    // values between them.
    const IConstFilterProperties *end = &changes.GetEndProperties();
    WriteParam(2, 7.0);
    WriteText(0, "text");
    changes.ComputeVariations(8);
    changes.SwapProperties();
    EXPECT_EQ(end, &changes.GetStartProperties());
    EXPECT_FALSE(changes.GetStartProperties().IsAnyDirty());
    EXPECT_FALSE(changes.GetEndProperties().IsAnyDirty());
    for (int kind = 0; kind < kValueKindsCount; ++kind)
        EXPECT_EQ(0, changes.GetVariations(kind).GetCount());
    EXPECT_EQ(7.0, changes.GetStartProperties().GetParamsValues().GetValue(2));
    // The new end set also takes over the values just reached, so a parameter that is not written
    // again stays at 7 in the next block.
    EXPECT_EQ(7.0, changes.GetEndProperties().GetParamsValues().GetValue(2));
    CStringItem *item = changes.GetStartProperties().GetStringsValues().GetValue(0);
    EXPECT_EQ(item, changes.GetEndProperties().GetStringsValues().GetValue(0));
    EXPECT_EQ(2u, item->GetRefCount()) << "shared by both sets";
    changes.ReleaseItems();
}

TEST_F(FilterPropertiesVariationsTest, ACopyIsIndependentOfItsSource) {
    CFilterPropertiesVariations copy(changes);
    copy.GetEnd().GetParamsValues().SetValue(0, 9.0);
    copy.GetEnd().GetDirtyStates(kParamValues).GetAt(0).SetDirty();
    copy.ComputeVariations(2);
    // The swap happens in the copy alone; had the two shared their sets, the source would show 9
    // here.
    copy.SwapProperties();
    EXPECT_EQ(9.0, copy.GetStartProperties().GetParamsValues().GetValue(0));
    EXPECT_EQ(1.0, changes.GetStartProperties().GetParamsValues().GetValue(0));
    EXPECT_EQ(1.0, changes.GetEndProperties().GetParamsValues().GetValue(0));
    EXPECT_FALSE(changes.GetEndProperties().IsAnyDirty());

    // This one was never sized, so CopyFrom has to bring counts, lists and flags along. The ramp
    // is (3 - 2) / 1 = 1.
    CFilterPropertiesVariations other;
    WriteParam(1, 3.0);
    changes.ComputeVariations(1);
    other.CopyFrom(changes);
    ASSERT_EQ(1, other.GetVariations(kParamValues).GetCount());
    EXPECT_EQ(V({0.0, 1.0, 0.0}), Values(other.GetVariations(kParamValues).GetAt(0)));
    EXPECT_TRUE(other.GetEndProperties().GetDirtyStates(kParamValues).GetAt(1).IsDirty());
}

TEST(VariationListTest, TrimDropsTrailingZeroVectors) {
    struct Case {
        std::vector<V> vectors;
        int trimmed;
    };
    // Only trailing zero vectors go. In {0, 0}, {0, 2} the leading one stays, because a vector's
    // position in the list gives its order.
    const Case cases[] = {
        {{{1, 0}, {0, 0}}, 1}, {{{0, 0}, {0, 0}}, 0}, {{{0, 0}, {0, 2}}, 2}, {{{0, 0}, {1, 0}, {0, 0}}, 2}, {{}, 0},
    };
    for (const Case &c : cases) {
        CVariationList list(static_cast<int>(c.vectors.size()));
        for (size_t j = 0; j < c.vectors.size(); ++j)
            list[static_cast<int>(j)] = CDynamicParamsValues(2, c.vectors[j].data());
        TrimVariations(list);
        EXPECT_EQ(c.trimmed, list.GetCount());
    }
}

TEST(VariationListTest, GetVariationsCountLooksInsideTheWindow) {
    const double first[] = {1, 0, 0, 0};
    const double second[] = {0, 0, 0, 2};
    CVariationList list(2);
    list[0] = CDynamicParamsValues(4, first);
    list[1] = CDynamicParamsValues(4, second);
    struct Case {
        int offset, count, expected;
    };
    // The result is the position of the last vector that is nonzero inside the window, plus one.
    // At offset 3 that is 2 although the first vector is zero there; offsets 0 to 2 miss the
    // second vector and give 1. Offset 9 lies beyond the four entries, and the full count comes
    // back.
    const Case cases[] = {
        {0, 4, 2}, {0, 1, 1}, {1, 2, 0}, {3, 1, 2}, {9, 1, 2}, {0, 3, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.expected, GetVariationsCount(list, c.offset, c.count)) << c.offset << ", " << c.count;
    EXPECT_EQ(0, GetVariationsCount(CVariationList(), 0, 4));
}

TEST(VariationListTest, HalveVariationsRescalesOneOrTwoVectors) {
    const double linear[] = {2, 4};
    const double quadratic[] = {8, -4};
    CVariationList two(2);
    two[0] = CDynamicParamsValues(2, linear);
    two[1] = CDynamicParamsValues(2, quadratic);
    // The second vector is divided by 4: 8 becomes 2 and -4 becomes -1. The first becomes half the
    // sum of itself and the new second: (2 + 2) / 2 = 2 and (4 - 1) / 2 = 1.5.
    HalveVariations(two);
    EXPECT_EQ(V({2, -1}), Values(two[1]));
    EXPECT_EQ(V({2, 1.5}), Values(two[0]));

    CVariationList one(1);
    one[0] = CDynamicParamsValues(2, linear);
    // A single vector is simply halved.
    HalveVariations(one);
    EXPECT_EQ(V({1, 2}), Values(one[0]));

    CVariationList three(3);
    three[0] = CDynamicParamsValues(2, linear);
    // Lists longer than two are left as they are.
    HalveVariations(three);
    EXPECT_EQ(V({2, 4}), Values(three[0]));
}

} // namespace FilterPropertiesVariationsTest
