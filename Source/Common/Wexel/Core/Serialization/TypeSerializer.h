#pragma once

#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/Serializable.h"

#include <string>

namespace Wexel::Serialization {

// Writes a polymorphic member: "isNull", then "type" (the object's class identifier) and the
// object's own content in a child named by ContentChildName, so that a reader can recreate the
// object through the object-factory registry.
class CTypeSerializer : public ISerialize {
public:
    explicit CTypeSerializer(const ITypeSerializable *object = nullptr) : m_object(object) {}

    bool SerializeTo(IWriteDataStream &stream) const override;

private:
    const ITypeSerializable *m_object;
};

// The name of the child holding a polymorphic member's content: the Base64 encoding of "content"
// followed by the class identifier.
std::string ContentChildName(const char *typeId);

// Reads a polymorphic member's content into an object of the class typeId names; a child named
// plainly "content" is read when the one with the encoded name cannot be.
bool ReadPolymorphicContent(const IReadDataStream &stream, const char *typeId, IDeSerialize &object);

} // namespace Wexel::Serialization
