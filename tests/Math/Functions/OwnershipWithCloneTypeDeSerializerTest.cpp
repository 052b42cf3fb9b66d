/*
 * Checks how a holder that either owns or borrows a function is read from a stream. A borrowed
 * object must never be written to, so new content ends up in an owned copy or a newly created
 * object. An owned object is updated in place if the stored type matches and replaced if it does
 * not. The tests tell these cases apart by pointer, ownership flag, computed value and the number
 * of living tracked functions.
 */
#include "Wexel/Core/Serialization/OwnershipWithCloneTypeDeSerializer.h"

#include "Wexel/Core/Serialization/TypeSerializer.h"
#include "Wexel/Math/Functions/ConstantFunction.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include "Math/Functions/TrackedFunction.h"
#include "Support/XmlRoundTrip.h"

#include <gtest/gtest.h>

namespace OwnershipWithCloneTypeDeSerializerTest {

using namespace Wexel::Math;
using FunctionTest::CTrackedFunction;
using Wexel::Core::TOwnershipWithClone;
using Wexel::Serialization::CTypeSerializer;
using Wexel::Serialization::TOwnershipWithCloneTypeDeSerializer;
using XmlTest::IWriteDataStream;

namespace {

// The second constructor argument tells who deletes the object: 1 hands it to the holder, 0 only
// lends it.
typedef TOwnershipWithClone<const IFunction> Holder;

// The reader works on the holder itself, so its effects are seen there after the call.
bool Read(Holder &holder, const XmlTest::CXmlDataObject &document) {
    TOwnershipWithCloneTypeDeSerializer<IFunction> reader(holder);
    return document.ReadObject("object", reader);
}

// Leaves out the null flag and the type. A differential stream accepts this as an update of the
// held object, but a full one does not.
bool WriteContentOnly(IWriteDataStream &s) {
    return s.WriteObject("content", XmlTest::CWriter([](IWriteDataStream &c) { return c.WriteDouble("value", 7); }));
}

bool WriteConstant(IWriteDataStream &s, double value) {
    const CConstantFunction constant(value);
    return CTypeSerializer(&constant).SerializeTo(s);
}

TEST(OwnershipWithCloneTypeDeSerializer, ContentUpdateOfABorrowedObjectGoesIntoAnOwnedCopy) {
    const CConstantFunction shared(2);
    Holder holder(&shared, 0);
    EXPECT_TRUE(Read(holder, *XmlTest::Document(&WriteContentOnly, true)));
    // The value 7 goes into a clone which the holder now owns, and the constant on the stack keeps
    // its 2.
    EXPECT_TRUE(holder.IsOwner());
    EXPECT_NE(&shared, holder.Get());
    EXPECT_EQ(7.0, holder->Compute(0));
    EXPECT_EQ(2.0, shared.GetValue());
}

TEST(OwnershipWithCloneTypeDeSerializer, StoredTypeReplacesABorrowedObjectByANewOne) {
    const IFunction *shared = GetSharedSquareFunction();
    for (bool differential : {false, true}) {
        Holder holder(shared, 0);
        EXPECT_TRUE(
            Read(holder, *XmlTest::Document([](IWriteDataStream &s) { return WriteConstant(s, 5); }, differential)));
        // The stored type is not that of the held square function, so a new constant takes its
        // place. The shared square must still give 9 for 3.
        EXPECT_TRUE(holder.IsOwner());
        EXPECT_EQ(5.0, holder->Compute(3));
        EXPECT_EQ(9.0, shared->Compute(3));
    }
}

TEST(OwnershipWithCloneTypeDeSerializer, OwnedObjectIsReadInPlaceOrReplaced) {
    Holder holder(new CConstantFunction(1), 1);
    const IFunction *before = holder.Get();
    EXPECT_TRUE(Read(holder, *XmlTest::Document([](IWriteDataStream &s) { return WriteConstant(s, 4); })));
    // Same type on both sides, so the pointer stays and only the value changes from 1 to 4.
    EXPECT_EQ(before, holder.Get());
    EXPECT_EQ(4.0, holder->Compute(0));

    const int alive = CTrackedFunction::Alive();
    holder.Set(new CTrackedFunction(3), 1);
    EXPECT_TRUE(Read(holder, *XmlTest::Document([](IWriteDataStream &s) { return WriteConstant(s, 6); })));
    // The count was taken before the tracked function was made; being back at it proves that the
    // replaced object was deleted.
    EXPECT_EQ(alive, CTrackedFunction::Alive());
    EXPECT_EQ(6.0, holder->Compute(0));
}

TEST(OwnershipWithCloneTypeDeSerializer, UnreadableMemberLeavesTheHolderUnchanged) {
    const struct {
        const char *name;
        std::function<bool(IWriteDataStream &)> write;
    } cases[] = {
        {"unknown type",
         [](IWriteDataStream &s) { return s.WriteBool("isNull", false) && s.WriteString("type", "{nothing}"); }},
        {"content missing",
         [](IWriteDataStream &s) {
             return s.WriteBool("isNull", false) && s.WriteString("type", CConstantFunction::ClassID);
         }},
        {"no type on a full stream", &WriteContentOnly},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int alive = CTrackedFunction::Alive();
        // Declared before the holder that borrows it, so it outlives that holder.
        CTrackedFunction borrowed(2);
        Holder borrowing(&borrowed, 0);
        EXPECT_FALSE(Read(borrowing, *XmlTest::Document(c.write)));
        EXPECT_EQ(&borrowed, borrowing.Get());
        EXPECT_FALSE(borrowing.IsOwner());

        Holder owning(new CTrackedFunction(3), 1);
        const IFunction *owned = owning.Get();
        EXPECT_FALSE(Read(owning, *XmlTest::Document(c.write)));
        EXPECT_EQ(owned, owning.Get());
        // The same content on a differential stream counts as read, yet the owned object must stay
        // the same one.
        EXPECT_TRUE(Read(owning, *XmlTest::Document(c.write, true)));
        EXPECT_EQ(owned, owning.Get());
        owning.Set(nullptr, 0);
        // Once the owned function is released only the borrowed one is left, hence one more than
        // at the start. A higher count would mean a leaked copy.
        EXPECT_EQ(alive + 1, CTrackedFunction::Alive());
    }
}

TEST(OwnershipWithCloneTypeDeSerializer, MemberStoredAsNullKeepsTheHeldObject) {
    const CConstantFunction shared(2);
    Holder holder(&shared, 0);
    // A stored null is a successful read that changes nothing; it does not empty the holder.
    EXPECT_TRUE(Read(holder, *XmlTest::Document([](IWriteDataStream &s) { return s.WriteBool("isNull", true); })));
    EXPECT_EQ(&shared, holder.Get());
    EXPECT_FALSE(holder.IsOwner());
}

} // namespace

} // namespace OwnershipWithCloneTypeDeSerializerTest
