// The custom-property value without content.
#include "Wexel/DataModel/Objects/EmptyDynamicPropertyValue.h"

#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Core/Runtime/StaticFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace EmptyDynamicPropertyValueTest {

namespace {

using namespace Wexel::DataModel::Objects;
using Wexel::Runtime::CreateObjectByTypeName;

const char *const kEmptyID = "{161949FE-1A10-44e5-80F6-0B946CA65F5B}";
// Passed as the second argument of CreateObjectByTypeName, it names the kind of object wanted,
// while kEmptyID names the class to create.
const char *const kValueID = "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}";

// A value with content, of another class.
class CNumberValue final : public IDynamicPropertyValue {
public:
    // Null for any identifier, so this value can't be taken for an empty one through its
    // interface.
    const void *GetInterface(const char *) const override { return nullptr; }
    void *GetInterface(const char *) override { return nullptr; }
    const char *GetTypeID() const override { return "{00000000-0000-0000-0000-00000000000A}"; }
    bool SerializeTo(Wexel::Serialization::IWriteDataStream &) const override { return true; }
    bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &) override { return true; }
    IDynamicPropertyValue *Clone() const override { return new CNumberValue; }
    bool IsEqual(const IDynamicPropertyValue &) const override { return false; }
};

TEST(EmptyDynamicPropertyValue, IsRegisteredUnderItsClassAsACustomPropertyValue) {
    // The inner parentheses keep the macro from splitting its argument at the comma between the
    // template arguments.
    EXPECT_TRUE((Wexel::Runtime::TStaticFactory<CEmptyDynamicPropertyValue, IDynamicPropertyValue>::registered));
    std::unique_ptr<IDynamicPropertyValue> value(
        static_cast<IDynamicPropertyValue *>(CreateObjectByTypeName(kEmptyID, kValueID)));
    ASSERT_NE(value, nullptr);
    EXPECT_STREQ(value->GetTypeID(), kEmptyID);
    // The class is known, but it was not registered under its own identifier as a kind, so the
    // request creates nothing and there is nothing to delete.
    EXPECT_EQ(CreateObjectByTypeName(kEmptyID, kEmptyID), nullptr);
}

TEST(EmptyDynamicPropertyValue, AnswersOnlyItsOwnClassIdentifier) {
    CEmptyDynamicPropertyValue value;
    const CEmptyDynamicPropertyValue &constValue = value;
    EXPECT_EQ(value.GetInterface(kEmptyID), static_cast<void *>(&value));
    EXPECT_EQ(constValue.GetInterface(kEmptyID), static_cast<const void *>(&value));
    // Identifiers match by exact case: the lower-case spelling of the right one is refused, as are
    // the empty string and null. The cast on nullptr gives the list a single element type, which
    // the loop needs.
    for (const char *id :
         {kValueID, "{161949fe-1a10-44e5-80f6-0b946ca65f5b}", "", static_cast<const char *>(nullptr)}) {
        EXPECT_EQ(value.GetInterface(id), nullptr);
        EXPECT_EQ(constValue.GetInterface(id), nullptr);
    }
}

TEST(EmptyDynamicPropertyValue, EqualsEmptyValuesOnly) {
    CEmptyDynamicPropertyValue value;
    std::unique_ptr<IDynamicPropertyValue> clone(value.Clone());
    ASSERT_NE(clone, nullptr);
    // A clone is another object and still equal, so equality rests on the class and not on the
    // address.
    EXPECT_NE(clone.get(), &value);
    EXPECT_TRUE(value.IsEqual(*clone));
    EXPECT_TRUE(clone->IsEqual(value));
    EXPECT_TRUE(value.IsEqual(value));
    EXPECT_FALSE(value.IsEqual(CNumberValue()));
}

} // namespace

} // namespace EmptyDynamicPropertyValueTest
