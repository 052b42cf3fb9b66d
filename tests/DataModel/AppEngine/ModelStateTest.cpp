/*
 * Tests the snapshot of a whole model. Store copies the values found in a dictionary into lists of
 * named records, SerializeTo and DeSerializeFrom move those lists through a stream, and Restore
 * applies them to a dictionary, either fully or differentially. ReadModelState and WriteModelState
 * join these steps for a preset document. Some tests take a state from the model, while others
 * build the stored lists by hand to control order, version, missing keys and odd records.
 * Collections need special care, since setting a count can create the objects that further records
 * refer to.
 */
#include "Wexel/DataModel/AppEngine/ModelState.h"

#include "Support/LambdaCommand.h"
#include "Support/StreamTestSupport.h"

#include "ModelFakes.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

// The explicit instantiation brings the factory's static members into the program, so that stored
// number properties can be recreated by their type identifier. It stands outside the test
// namespaces because a template can be instantiated explicitly only from a namespace that encloses
// it.
template struct Wexel::Runtime::TStaticFactory<ModelFakes::CNumberProperty,
                                               Wexel::DataModel::Objects::IDynamicPropertyValue>;

namespace ModelStateTest {

namespace {

using StreamTest::CWriter;

using namespace ModelFakes;
using Wexel::AppEngine::CModelState;
using Wexel::Serialization::CMemDataObject;
using Wexel::Serialization::CXmlDataObject;
using Wexel::Serialization::IReadDataStream;
using Wexel::Serialization::ISerialize;
using Wexel::Serialization::IWriteDataStream;

// Keeps the order of the list, so comparing the result with a literal checks the sorting as well
// as the content.
template <class List> std::vector<std::string> Names(const List &list) {
    std::vector<std::string> names;
    for (const auto &record : list)
        names.push_back(record.GetName());
    return names;
}

// The objects of every kind, with a read-only parameter, a read-only custom property and a collection.
struct SModel : SObjects {
    // The base constructor has already added its objects. The parameter and the property here are
    // registered through const interfaces, so a restore finds no setter for them.
    SModel() {
        model.Add<IConstCaptureParam>("meter", &meter);
        model.Add<IConstCaptureCustomProperty>("skinData", &skinData);
        model.Add("rows", &rows);
    }

    // The value differs from the default of 0.0, so a restore that wrongly reset this object would
    // be noticed.
    CParam &meter = *new CParam(-6.0, 0.0);
    CProperty &skinData = *new CProperty(9, 0);
    CCollection &rows = *new CCollection();
};

// A stored list in the list form: "<item>Count" and one child per record with "name" and "value".
template <class T> CWriter NamedValues(const char *item, std::vector<std::pair<const char *, T>> records) {
    // Captures by value, because the writer returned is used after this function has ended. With
    // item "p" and the single record gain = 0.75, it writes pCount = 1 and a child p0 holding name
    // "gain" and value 0.75.
    return CWriter([item, records](IWriteDataStream &list) {
        list.WriteInt((std::string(item) + "Count").c_str(), static_cast<int>(records.size()));
        for (std::size_t i = 0; i < records.size(); ++i) {
            const auto record = records[i];
            list.WriteObject((item + std::to_string(i)).c_str(), CWriter([record](IWriteDataStream &s) {
                                 if (!s.WriteString("name", record.first))
                                     return false;
                                 // The branch is chosen at compile time from T, so doubles are
                                 // stored as doubles and counts as integers; a value written as
                                 // the wrong kind would count as missing when read.
                                 if constexpr (std::is_same_v<T, double>)
                                     return s.WriteDouble("value", record.second);
                                 else
                                     return s.WriteInt("value", record.second);
                             }));
        }
        return true;
    });
}

// T cannot be deduced from a nested braced list. This wrapper and NamedInts fix it, so tests can
// write their records in braces.
CWriter NamedDoubles(const char *item, std::vector<std::pair<const char *, double>> records) {
    return NamedValues(item, std::move(records));
}

CWriter NamedInts(const char *item, std::vector<std::pair<const char *, int>> records) {
    return NamedValues(item, std::move(records));
}

} // namespace

TEST(ModelState, StoreTakesWritableValuesCountsAndGroupsSortedByName) {
    SModel m;
    // Set directly, as no objects have to be created for the two rows.
    m.rows.count = 2;
    CModelState state;
    state.Store(m.model.dictionary);

    // "meter" is missing because it has no setter, and "freq" because it belongs to the nested
    // state of "filter".
    EXPECT_EQ((std::vector<std::string>{"gain"}), Names(state.GetParams()));
    EXPECT_EQ(0.25, state.GetParams().front().GetValue());
    EXPECT_EQ((std::vector<std::string>{"shape"}), Names(state.GetCurves()));
    EXPECT_EQ(2.0, state.GetCurves().front().GetValue()->Compute(0));
    EXPECT_EQ((std::vector<std::string>{"field"}), Names(state.GetSurfaces()));
    EXPECT_EQ((std::vector<std::string>{"title"}), Names(state.GetStrings()));
    EXPECT_STREQ("lead", state.GetStrings().front().GetValue().GetCString());
    // Read-only custom properties are kept; read-only parameters are not.
    EXPECT_EQ((std::vector<std::string>{"colour", "skinData"}), Names(state.GetProperties()));
    // A count is recorded under the collection's identifier followed by ".count".
    EXPECT_EQ((std::vector<std::string>{"rows.count"}), Names(state.GetCollectionCounts()));
    EXPECT_EQ(2, state.GetCollectionCounts().front().GetValue());
    ASSERT_EQ((std::vector<std::string>{"filter"}), Names(state.GetGroups()));
    // The value of a group record is itself a complete state, with its own lists for the members.
    const CModelState &nested = state.GetGroups().front().GetValue();
    EXPECT_EQ((std::vector<std::string>{"freq"}), Names(nested.GetParams()));
    EXPECT_EQ((std::vector<std::string>{"label"}), Names(nested.GetStrings()));

    // The state holds copies: changing the model afterwards leaves it as it was.
    m.shape.SetValue(Wexel::Math::CConstantFunction(5.0));
    EXPECT_EQ(2.0, state.GetCurves().front().GetValue()->Compute(0));
}

TEST(ModelState, StoredFormRestoresEveryValue) {
    SModel m;
    CModelState state;
    state.Store(m.model.dictionary);

    CXmlDataObject document("Root", 0);
    ASSERT_TRUE(document.WriteObject("state", state));
    // Reading into a fresh state makes sure that the values come from the document and not from
    // what Store left behind.
    CModelState read;
    ASSERT_TRUE(document.ReadObject("state", read));
    m.Disturb();
    // False asks for a full restore, true for a differential one.
    read.Restore(m.model.dictionary, false);
    m.ExpectStartValues();
}

// A list is a child object that holds its count and its records, and the count key starts with the
// list's item letter. Surfaces and strings share "sCount" without clashing, as they are separate
// children.
TEST(ModelState, StoredFormListsEveryKeyWithItsItemName) {
    SModel m;
    CModelState state;
    state.Store(m.model.dictionary);
    CMemDataObject stored;
    ASSERT_TRUE(state.SerializeTo(stored));

    int version = 0;
    EXPECT_TRUE(stored.ReadInt("version", &version));
    EXPECT_EQ(4, version);
    const std::pair<const char *, const char *> lists[] = {
        {"params", "pCount"},     {"curves", "cCount"},           {"surfaces", "sCount"}, {"strings", "sCount"},
        {"properties", "pCount"}, {"collectionCounts", "cCount"}, {"groups", "gCount"},
    };
    for (const auto &list : lists) {
        struct SCount : Wexel::Serialization::IDeSerialize {
            const char *name = nullptr;
            // Starts at -1, so a missing count key fails the check below just as an empty list
            // does.
            int count = -1;
            bool DeSerializeFrom(const IReadDataStream &s) override { return s.ReadInt(name, &count); }
        } reader;
        reader.name = list.second;
        EXPECT_TRUE(stored.ReadObject(list.first, reader)) << list.first;
        // The model has at least one object for each list. The collection counts too: with no rows
        // it still gives a record, whose value is 0.
        EXPECT_GE(reader.count, 1) << list.first;
    }
}

TEST(ModelState, FullRestoreResetsWhatTheStateLacksAndDifferentialKeepsIt) {
    for (bool differential : {false, true}) {
        SModel m;
        // Nothing was stored, so the state names no object at all. A full restore then takes gain
        // from 0.9 to its default 0.5, and a differential one leaves it at 0.9.
        CModelState empty;
        m.Disturb();
        empty.Restore(m.model.dictionary, differential);
        EXPECT_EQ(differential ? 0.9 : 0.5, m.gain.value);
        EXPECT_EQ(differential ? 9.0 : 1.0, m.shape.Level());
        EXPECT_EQ(differential ? 9.0 : 1.0, m.field.Level());
        EXPECT_EQ(differential ? "changed" : "untitled", m.title.value);
        EXPECT_EQ(differential ? 99 : 1, m.colour.Number());
        // Read-only objects and the members of groups the state does not name are left alone.
        EXPECT_EQ(-6.0, m.meter.value);
        EXPECT_EQ(9, m.skinData.Number());
        // Even a full restore does not enter a group without a record. This differs from reading
        // the group from a full stream with DeSerializeDynamicObject, which puts its members back
        // to their defaults.
        EXPECT_EQ(99.0, m.freq.value);
    }
}

// The state already holds the model's values when it reads a document with nothing but "params".
TEST(ModelState, ReadingAStreamMissingKeysFullyFailsButDifferentiallyOverlays) {
    for (bool differential : {false, true}) {
        SModel m;
        CModelState state;
        state.Store(m.model.dictionary);
        CXmlDataObject document("Root", 0);
        document.SetDifferential(differential);
        document.WriteObject("params", NamedDoubles("p", {{"gain", 0.75}}));

        // The full read reports failure because of the missing lists, the differential one
        // success. In both cases the list that was present has been taken over, so gain becomes
        // 0.75 instead of 0.25.
        EXPECT_EQ(differential, state.DeSerializeFrom(document));
        EXPECT_EQ(0.75, state.GetParams().front().GetValue());
        // Lists the stream lacks keep what was stored.
        EXPECT_EQ((std::vector<std::string>{"title"}), Names(state.GetStrings()));
        m.Disturb();
        state.Restore(m.model.dictionary, differential);
        EXPECT_EQ(0.75, m.gain.value);
        // Restored from the list that survived the read; had that list been dropped, the title
        // would be "untitled" or "changed".
        EXPECT_EQ("lead", m.title.value);
    }
}

TEST(ModelState, VersionDecidesWhichListsAFullStreamGives) {
    struct SCase {
        int version; // 0: no version written
        bool differential;
        bool counts, properties, groups;
    };
    // Counts are read from version 2 on, properties from 3 and groups from 4, and a document
    // without a version is treated like version 1. The last row shows that a differential stream
    // gives its lists whatever the version says.
    const SCase cases[] = {
        {0, false, false, false, false}, {1, false, false, false, false}, {2, false, true, false, false},
        {3, false, true, true, false},   {4, false, true, true, true},    {1, true, true, true, true},
    };
    for (const SCase &c : cases) {
        SModel m;
        m.rows.count = 2;
        CModelState source;
        source.Store(m.model.dictionary);
        CXmlDataObject document("Root", 0);
        ASSERT_TRUE(source.SerializeTo(document));
        // The document holds all the lists, and the loop then alters just the version. What is
        // left out is therefore decided by the number and not by missing content.
        if (c.version)
            document.WriteInt("version", c.version);
        else
            document.Remove("version");
        // Set after writing, so that it affects reading alone.
        document.SetDifferential(c.differential);

        CModelState read;
        // Lists skipped because of the version do not count as failures.
        EXPECT_TRUE(read.DeSerializeFrom(document)) << c.version;
        EXPECT_EQ(1u, read.GetParams().size()) << c.version;
        EXPECT_EQ(c.counts, !read.GetCollectionCounts().empty()) << c.version;
        EXPECT_EQ(c.properties, !read.GetProperties().empty()) << c.version;
        EXPECT_EQ(c.groups, !read.GetGroups().empty()) << c.version;
    }
}

TEST(ModelState, SortingKeepsTheStoredOrderOfEqualNames) {
    CMemDataObject stored;
    // Names are ordered by character code: "B" comes before "a", and "a" before "ab". The two
    // records named "b" must stay in stored order, 1.0 before 2.0, which an unstable sort would
    // not guarantee.
    stored.WriteObject("params", NamedDoubles("p", {{"b", 1.0}, {"a", 0.0}, {"b", 2.0}, {"B", 3.0}, {"ab", 4.0}}));
    CModelState state;
    // The result is ignored: the stream has no other lists, so a full read reports failure while
    // still delivering the parameters.
    state.DeSerializeFrom(stored);
    std::vector<std::pair<std::string, double>> order;
    for (const auto &record : state.GetParams())
        order.emplace_back(record.GetName(), record.GetValue());
    EXPECT_EQ(
        (std::vector<std::pair<std::string, double>>{{"B", 3.0}, {"a", 0.0}, {"ab", 4.0}, {"b", 1.0}, {"b", 2.0}}),
        order);
}

TEST(ModelState, ACountThatCreatesObjectsLetsTheirRecordsApplyInTheSameRestore) {
    CModel model;
    auto &rows = model.Add("rows", new CCollection());
    std::vector<CCollection *> cols;
    // Growing "rows" to 3 adds row0.cols, row1.cols and row2.cols to the dictionary while Restore
    // is still working on it.
    rows.onAdd = [&](int i) {
        cols.push_back(&model.Add(("row" + std::to_string(i) + ".cols").c_str(), new CCollection()));
    };
    CMemDataObject stored;
    // Without a version of at least 2, a full stream would not give its counts.
    stored.WriteInt("version", 4);
    // Sorted, the record of the nested collection comes before the one that creates it.
    stored.WriteObject("collectionCounts", NamedInts("c", {{"rows.count", 3}, {"row2.cols.count", 4}}));
    CModelState state;
    state.DeSerializeFrom(stored);
    // "row2.cols.count" sorts before "rows.count", since '2' precedes 's', so its collection does
    // not exist when the record is first met. The walk has to come back to it after the rows have
    // been created.
    state.Restore(model.dictionary, true);

    EXPECT_EQ(3, rows.GetCount());
    ASSERT_EQ(3u, cols.size());
    EXPECT_EQ(4, cols[2]->GetCount());
    // Created by the same restore but named by no record, so it keeps its initial count.
    EXPECT_EQ(0, cols[0]->GetCount());
}

TEST(ModelState, CollectionsThatRefuseOrUndoCountsCannotKeepTheWalkGoing) {
    CModel model;
    auto &stubborn = model.Add("stubborn", new CCollection());
    stubborn.stubborn = true;
    auto &a = model.Add("a", new CCollection());
    auto &b = model.Add("b", new CCollection());
    // Each collection resets the other whenever its own count changes.
    a.onAdd = [&](int) { b.count = 0; };
    b.onAdd = [&](int) { a.count = 0; };

    CMemDataObject stored;
    stored.WriteInt("version", 4);
    stored.WriteObject("collectionCounts", NamedInts("c", {{"a.count", 1}, {"b.count", 1}, {"stubborn.count", 5}}));
    CModelState state;
    state.DeSerializeFrom(stored);
    state.Restore(model.dictionary, false);

    // A collection that ignored its count is not tried again, while one that another collection
    // reset may be set at most once more.
    EXPECT_EQ(1, stubborn.sets);
    EXPECT_LE(a.sets, 2);
    EXPECT_LE(b.sets, 2);
}

TEST(ModelState, ACountRecordNamesItsCollectionWithoutItsLastSixCharacters) {
    CModel model;
    auto &rows = model.Add("rows", new CCollection());
    auto &cols = model.Add("cols", new CCollection());
    CMemDataObject stored;
    stored.WriteInt("version", 4);
    stored.WriteObject("collectionCounts",
                       NamedInts("c", {{"rows.count", 2}, {"cols+sizes", 3}, {"short", 4}, {"meter.count", 5}}));
    model.Add("meter", new CParam(1.0, 0.0));
    CModelState state;
    state.DeSerializeFrom(stored);
    // The unusable records are read and kept; they are dropped only when the state is applied.
    ASSERT_EQ(4u, state.GetCollectionCounts().size());
    state.Restore(model.dictionary, true);
    EXPECT_EQ(2, rows.GetCount());
    EXPECT_EQ(3, cols.GetCount());
}

TEST(ModelState, NullCurveRecordLeavesTheCurveAsItIs) {
    SModel m;
    CModelState state;
    state.Store(m.model.dictionary);
    CXmlDataObject document("Root", 0);
    // Writes the whole state first, so the document has the version and the other lists, and the
    // read below succeeds.
    state.SerializeTo(document);
    // Replace the curve list by one whose single record holds no object.
    document.WriteObject("curves", CWriter([](IWriteDataStream &list) {
                             list.WriteInt("cCount", 1);
                             return list.WriteObject("c0", CWriter([](IWriteDataStream &s) {
                                                         s.WriteString("name", "shape");
                                                         return s.WriteObject("value", CWriter([](IWriteDataStream &v) {
                                                                                  return v.WriteBool("isNull", true);
                                                                              }));
                                                     }));
                         }));
    CModelState read;
    ASSERT_TRUE(read.DeSerializeFrom(document));
    ASSERT_EQ(1u, read.GetCurves().size());
    // The record is kept with a null value, so code that walks the curves must check the pointer
    // before using it.
    EXPECT_EQ(nullptr, read.GetCurves().front().GetValue());
    // 6.0 is neither the start value 2.0 nor the default 1.0. That it survives a full restore
    // shows that a record without a curve still shields the object from being reset.
    m.shape.SetValue(Wexel::Math::CConstantFunction(6.0));
    read.Restore(m.model.dictionary, false);
    EXPECT_EQ(6.0, m.shape.Level());
}

TEST(ModelState, CopiesOwnTheirOwnValues) {
    SModel m;
    CModelState state;
    state.Store(m.model.dictionary);
    {
        // Both copies are destroyed at the end of the block. If they shared curves or surfaces
        // with the original, the checks after it would use freed objects.
        CModelState copy(state);
        CModelState assigned;
        assigned = copy;
        // Compares addresses, not values: a copied curve has to be a new object.
        EXPECT_NE(state.GetCurves().front().GetValue(), copy.GetCurves().front().GetValue());
        EXPECT_NE(state.GetGroups().front().GetValue().GetParams().size(), 0u);
    }
    EXPECT_EQ(2.0, state.GetCurves().front().GetValue()->Compute(0));
    EXPECT_EQ(3.0, state.GetSurfaces().front().GetValue()->Compute(0, 0));
    // Restoring from the original after its copies are gone covers the remaining lists and the
    // nested group.
    m.Disturb();
    state.Restore(m.model.dictionary, false);
    m.ExpectStartValues();
}

TEST(ModelState, ClearEmptiesEveryList) {
    SModel m;
    CModelState state;
    state.Store(m.model.dictionary);
    state.Clear();
    EXPECT_TRUE(state.GetParams().empty() && state.GetCurves().empty() && state.GetSurfaces().empty() &&
                state.GetStrings().empty() && state.GetProperties().empty() && state.GetCollectionCounts().empty() &&
                state.GetGroups().empty());
}

TEST(ModelState, AGroupHoldingItselfIsStoredToABoundedDepth) {
    CModel model;
    auto &group = model.Add("loop", new CGroup());
    // Wrapped directly, since the model already owns the group and must not delete it twice.
    group.members.Add("loop",
                      Wexel::Runtime::MakeIDynamicObject(static_cast<Wexel::DataModel::IObjectsGroup *>(&group), 0), 1);
    CModelState state;
    state.Store(model.dictionary);
    int depth = 0;
    // Follows the first group record from level to level until a state has no groups. The result
    // has to be more than 1, to show that nested groups are entered, and below 1000, to show that
    // the descent stops; the exact limit is left open.
    for (const CModelState *level = &state; !level->GetGroups().empty(); level = &level->GetGroups().front().GetValue())
        ++depth;
    EXPECT_GT(depth, 1);
    EXPECT_LT(depth, 1000);
}

// Listeners of the values put back may change the dictionary: here the title's listener adds objects
// enough to make the dictionary grow its table, and the gain's listener takes the gain's own entry out.
TEST(ModelState, ListenersChangingTheDictionaryWhileDefaultsArePutBackLeaveTheRestoreIntact) {
    SObjects m;
    // Done before the listeners are attached, so that they run during the restore alone.
    m.Disturb();
    int added = 0;
    WexelTest::CLambdaCommand grow([&] {
        for (int i = 0; i < 64; ++i)
            m.model.Add(("extra" + std::to_string(added++)).c_str(), new CParam(0, 0));
    });
    // The entry disappears while gain is being set. The object itself lives on in the model, so
    // its value can still be checked.
    WexelTest::CLambdaCommand leave([&] { m.model.dictionary.Remove("gain"); });
    m.title.GetValueChangedEventProvider().AddListener(grow);
    m.gain.GetValueChangedEventProvider().AddListener(leave);

    // An empty state restored fully puts the writable objects back to their defaults, and so calls
    // both listeners while the dictionary is being walked.
    CModelState().Restore(m.model.dictionary, false);
    // The commands are destroyed before the model, so they are taken off its events first.
    m.title.GetValueChangedEventProvider().RemoveListener(grow);
    m.gain.GetValueChangedEventProvider().RemoveListener(leave);

    EXPECT_EQ(0.5, m.gain.value);
    EXPECT_EQ(nullptr, m.model.dictionary.Find("gain"));
    EXPECT_EQ(1.0, m.shape.Level());
    EXPECT_EQ(1.0, m.field.Level());
    EXPECT_EQ("untitled", m.title.value);
    EXPECT_EQ(1, m.colour.Number());
    // One call of the title's listener adds 64 objects, so this total means that the title was set
    // exactly once.
    EXPECT_EQ(64, added);
}

TEST(ModelState, PresetsRestoreTheModelFullyOrOverlayItDifferentially) {
    SModel source;
    CXmlDataObject full("Preset", 0);
    // The source is never disturbed, so the preset holds the start values, and a second model can
    // be checked against them.
    ASSERT_TRUE(Wexel::AppEngine::WriteModelState(full, source.model.dictionary));
    SModel target;
    target.Disturb();
    EXPECT_TRUE(Wexel::AppEngine::ReadModelState(full, target.model.dictionary));
    target.ExpectStartValues();

    // A differential preset holding one value changes that value only.
    CXmlDataObject partial("DiffPreset", 0);
    partial.SetDifferential(true);
    // The state is looked for under the key "state". No version is written, and a differential
    // read does not need one.
    partial.WriteObject("state", CWriter([](IWriteDataStream &state) {
                            return state.WriteObject("params", NamedDoubles("p", {{"gain", 0.125}}));
                        }));
    target.Disturb();
    EXPECT_TRUE(Wexel::AppEngine::ReadModelState(partial, target.model.dictionary));
    EXPECT_EQ(0.125, target.gain.value);
    EXPECT_EQ("changed", target.title.value);
    // The group has no record in the partial preset, so its members keep the disturbed values.
    EXPECT_EQ(99.0, target.freq.value);

    // A full document without a state puts the model back to its defaults.
    CXmlDataObject empty("Preset", 0);
    // False here does not mean that the model is untouched: no state was found, yet gain goes from
    // 0.125 to its default 0.5.
    EXPECT_FALSE(Wexel::AppEngine::ReadModelState(empty, target.model.dictionary));
    EXPECT_EQ(0.5, target.gain.value);
    EXPECT_EQ("untitled", target.title.value);
}

} // namespace ModelStateTest
