// The growable vector of parameter values.
#include "Wexel/DataModel/DSP/DynamicParamsValues.h"

#include <gtest/gtest.h>

#include <vector>

namespace DynamicParamsValuesTest {

using Wexel::Audio::DSP::CDynamicParamsValues;

namespace {

// A read-only value vector that is not a CDynamicParamsValues, and counts its reads.
class CReadOnlyValues : public Wexel::Containers::IConstValueVector<double> {
public:
    // The vector is taken by value and moved into the member, so the object owns its numbers and a
    // braced list such as {7, 8} can be passed directly.
    explicit CReadOnlyValues(std::vector<double> values) : m_values(std::move(values)) {}
    double GetValue(int index) const override {
        // The index is not checked, so callers must stay within 0 to GetCount() - 1.
        ++reads;
        return m_values[index];
    }
    int GetCount() const override { return static_cast<int>(m_values.size()); }
    // Mutable because GetValue is const and still has to count.
    mutable int reads = 0;

private:
    std::vector<double> m_values;
};

std::vector<double> ValuesOf(const CDynamicParamsValues &v) {
    std::vector<double> values;
    for (int i = 0; i < v.GetCount(); ++i)
        values.push_back(v.GetValue(i));
    return values;
}

TEST(DynamicParamsValues, ConstructionTakesCountAndValues) {
    const double values[] = {1.5, -2, 3};
    EXPECT_EQ(0, CDynamicParamsValues().GetCount());
    EXPECT_EQ(4, CDynamicParamsValues(4).GetCount());
    EXPECT_EQ((std::vector<double>{1.5, -2, 3}), ValuesOf(CDynamicParamsValues(3, values)));
    const CReadOnlyValues source({7, 8});
    EXPECT_EQ((std::vector<double>{7, 8}), ValuesOf(CDynamicParamsValues(source)));
}

TEST(DynamicParamsValues, AssignmentTakesTheSourceCount) {
    const double three[] = {1, 2, 3};
    const double five[] = {5, 6, 7, 8, 9};
    CDynamicParamsValues target(5, five);
    target = CDynamicParamsValues(3, three);
    EXPECT_EQ((std::vector<double>{1, 2, 3}), ValuesOf(target));
    // Assigning from the same class does not keep the old room: the five slots held before give
    // way to a capacity of three.
    EXPECT_EQ(3, target.GetValues().GetCapacity());
    target = CDynamicParamsValues(5, five);
    EXPECT_EQ((std::vector<double>{5, 6, 7, 8, 9}), ValuesOf(target));
}

TEST(DynamicParamsValues, AssignmentFromAReadOnlyVectorReadsEachValueAndKeepsTheStorage) {
    const double five[] = {5, 6, 7, 8, 9};
    CDynamicParamsValues target(5, five);
    // Taken before the assignment, so that the later comparison shows whether the buffer was
    // replaced.
    const double *storage = target.GetData();
    const CReadOnlyValues source({1, 2});
    target = static_cast<const Wexel::Containers::IConstValueVector<double> &>(source);
    EXPECT_EQ(2, source.reads);
    EXPECT_EQ((std::vector<double>{1, 2}), ValuesOf(target));
    EXPECT_EQ(storage, target.GetData());
    EXPECT_EQ(5, target.GetValues().GetCapacity());
    // Growing back within the capacity uncovers the old slots. The assignment wrote only slots 0
    // and 1, so slot 3 still holds the 8 from the first array.
    target.GetValues().SetSize(5, false);
    EXPECT_EQ(8, target.GetValue(3));
}

TEST(DynamicParamsValues, CopiesAreIndependent) {
    const double values[] = {1, 2};
    CDynamicParamsValues original(2, values);
    CDynamicParamsValues copy(original);
    // Each object is changed at a different index, so sharing in either direction would show up in
    // one of the two lists.
    copy.SetValue(0, 10);
    original.SetValue(1, 20);
    EXPECT_EQ((std::vector<double>{1, 20}), ValuesOf(original));
    EXPECT_EQ((std::vector<double>{10, 2}), ValuesOf(copy));
    CDynamicParamsValues assigned;
    assigned = original;
    original.SetValue(0, 30);
    EXPECT_EQ((std::vector<double>{1, 20}), ValuesOf(assigned));
}

TEST(DynamicParamsValues, ResizingKeepsTheValuesBelowTheNewCount) {
    const double values[] = {1, 2, 3};
    CDynamicParamsValues v(3, values);
    // Growing from 3 to 6 has to keep index 2. The contents of the new slots 3 to 5 are left
    // unchecked, as nothing here promises a value for them.
    v.GetValues().SetSize(6, false);
    EXPECT_EQ(6, v.GetCount());
    EXPECT_EQ(3, v.GetValue(2));
    v.GetValues().SetSize(1, true);
    EXPECT_EQ((std::vector<double>{1}), ValuesOf(v));
}

} // namespace

} // namespace DynamicParamsValuesTest
