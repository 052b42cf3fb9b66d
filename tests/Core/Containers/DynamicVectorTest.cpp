// Growable vectors: step growth, element carrying on reallocation, copies.
#include "Wexel/Core/Containers/DynamicVector.h"

#include <gtest/gtest.h>

#include <string>

namespace DynamicVectorTest {

using namespace Wexel::Core;

namespace {

// Growth adds the step when that is enough: capacity 10 with step 16 becomes 26 for 11 elements.
// Shrinking needs both permission and a surplus larger than the step: with step 2, going from 10
// to 7 reallocates to 7, but going to 8 keeps 10.
TEST(DynamicVector, StepGrowthFollowsCapacityRules) {
    struct Case {
        int step, capacity, count;
        bool allowShrink;
        int expected;
    } cases[] = {
        {16, 10, 11, false, 26}, {16, 10, 5, true, 10}, {1, 10, 11, false, 11}, {1, 10, 40, false, 40},
        {2, 10, 7, true, 7},     {2, 10, 7, false, 10}, {2, 10, 8, true, 10},   {1, 10, 0, true, 0},
    };
    for (const Case &c : cases) {
        TDynamicVector<int> v(c.capacity);
        ASSERT_EQ(c.capacity, v.GetCapacity());
        v.GetGrowthStrategy().SetStep(c.step);
        v.SetSize(c.count, c.allowShrink);
        EXPECT_EQ(c.expected, v.GetCapacity()) << "step " << c.step << ": " << c.capacity << " -> " << c.count;
        EXPECT_EQ(c.count, v.GetCount());
        // Shrinking to zero capacity releases the storage, so the data pointer becomes null.
        if (c.expected == 0) {
            EXPECT_EQ(nullptr, v.GetData());
        }
    }
}

TEST(DynamicVector, ReallocationCarriesTheElementsInUse) {
    TDynamicVector<std::string> strings;
    // Doubles can be moved as raw memory, which strings cannot, so both copiers go through the
    // same reallocations.
    TDynamicVector<double, CStepGrowthStrategy, TMemoryCopier> numbers;
    for (int i = 0; i < 50; ++i) {
        strings.Add(std::to_string(i));
        numbers.Add(i * 0.5);
    }
    ASSERT_EQ(50, strings.GetCount());
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(std::to_string(i), strings[i]);
        EXPECT_EQ(i * 0.5, numbers[i]);
    }
    strings.SetSize(3, true);
    EXPECT_EQ(3, strings.GetCapacity());
    EXPECT_EQ("2", strings[2]);
    // Without permission to shrink, the element past the count stays in place, and growing back
    // shows its old value "2" again.
    strings.SetSize(2, false);
    strings.SetSize(3, false);
    EXPECT_EQ("2", strings[2]);
    // The vector is full at three, so this Add reallocates while its argument refers to an element
    // of the old storage. The value must be read before that storage goes.
    strings.Add(strings[0]);
    EXPECT_EQ("0", strings[3]);
}

TEST(DynamicVector, CopiesAndArrayConstructionCopyElements) {
    const int values[] = {3, 1, 4, 1, 5};
    TDynamicVector<int> v(5, values);
    ASSERT_EQ(5, v.GetCount());
    TDynamicVector<int> copy(v);
    v[0] = 9;
    EXPECT_EQ(3, copy[0]);
    EXPECT_EQ(5, copy[4]);
    TDynamicVector<int> assigned(CStepGrowthStrategy(4));
    assigned.SetSize(20, false);
    // The target is longer and has another step, yet it must end with exactly the five source
    // elements.
    assigned = copy;
    EXPECT_EQ(5, assigned.GetCount());
    EXPECT_EQ(4, assigned[2]);
    TDynamicVector<std::string> sized(4);
    EXPECT_EQ(4, sized.GetCount());
    EXPECT_EQ("", sized[3]);
    TDynamicVector<double, CStepGrowthStrategy, TMemoryCopier> numbers{CStepGrowthStrategy(16)};
    numbers.SetSize(5, false);
    ASSERT_EQ(16, numbers.GetCapacity());
    numbers[4] = 2.5;
    TDynamicVector<double, CStepGrowthStrategy, TMemoryCopier> numbersCopy(numbers);
    // A copy takes the elements but neither the spare capacity nor the step: 16 slots shrink to 5,
    // and the step returns to 1.
    EXPECT_EQ(5, numbersCopy.GetCount());
    EXPECT_EQ(5, numbersCopy.GetCapacity());
    EXPECT_EQ(1, numbersCopy.GetGrowthStrategy().GetStep());
    EXPECT_EQ(2.5, numbersCopy[4]);
    TNCDynamicVector<int> plain(3, values);
    TNCDynamicVector<int> plainCopy(plain);
    EXPECT_EQ(1, plainCopy[1]);
}

} // namespace

} // namespace DynamicVectorTest
