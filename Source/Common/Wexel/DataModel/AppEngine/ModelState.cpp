/*
 * Takes a snapshot of a dictionary's objects into lists sorted by name, one list per kind of
 * value, and writes, reads and applies it. Storing clones polymorphic values, so the snapshot owns
 * its data and does not depend on the live objects afterwards. Restoring finds each record's
 * object by name in the dictionary it is given. A nested group is a whole state of its own, so
 * storing, restoring and copying recurse through it. The two free functions at the end tie these
 * steps to the child "state" of a stream.
 */
#include "Wexel/DataModel/AppEngine/ModelState.h"

#include "Wexel/Core/Runtime/DynamicObjectsDictionary.h"
#include "Wexel/Core/Serialization/StdContainerSerializer.h"
#include "Wexel/DataModel/AppEngine/DictionaryWalk.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Collection.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/CustomPropertyInfo.h"
#include "Wexel/DataModel/Objects/DynamicPropertyValue.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/StringInfo.h"
#include "Wexel/DataModel/Objects/SurfaceInfo.h"
#include "Wexel/DataModel/ObjectsGroup.h"
#include "Wexel/Math/Functions/BinaryFunction.h"
#include "Wexel/Math/Functions/Function.h"

#include <cstring>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Wexel::AppEngine {

using namespace DataModel::Objects;
using Runtime::GetInterface;
using Runtime::IConstDynamicObjectsDictionary;
using Runtime::IDynamicObject;

namespace {

// Marks the name of a count record: a collection "rows" is recorded as "rows.count". The array
// includes the terminating zero, so its size is 7 and the suffix length 6.
const char kCountSuffix[] = ".count";
const std::size_t kCountSuffixLength = sizeof kCountSuffix - 1;

// Groups nested deeper than this are not followed: a group that holds itself must not recurse without end.
const int kMaxStateGroupDepth = 64;

// Sorting a list relinks its nodes and assigns no records, which is needed because the records
// that own a pointer cannot be assigned. Names compare by bytes, so upper and lower case differ.
template <class Record> void SortByName(std::list<Record> &list) {
    list.sort([](const Record &a, const Record &b) { return std::strcmp(a.GetName(), b.GetName()) < 0; });
}

template <class Record>
bool WriteList(Serialization::IWriteDataStream &stream, const char *key, const std::list<Record> &list,
               const char *itemName) {
    return stream.WriteObject(key, Serialization::TStdContainerSerializer<std::list<Record>>(list, itemName));
}

template <class Record>
bool ReadList(const Serialization::IReadDataStream &stream, const char *key, std::list<Record> &list,
              const char *itemName) {
    Serialization::TStdContainerDeSerializer<Record, std::list<Record>> reader(list, itemName);
    return stream.ReadObject(key, reader);
}

// The capture object of kind I that the dictionary holds under id, or null.
template <class I> I *FindObject(const IConstDynamicObjectsDictionary &dictionary, const char *id) {
    // Null covers both an unknown identifier and an object of another kind, so callers skip either
    // case with one test.
    IDynamicObject *object = dictionary.Find(id);
    return object ? GetInterface<I>(*object) : nullptr;
}

// The record remains the owner of its value and passes only a reference. A record that holds no
// value is skipped.
template <class Record, class Capture>
void RestorePolymorphicValues(const IConstDynamicObjectsDictionary &dictionary, const std::list<Record> &records) {
    for (const Record &record : records)
        if (auto *capture = FindObject<Capture>(dictionary, record.GetName()))
            if (record.GetValue())
                capture->SetValue(*record.GetValue());
}

} // namespace

CModelState::CModelState() = default;

// The copy is deep: the owning records clone their objects, and each group record copies its
// nested state in turn.
CModelState::CModelState(const CModelState &other)
    : m_params(other.m_params), m_curves(other.m_curves), m_surfaces(other.m_surfaces), m_strings(other.m_strings),
      m_properties(other.m_properties), m_collectionCounts(other.m_collectionCounts), m_groups(other.m_groups) {}

CModelState &CModelState::operator=(const CModelState &other) {
    if (this != &other) {
        // The copy is complete before any member changes, so an exception while cloning leaves
        // this state as it was. The swaps then move whole lists without assigning records, and the
        // old content is deleted with the local copy.
        CModelState copy(other);
        m_params.swap(copy.m_params);
        m_curves.swap(copy.m_curves);
        m_surfaces.swap(copy.m_surfaces);
        m_strings.swap(copy.m_strings);
        m_properties.swap(copy.m_properties);
        m_collectionCounts.swap(copy.m_collectionCounts);
        m_groups.swap(copy.m_groups);
    }
    return *this;
}

CModelState::~CModelState() {
    Clear();
}

// Clearing the curve, surface and property lists also deletes the objects their records own.
void CModelState::Clear() {
    m_params.clear();
    m_curves.clear();
    m_surfaces.clear();
    m_strings.clear();
    m_properties.clear();
    m_collectionCounts.clear();
    m_groups.clear();
}

// Makes the order of records depend on names alone, not on the order in which a dictionary was
// walked or a stream was read.
void CModelState::Sort() {
    SortByName(m_params);
    SortByName(m_curves);
    SortByName(m_surfaces);
    SortByName(m_strings);
    SortByName(m_properties);
    SortByName(m_collectionCounts);
    SortByName(m_groups);
}

void CModelState::Store(const IConstDynamicObjectsDictionary &dictionary) {
    StoreAt(dictionary, 0);
}

// The dictionary passed to Store has depth 0, and each nested group is stored one deeper. A group
// met at depth 63 is still followed, to depth 64; one met at depth 64 gets a record with its name
// and an empty state.
void CModelState::StoreAt(const IConstDynamicObjectsDictionary &dictionary, int depth) {
    Clear();
    ForEachObject(dictionary, [&](const char *id, IDynamicObject &object) {
        if (const auto *collection = GetInterface<DataModel::ICollection>(object))
            m_collectionCounts.emplace_back((std::string(id) + kCountSuffix).c_str(), collection->GetCount());
    });
    ForEachObject(dictionary, [&](const char *id, IDynamicObject &object) {
        // The tests are independent, not alternatives: an object that offers several of these
        // interfaces gets a record in each matching list.
        if (const auto *param = GetInterface<ICaptureParam>(object))
            m_params.emplace_back(id, param->GetValue());
        if (const auto *curve = GetInterface<ICaptureCurve>(object))
            m_curves.emplace_back(id, curve->GetValue().Clone());
        if (const auto *surface = GetInterface<ICaptureSurface>(object))
            m_surfaces.emplace_back(id, surface->GetValue().Clone());
        if (const auto *string = GetInterface<ICaptureString>(object)) {
            const char *text = string->GetValue();
            m_strings.emplace_back(id, text ? text : "");
        }
        if (const auto *property = GetInterface<IConstCaptureCustomProperty>(object))
            m_properties.emplace_back(id, property->GetValue().Clone());
        if (const auto *group = GetInterface<DataModel::IConstObjectsGroup>(object)) {
            // The record is added first and its state filled in place, so a nested snapshot is not
            // built elsewhere and then copied.
            m_groups.emplace_back();
            m_groups.back().SetName(id);
            if (depth < kMaxStateGroupDepth)
                m_groups.back().GetValue().StoreAt(group->GetObjects(), depth + 1);
        }
    });
    Sort();
}

// The order matters. Counts come first because they create or remove objects that the later steps
// look up. Stored values come after the defaults, so that a listener reacting to a default cannot
// leave its own result over a stored value. The recursion follows the records and not the live
// groups, so it ends with the snapshot even where a group holds itself.
void CModelState::Restore(const IConstDynamicObjectsDictionary &dictionary, bool differential) {
    RestoreCollectionCounts(dictionary);
    for (GroupRecord &record : m_groups)
        if (auto *group = FindObject<DataModel::IObjectsGroup>(dictionary, record.GetName()))
            record.GetValue().Restore(group->GetObjects(), differential);
    if (!differential)
        RestoreDefaults(dictionary);
    RestoreValues(dictionary);
}

// Setting a count creates or removes objects whose own count records may now apply, so the walk starts again
// after every count that took. Each record is applied at most once to a given collection, so collections that
// refuse a count or undo one another cannot keep the walk going.
void CModelState::RestoreCollectionCounts(const IConstDynamicObjectsDictionary &dictionary) {
    std::set<std::pair<const CountRecord *, const DataModel::ICollection *>> applied;
    // Suppose "rows.count" is 2 and setting it creates a collection "a" that has a record
    // "a.count". That record sorts first and finds no object on the first pass; after "rows" took
    // its count the walk starts over and now finds "a".
    for (auto record = m_collectionCounts.begin(); record != m_collectionCounts.end();) {
        // The name is copied to cut off the suffix: "rows.count" has 10 characters, and dropping 6
        // leaves "rows". A name shorter than the suffix gives an empty identifier.
        const std::string name = record->GetName();
        const std::string id =
            name.size() >= kCountSuffixLength ? name.substr(0, name.size() - kCountSuffixLength) : std::string();
        auto *collection = FindObject<DataModel::ICollection>(dictionary, id.c_str());
        const int count = record->GetValue();
        // The pair is entered last, only when SetCount is about to be called. A collection that
        // already has its count is therefore not marked, and can still be set if another record
        // changes it later. List nodes do not move, so a record's address identifies it for the
        // whole walk.
        if (collection && collection->GetCount() != count && applied.emplace(&*record, collection).second) {
            collection->SetCount(count);
            // The count is read back because a collection may refuse or limit it; in that case the
            // walk goes on to the next record instead of starting over.
            if (collection->GetCount() == count) {
                record = m_collectionCounts.begin();
                continue;
            }
        }
        ++record;
    }
}

// Resets the objects that have no record, so that RestoreValues has to deal only with recorded
// ones. Names of all value kinds go into one set, so a record of one kind keeps its object from
// being reset as any other kind.
void CModelState::RestoreDefaults(const IConstDynamicObjectsDictionary &dictionary) const {
    std::unordered_set<std::string> stored;
    auto collect = [&stored](const auto &records) {
        for (const auto &record : records)
            stored.insert(record.GetName());
    };
    collect(m_params);
    collect(m_curves);
    collect(m_surfaces);
    collect(m_strings);
    collect(m_properties);
    // These names go in with their suffix, so an object whose own identifier is "rows.count"
    // counts as stored and is not reset.
    collect(m_collectionCounts);

    // The identifiers are taken first and each object is looked up again for every kind: a listener of a value
    // put back may add objects to the dictionary or remove them, the one being reset included.
    std::vector<std::string> unstored;
    ForEachObject(dictionary, [&](const char *id, IDynamicObject &) {
        if (!stored.count(id))
            unstored.emplace_back(id);
    });
    for (const std::string &id : unstored) {
        if (auto *param = FindObject<ICaptureParam>(dictionary, id.c_str()))
            param->SetValue(param->GetInfo().GetDefault());
        if (auto *curve = FindObject<ICaptureCurve>(dictionary, id.c_str()))
            curve->SetValue(curve->GetInfo().GetDefaultValue());
        if (auto *surface = FindObject<ICaptureSurface>(dictionary, id.c_str()))
            surface->SetValue(surface->GetInfo().GetDefaultValue());
        if (auto *string = FindObject<ICaptureString>(dictionary, id.c_str()))
            string->SetValue(string->GetInfo().GetDefaultValue());
        if (auto *property = FindObject<ICaptureCustomProperty>(dictionary, id.c_str()))
            property->SetValue(property->GetInfo().GetDefaultValue());
    }
}

// Each record looks its object up just before setting it, so an object that disappeared in
// response to an earlier value is skipped.
void CModelState::RestoreValues(const IConstDynamicObjectsDictionary &dictionary) const {
    for (const ParamRecord &record : m_params)
        if (auto *param = FindObject<ICaptureParam>(dictionary, record.GetName()))
            param->SetValue(record.GetValue());
    RestorePolymorphicValues<CurveRecord, ICaptureCurve>(dictionary, m_curves);
    RestorePolymorphicValues<SurfaceRecord, ICaptureSurface>(dictionary, m_surfaces);
    RestorePolymorphicValues<PropertyRecord, ICaptureCustomProperty>(dictionary, m_properties);
    for (const StringRecord &record : m_strings)
        if (auto *string = FindObject<ICaptureString>(dictionary, record.GetName()))
            string->SetValue(record.GetValue().GetCString());
}

// Each write stands before "&& result", so a failed list does not keep the later ones from being
// written, while the final result still reports it. Item names such as "s" can repeat because each
// list is a child under its own key.
bool CModelState::SerializeTo(Serialization::IWriteDataStream &stream) const {
    bool result = stream.WriteInt("version", kVersion);
    result = WriteList(stream, "params", m_params, "p") && result;
    result = WriteList(stream, "curves", m_curves, "c") && result;
    result = WriteList(stream, "surfaces", m_surfaces, "s") && result;
    result = WriteList(stream, "strings", m_strings, "s") && result;
    result = WriteList(stream, "collectionCounts", m_collectionCounts, "c") && result;
    result = WriteList(stream, "properties", m_properties, "p") && result;
    result = WriteList(stream, "groups", m_groups, "g") && result;
    return result;
}

bool CModelState::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    const bool differential = stream.IsDifferential();
    // Stays 0 when the stream has no version entry; a full stream is then read like version 1,
    // without counts, properties and groups.
    std::int32_t version = 0;
    stream.ReadInt("version", &version);
    bool result = ReadList(stream, "params", m_params, "p");
    result = ReadList(stream, "curves", m_curves, "c") && result;
    result = ReadList(stream, "surfaces", m_surfaces, "s") && result;
    result = ReadList(stream, "strings", m_strings, "s") && result;
    // Version 2 added the counts, 3 the properties and 4 the groups. A full stream of version 2 is
    // thus not asked for properties or groups, whose absence would otherwise count as a failure. A
    // differential stream is asked for every list whatever version it gave.
    if (version >= 2 || differential)
        result = ReadList(stream, "collectionCounts", m_collectionCounts, "c") && result;
    if (version >= 3 || differential)
        result = ReadList(stream, "properties", m_properties, "p") && result;
    if (version >= 4 || differential)
        result = ReadList(stream, "groups", m_groups, "g") && result;
    Sort();
    // A list missing from a differential stream is no failure, so reading one succeeds whatever
    // the lists returned.
    return result || differential;
}

bool WriteModelState(Serialization::IWriteDataStream &stream, const IConstDynamicObjectsDictionary &dictionary) {
    CModelState state;
    state.Store(dictionary);
    return stream.WriteObject("state", state);
}

bool ReadModelState(const Serialization::IReadDataStream &stream, const IConstDynamicObjectsDictionary &dictionary) {
    const bool differential = stream.IsDifferential();
    CModelState state;
    // The current values are the base that the differential stream is read over, so the later
    // Restore has a record for what the stream does not mention.
    if (differential)
        state.Store(dictionary);
    const bool read = stream.ReadObject("state", state);
    // A failed read may have filled some lists already. Dropping them keeps Restore from mixing
    // half a state with defaults.
    if (!read && !differential)
        state.Clear();
    // Runs after a failed read too: a full restore from the emptied state is what puts the
    // defaults back.
    state.Restore(dictionary, differential);
    return read || differential;
}

} // namespace Wexel::AppEngine
