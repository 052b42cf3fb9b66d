// The custom-property capture object: change detection by the held value's own equality.
#include "Wexel/DataModel/Objects/CaptureCustomProperty.h"

#include "DataModel/Objects/CaptureTestSupport.h"
#include "Wexel/DataModel/Objects/EmptyDynamicPropertyValue.h"

#include <gtest/gtest.h>

namespace CaptureCustomPropertyTest {

using namespace Wexel::DataModel::Objects;
using WexelTest::CCaptureEventCounter;

namespace {

// A value with one number; equal to values of its class with the same number.
class CNumberValue final : public IDynamicPropertyValue {
public:
    static constexpr const char *ClassID = "{5B1D7C9E-0A64-4F3B-8E21-7D9C3A6B4E10}";
    explicit CNumberValue(int number) : number(number) {}
    // Answers only for its own identifier. IsEqual relies on this: a null result tells it that the
    // other value is of another class.
    const void *GetInterface(const char *id) const override {
        return Wexel::CoreUtilities::StrEqual(id, ClassID) ? this : nullptr;
    }
    void *GetInterface(const char *id) override { return Wexel::CoreUtilities::StrEqual(id, ClassID) ? this : nullptr; }
    const char *GetTypeID() const override { return ClassID; }
    // Reports success without touching the stream; these tests compare values in memory only.
    bool SerializeTo(Wexel::Serialization::IWriteDataStream &) const override { return true; }
    bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &) override { return true; }
    IDynamicPropertyValue *Clone() const override { return new CNumberValue(number); }
    // The static_cast is valid because GetInterface returns the CNumberValue's own address for
    // this identifier. A value of another class that answers null makes the result false before
    // any number is read.
    bool IsEqual(const IDynamicPropertyValue &other) const override {
        const auto *same = static_cast<const CNumberValue *>(other.GetInterface(ClassID));
        return same && same->number == number;
    }
    int number;
};

TEST(CaptureCustomProperty, ANewObjectHoldsAnEmptyValue) {
    CCaptureCustomProperty property;
    EXPECT_STREQ(CEmptyDynamicPropertyValue::ClassID, property.GetValue().GetTypeID());
}

TEST(CaptureCustomProperty, ChangesAreWhatTheHeldValueCallsUnequal) {
    CCaptureCustomProperty property;
    CCaptureEventCounter events(property);
    // A different object, but the held empty value calls it equal, so there is no event. Curves
    // differ here: they go by address.
    property.SetValue(CEmptyDynamicPropertyValue());
    EXPECT_EQ(0, events.changes);

    const CNumberValue one(1);
    // The held empty value does not equal a number, so this is the first change, and a clone is
    // stored.
    property.SetValue(one);
    EXPECT_EQ(1, events.changes);
    EXPECT_NE(&one, &property.GetValue());
    // Another instance with the same number equals the held one, so the count stays at 1.
    property.SetValue(CNumberValue(1));
    EXPECT_EQ(1, events.changes);
    // 1 against 2 is unequal, which brings the count to 2.
    property.SetValue(CNumberValue(2));
    EXPECT_EQ(2, events.changes);

    CCaptureCustomProperty copy(property);
    // Copying clones the held value: another address, equal content.
    EXPECT_NE(&property.GetValue(), &copy.GetValue());
    EXPECT_TRUE(copy.GetValue().IsEqual(CNumberValue(2)));
}

} // namespace

} // namespace CaptureCustomPropertyTest
