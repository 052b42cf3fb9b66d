// Small data-model objects for the model-state tests: capture objects of the five kinds with their
// information records, collections that add objects as they grow, objects groups, and a model holding one
// object of every kind.
#pragma once

#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Runtime/DynamicObjectsDictionary.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Collection.h"
#include "Wexel/DataModel/ObjectInfo.h"
#include "Wexel/DataModel/DynamicObjectBuilders.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/CustomPropertyInfo.h"
#include "Wexel/DataModel/Objects/DynamicPropertyValue.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/StringInfo.h"
#include "Wexel/DataModel/Objects/SurfaceInfo.h"
#include "Wexel/DataModel/ObjectsGroup.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ModelFakes {

using namespace Wexel;
using namespace Wexel::DataModel::Objects;

// A custom-property value holding one number; registered so that stored values can be recreated.
class CNumberProperty : public IDynamicPropertyValue {
public:
    // Both GetInterface overloads compare against this string and GetTypeID returns it, so the
    // identifier reported for a value is also the one that reaches its concrete object.
    static constexpr const char *ClassID = "{6A0F3C51-2B7E-4D0A-9C61-0E5B7D2A4F18}";

    explicit CNumberProperty(int number = 0) : number(number) {}
    // Any other identifier gives null, and IsEqual depends on that null to recognise a value of a
    // different class.
    const void *GetInterface(const char *id) const override {
        return CoreUtilities::StrEqual(id, ClassID) ? this : nullptr;
    }
    void *GetInterface(const char *id) override { return CoreUtilities::StrEqual(id, ClassID) ? this : nullptr; }
    const char *GetTypeID() const override { return ClassID; }
    // The key has to stay the same as in DeSerializeFrom, or a stored number would not be found
    // again.
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override {
        return stream.WriteInt("number", number);
    }
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override {
        return stream.ReadInt("number", &number);
    }
    // The caller owns the copy; CProperty::SetValue puts it straight into a unique_ptr.
    IDynamicPropertyValue *Clone() const override { return new CNumberProperty(number); }
    // The cast from a void pointer is valid because GetInterface returns a CNumberProperty pointer
    // for ClassID. A value of another class gives null and so compares unequal, whatever it holds;
    // 7 equals 7 but not 8.
    bool IsEqual(const IDynamicPropertyValue &other) const override {
        const auto *same = static_cast<const CNumberProperty *>(other.GetInterface(ClassID));
        return same && same->number == number;
    }

    int number;
};

// Supplies the part of an information record that does not depend on its kind: empty texts, no
// factory and an event of its own. The event is mutable because the getter is const but hands out
// a non-const reference.
template <class IInfo> class TInfo : public IInfo {
public:
    const char *GetName() const override { return ""; }
    const char *GetComment() const override { return ""; }
    const Runtime::IClonableNamedObjectsFactory *GetNamedObjectsFactory() const override { return nullptr; }
    Core::IEventProvider &GetInfoChangedEvent() const override { return changed; }

private:
    mutable Core::CEventProvider changed;
};

// The range stays 0 to 1 whatever default is given, and the default is not checked against it: the
// record of "freq" has a default of 1000 and a maximum of 1. Code under test that limited values
// to the range would therefore change the results.
class CParamInfo : public TInfo<IConstParamInfo> {
public:
    explicit CParamInfo(double defaultValue) : defaultValue(defaultValue) {}
    int GetType() const override { return 2; }
    const char *GetUnit() const override { return nullptr; }
    // A reference must be returned and there is no converter to refer to, so a call ends the test
    // process at once. GetPositionMapper does the same. A test that needs either has to supply a
    // real object first.
    const IParamValueToText &GetValueToText() const override { std::abort(); }
    const IParamPositionMapper &GetPositionMapper() const override { std::abort(); }
    double GetMin() const override { return 0; }
    double GetDefault() const override { return defaultValue; }
    double GetMax() const override { return 1; }

private:
    double defaultValue;
};

// Copies the text, so the pointer from GetDefaultValue stays valid as long as the record lives and
// does not depend on the caller's buffer. The constructor argument must not be null, as
// std::string cannot be built from a null pointer.
class CStringInfo : public TInfo<IConstStringInfo> {
public:
    explicit CStringInfo(const char *defaultValue) : defaultValue(defaultValue) {}
    const char *GetDefaultValue() const override { return defaultValue.c_str(); }

private:
    std::string defaultValue;
};

// One parameter record serves both axes and both infos, so the four getters return the same object
// and a test cannot tell them apart by address. The default is a constant function: a default of
// 1.0 computes to 1.0 at any position.
class CCurveInfo : public TInfo<IConstCurveInfo> {
public:
    explicit CCurveInfo(double defaultValue) : axis(0), defaultValue(defaultValue) {}
    const IConstParamInfo &GetXAxis() const override { return axis; }
    const IConstParamInfo &GetXInfo() const override { return axis; }
    const IConstParamInfo &GetYAxis() const override { return axis; }
    const IConstParamInfo &GetYInfo() const override { return axis; }
    const Math::IFunction &GetDefaultValue() const override { return defaultValue; }

private:
    CParamInfo axis;
    Math::CConstantFunction defaultValue;
};

// The two-variable counterpart of CCurveInfo: six getters share one parameter record, and the
// default is a constant over both variables.
class CSurfaceInfo : public TInfo<IConstSurfaceInfo> {
public:
    explicit CSurfaceInfo(double defaultValue) : axis(0), defaultValue(defaultValue) {}
    const IConstParamInfo &GetXAxis() const override { return axis; }
    const IConstParamInfo &GetXInfo() const override { return axis; }
    const IConstParamInfo &GetYAxis() const override { return axis; }
    const IConstParamInfo &GetYInfo() const override { return axis; }
    const IConstParamInfo &GetZAxis() const override { return axis; }
    const IConstParamInfo &GetZInfo() const override { return axis; }
    const Math::IBinaryFunction &GetDefaultValue() const override { return defaultValue; }

private:
    CParamInfo axis;
    Math::CConstantBinaryFunction defaultValue;
};

// Holds the default by value and returns it through the base interface, so the reference is valid
// only while the record lives. A reader that wants to keep the default has to clone it.
class CPropertyInfo : public TInfo<IConstCustomPropertyInfo> {
public:
    explicit CPropertyInfo(int defaultValue) : defaultValue(defaultValue) {}
    const IDynamicPropertyValue &GetDefaultValue() const override { return defaultValue; }

private:
    CNumberProperty defaultValue;
};

// The event and gesture parts every capture object shares.
template <class T, class IInfo> class TCapture : public DataModel::TICaptureObject<T, IInfo> {
public:
    // Value changes, captures and releases share one provider. A listener added to the capture
    // event is therefore also called whenever a value is set, and a test cannot use these events
    // to tell a gesture from a change.
    Core::IEventProvider &GetValueChangedEventProvider() const override { return changed; }
    Core::IEventProvider &GetCaptureEvent() const override { return changed; }
    Core::IEventProvider &GetReleaseEvent() const override { return changed; }
    // Capture and Release leave no trace: they do not notify, and IsCaptured stays false between
    // them.
    bool IsCaptured() const override { return false; }
    void Capture() override {}
    void Release() override {}

    // Counts the SetValue calls, including those that set the value already held, so it shows how
    // often an object was written and not how often it changed.
    int sets = 0;

protected:
    // Each set notifies, as the data model's objects do when their value changes.
    void Set() {
        // The derived SetValue methods store the new value before calling this, so a listener that
        // reads the object back sees the new value. Listeners run inside the call and may change
        // the dictionary that holds the object.
        ++sets;
        changed.Notify();
    }

private:
    mutable Core::CEventProvider changed;
};

// The value member is public, so a test can compare it directly or change it without raising the
// event or the set counter.
class CParam : public TCapture<double, IConstParamInfo> {
public:
    CParam(double value, double defaultValue) : value(value), info(defaultValue) {}
    double GetValue() const override { return value; }
    // Takes the number as it comes, with no clamping to GetMin and GetMax: 440.0 is stored
    // although the record's maximum is 1.
    void SetValue(double newValue) override {
        value = newValue;
        Set();
    }
    const IConstParamInfo &GetInfo() const override { return info; }

    double value;

private:
    CParamInfo info;
};

// Keeps its own copy of the text. The pointer from GetValue is valid until the next SetValue or
// the end of the object, and the constructor needs a non-null text.
class CString : public TCapture<const char *, IConstStringInfo> {
public:
    CString(const char *value, const char *defaultValue) : value(value), info(defaultValue) {}
    const char *GetValue() const override { return value.c_str(); }
    void SetValue(const char *newValue) override {
        // Assigning a null pointer to a std::string is undefined, so null is turned into a visible
        // marker. A test that compares the text then fails clearly if the code under test passed
        // null.
        value = newValue ? newValue : "<null>";
        Set();
    }
    const IConstStringInfo &GetInfo() const override { return info; }

    std::string value;

private:
    CStringInfo info;
};

// Owns a function of its own, created by the constructor or cloned by SetValue, so the caller's
// function may be a temporary, as it is in Disturb.
class CCurve : public TCapture<const Math::IFunction &, IConstCurveInfo> {
public:
    CCurve(double value, double defaultValue) : value(new Math::CConstantFunction(value)), info(defaultValue) {}
    const Math::IFunction &GetValue() const override { return *value; }
    void SetValue(const Math::IFunction &newValue) override {
        // The clone is made before reset deletes the old function, so passing the curve's own
        // GetValue back in works.
        value.reset(newValue.Clone());
        Set();
    }
    const IConstCurveInfo &GetInfo() const override { return info; }
    // One sample at 0 describes the whole curve as long as the function is constant, which holds
    // for the values and defaults created here.
    double Level() const { return value->Compute(0); }

private:
    std::unique_ptr<Math::IFunction> value;
    CCurveInfo info;
};

// Follows the same ownership rule as CCurve: the stored function is a private clone, made before
// the previous one is deleted.
class CSurface : public TCapture<const Math::IBinaryFunction &, IConstSurfaceInfo> {
public:
    CSurface(double value, double defaultValue) : value(new Math::CConstantBinaryFunction(value)), info(defaultValue) {}
    const Math::IBinaryFunction &GetValue() const override { return *value; }
    void SetValue(const Math::IBinaryFunction &newValue) override {
        value.reset(newValue.Clone());
        Set();
    }
    const IConstSurfaceInfo &GetInfo() const override { return info; }
    double Level() const { return value->Compute(0, 0); }

private:
    std::unique_ptr<Math::IBinaryFunction> value;
    CSurfaceInfo info;
};

// Stores a clone of whatever property value it is given, so a value that was read from a stream
// and then destroyed by the reader does not leave a dangling pointer.
class CProperty : public TCapture<const IDynamicPropertyValue &, IConstCustomPropertyInfo> {
public:
    CProperty(int value, int defaultValue) : value(new CNumberProperty(value)), info(defaultValue) {}
    const IDynamicPropertyValue &GetValue() const override { return *value; }
    void SetValue(const IDynamicPropertyValue &newValue) override {
        value.reset(newValue.Clone());
        Set();
    }
    const IConstCustomPropertyInfo &GetInfo() const override { return info; }
    // The cast is unchecked. It holds while the values set are CNumberProperty objects; a test
    // that stores another class must not call this.
    int Number() const { return static_cast<const CNumberProperty &>(*value).number; }

private:
    std::unique_ptr<IDynamicPropertyValue> value;
    CPropertyInfo info;
};

// A collection whose growth runs a callback per new item (to add the item's objects) and whose shrinking runs
// one per removed item. A stubborn collection ignores the counts it is given.
class CCollection : public DataModel::ICollection {
public:
    // SetCount raises neither this event nor the changed event. Tests that need to react to a new
    // count use onAdd and onRemove instead.
    Core::TIArgEventProvider<int> &GetCountChangingEvent() const override { return countChanging; }
    Core::IEventProvider &GetChangedEvent() const override { return changedEvent; }
    bool Prepare() override { return true; }
    void Disconnect() override {}
    int GetCount() const override { return count; }
    // Moves one item at a time towards the new count. Going from 1 to 3 calls onAdd(1) and
    // onAdd(2); going back to 1 calls onRemove(2) and onRemove(1). An unchanged count runs no
    // callback.
    void SetCount(int newCount) override {
        // Counted before the stubborn check, so refused calls show up too and a test can limit how
        // often a restore tries.
        ++sets;
        if (stubborn)
            return;
        while (count < newCount) {
            if (onAdd)
                onAdd(count);
            // Raised after the callback, so during onAdd(i) the collection still reports i items.
            // The loop condition reads count afresh, and a callback that assigns it alters how
            // many steps follow.
            ++count;
        }
        while (count > newCount) {
            // Lowered first, so during onRemove the collection no longer includes the item being
            // removed.
            --count;
            if (onRemove)
                onRemove(count);
        }
    }

    // Assigning this directly sets up a collection without running callbacks or touching the set
    // counter.
    int count = 0;
    int sets = 0;
    bool stubborn = false;
    std::function<void(int)> onAdd;
    std::function<void(int)> onRemove;

private:
    mutable Core::TArgEventProvider<int> countChanging;
    mutable Core::CEventProvider changedEvent;
};

// A group is a second dictionary inside an object of the model. Its members are found through
// GetObjects and not through the dictionary that holds the group itself.
class CGroup : public DataModel::IObjectsGroup {
public:
    Core::IEventProvider &GetValueChangedEventProvider() const override { return changed; }
    const DataModel::IConstObjectInfo &GetInfo() const override { return info; }
    DataModel::IObjectInfo &GetInfo() override { return info; }
    void Disconnect() override { members.Clear(); }
    // Does nothing, so a member leaves the group only through the members dictionary or
    // Disconnect.
    void RemoveMember(const Runtime::IDynamicObject *) override {}
    const Runtime::IConstDynamicObjectsDictionary &GetObjects() const override { return members; }
    Runtime::IConstDynamicObjectsDictionary &GetObjects() override { return members; }
    bool AddObject(const char *alias, Runtime::IDynamicObject *object) override {
        return members.Add(alias, object, 0);
    }

    Runtime::CDynamicObjectsDictionary members;

private:
    DataModel::CObjectInfo info;
    mutable Core::CEventProvider changed;
};

// Objects kept alive by the test and a dictionary of dynamic objects that wrap them.
class CModel {
public:
    // Adds the object under id, seen through interface As (its own type by default).
    template <class As = void, class T>
    T &Add(Runtime::CDynamicObjectsDictionary &dictionary, const char *id, T *object) {
        // Takes ownership before the wrapper is made. The stored pointer is a void pointer, so the
        // deleter casts back to T, the type it was created with, even when the dictionary shows
        // the object through a different interface As.
        keep.emplace_back(object, [](void *p) { delete static_cast<T *>(p); });
        using Seen = std::conditional_t<std::is_void_v<As>, T, As>;
        // The cast decides which static type the wrapper is built from. Seen as
        // IConstCaptureParam, a CParam offers reading but no setter. Taking the entry out of the
        // dictionary does not delete the object, so tests can still look at its value afterwards.
        dictionary.Add(id, Runtime::MakeIDynamicObject(static_cast<Seen *>(object), 0), 1);
        return *object;
    }
    template <class As = void, class T> T &Add(const char *id, T *object) { return Add<As>(dictionary, id, object); }

    Runtime::CDynamicObjectsDictionary dictionary;

private:
    // Objects stay here until the model is destroyed. Adding the same pointer twice would delete
    // it twice, so an object that needs a second entry has to be wrapped by hand.
    std::vector<std::unique_ptr<void, void (*)(void *)>> keep;
};

// One writable object of every kind and a group of two members, in a dictionary, with known values and
// defaults.
struct SObjects {
    // By the time the body runs, the member initialisers have created the objects; the Add calls
    // then hand them to the model, which deletes them. An object added to the struct below needs
    // its own Add call here, or it leaks.
    SObjects() {
        model.Add("gain", &gain);
        model.Add("shape", &shape);
        model.Add("field", &field);
        model.Add("title", &title);
        model.Add("colour", &colour);
        model.Add("filter", &filter);
        // Goes into the group's dictionary, so Object("freq") would find nothing; the member is
        // reached through "filter".
        model.Add(filter.members, "freq", &freq);
        model.Add(filter.members, "label", &label);
    }

    // Dereferences the result of Find without a check, so the identifier must belong to an entry
    // at the top level.
    Runtime::IDynamicObject &Object(const char *id) { return *model.dictionary.Find(id); }

    // Sets every object away from the value it started with.
    void Disturb() {
        // The new values differ from both the start values and the defaults: gain starts at 0.25,
        // defaults to 0.5 and becomes 0.9. A later check can thus tell restored, reset and
        // untouched apart. The setters are used, so listeners already attached will run.
        gain.SetValue(0.9);
        shape.SetValue(Math::CConstantFunction(9.0));
        field.SetValue(Math::CConstantBinaryFunction(9.0));
        title.SetValue("changed");
        colour.SetValue(CNumberProperty(99));
        freq.SetValue(99.0);
        label.SetValue("changed");
    }

    // The numbers repeat the first constructor arguments of the members below, so both places have
    // to change together. EXPECT is used rather than ASSERT, so one run reports all objects that
    // differ.
    void ExpectStartValues() const {
        EXPECT_EQ(0.25, gain.value);
        EXPECT_EQ(2.0, shape.Level());
        EXPECT_EQ(3.0, field.Level());
        EXPECT_EQ("lead", title.value);
        EXPECT_EQ(7, colour.Number());
        EXPECT_EQ(440.0, freq.value);
        EXPECT_EQ("low", label.value);
    }

    CModel model;
    // In these initialisers the first argument is the start value and the second the default. The
    // references own nothing; the model does.
    CParam &gain = *new CParam(0.25, 0.5);
    CCurve &shape = *new CCurve(2.0, 1.0);
    CSurface &field = *new CSurface(3.0, 1.0);
    CString &title = *new CString("lead", "untitled");
    CProperty &colour = *new CProperty(7, 1);
    CGroup &filter = *new CGroup();
    CParam &freq = *new CParam(440.0, 1000.0);
    CString &label = *new CString("low", "band");
};

} // namespace ModelFakes
