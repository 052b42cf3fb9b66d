// Dynamic objects that wrap data-model objects for the skin engine.
#include "Wexel/DataModel/DynamicObjectBuilders.h"

#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/Collection.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/ObjectsGroup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace DynamicObjectBuildersTest {

namespace {

using namespace Wexel;
using namespace Wexel::DataModel::Objects;
using Runtime::TTypeInfo;

// Gives the identifier text from the type record of I, so the tests can ask for an interface
// without spelling the text out.
template <class I> const char *IDOf() {
    return TTypeInfo<I>::GetInstance()->GetTypeID();
}

// A writable parameter that counts its teardowns.
class CParam : public ICaptureParam {
public:
    // The counter is held by reference and must outlive the parameter, because the destructor
    // still writes to it.
    explicit CParam(int &deletions) : deletions(deletions) {}
    ~CParam() override { ++deletions; }
    double GetValue() const override { return value; }
    void SetValue(double newValue) override { value = newValue; }
    // The three event getters return the same provider, so they cannot be told apart by address.
    // That is enough here, as the tests compare the value event and never ask for the other two.
    Core::IEventProvider &GetValueChangedEventProvider() const override { return changed; }
    Core::IEventProvider &GetCaptureEvent() const override { return changed; }
    Core::IEventProvider &GetReleaseEvent() const override { return changed; }
    bool IsCaptured() const override { return false; }
    void Capture() override {}
    void Release() override {}
    // The builders never ask for the record.
    const IConstParamInfo &GetInfo() const override { std::abort(); }

    // Starts at a value other than the 0.25 written in the test, so reading 0.25 back proves that
    // the write arrived.
    double value = 0.5;

private:
    int &deletions;
    // Mutable because the const getters hand out a reference that is not const.
    mutable Core::CEventProvider changed;
};

// A collection reduced to a stored count and a teardown counter. Prepare reports success and
// Disconnect does nothing, since no data source stands behind it.
class CCollection : public DataModel::ICollection {
public:
    explicit CCollection(int &deletions) : deletions(deletions) {}
    ~CCollection() override { ++deletions; }
    Core::TIArgEventProvider<int> &GetCountChangingEvent() const override { return countChanging; }
    Core::IEventProvider &GetChangedEvent() const override { return changed; }
    bool Prepare() override { return true; }
    void Disconnect() override {}
    int GetCount() const override { return count; }
    // Stores the number without raising either event, so a test that waits for a notification
    // cannot use this class as it is.
    void SetCount(int newCount) override { count = newCount; }

private:
    int count = 0;
    int &deletions;
    mutable Core::TArgEventProvider<int> countChanging;
    mutable Core::CEventProvider changed;
};

// The base class has to be named in full: inside this declaration the short name already means the
// new class. In the tests below, too, the short name means this class and not its base.
class CAction : public Wexel::DataModel::Objects::CAction {
public:
    explicit CAction(int &deletions) : deletions(deletions) {}
    // Runs before the base destructor, so an action that is deleted twice or not at all shows up
    // in the count.
    ~CAction() override { ++deletions; }

private:
    int &deletions;
};

TEST(DynamicObjectBuilders, WritableParameterAnswersItsCaptureAndValueInterfaces) {
    int deletions = 0;
    CParam param(deletions);
    // The 0 leaves ownership with the test. The parameter is a local variable, so passing 1 here
    // would make the dynamic object delete something that was not created with new.
    std::unique_ptr<Runtime::CDynamicObject> object(Runtime::MakeDynamicObject(&param, 0));

    // The identifiers are written out here instead of being taken from the type records, so a
    // changed record also fails this test. The casts are not checked at run time, so each target
    // type has to be the one its identifier stands for.
    auto *writable = static_cast<ICaptureParam *>(object->GetInterface("{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}"));
    auto *readOnly = static_cast<IConstCaptureParam *>(object->GetInterface("{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}"));
    auto *valueEvents =
        static_cast<Core::IValueChangedEventProvider *>(object->GetInterface("{DC3A7CEB-F679-4717-9E05-43AA308C0208}"));
    // These checks stop the test at a null pointer, because the lines after them use the pointers.
    ASSERT_NE(writable, nullptr);
    ASSERT_NE(readOnly, nullptr);
    ASSERT_NE(valueEvents, nullptr);
    writable->SetValue(0.25);
    // Written through one interface and read through the other, which shows that both lead to the
    // same parameter.
    EXPECT_EQ(readOnly->GetValue(), 0.25);
    EXPECT_EQ(&valueEvents->GetValueChangedEventProvider(), &param.GetValueChangedEventProvider());

    // Four requests that must fail: two interfaces the parameter does not have, the plain type
    // name in place of the identifier, and the identifier of the dynamic object itself, which is
    // not answered with the wrapper.
    for (const char *id : {IDOf<DataModel::ICollection>(), IDOf<IConstCaptureString>(), "ICaptureParam",
                           IDOf<Runtime::IDynamicObject>()})
        EXPECT_EQ(object->GetInterface(id), nullptr) << id;
    // Destroyed early on purpose, while the parameter still exists, so the count shows whether the
    // wrapper deleted it.
    object.reset();
    EXPECT_EQ(deletions, 0);
}

TEST(DynamicObjectBuilders, OwnedObjectsAreDeletedOnceWithTheirDynamicObject) {
    int deletions = 0;
    // The 1 passes ownership of the new object to the wrapper. The wrapper itself comes back as a
    // raw pointer that the caller must delete. The count rises by exactly one per step, which
    // rules out both a leak and a second deletion.
    delete Runtime::MakeIDynamicObject(new CParam(deletions), 1);
    EXPECT_EQ(deletions, 1);
    // Handed over as a pointer to the read-only interface; deletion must still reach the
    // destructor of the concrete class.
    delete Runtime::MakeIDynamicObject(static_cast<IConstCaptureParam *>(new CParam(deletions)), 1);
    EXPECT_EQ(deletions, 2);
    delete Runtime::MakeIDynamicObject(new CCollection(deletions), 1);
    EXPECT_EQ(deletions, 3);
    delete Runtime::MakeIDynamicObject(new CAction(deletions), 1);
    EXPECT_EQ(deletions, 4);
}

TEST(DynamicObjectBuilders, ReadOnlyFormsAnswerOnlyReadOnlyInterfaces) {
    int deletions = 0;
    CParam param(deletions);
    // The cast selects the read-only form. The object behind it is writable, but what the wrapper
    // answers depends on the pointer type it was built from, so the request for the writable
    // interface gives null.
    std::unique_ptr<Runtime::IDynamicObject> object(
        Runtime::MakeIDynamicObject(static_cast<IConstCaptureParam *>(&param), 0));
    EXPECT_NE(Runtime::GetInterface<IConstCaptureParam>(*object), nullptr);
    EXPECT_EQ(Runtime::GetInterface<ICaptureParam>(*object), nullptr);

    // Declared before the wrappers, so it is destroyed after them and they never point to a
    // collection that is gone.
    CCollection collection(deletions);
    std::unique_ptr<Runtime::IDynamicObject> writable(Runtime::MakeIDynamicObject(&collection, 0));
    ASSERT_NE(Runtime::GetInterface<DataModel::ICollection>(*writable), nullptr);
    // The 3 is written through the writable interface and read back through the read-only one, so
    // both must refer to the same collection.
    Runtime::GetInterface<DataModel::ICollection>(*writable)->SetCount(3);
    EXPECT_EQ(Runtime::GetInterface<DataModel::IConstCollection>(*writable)->GetCount(), 3);
    std::unique_ptr<Runtime::IDynamicObject> readOnly(
        Runtime::MakeIDynamicObject(static_cast<DataModel::IConstCollection *>(&collection), 0));
    EXPECT_NE(Runtime::GetInterface<DataModel::IConstCollection>(*readOnly), nullptr);
    EXPECT_EQ(Runtime::GetInterface<DataModel::ICollection>(*readOnly), nullptr);
}

TEST(DynamicObjectBuilders, TypeRecordsHaveDistinctIdentifiersAndPlainNames) {
    // A newly added type record has to be entered here and in the table of the next test, as
    // neither list is built automatically.
    const Runtime::IRTTypeInfo *records[] = {
        TTypeInfo<ICaptureParam>::GetInstance(),
        TTypeInfo<ICaptureCurve>::GetInstance(),
        TTypeInfo<ICaptureSurface>::GetInstance(),
        TTypeInfo<ICaptureString>::GetInstance(),
        TTypeInfo<ICaptureCustomProperty>::GetInstance(),
        TTypeInfo<IConstCaptureParam>::GetInstance(),
        TTypeInfo<IConstCaptureCurve>::GetInstance(),
        TTypeInfo<IConstCaptureSurface>::GetInstance(),
        TTypeInfo<IConstCaptureString>::GetInstance(),
        TTypeInfo<IConstCaptureCustomProperty>::GetInstance(),
        TTypeInfo<Core::IEventProvider>::GetInstance(),
        TTypeInfo<DataModel::IConstCollection>::GetInstance(),
        TTypeInfo<DataModel::ICollection>::GetInstance(),
        TTypeInfo<DataModel::IConstObjectsGroup>::GetInstance(),
        TTypeInfo<DataModel::IObjectsGroup>::GetInstance(),
        TTypeInfo<IConstParamInfo>::GetInstance(),
        TTypeInfo<IConstAction>::GetInstance(),
        TTypeInfo<Runtime::IDynamicObject>::GetInstance(),
    };
    // Only the identifier set gets a starting entry; the name set begins empty. The value event
    // provider has an identifier constant but no record in the array, and entering it first makes
    // a clash with it fail as well.
    std::set<std::string> ids{Runtime::kValueChangedEventProviderID}, names;
    for (const Runtime::IRTTypeInfo *record : records) {
        const std::string id = record->GetTypeID(), name = record->GetTypeName();
        // An insertion reports false when the text is already in the set, which turns it into a
        // check for duplicates.
        EXPECT_TRUE(ids.insert(id).second) << id;
        EXPECT_TRUE(names.insert(name).second) << name;
        // 36 characters of a written GUID, hyphens included, plus the two braces.
        EXPECT_EQ(id.size(), 38u) << name;
        // Compares two truth values. Names start with I, except that of the dynamic object, which
        // carries its namespace and starts with R; for that one both sides are false and the check
        // still holds.
        EXPECT_EQ(name[0] == 'I', name != "Runtime::IDynamicObject") << name;
    }
    EXPECT_STREQ(TTypeInfo<ICaptureCustomProperty>::GetInstance()->GetTypeName(), "ICaptureCustomProperty");
    EXPECT_STREQ(TTypeInfo<IConstCaptureString>::GetInstance()->GetTypeID(), "{30196F3F-B5D5-4571-930A-83D3F0E32D16}");
}

// The texts a skin's lookups and stored documents rely on, byte for byte.
TEST(DynamicObjectBuilders, TypeRecordsCarryTheirExactNamesAndIdentifiers) {
    // The hexadecimal letters are partly lower case, as in 4a83, and partly upper case, as in
    // 490E. The comparison is case-sensitive, so the texts must not be brought to one style.
    const struct {
        const Runtime::IRTTypeInfo *record;
        const char *name;
        const char *id;
    } cases[] = {
        {TTypeInfo<ICaptureParam>::GetInstance(), "ICaptureParam", "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}"},
        {TTypeInfo<ICaptureCurve>::GetInstance(), "ICaptureCurve", "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}"},
        {TTypeInfo<ICaptureSurface>::GetInstance(), "ICaptureSurface", "{98B642F9-935C-4f63-94FD-66A23E6E11B2}"},
        {TTypeInfo<ICaptureString>::GetInstance(), "ICaptureString", "{1D41C51D-D802-4836-BFC9-14D33EDE6974}"},
        {TTypeInfo<ICaptureCustomProperty>::GetInstance(), "ICaptureCustomProperty",
         "{D6F430BF-27F2-4412-95D9-BFCACAB3FDDD}"},
        {TTypeInfo<IConstCaptureParam>::GetInstance(), "IConstCaptureParam", "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}"},
        {TTypeInfo<IConstCaptureCurve>::GetInstance(), "IConstCaptureCurve", "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}"},
        {TTypeInfo<IConstCaptureSurface>::GetInstance(), "IConstCaptureSurface",
         "{72BCFC64-1048-4321-BA13-3A56808BD2F3}"},
        {TTypeInfo<IConstCaptureString>::GetInstance(), "IConstCaptureString",
         "{30196F3F-B5D5-4571-930A-83D3F0E32D16}"},
        {TTypeInfo<IConstCaptureCustomProperty>::GetInstance(), "IConstCaptureCustomProperty",
         "{3DBC9638-F75F-40c4-866D-74377031ECC8}"},
        {TTypeInfo<Core::IEventProvider>::GetInstance(), "IEventProvider", "{BC06277B-720E-490E-A863-C52138618F0B}"},
        {TTypeInfo<DataModel::IConstCollection>::GetInstance(), "IConstCollection",
         "{678763D0-382C-4946-A1B9-5F13ACD72127}"},
        {TTypeInfo<DataModel::ICollection>::GetInstance(), "ICollection", "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}"},
        {TTypeInfo<DataModel::IConstObjectsGroup>::GetInstance(), "IConstObjectsGroup",
         "{0779F8E6-34E0-4DA5-9307-ECC37BE0FA8A}"},
        {TTypeInfo<DataModel::IObjectsGroup>::GetInstance(), "IObjectsGroup", "{12663D68-42B5-49C5-B0FD-980E2E9CC844}"},
        {TTypeInfo<IConstParamInfo>::GetInstance(), "IConstParamInfo", "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}"},
        {TTypeInfo<IConstAction>::GetInstance(), "IConstAction", "{4C631B07-8FDD-4987-9124-736B79C0F3E0}"},
        {TTypeInfo<Runtime::IDynamicObject>::GetInstance(), "Runtime::IDynamicObject",
         "{D8677D56-C42F-4831-BB39-F0F1036244A9}"},
    };
    for (const auto &c : cases) {
        // Compares the characters, not the pointers. The name goes first and labels a failure of
        // the identifier check after it.
        EXPECT_STREQ(c.name, c.record->GetTypeName());
        EXPECT_STREQ(c.id, c.record->GetTypeID()) << c.name;
    }
    // This identifier is a constant without a record in the table, so it needs a check of its own.
    EXPECT_STREQ("{DC3A7CEB-F679-4717-9E05-43AA308C0208}", Runtime::kValueChangedEventProviderID);
}

} // namespace

} // namespace DynamicObjectBuildersTest
