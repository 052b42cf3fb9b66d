// Objects held by value and seen as a vector of one of their interfaces.
#include "Wexel/Core/Containers/DynamicCollection.h"

#include <gtest/gtest.h>

#include <string>

namespace DynamicCollectionTest {

using Wexel::CoreUtilities::TDynamicCollection;

namespace {

class IName {
public:
    virtual const std::string &Name() const = 0;
    virtual ~IName() = default;
};

// CopyFrom adds a star to the name and counts itself, so a test can tell a copy made through the
// interface from an ordinary C++ copy, which adds no star.
class CNamed : public IName {
public:
    CNamed() = default;
    const std::string &Name() const override { return name; }
    void CopyFrom(const IName &source) {
        name = source.Name() + "*";
        ++copies;
    }
    std::string name = "new";
    int copies = 0;
};

using CNames = TDynamicCollection<CNamed, IName>;

TEST(DynamicCollection, NewElementsAreDefaultConstructedAndKeptOnGrowth) {
    CNames names(2);
    ASSERT_EQ(2, names.GetCount());
    names[0].name = "a";
    names.SetSize(4, false);
    EXPECT_EQ("a", names.GetAt(0).Name());
    EXPECT_EQ("new", names.GetAt(3).Name());
    const Wexel::Containers::IConstVector<IName> &view = names;
    EXPECT_EQ(4, view.GetCount());
    // The view hands out the stored object itself, not a copy, so both addresses must match.
    EXPECT_EQ(&names[1], &view.GetAt(1));
}

TEST(DynamicCollection, ConstructionFromAVectorUsesCopyFrom) {
    CNames source(2);
    source[0].name = "a";
    source[1].name = "b";
    // The cast picks the constructor that takes an interface vector. Without it the collection's
    // own copy constructor would be chosen and CopyFrom would not run.
    CNames copy(static_cast<const Wexel::Containers::IConstVector<IName> &>(source));
    ASSERT_EQ(2, copy.GetCount());
    EXPECT_EQ("a*", copy[0].name);
    EXPECT_EQ("b*", copy[1].name);
    EXPECT_EQ(1, copy[1].copies);
}

TEST(DynamicCollection, AssignmentTakesTheSourceCountAndElements) {
    CNames source(1);
    source[0].name = "x";
    CNames target(3);
    // Assigning between collections of the same type copies the elements directly, so the name
    // arrives as "x" without a star, and the count drops from three to one.
    target = source;
    ASSERT_EQ(1, target.GetCount());
    EXPECT_EQ("x", target[0].name);
    CNames copy(target);
    copy[0].name = "y";
    EXPECT_EQ("x", target[0].name);
}

} // namespace

} // namespace DynamicCollectionTest
