/*
 * Holds one value as a kind code with either heap bytes or a nested memory data object, both owned
 * and never held together. Writes replace the old value, while reads and comparisons first demand
 * the matching kind. A value leaves in two ways: WriteTo replays it through the stream's write for
 * its kind, and SerializeTo stores the kind and the raw content, which DeSerializeFrom checks and
 * takes back.
 */
#include "Wexel/Core/Serialization/DataBuffer.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/MemDataObject.h"

#include <cstring>

namespace Wexel::Serialization {

namespace {

// Any non-zero size marks a held nested object.
const std::size_t kObjectMarker = 1;

// Replays a nested memory data object, so that its values become the entries of the child written.
class CMemDataObjectWriter : public ISerialize {
public:
    explicit CMemDataObjectWriter(const CMemDataObject *object) : m_object(object) {}
    bool SerializeTo(IWriteDataStream &stream) const override { return m_object && m_object->CopyTo(stream); }

private:
    const CMemDataObject *m_object;
};

// The byte count a stored kind must have, or 0 when any count is valid.
std::size_t FixedWidth(int kind) {
    switch (kind) {
    case CDataBuffer::kBool:
        return 1;
    case CDataBuffer::kInt:
    case CDataBuffer::kFloat:
        return 4;
    case CDataBuffer::kDouble:
    case CDataBuffer::kInt64:
        return 8;
    default:
        return 0;
    }
}

// Decides whether a kind and bytes read from a stream may be adopted. Objects are refused because
// DeSerializeFrom reads them by a separate path, never as bytes.
bool IsStorableForm(int kind, const unsigned char *bytes, std::size_t size) {
    if (kind < CDataBuffer::kEmpty || kind > CDataBuffer::kInt64 || kind == CDataBuffer::kObject)
        return false;
    // For example, kInt with 4 bytes passes and with 3 fails; without this check ReadNumber would
    // refuse the value later.
    const std::size_t width = FixedWidth(kind);
    if (width != 0)
        return size == width;
    // A held text is read back with its terminating zero, so a stored one must end with it.
    if (kind == CDataBuffer::kText)
        return size == 0 || bytes[size - 1] == '\0';
    return true;
}

} // namespace

// The kind stays kEmpty even when a size is given, so reads fail until a write or DeSerializeFrom
// sets another kind.
CDataBuffer::CDataBuffer(std::size_t size, const Containers::IConstNamedAttributes *attributes)
    : m_size(size), m_bytes(size != 0 ? new unsigned char[size] : nullptr), m_attributes(attributes) {}

CDataBuffer::~CDataBuffer() {
    Free();
}

// Leaves m_kind as it was, so a caller that goes on using the buffer must set it.
void CDataBuffer::Free() {
    delete[] m_bytes;
    m_bytes = nullptr;
    delete m_object;
    m_object = nullptr;
    m_size = 0;
}

// The old value is freed before the copy, so data must not point into this buffer's own bytes.
void CDataBuffer::Store(int kind, const void *data, std::size_t size) {
    Free();
    m_kind = kind;
    // Without data only the kind is set; a null text and an empty binary value are both held this
    // way, with null m_bytes and size 0.
    if (size != 0 && data) {
        m_bytes = new unsigned char[size];
        std::memcpy(m_bytes, data, size);
        m_size = size;
    }
}

template <typename T> bool CDataBuffer::ReadNumber(int kind, T *value) const {
    // The width alone would not do: kInt and kFloat both take 4 bytes. On failure the caller's
    // value stays untouched.
    if (m_kind != kind || m_size != sizeof(T) || !m_bytes)
        return false;
    std::memcpy(value, m_bytes, sizeof(T));
    return true;
}

bool CDataBuffer::ReadObject(IDeSerialize &target) const {
    if (m_kind != kObject || !m_object)
        return false;
    return target.DeSerializeFrom(*m_object);
}

bool CDataBuffer::ReadBinary(void **newData, std::size_t *size) const {
    if (m_kind != kBinary)
        return false;
    unsigned char *copy = nullptr;
    if (m_bytes) {
        // The caller receives a new unsigned char array to release with delete[]. An empty value
        // still succeeds, giving null and 0.
        copy = new unsigned char[m_size];
        std::memcpy(copy, m_bytes, m_size);
    }
    *newData = copy;
    *size = m_bytes ? m_size : 0;
    return true;
}

bool CDataBuffer::ReadBinary(void **newData, int *size) const {
    std::size_t count = 0;
    if (!ReadBinary(newData, &count))
        return false;
    *size = static_cast<int>(count);
    return true;
}

bool CDataBuffer::ReadString(char **newText) const {
    if (m_kind != kText)
        return false;
    char *copy = nullptr;
    if (m_bytes) {
        // m_size counts the terminating zero, so the copy is a complete text: "ab" is held as 3
        // bytes. A null text reads back as null, with success.
        copy = new char[m_size];
        std::memcpy(copy, m_bytes, m_size);
    }
    *newText = copy;
    return true;
}

bool CDataBuffer::ReadDouble(double *value) const {
    return ReadNumber(kDouble, value);
}
bool CDataBuffer::ReadFloat(float *value) const {
    return ReadNumber(kFloat, value);
}
bool CDataBuffer::ReadInt64(std::int64_t *value) const {
    return ReadNumber(kInt64, value);
}
bool CDataBuffer::ReadInt(std::int32_t *value) const {
    return ReadNumber(kInt, value);
}
bool CDataBuffer::ReadBool(bool *value) const {
    // Read as a byte, not straight into a bool, because a stored form may hold a value other than
    // 0 and 1; any non-zero byte means true.
    unsigned char byte = 0;
    if (!ReadNumber(kBool, &byte))
        return false;
    *value = byte != 0;
    return true;
}

// On entry size is the buffer's capacity, on return the count held. With 10 bytes held and a
// capacity of 4, it sets size to 10 and fails without copying; a null buffer just asks for the
// count.
bool CDataBuffer::ReadBinary(void *buffer, std::size_t *size) const {
    if (m_kind != kBinary)
        return false;
    const std::size_t held = m_bytes ? m_size : 0;
    if (buffer && held != 0) {
        if (*size < held) {
            *size = held;
            return false;
        }
        std::memcpy(buffer, m_bytes, held);
    }
    *size = held;
    return true;
}

// The kind and the new object are in place before the source runs, so after a failed SerializeTo
// the buffer is still an object, with whatever was written until then.
bool CDataBuffer::WriteObject(const ISerialize &source) {
    Free();
    m_kind = kObject;
    m_object = new CMemDataObject(m_attributes);
    m_size = kObjectMarker;
    return source.SerializeTo(*m_object);
}

bool CDataBuffer::WriteBinary(const void *data, std::size_t size) {
    Store(kBinary, data, size);
    return true;
}

bool CDataBuffer::WriteString(const char *text) {
    // The added 1 keeps the terminating zero, so an empty text takes 1 byte and stays distinct
    // from a null text, which takes 0.
    Store(kText, text, text ? std::strlen(text) + 1 : 0);
    return true;
}

bool CDataBuffer::WriteDouble(const double &value) {
    Store(kDouble, &value, sizeof value);
    return true;
}

bool CDataBuffer::WriteFloat(const float &value) {
    Store(kFloat, &value, sizeof value);
    return true;
}

bool CDataBuffer::WriteInt64(const std::int64_t &value) {
    Store(kInt64, &value, sizeof value);
    return true;
}

bool CDataBuffer::WriteInt(const std::int32_t &value) {
    Store(kInt, &value, sizeof value);
    return true;
}

bool CDataBuffer::WriteBool(const bool &value) {
    const unsigned char byte = value ? 1 : 0;
    Store(kBool, &byte, 1);
    return true;
}

bool CDataBuffer::EqualsBinary(const void *data, std::size_t size) const {
    if (m_kind != kBinary)
        return false;
    // An empty value equals null data whatever size is passed.
    if (!m_bytes && !data)
        return true;
    const std::size_t held = m_bytes ? m_size : 0;
    return held == size && (size == 0 || (m_bytes && data && std::memcmp(m_bytes, data, size) == 0));
}

bool CDataBuffer::EqualsString(const char *text) const {
    if (m_kind != kText)
        return false;
    // A null text equals only null, not an empty text.
    if (!m_bytes || !text)
        return !m_bytes && !text;
    return std::strcmp(reinterpret_cast<const char *>(m_bytes), text) == 0;
}

bool CDataBuffer::EqualsDouble(const double &value) const {
    double held = 0;
    // Plain numeric equality after the kind check: 0.0 equals -0.0, and a NaN equals nothing, not
    // even itself.
    return ReadNumber(kDouble, &held) && held == value;
}

bool CDataBuffer::EqualsFloat(const float &value) const {
    float held = 0;
    return ReadNumber(kFloat, &held) && held == value;
}

bool CDataBuffer::EqualsInt64(const std::int64_t &value) const {
    std::int64_t held = 0;
    return ReadNumber(kInt64, &held) && held == value;
}

bool CDataBuffer::EqualsInt(const std::int32_t &value) const {
    std::int32_t held = 0;
    return ReadNumber(kInt, &held) && held == value;
}

bool CDataBuffer::EqualsBool(const bool &value) const {
    bool held = false;
    return ReadBool(&held) && held == value;
}

const char *CDataBuffer::GetTypeID() const {
    return ClassID;
}

bool CDataBuffer::WriteTo(IWriteDataStream &stream, const char *name) const {
    // An empty binary value is still written, as an entry without bytes; an empty buffer or a null
    // text writes nothing and returns false.
    if (!m_bytes && !m_object && m_kind != kBinary)
        return false;
    switch (m_kind) {
    case kObject:
        // The wrapper makes the nested object replay its values as entries of the child, whereas
        // SerializeTo passes the object itself.
        return m_object && stream.WriteObject(name, CMemDataObjectWriter(m_object));
    case kText:
        return stream.WriteString(name, reinterpret_cast<const char *>(m_bytes));
    case kBinary:
        return stream.WriteBinary(name, m_bytes, m_bytes ? m_size : 0);
    case kBool: {
        bool value = false;
        return ReadBool(&value) && stream.WriteBool(name, value);
    }
    case kInt: {
        std::int32_t value = 0;
        return ReadInt(&value) && stream.WriteInt(name, value);
    }
    case kFloat: {
        float value = 0;
        return ReadFloat(&value) && stream.WriteFloat(name, value);
    }
    case kDouble: {
        double value = 0;
        return ReadDouble(&value) && stream.WriteDouble(name, value);
    }
    case kInt64: {
        std::int64_t value = 0;
        return ReadInt64(&value) && stream.WriteInt64(name, value);
    }
    default:
        return false;
    }
}

bool CDataBuffer::SerializeTo(IWriteDataStream &stream) const {
    // The kind codes go into stored data, so the EKind numbers must not change. The value is
    // written even if this write fails, but success needs both.
    const bool typeWritten = stream.WriteInt("type", m_kind);
    bool valueWritten;
    if (m_kind == kObject)
        valueWritten = m_object && stream.WriteObject("value", *m_object);
    else
        valueWritten = stream.WriteBinary("value", m_bytes, m_bytes ? m_size : 0);
    return typeWritten && valueWritten;
}

// Reads into a new value first, so that a missing or damaged stored form leaves the buffer as it was.
bool CDataBuffer::DeSerializeFrom(const IReadDataStream &stream) {
    std::int32_t kind = 0;
    if (!stream.ReadInt("type", &kind))
        return false;
    if (kind == kObject) {
        // Filled aside and swapped in only after a successful read; a failure deletes it and keeps
        // the old value.
        auto *object = new CMemDataObject(m_attributes);
        if (!stream.ReadObject("value", *object)) {
            delete object;
            return false;
        }
        Free();
        m_kind = kObject;
        m_object = object;
        m_size = kObjectMarker;
        return true;
    }
    void *data = nullptr;
    std::size_t size = 0;
    if (!stream.ReadBinary("value", &data, &size))
        return false;
    // The array that ReadBinary returned now belongs to this method, which either adopts it as
    // m_bytes or deletes it.
    auto *bytes = static_cast<unsigned char *>(data);
    if (!IsStorableForm(kind, bytes, size)) {
        delete[] bytes;
        return false;
    }
    Free();
    m_kind = kind;
    // Zero bytes are held as a null pointer, as Store does, so a stored text of size 0 comes back
    // as a null text. The unused array is deleted below.
    m_bytes = size != 0 ? bytes : nullptr;
    m_size = size != 0 ? size : 0;
    if (size == 0)
        delete[] bytes;
    return true;
}

} // namespace Wexel::Serialization

// Lets a buffer be created by identifier; it starts empty, with size 0 and no attributes.
template struct Wexel::Runtime::TStaticFactory<Wexel::Serialization::CDataBuffer>;
