/*
 * Writes a polymorphic member through CTypeSerializer and reads its content back, both sides
 * taking the content child's name from ContentChildName so that they agree.
 */
#include "Wexel/Core/Serialization/TypeSerializer.h"

#include "Wexel/Core/Serialization/DataObjects/Base64.h"

namespace Wexel::Serialization {

std::string ContentChildName(const char *typeId) {
    const std::string content = std::string("content") + (typeId ? typeId : "");
    return EncodeBase64(content.data(), content.size());
}

bool ReadPolymorphicContent(const IReadDataStream &stream, const char *typeId, IDeSerialize &object) {
    return stream.ReadObject(ContentChildName(typeId).c_str(), object) || stream.ReadObject("content", object);
}

bool CTypeSerializer::SerializeTo(IWriteDataStream &stream) const {
    // The flag goes first, for a null object too; a null object then ends in success with no type
    // or content written.
    if (!stream.WriteBool("isNull", m_object == nullptr))
        return false;
    if (!m_object)
        return true;
    const char *typeId = m_object->GetTypeID();
    if (!typeId)
        return true;
    if (!stream.WriteString("type", typeId))
        return false;
    return stream.WriteObject(ContentChildName(typeId).c_str(), *m_object);
}

} // namespace Wexel::Serialization
