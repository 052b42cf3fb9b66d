/*
 * Checks the two adapters that present a window of a larger property set, one over a single set
 * and one over a start set, an end set and the variation lists between them. The fixture prepares
 * six parameters and computes their ramps once; the tests then move the window and read through
 * it. Indexes inside a window count from its offset.
 */
#include "Wexel/Audio/DSP/FilterPropertiesAdapter.h"
#include "Wexel/Audio/DSP/FilterPropertiesVariationsAdapter.h"

#include <gtest/gtest.h>

namespace FilterPropertiesAdaptersTest {

using namespace Wexel::Audio::DSP;

namespace {

// Six parameters read as two blocks of three, parameters 1 and 4 written for a block of 2.
class FilterPropertiesAdaptersTest : public ::testing::Test {
protected:
    void SetUp() override {
        const int counts[kValueKindsCount] = {6, 0, 0, 0, 0};
        changes.SetCounts(counts, 2);
        for (int i = 0; i < 6; ++i) {
            // Both sets start equal, each parameter holding its own index, so only the two writes
            // below create a difference.
            changes.GetStart().GetParamsValues().SetValue(i, i);
            changes.GetEnd().GetParamsValues().SetValue(i, i);
        }
        Write(1, 5.0);
        Write(4, 8.0);
        // Parameter 1 goes from 1 to 5 and parameter 4 from 4 to 8, so both ramps are 4 / 2 = 2
        // per sample.
        changes.ComputeVariations(2);
    }

    void Write(int index, double value) {
        changes.GetEnd().GetParamsValues().SetValue(index, value);
        // Storing a value does not mark it, so the flag is set by hand.
        changes.GetEnd().GetDirtyStates(kParamValues).GetAt(index).SetDirty();
    }

    CFilterPropertiesVariations changes;
};

} // namespace

TEST_F(FilterPropertiesAdaptersTest, PropertiesWindowShowsARangeOfValuesAndFlags) {
    CFilterPropertiesAdapter adapter(changes.GetEndProperties());
    EXPECT_EQ(6, adapter.GetParamsValues().GetCount());
    // Offset 3, count 3: window index 1 is parameter 4, which holds 8.
    adapter.SetRange(kParamValues, 3, 3);
    ASSERT_EQ(3, adapter.GetParamsValues().GetCount());
    EXPECT_EQ(8.0, adapter.GetParamsValues().GetValue(1));
    EXPECT_TRUE(adapter.GetDirtyStates(kParamValues).GetAt(1).IsDirty());
    EXPECT_FALSE(adapter.GetDirtyStates(kParamValues).GetAt(0).IsDirty());
    EXPECT_TRUE(adapter.IsDirty(kParamValues));
    // Parameter 2 was never written, so the window is clean although its source is dirty.
    adapter.SetRange(kParamValues, 2, 1);
    EXPECT_FALSE(adapter.IsDirty(kParamValues));
    // A new source also drops the old range: all six values are visible again.
    adapter.SetSource(changes.GetStartProperties());
    EXPECT_EQ(6, adapter.GetParamsValues().GetCount());
    EXPECT_EQ(4.0, adapter.GetParamsValues().GetValue(4));
}

TEST_F(FilterPropertiesAdaptersTest, VariationsWindowDropsVectorsThatAreZeroInside) {
    CFilterPropertiesVariationsAdapter adapter(changes);
    ASSERT_EQ(1, adapter.GetVariations(kParamValues).GetCount()) << "a whole window shows every vector";
    EXPECT_EQ(2.0, adapter.GetVariations(kParamValues).GetAt(0).GetValue(1));

    adapter.SetRange(kParamValues, 3, 3);
    ASSERT_EQ(1, adapter.GetVariations(kParamValues).GetCount());
    EXPECT_EQ(2.0, adapter.GetVariations(kParamValues).GetAt(0).GetValue(1));
    EXPECT_EQ(8.0, adapter.GetEndProperties().GetParamsValues().GetValue(1));
    EXPECT_EQ(3.0, adapter.GetStartProperties().GetParamsValues().GetValue(0));

    // The only vector is zero at parameter 2, so it is left out here; the next range brings it
    // back.
    adapter.SetRange(kParamValues, 2, 1);
    EXPECT_EQ(0, adapter.GetVariations(kParamValues).GetCount()) << "nothing varies in the window";
    adapter.SetRange(kParamValues, 0, -1);
    EXPECT_EQ(1, adapter.GetVariations(kParamValues).GetCount());
    adapter.SetVariationsCount(0);
    EXPECT_EQ(0, adapter.GetVariations(kParamValues).GetCount());
}

} // namespace FilterPropertiesAdaptersTest
