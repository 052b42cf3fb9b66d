#pragma once

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Serialization/Serializable.h"

namespace Wexel::Serialization {

// The stored form of a set of named attributes: an object "namedValues" holding "itemCount" and
// "item0", "item1"... each with the strings "name" and "value", sorted by name byte for byte, so
// that a set is stored alike whatever order its hash table keeps. None of these owns the set.
class CNamedAttributesSerializer : public ISerialize {
public:
    explicit CNamedAttributesSerializer(const Containers::IConstNamedAttributes &attributes)
        : m_attributes(attributes) {}
    bool SerializeTo(IWriteDataStream &stream) const override;

private:
    const Containers::IConstNamedAttributes &m_attributes;
};

// Reads the set back, replacing what it held. A differential stream starts from the set's own
// pairs; a full stream whose list cannot be read leaves the set empty and fails.
class CNamedAttributesDeSerializer : public IDeSerialize {
public:
    explicit CNamedAttributesDeSerializer(Containers::INamedAttributes &attributes) : m_attributes(attributes) {}
    bool DeSerializeFrom(const IReadDataStream &stream) override;

private:
    Containers::INamedAttributes &m_attributes;
};

class CSerializableNamedAttributes : public ISerializable {
public:
    explicit CSerializableNamedAttributes(Containers::INamedAttributes &attributes)
        : m_serializer(attributes), m_deSerializer(attributes) {}
    bool SerializeTo(IWriteDataStream &stream) const override { return m_serializer.SerializeTo(stream); }
    bool DeSerializeFrom(const IReadDataStream &stream) override { return m_deSerializer.DeSerializeFrom(stream); }

private:
    CNamedAttributesSerializer m_serializer;
    CNamedAttributesDeSerializer m_deSerializer;
};

} // namespace Wexel::Serialization
