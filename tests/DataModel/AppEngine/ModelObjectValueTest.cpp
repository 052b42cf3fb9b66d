/*
 * Checks how single model objects are written to a data stream and read back by identifier. A
 * typical test takes the objects with known values, fills a stream from them or by hand, moves the
 * objects away with Disturb, reads, and compares. The resulting value shows whether an object was
 * restored, reset to its default or left alone. What a stream lacks leads to defaults when the
 * stream is full and to no change when it is differential. Further tests cover unsupported kinds,
 * type identifiers, kind-specific writers, listeners that alter a group during reading, and a
 * group that contains itself.
 */
#include "Wexel/DataModel/AppEngine/ModelObjectValue.h"

#include "ModelFakes.h"

#include "Support/LambdaCommand.h"

#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/DataModel/AppEngine/ObjectsGroupContent.h"
#include "Wexel/DataModel/Objects/Action.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ModelObjectValueTest {

namespace {

using namespace ModelFakes;
using Wexel::AppEngine::DeSerializeDynamicObject;
using Wexel::AppEngine::GetObjectTypeID;
using Wexel::AppEngine::WriteObjectValue;
using Wexel::Serialization::CMemDataObject;
using Wexel::Serialization::CXmlDataObject;

using Wexel::DataModel::Objects::CAction;

// Only top-level identifiers appear. The members "freq" and "label" are stored inside the entry of
// "filter" and so need no entry of their own.
const char *const kAllIds[] = {"gain", "shape", "field", "title", "colour", "filter"};

// The fixture's objects with a writer of all their values.
struct SAllObjects : SObjects {
    // Writes every object's value under its identifier.
    void WriteAll(Wexel::Serialization::IWriteDataStream &stream) {
        // A failed ASSERT leaves just this method and not the calling test, so the test goes on
        // and fails again at its value checks.
        for (const char *id : kAllIds)
            ASSERT_TRUE(WriteObjectValue(stream, id, Object(id))) << id;
    }
};

} // namespace

// Disturbing between writing and reading is what gives the test its force: a read that did nothing
// would leave gain at 0.9 instead of 0.25.
TEST(ModelObjectValue, ValuesWrittenByKindAreReadBackIntoEveryKind) {
    SAllObjects objects;
    CXmlDataObject document("Root", 0);
    objects.WriteAll(document);
    objects.Disturb();
    for (const char *id : kAllIds)
        EXPECT_TRUE(DeSerializeDynamicObject(document, id, objects.Object(id))) << id;
    objects.ExpectStartValues();
}

// The document stays empty in both passes, and reading from it still counts as success. On the
// full pass gain goes from 0.9 to its default 0.5; on the differential pass it remains 0.9.
TEST(ModelObjectValue, MissingValuesGoToDefaultsOnlyOnAFullStream) {
    for (bool differential : {false, true}) {
        SObjects objects;
        objects.Disturb();
        CXmlDataObject document("Root", 0);
        document.SetDifferential(differential);
        for (const char *id : kAllIds)
            EXPECT_TRUE(DeSerializeDynamicObject(document, id, objects.Object(id))) << id;

        EXPECT_EQ(differential ? 0.9 : 0.5, objects.gain.value);
        EXPECT_EQ(differential ? 9.0 : 1.0, objects.shape.Level());
        EXPECT_EQ(differential ? 9.0 : 1.0, objects.field.Level());
        EXPECT_EQ(differential ? "changed" : "untitled", objects.title.value);
        EXPECT_EQ(differential ? 99 : 1, objects.colour.Number());
        // A differential stream without the group's entry leaves the whole group as it is.
        EXPECT_EQ(differential ? 99.0 : 1000.0, objects.freq.value);
        EXPECT_EQ(differential ? "changed" : "band", objects.label.value);
    }
}

TEST(ModelObjectValue, ADifferentialGroupEntryChangesOnlyTheMembersItHolds) {
    SObjects objects;
    objects.Disturb();
    CXmlDataObject document("Root", 0);
    document.SetDifferential(true);
    // Writes the stored form of a group by hand: the members' values directly under their
    // identifiers, here without "label".
    struct SFreqOnly : Wexel::Serialization::ISerialize {
        bool SerializeTo(Wexel::Serialization::IWriteDataStream &s) const override {
            return s.WriteDouble("freq", 50.0);
        }
    };
    document.WriteObject("filter", SFreqOnly());
    EXPECT_TRUE(DeSerializeDynamicObject(document, "filter", objects.Object("filter")));
    EXPECT_EQ(50.0, objects.freq.value);
    // The value from Disturb survives. A reset would have given "band", and a restore "low".
    EXPECT_EQ("changed", objects.label.value);
}

TEST(ModelObjectValue, AStoredGroupKeepsItsValuesWhenAMemberHasNoStoredValue) {
    SObjects objects;
    CXmlDataObject document("Root", 0);
    ASSERT_TRUE(WriteObjectValue(document, "filter", objects.Object("filter")));
    // Added after the group was written, so the stored entry has nothing for "reset". An action is
    // also a kind that cannot be read, and neither fact may make the read fail or push the other
    // members to their defaults.
    objects.model.Add(objects.filter.members, "reset", new CAction());
    objects.Disturb();
    EXPECT_TRUE(DeSerializeDynamicObject(document, "filter", objects.Object("filter")));
    EXPECT_EQ(440.0, objects.freq.value);
    EXPECT_EQ("low", objects.label.value);
}

// Listeners of the members read may change the group: here the label's listener adds members enough to make
// the group's dictionary grow its table, and the frequency's listener takes the frequency's own entry out.
TEST(ModelObjectValue, ListenersChangingAGroupWhileItsMembersAreReadLeaveTheReadIntact) {
    SObjects objects;
    CXmlDataObject document("Root", 0);
    ASSERT_TRUE(WriteObjectValue(document, "filter", objects.Object("filter")));
    // Comes before the listeners are attached, so that they react to the read alone.
    objects.Disturb();
    int added = 0;
    WexelTest::CLambdaCommand grow([&] {
        // The counter goes on across calls and keeps the names distinct. Its final value of 64
        // therefore also shows that the label's listener ran exactly once.
        for (int i = 0; i < 64; ++i)
            objects.model.Add(objects.filter.members, ("extra" + std::to_string(added++)).c_str(), new CParam(0, 0));
    });
    // Only the dictionary entry goes; the model keeps the object alive, which lets the test read
    // its value after the removal.
    WexelTest::CLambdaCommand leave([&] { objects.filter.members.Remove("freq"); });
    objects.label.GetValueChangedEventProvider().AddListener(grow);
    objects.freq.GetValueChangedEventProvider().AddListener(leave);

    EXPECT_TRUE(DeSerializeDynamicObject(document, "filter", objects.Object("filter")));
    // The commands are declared after the objects and so are destroyed before them. They are taken
    // off first, so that the events do not outlive their listeners.
    objects.label.GetValueChangedEventProvider().RemoveListener(grow);
    objects.freq.GetValueChangedEventProvider().RemoveListener(leave);

    EXPECT_EQ(440.0, objects.freq.value);
    EXPECT_EQ(nullptr, objects.filter.members.Find("freq"));
    EXPECT_EQ("low", objects.label.value);
    EXPECT_EQ(64, added);
}

// The entry exists but says that it holds no curve. With no Disturb here, 2.0 is the start value
// left alone and 1.0 is the default.
TEST(ModelObjectValue, ANullStoredCurveGivesTheDefaultOnlyOnAFullStream) {
    for (bool differential : {false, true}) {
        SObjects objects;
        CXmlDataObject document("Root", 0);
        document.SetDifferential(differential);
        struct SNull : Wexel::Serialization::ISerialize {
            bool SerializeTo(Wexel::Serialization::IWriteDataStream &s) const override {
                return s.WriteBool("isNull", true);
            }
        };
        document.WriteObject("shape", SNull());
        EXPECT_TRUE(DeSerializeDynamicObject(document, "shape", objects.Object("shape")));
        EXPECT_EQ(differential ? 2.0 : 1.0, objects.shape.Level());
    }
}

TEST(ModelObjectValue, ValuesOfTheWrongKindCountAsMissing) {
    SObjects objects;
    CMemDataObject stream;
    // Text that looks like a number must not be converted: gain has to end at its default 0.5,
    // neither at 0.3 nor at the disturbed 0.9.
    stream.WriteString("gain", "0.3");
    stream.WriteDouble("title", 1.0);
    stream.WriteDouble("shape", 1.0);
    objects.Disturb();
    for (const char *id : {"gain", "title", "shape"})
        EXPECT_TRUE(DeSerializeDynamicObject(stream, id, objects.Object(id)));
    EXPECT_EQ(0.5, objects.gain.value);
    EXPECT_EQ("untitled", objects.title.value);
    EXPECT_EQ(1.0, objects.shape.Level());
}

TEST(ModelObjectValue, ObjectsOfOtherKindsAreNotHandled) {
    CModel model;
    model.Add("action", new CAction());
    // Registering the parameter through its read-only interface hides SetValue from the reader,
    // although the object behind it has one.
    model.Add<IConstCaptureParam>("meter", new CParam(1.0, 0.0));
    CMemDataObject stream;
    EXPECT_FALSE(DeSerializeDynamicObject(stream, "action", *model.dictionary.Find("action")));
    EXPECT_FALSE(DeSerializeDynamicObject(stream, "meter", *model.dictionary.Find("meter")));
    EXPECT_FALSE(WriteObjectValue(stream, "action", *model.dictionary.Find("action")));
    // A refused write must not leave an empty entry behind.
    EXPECT_FALSE(stream.Contains("action"));
    // A read-only parameter is written but not read.
    EXPECT_TRUE(WriteObjectValue(stream, "meter", *model.dictionary.Find("meter")));
    // Starts at 0, so that the 1.0 checked below can only have come from the stream.
    double meter = 0;
    EXPECT_TRUE(stream.ReadDouble("meter", &meter));
    EXPECT_EQ(1.0, meter);
}

// The objects here are writable, yet the identifier expected is that of the read-only interface.
// An object of none of the handled kinds, such as an action, gives null.
TEST(ModelObjectValue, TypeIdentifierNamesTheFirstReadOnlyKind) {
    SObjects objects;
    objects.model.Add("action", new CAction());
    const std::pair<const char *, const char *> cases[] = {
        {"gain", "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}"},   {"title", "{30196F3F-B5D5-4571-930A-83D3F0E32D16}"},
        {"shape", "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}"},  {"field", "{72BCFC64-1048-4321-BA13-3A56808BD2F3}"},
        {"colour", "{3DBC9638-F75F-40c4-866D-74377031ECC8}"}, {"filter", "{0779F8E6-34E0-4DA5-9307-ECC37BE0FA8A}"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(c.second, GetObjectTypeID(objects.Object(c.first))) << c.first;
    EXPECT_EQ(nullptr, GetObjectTypeID(objects.Object("action")));
}

// Two answers are kept apart: the return value says whether the object is of the writer's kind,
// and the last argument whether its value was stored. The key is checked to be still absent after
// the refusals, before the matching writer uses it.
TEST(ModelObjectValue, PolymorphicWritersAnswerOnlyForTheirKind) {
    SObjects objects;
    CMemDataObject stream;
    bool written = false;
    EXPECT_FALSE(Wexel::AppEngine::SerializeCurveObject(stream, "x", objects.Object("field"), written));
    EXPECT_FALSE(Wexel::AppEngine::SerializeSurfaceObject(stream, "x", objects.Object("shape"), written));
    EXPECT_FALSE(Wexel::AppEngine::SerializeCustomPropertyObject(stream, "x", objects.Object("gain"), written));
    EXPECT_FALSE(stream.Contains("x"));
    EXPECT_TRUE(Wexel::AppEngine::SerializeSurfaceObject(stream, "x", objects.Object("field"), written));
    EXPECT_TRUE(written);
    EXPECT_TRUE(stream.Contains("x"));
}

TEST(ModelObjectValue, AGroupHoldingItselfNeitherHangsNorOverflows) {
    CModel model;
    auto &group = model.Add("loop", new CGroup());
    // Wrapped by hand instead of through CModel::Add, which would take ownership of the group a
    // second time and delete it twice.
    group.members.Add("loop",
                      Wexel::Runtime::MakeIDynamicObject(static_cast<Wexel::DataModel::IObjectsGroup *>(&group), 0), 1);
    CMemDataObject stream;
    // The nesting has no end, so the write has to give up at some depth and report failure.
    // Reading walks the same loop with nothing stored and must still return, this time with
    // success.
    EXPECT_FALSE(WriteObjectValue(stream, "loop", *model.dictionary.Find("loop")));
    EXPECT_TRUE(DeSerializeDynamicObject(CMemDataObject(), "loop", *model.dictionary.Find("loop")));
}

} // namespace ModelObjectValueTest
