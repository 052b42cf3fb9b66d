/*
 * Moves one typed value between memory and streams in two forms. WriteTo replays the value under a
 * name with the write of its kind, while SerializeTo stores the kind code under "type" and the raw
 * bytes or nested object under "value". DeSerializeFrom reads the second form back and checks it
 * before the buffer adopts anything.
 */
#include "Wexel/Core/Serialization/DataObjects/DataBuffer.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"

namespace Wexel::Serialization {

namespace {

// Replays a nested memory data object, so that its values become the entries of the child written.
class CMemDataObjectWriter : public ISerialize {
public:
    // The object is borrowed, so it must outlive the writer; WriteTo uses the writer as a
    // temporary within one call.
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

// Guards DeSerializeFrom against bytes that do not fit their kind: kInt with 8 bytes is refused,
// for example. Objects are refused too, since they arrive as a nested object and not as bytes.
bool IsStorableForm(int kind, const unsigned char *bytes, std::size_t size) {
    if (kind < CDataBuffer::kEmpty || kind > CDataBuffer::kInt64 || kind == CDataBuffer::kObject)
        return false;
    const std::size_t width = FixedWidth(kind);
    if (width != 0)
        return size == width;
    // A held text is read back with its terminating zero, so a stored one must end with it.
    if (kind == CDataBuffer::kText)
        return size == 0 || bytes[size - 1] == '\0';
    return true;
}

} // namespace

// Matches the extern declaration in the header and stands here because CMemDataObject is a
// complete type in this file.
template class TValueBuffer<CMemDataObject, 7>;

CDataBuffer::CDataBuffer(std::size_t size, const Containers::IConstNamedAttributes *attributes)
    : TValueBuffer(size, attributes) {}

CDataBuffer::~CDataBuffer() = default;

// The new object is adopted before the source fills it, so after a failure the buffer holds
// whatever was written so far. CMemDataObject::Store deletes the buffer in that case.
bool CDataBuffer::WriteObject(const ISerialize &source) {
    AdoptObject(new CMemDataObject(GetAttributes()));
    return source.SerializeTo(*GetHeldObject());
}

const char *CDataBuffer::GetTypeID() const {
    return ClassID;
}

bool CDataBuffer::WriteTo(IWriteDataStream &stream, const char *name) const {
    const CValueBytes &bytes = GetBytes();
    // A value without bytes has nothing to replay, except for binary, where a length of zero is a
    // value of its own.
    if (bytes.IsEmpty() && !GetObject() && GetKind() != kBinary)
        return false;
    switch (GetKind()) {
    case kObject:
        // The wrapper makes the target receive the nested values under their own names. Passing
        // the object itself would call its SerializeTo and write the numbered item list instead.
        return GetObject() && stream.WriteObject(name, CMemDataObjectWriter(GetObject()));
    case kText:
        return stream.WriteString(name, reinterpret_cast<const char *>(bytes.GetData()));
    case kBinary:
        return stream.WriteBinary(name, bytes.GetData(), bytes.GetSize());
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
    const bool typeWritten = stream.WriteInt("type", GetKind());
    bool valueWritten;
    // A nested object goes out through its own SerializeTo, so the stored form recurses to any
    // depth.
    if (GetKind() == kObject)
        valueWritten = GetObject() && stream.WriteObject("value", *GetObject());
    else
        valueWritten = stream.WriteBinary("value", GetBytes().GetData(), GetBytes().GetSize());
    return typeWritten && valueWritten;
}

// Reads into a new value first, so that a missing or damaged stored form leaves the buffer as it was.
bool CDataBuffer::DeSerializeFrom(const IReadDataStream &stream) {
    std::int32_t kind = 0;
    if (!stream.ReadInt("type", &kind))
        return false;
    if (kind == kObject) {
        // Owned here until AdoptObject takes it, hence the delete when the read fails.
        auto *object = new CMemDataObject(GetAttributes());
        if (!stream.ReadObject("value", *object)) {
            delete object;
            return false;
        }
        AdoptObject(object);
        return true;
    }
    void *data = nullptr;
    std::size_t size = 0;
    if (!stream.ReadBinary("value", &data, &size))
        return false;
    // The read hands over an array that this method must either free with delete[] or pass on to
    // AdoptBytes.
    auto *bytes = static_cast<unsigned char *>(data);
    if (!IsStorableForm(kind, bytes, size)) {
        delete[] bytes;
        return false;
    }
    AdoptBytes(kind, bytes, size);
    return true;
}

} // namespace Wexel::Serialization

template struct Wexel::Runtime::TStaticFactory<Wexel::Serialization::CDataBuffer>;
