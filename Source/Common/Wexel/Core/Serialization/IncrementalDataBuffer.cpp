/*
 * Holds one value as a kind plus either a private copy of its bytes or an owned nested snapshot,
 * never both. Plain values enter through Store and objects through AdoptObject, and each frees the
 * previous value first. Reads check the kind before they touch an output, and numbers must match
 * in size as well. The comparisons against plain values follow the same rules for null and empty
 * input as the writes, so a value compares as it would be stored.
 */
#include "Wexel/Core/Serialization/IncrementalDataBuffer.h"

#include "Wexel/Core/Serialization/IncrementalMemDataObject.h"
#include "Wexel/Core/Serialization/Serializable.h"

#include <cstring>

namespace Wexel::Serialization {

namespace {
// Any non-zero size marks a held nested object.
const std::size_t kObjectMarker = 1;
} // namespace

CIncrementalDataBuffer::CIncrementalDataBuffer(const Containers::IConstNamedAttributes *attributes)
    : m_attributes(attributes) {}

CIncrementalDataBuffer::~CIncrementalDataBuffer() {
    Free();
}

// Leaves m_kind as it was, so a caller that goes on using the buffer sets the new kind itself.
void CIncrementalDataBuffer::Free() {
    delete[] m_bytes;
    m_bytes = nullptr;
    delete m_object;
    m_object = nullptr;
    m_size = 0;
}

// The old bytes are freed before the copy, so data must not point into this buffer. Size 0 keeps
// the kind but no array, which is how a null text or empty binary is held.
void CIncrementalDataBuffer::Store(int kind, const void *data, std::size_t size) {
    Free();
    m_kind = kind;
    if (size != 0) {
        m_bytes = new unsigned char[size];
        std::memcpy(m_bytes, data, size);
        m_size = size;
    }
}

// The buffer deletes the snapshot later, so the caller gives up ownership and must not pass the
// one already held. A null object leaves size 0, and ReadObject then fails.
void CIncrementalDataBuffer::AdoptObject(CIncrementalMemDataObject *object) {
    Free();
    m_kind = kObject;
    m_object = object;
    m_size = object ? kObjectMarker : 0;
}

// The size test separates the integer widths that share kInteger: a value stored by WriteInt has 4
// bytes, so ReadInt64, which wants 8, returns false and leaves its output alone.
template <typename T> bool CIncrementalDataBuffer::ReadNumber(int kind, T *value) const {
    if (m_kind != kind || m_size != sizeof(T) || !m_bytes)
        return false;
    std::memcpy(value, m_bytes, sizeof(T));
    return true;
}

bool CIncrementalDataBuffer::ReadObject(IDeSerialize &target) const {
    if (m_kind != kObject || !m_object)
        return false;
    return target.DeSerializeFrom(*m_object);
}

// The caller receives a separate new[] array of unsigned char; an empty value succeeds with a null
// pointer and size 0.
bool CIncrementalDataBuffer::ReadBinary(void **data, std::size_t *size) const {
    if (m_kind != kBinary)
        return false;
    unsigned char *copy = nullptr;
    if (m_size != 0) {
        copy = new unsigned char[m_size];
        std::memcpy(copy, m_bytes, m_size);
    }
    *data = copy;
    *size = m_size;
    return true;
}

bool CIncrementalDataBuffer::ReadBinary(void **data, int *size) const {
    // A local count keeps the caller's size untouched when the kind does not match.
    std::size_t count = 0;
    if (!ReadBinary(data, &count))
        return false;
    *size = static_cast<int>(count);
    return true;
}

// The stored size includes the terminator, so the copy is a complete C string. A text written as
// null reads back as null with a true result.
bool CIncrementalDataBuffer::ReadString(char **text) const {
    if (m_kind != kText)
        return false;
    char *copy = nullptr;
    if (m_size != 0) {
        copy = new char[m_size];
        std::memcpy(copy, m_bytes, m_size);
    }
    *text = copy;
    return true;
}

bool CIncrementalDataBuffer::ReadDouble(double *value) const {
    return ReadNumber(kDouble, value);
}
bool CIncrementalDataBuffer::ReadFloat(float *value) const {
    return ReadNumber(kFloat, value);
}
bool CIncrementalDataBuffer::ReadInt64(std::int64_t *value) const {
    return ReadNumber(kInteger, value);
}
bool CIncrementalDataBuffer::ReadInt(std::int32_t *value) const {
    return ReadNumber(kInteger, value);
}
bool CIncrementalDataBuffer::ReadBool(bool *value) const {
    return ReadNumber(kBool, value);
}

bool CIncrementalDataBuffer::ReadBinary(void *buffer, std::size_t *size) const {
    if (m_kind != kBinary)
        return false;
    // With 10 bytes held, a buffer of size 4 gets nothing, size becomes 10 and the result is
    // false; a null buffer also gets 10, but with true.
    if (buffer && m_size != 0) {
        if (*size < m_size) {
            *size = m_size;
            return false;
        }
        std::memcpy(buffer, m_bytes, m_size);
    }
    *size = m_size;
    return true;
}

bool CIncrementalDataBuffer::WriteObject(const ISerialize &source, const CIncrementalDataBuffer *parent,
                                         bool *unchanged) {
    // Parent must be a different buffer from this one, since AdoptObject deletes the snapshot held
    // here before the source is written against nestedParent.
    const CIncrementalMemDataObject *nestedParent = parent ? parent->GetObject() : nullptr;
    AdoptObject(new CIncrementalMemDataObject(nestedParent, false, m_attributes));
    const bool written = source.SerializeTo(*m_object);
    if (unchanged)
        *unchanged = m_object->IsUnchanged();
    return written;
}

bool CIncrementalDataBuffer::WriteBinary(const void *data, std::size_t size) {
    // A null pointer counts as empty whatever size says.
    Store(kBinary, data, data ? size : 0);
    return true;
}

bool CIncrementalDataBuffer::WriteString(const char *text) {
    // Counting the terminator keeps an empty text, 1 byte, distinct from a null text, 0 bytes.
    Store(kText, text, text ? std::strlen(text) + 1 : 0);
    return true;
}

bool CIncrementalDataBuffer::WriteDouble(const double &value) {
    Store(kDouble, &value, sizeof value);
    return true;
}

bool CIncrementalDataBuffer::WriteFloat(const float &value) {
    Store(kFloat, &value, sizeof value);
    return true;
}

bool CIncrementalDataBuffer::WriteInt64(const std::int64_t &value) {
    Store(kInteger, &value, sizeof value);
    return true;
}

bool CIncrementalDataBuffer::WriteInt(const std::int32_t &value) {
    Store(kInteger, &value, sizeof value);
    return true;
}

bool CIncrementalDataBuffer::WriteBool(const bool &value) {
    // Storing exactly 0 or 1 in a single byte gives ReadNumber a valid bool representation to copy
    // back.
    const unsigned char byte = value ? 1 : 0;
    Store(kBool, &byte, 1);
    return true;
}

bool CIncrementalDataBuffer::Equals(const CIncrementalDataBuffer &other) const {
    if (m_kind != other.m_kind || m_size != other.m_size)
        return false;
    // Nested snapshots compare by identity, not by content: two separate ones with the same values
    // are unequal.
    if (m_kind == kObject)
        return m_object == other.m_object;
    if (!m_bytes || !other.m_bytes)
        return m_bytes == other.m_bytes;
    return std::memcmp(m_bytes, other.m_bytes, m_size) == 0;
}

bool CIncrementalDataBuffer::EqualsBinary(const void *data, std::size_t size) const {
    if (m_kind != kBinary)
        return false;
    // Here either side is empty, so they match only if both are; null data with size 5 equals an
    // empty value, just as WriteBinary would store it.
    if (!m_bytes || !data || size == 0)
        return m_size == 0 && (size == 0 || !data);
    return m_size == size && std::memcmp(m_bytes, data, size) == 0;
}

bool CIncrementalDataBuffer::EqualsString(const char *text) const {
    if (m_kind != kText)
        return false;
    // Null matches only null, so a held empty text differs from a null one.
    if (!m_bytes || !text)
        return !m_bytes && !text;
    return std::strcmp(reinterpret_cast<const char *>(m_bytes), text) == 0;
}

// Compares as numbers, unlike the bytewise Equals: 0.0 matches -0.0 here, and a NaN matches
// nothing, not even itself.
bool CIncrementalDataBuffer::EqualsDouble(const double &value) const {
    double held = 0;
    return ReadNumber(kDouble, &held) && held == value;
}

bool CIncrementalDataBuffer::EqualsFloat(const float &value) const {
    float held = 0;
    return ReadNumber(kFloat, &held) && held == value;
}

bool CIncrementalDataBuffer::EqualsInt64(const std::int64_t &value) const {
    std::int64_t held = 0;
    return ReadNumber(kInteger, &held) && held == value;
}

bool CIncrementalDataBuffer::EqualsInt(const std::int32_t &value) const {
    std::int32_t held = 0;
    return ReadNumber(kInteger, &held) && held == value;
}

bool CIncrementalDataBuffer::EqualsBool(const bool &value) const {
    bool held = false;
    return ReadNumber(kBool, &held) && held == value;
}

} // namespace Wexel::Serialization
