// Objects that answer their interfaces by identifier text.
#include "Wexel/Core/Runtime/DynamicObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace DynamicObjectTest {

namespace {

// Checks an object that maps identifier texts to interface pointers, each kept in a holder that
// owns or borrows its object. IColour and ISize get their identifiers from TTypeInfo
// specialisations, and CThing implements both, so one object can be added twice. The tests add
// interfaces, look them up by text, and read the deletion count of CThing to see what refusal,
// removal and teardown do to the objects.
class IColour {
public:
    virtual int GetColour() const = 0;
    virtual ~IColour() = default;
};

class ISize {
public:
    virtual int GetSize() const = 0;
    virtual ~ISize() = default;
};

} // namespace

} // namespace DynamicObjectTest

// The specialisations stand at global scope because they must be in a namespace enclosing
// Wexel::Runtime, and they must come before the AddInterface calls below that would otherwise
// instantiate the general template.
template <> const char *Wexel::Runtime::TTypeInfo<DynamicObjectTest::IColour>::GetTypeName() const {
    return "IColour";
}
template <> const char *Wexel::Runtime::TTypeInfo<DynamicObjectTest::IColour>::GetTypeID() const {
    return "{7A1E0C55-0D2B-4f10-9C3A-5B6D7E8F9A01}";
}
template <> const char *Wexel::Runtime::TTypeInfo<DynamicObjectTest::ISize>::GetTypeName() const {
    return "ISize";
}
template <> const char *Wexel::Runtime::TTypeInfo<DynamicObjectTest::ISize>::GetTypeID() const {
    return "{7A1E0C55-0D2B-4f10-9C3A-5B6D7E8F9A02}";
}

namespace DynamicObjectTest {

namespace {

using namespace Wexel::Runtime;

// Must match the texts returned by GetTypeID above, because AddInterface without an identifier
// stores the interface under that text.
const char *const kColourID = "{7A1E0C55-0D2B-4f10-9C3A-5B6D7E8F9A01}";
const char *const kSizeID = "{7A1E0C55-0D2B-4f10-9C3A-5B6D7E8F9A02}";

// Counts its teardowns so that tests see whether and how often it was deleted.
class CThing : public IColour, public ISize {
public:
    explicit CThing(int &deletions) : deletions(deletions) {}
    ~CThing() override { ++deletions; }
    int GetColour() const override { return 7; }
    int GetSize() const override { return 42; }

private:
    int &deletions;
};

TEST(DynamicObject, AnswersEachInterfaceByItsExactIdentifier) {
    int deletions = 0;
    CThing thing(deletions);
    CDynamicObject object(2);
    ASSERT_TRUE(object.AddInterface<IColour>(&thing, 0));
    ASSERT_TRUE(object.AddInterface<ISize>(&thing, 0));

    // Each answer is a pointer to the interface asked for, not to the object.
    EXPECT_EQ(object.GetInterface(kColourID), static_cast<IColour *>(&thing));
    // CThing has two bases, so its ISize part lies at another address than its IColour part. The
    // untyped answer must already point to the right one, since a cast from void pointer adjusts
    // nothing.
    EXPECT_EQ(object.GetInterface(kSizeID), static_cast<ISize *>(&thing));
    const IDynamicObject &constObject = object;
    ASSERT_NE(GetInterface<ISize>(constObject), nullptr);
    EXPECT_EQ(GetInterface<ISize>(constObject)->GetSize(), 42);
    EXPECT_EQ(GetInterface<IColour>(object)->GetColour(), 7);

    // Texts that must miss: a type name, a known identifier in other letter case, an empty text,
    // null and an identifier that was not added. The cast on null gives all list elements one
    // type, which the loop needs.
    for (const char *id : {"IColour", "{7a1e0c55-0d2b-4F10-9c3a-5b6d7e8f9a01}", "", static_cast<const char *>(nullptr),
                           "{D8677D56-C42F-4831-BB39-F0F1036244A9}"}) {
        EXPECT_EQ(object.GetInterface(id), nullptr) << (id ? id : "(null)");
        EXPECT_EQ(constObject.GetInterface(id), nullptr) << (id ? id : "(null)");
    }
    EXPECT_EQ(deletions, 0);
}

TEST(DynamicObject, OwningHolderDeletesTheObjectOnceAndBorrowersNever) {
    int deletions = 0;
    CThing *thing = new CThing(deletions);
    {
        CDynamicObject object;
        object.AddInterface<IColour>(thing, 1);
        // Borrowed, since the holder above already owns the same object. Two owning holders would
        // delete it twice.
        object.AddInterface<ISize>(thing, 0);
    }
    EXPECT_EQ(deletions, 1);

    CThing borrowed(deletions);
    { CDynamicObject(1).AddInterface<IColour>(&borrowed, 0); }
    // Still 1, so the holder with ownership 0 left its object alone.
    EXPECT_EQ(deletions, 1);
}

TEST(DynamicObject, RefusedHoldersAreDeletedWithTheObjectsTheyOwn) {
    int deletions = 0;
    CThing first(deletions);
    CDynamicObject object;
    ASSERT_TRUE(object.AddInterface<IColour>(&first, 0));

    // The caller has given ownership away with the 1, so a refused object is deleted at once
    // rather than leaked, and the first entry stays.
    EXPECT_FALSE(object.AddInterface<IColour>(new CThing(deletions), 1));
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(object.GetInterface(kColourID), static_cast<IColour *>(&first));

    // An empty or null identifier is refused too, and both new objects go with their holders: 1 +
    // 2 = 3 deletions.
    EXPECT_FALSE(object.AddInterface<ISize>(new CThing(deletions), 1, ""));
    EXPECT_FALSE(object.AddInterface<ISize>(new CThing(deletions), 1, nullptr));
    EXPECT_EQ(deletions, 3);
    EXPECT_FALSE(object.AddInterface(nullptr, kSizeID));
    EXPECT_EQ(object.GetInterface(kSizeID), nullptr);
}

TEST(DynamicObject, AddingTheHeldObjectAgainUnderItsIdentifierLeavesItAlive) {
    int deletions = 0;
    CThing *thing = new CThing(deletions);
    // Left undeleted when the check fails, so that a deleted object is not deleted a second time.
    auto *object = new CDynamicObject;
    ASSERT_TRUE(object->AddInterface<IColour>(thing, 1));
    // The identifier is taken, so this is refused, but the refused holder points to the very
    // object the present one owns. Deleting it as in the test above would leave the entry
    // dangling.
    EXPECT_FALSE(object->AddInterface<IColour>(thing, 1));
    ASSERT_EQ(deletions, 0) << "the object of the present holder was deleted";
    EXPECT_EQ(object->GetInterface(kColourID), static_cast<IColour *>(thing));
    delete object;
    EXPECT_EQ(deletions, 1);
}

TEST(DynamicObject, RemovingAnInterfaceDeletesWhatItsHolderOwns) {
    int deletions = 0;
    CDynamicObject object;
    // An explicit identifier takes the place of the one from TTypeInfo.
    object.AddInterface<ISize>(new CThing(deletions), 1, "custom");
    ASSERT_NE(object.GetInterface("custom"), nullptr);
    // An unknown or null identifier is ignored and deletes nothing.
    object.RemoveInterface("absent");
    object.RemoveInterface(nullptr);
    EXPECT_EQ(deletions, 0);
    object.RemoveInterface("custom");
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(object.GetInterface("custom"), nullptr);
}

TEST(DynamicObject, ManyInterfacesBeyondTheExpectedCountStayReachable) {
    int deletions = 0;
    CThing thing(deletions);
    // Sized for one interface while 40 are added, so the constructor argument is an expectation
    // and not a limit.
    CDynamicObject object(1);
    char ids[40][16];
    for (int i = 0; i < 40; ++i) {
        std::snprintf(ids[i], sizeof ids[i], "id%d", i);
        ASSERT_TRUE(object.AddInterface<ISize>(&thing, 0, ids[i]));
    }
    for (int i = 0; i < 40; ++i) {
        // A copy at another address, so the lookup can succeed only by comparing characters.
        const std::string copy = ids[i];
        EXPECT_EQ(object.GetInterface(copy.c_str()), static_cast<ISize *>(&thing));
    }
}

} // namespace

} // namespace DynamicObjectTest
