// Two read-only vectors seen as one.
#include "Wexel/Core/Containers/VectorMux.h"

#include <gtest/gtest.h>

#include <vector>

namespace VectorMuxTest {

using Wexel::Containers::IConstVector;
using Wexel::Containers::TConstVectorMux;

namespace {

// A minimal vector to feed the mux. GetAt returns a reference into m_values without a range check,
// so the index must lie between 0 and the count minus 1, and the reference lives no longer than
// this object.
class CInts : public IConstVector<int> {
public:
    explicit CInts(std::vector<int> values) : m_values(std::move(values)) {}
    int GetCount() const override { return static_cast<int>(m_values.size()); }
    const int &GetAt(int index) const override { return m_values[index]; }

private:
    std::vector<int> m_values;
};

// Reads through the interface alone, so it works on a mux as on any other vector.
std::vector<int> Elements(const IConstVector<int> &vector) {
    std::vector<int> elements;
    for (int i = 0; i < vector.GetCount(); ++i)
        elements.push_back(vector.GetAt(i));
    return elements;
}

TEST(VectorMux, ShowsTheFirstVectorThenTheSecond) {
    const CInts first({10}), second({1, 2, 3});
    TConstVectorMux<int> mux(first, second);
    EXPECT_EQ(4, mux.GetCount());
    EXPECT_EQ((std::vector<int>{10, 1, 2, 3}), Elements(mux));
    // Index 3 minus the one element of the first vector is index 2 of the second. Equal addresses
    // prove that the mux passes on the original element and not a copy.
    EXPECT_EQ(&second.GetAt(2), &mux.GetAt(3));
}

TEST(VectorMux, SwapPutsTheSecondVectorFirst) {
    const CInts first({10}), second({1, 2, 3});
    TConstVectorMux<int> mux(first, second);
    // Swapping changes only the order in which the mux shows the vectors, and a second swap
    // restores it.
    mux.Swap();
    EXPECT_EQ((std::vector<int>{1, 2, 3, 10}), Elements(mux));
    mux.Swap();
    EXPECT_EQ(10, mux.GetAt(0));
}

TEST(VectorMux, EmptyPartsAreSkipped) {
    const CInts empty({}), some({4, 5});
    // With an empty first part index 0 must already go to the second. The temporary mux lives
    // until the whole expression has been evaluated, long enough for Elements.
    EXPECT_EQ((std::vector<int>{4, 5}), Elements(TConstVectorMux<int>(empty, some)));
    EXPECT_EQ((std::vector<int>{4, 5}), Elements(TConstVectorMux<int>(some, empty)));
    EXPECT_EQ(0, TConstVectorMux<int>(empty, empty).GetCount());
}

} // namespace

} // namespace VectorMuxTest
