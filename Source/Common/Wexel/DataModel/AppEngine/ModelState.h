#pragma once

#include "Wexel/Core/Serialization/SerializableNamedTypedPointer.h"
#include "Wexel/Core/Serialization/SerializableNamedValue.h"

#include <list>

namespace Wexel::Math {
class IFunction;
class IBinaryFunction;
} // namespace Wexel::Math
namespace Wexel::DataModel::Objects {
class IDynamicPropertyValue;
}
namespace Wexel::Runtime {
class IConstDynamicObjectsDictionary;
}

namespace Wexel::AppEngine {

// A named polymorphic value that owns its object: copies clone it and destruction deletes it, so no object is
// ever shared by two model states.
template <class T> class TOwnedNamedTypedPointer : public Serialization::TSerializableNamedTypedPointer<T> {
    using Base = Serialization::TSerializableNamedTypedPointer<T>;

public:
    TOwnedNamedTypedPointer() = default;
    TOwnedNamedTypedPointer(const char *name, T *value) : Base(name, value) {}
    TOwnedNamedTypedPointer(const TOwnedNamedTypedPointer &other)
        : Base(other.GetName(), other.GetValue() ? other.GetValue()->Clone() : nullptr) {}
    TOwnedNamedTypedPointer &operator=(const TOwnedNamedTypedPointer &) = delete;
    ~TOwnedNamedTypedPointer() override { delete this->GetValue(); }
};

// A snapshot of the values of a skin model's objects, keyed by object identifier: parameters, curves,
// surfaces, strings, custom properties, collection item counts and the nested states of objects groups. It is
// taken from an objects dictionary (Store), stored in a versioned form, and applied back (Restore) fully
// (objects the snapshot lacks go back to their defaults) or differentially (they keep their values).
class CModelState : public virtual Serialization::ISerializable {
public:
    static constexpr int kVersion = 4;

    using ParamRecord = Serialization::TSerializableNamedValue<double>;
    using CurveRecord = TOwnedNamedTypedPointer<Math::IFunction>;
    using SurfaceRecord = TOwnedNamedTypedPointer<Math::IBinaryFunction>;
    using StringRecord = Serialization::TSerializableNamedValue<char *>;
    using PropertyRecord = TOwnedNamedTypedPointer<DataModel::Objects::IDynamicPropertyValue>;
    using CountRecord = Serialization::TSerializableNamedValue<int>;
    using GroupRecord = Serialization::TSerializableNamedValue<CModelState>;

    CModelState();
    CModelState(const CModelState &other);
    CModelState &operator=(const CModelState &other);
    ~CModelState() override;

    void Clear();
    // Replaces the content with the values of the dictionary's objects.
    void Store(const Runtime::IConstDynamicObjectsDictionary &dictionary);
    // Applies the content to the dictionary's objects; records whose object is missing or of another kind are
    // skipped.
    void Restore(const Runtime::IConstDynamicObjectsDictionary &dictionary, bool differential);

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

    const std::list<ParamRecord> &GetParams() const { return m_params; }
    const std::list<CurveRecord> &GetCurves() const { return m_curves; }
    const std::list<SurfaceRecord> &GetSurfaces() const { return m_surfaces; }
    const std::list<StringRecord> &GetStrings() const { return m_strings; }
    const std::list<PropertyRecord> &GetProperties() const { return m_properties; }
    const std::list<CountRecord> &GetCollectionCounts() const { return m_collectionCounts; }
    const std::list<GroupRecord> &GetGroups() const { return m_groups; }

private:
    void Sort();
    void StoreAt(const Runtime::IConstDynamicObjectsDictionary &dictionary, int depth);
    void RestoreCollectionCounts(const Runtime::IConstDynamicObjectsDictionary &dictionary);
    void RestoreDefaults(const Runtime::IConstDynamicObjectsDictionary &dictionary) const;
    void RestoreValues(const Runtime::IConstDynamicObjectsDictionary &dictionary) const;

    std::list<ParamRecord> m_params;
    std::list<CurveRecord> m_curves;
    std::list<SurfaceRecord> m_surfaces;
    std::list<StringRecord> m_strings;
    std::list<PropertyRecord> m_properties;
    std::list<CountRecord> m_collectionCounts;
    std::list<GroupRecord> m_groups;
};

// A skin model keeps its objects' values as the child "state" of its own stored form. Writing stores the
// dictionary's current values there.
bool WriteModelState(Serialization::IWriteDataStream &stream,
                     const Runtime::IConstDynamicObjectsDictionary &dictionary);
// Reading applies the child "state" to the dictionary's objects: a differential stream overlays the current
// values, while a full stream without a readable state puts every object back to its default. False when the
// state could not be read from a full stream.
bool ReadModelState(const Serialization::IReadDataStream &stream,
                    const Runtime::IConstDynamicObjectsDictionary &dictionary);

} // namespace Wexel::AppEngine
