/*
 * Exercises a custom property description through its two kinds of content: the factory it points
 * to and the default value it holds. CFactory and CNumber make these observable, the first by an
 * id that IdOf reads back, the second by a number that IsEqual compares. The tests set a default
 * on one object, pass it on by copy construction, assignment or CopyFrom, and check what arrives
 * and how often the change event fires. Copying from the concrete class carries the factory, while
 * constructing from the interface does not.
 */
#include "Wexel/DataModel/Objects/CustomPropertyInfo.h"

#include "Support/EventCounter.h"
#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/Core/Runtime/NamedObjectsFactory.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/DataModel/Objects/EmptyDynamicPropertyValue.h"

#include <gtest/gtest.h>

namespace CustomPropertyInfoTest {

namespace {

using namespace Wexel::DataModel::Objects;
using WexelTest::CEventCounter;

class CFactory : public Wexel::Runtime::IClonableNamedObjectsFactory {
public:
    explicit CFactory(int id) : id(id) {}
    IClonableNamedObjectsFactory *Clone() const override { return new CFactory(id); }
    int id;
};

// Gives -1 both for a missing factory and for one of another class, since dynamic_cast yields null
// in either case.
int IdOf(const Wexel::DataModel::IConstObjectInfo &info) {
    const auto *factory = dynamic_cast<const CFactory *>(info.GetNamedObjectsFactory());
    return factory ? factory->id : -1;
}

// A value with content.
class CNumber : public IDynamicPropertyValue {
public:
    static constexpr const char *ClassID = "{00000000-0000-0000-0000-0000000000D1}";
    explicit CNumber(int number) : number(number) {}
    const void *GetInterface(const char *id) const override {
        return Wexel::CoreUtilities::StrEqual(id, ClassID) ? this : nullptr;
    }
    void *GetInterface(const char *id) override { return Wexel::CoreUtilities::StrEqual(id, ClassID) ? this : nullptr; }
    const char *GetTypeID() const override { return ClassID; }
    bool SerializeTo(Wexel::Serialization::IWriteDataStream &stream) const override {
        return stream.WriteInt("number", number);
    }
    bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &) override { return true; }
    IDynamicPropertyValue *Clone() const override { return new CNumber(number); }
    bool IsEqual(const IDynamicPropertyValue &other) const override {
        // The class identifier serves as a type check: a value of another class answers null here,
        // and the cast back from void is valid because GetInterface returned a CNumber pointer.
        const auto *same = static_cast<const CNumber *>(other.GetInterface(ClassID));
        return same && same->number == number;
    }
    int number;
};

TEST(CustomPropertyInfo, StartsWithAnEmptyValueThatWritesNothing) {
    const CFactory factory(3);
    const CCustomPropertyInfo info("Plugin", "Hosted plug-in", &factory);
    EXPECT_EQ(IdOf(info), 3);
    const IDynamicPropertyValue &value = info.GetDefaultValue();
    EXPECT_STREQ(value.GetTypeID(), "{161949FE-1A10-44e5-80F6-0B946CA65F5B}");
    Wexel::Serialization::CMemDataObject data;
    // Success with nothing written is the expected result: the call returns true and the data
    // object stays at zero entries.
    EXPECT_TRUE(value.SerializeTo(data));
    EXPECT_EQ(data.GetCount(), 0u);
    EXPECT_TRUE(value.IsEqual(CEmptyDynamicPropertyValue()));
    EXPECT_FALSE(value.IsEqual(CNumber(0)));
    // Asked in both directions, because each class decides equality in its own IsEqual.
    EXPECT_FALSE(CNumber(0).IsEqual(value));
}

TEST(CustomPropertyInfo, CopiesCarryTheFactoryAndCloneTheDefault) {
    const CFactory factory(5);
    CCustomPropertyInfo source("Plugin", "c", &factory);
    CEventCounter sourceChanged(source.GetInfoChangedEvent());
    source.SetDefaultValue(CNumber(42));
    EXPECT_EQ(sourceChanged.Take(), 1);
    source.SetDefaultValueQuietly(CNumber(43));
    // Take counts the events since its previous call, so 0 means the quiet setter raised none. The
    // value 43 was stored all the same, as the copies below show.
    EXPECT_EQ(sourceChanged.Take(), 0);

    const CCustomPropertyInfo copy(source);
    EXPECT_EQ(IdOf(copy), 5);
    EXPECT_NE(&copy.GetDefaultValue(), &source.GetDefaultValue());
    EXPECT_TRUE(copy.GetDefaultValue().IsEqual(CNumber(43)));

    // The cast selects the constructor that takes the interface; without it the copy constructor
    // would be chosen and the factory would come along.
    const CCustomPropertyInfo fromInterface(static_cast<const IConstCustomPropertyInfo &>(source));
    EXPECT_EQ(IdOf(fromInterface), -1);
    EXPECT_STREQ(fromInterface.GetName(), "Plugin");
    EXPECT_TRUE(fromInterface.GetDefaultValue().IsEqual(CNumber(43)));

    CCustomPropertyInfo target("Target", "", nullptr);
    CEventCounter changed(target.GetInfoChangedEvent());
    target = source;
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_EQ(IdOf(target), 5);
    EXPECT_STREQ(target.GetComment(), "c");
    EXPECT_TRUE(target.GetDefaultValue().IsEqual(CNumber(43)));

    // The temporary is gone after this statement, so the default read below must not depend on it.
    // The factory 5 taken over earlier is replaced by null.
    target.CopyFrom(static_cast<const IConstCustomPropertyInfo &>(CCustomPropertyInfo("Bare", "", nullptr)));
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_EQ(target.GetNamedObjectsFactory(), nullptr);
    EXPECT_TRUE(target.GetDefaultValue().IsEqual(CEmptyDynamicPropertyValue()));
}

} // namespace

} // namespace CustomPropertyInfoTest
