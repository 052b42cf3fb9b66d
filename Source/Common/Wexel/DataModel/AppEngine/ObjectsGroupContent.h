#pragma once

#include "Wexel/Core/Serialization/Serializable.h"

namespace Wexel::DataModel {
class IConstObjectsGroup;
class IObjectsGroup;
} // namespace Wexel::DataModel

namespace Wexel::AppEngine {

// Reads the value of every member of an objects group, each under its identifier.
class CObjectsGroupContentDeSerializer : public Serialization::IDeSerialize {
public:
    explicit CObjectsGroupContentDeSerializer(DataModel::IObjectsGroup &group) : m_group(group) {}
    // True when every member was of a kind that has a stored value (true for an empty group).
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    DataModel::IObjectsGroup &m_group;
};

// Writes the value of every member of an objects group, each under its identifier.
class CObjectsGroupContentSerializer : public Serialization::ISerialize {
public:
    explicit CObjectsGroupContentSerializer(const DataModel::IConstObjectsGroup &group) : m_group(group) {}
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;

private:
    const DataModel::IConstObjectsGroup &m_group;
};

} // namespace Wexel::AppEngine
