/*
 * Keeps values in memory as a map from names to owned CDataBuffer objects and offers it as a
 * stream. Writes go through Store, which fills a new buffer; reads find the buffer and leave the
 * check of the kind to it. CopyTo replays the values under their own names, while SerializeTo
 * writes a numbered list that DeSerializeFrom can read back. The attributes pointer is passed on
 * to each buffer and is not deleted here.
 */
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"

#include "Wexel/Core/Serialization/DataObjects/DataBuffer.h"

#include <string>

namespace Wexel::Serialization {

namespace {
// Names the parts of the stored list: "Item" and 2 give "Item2", while "ItemName" and 2 give
// "ItemName2", so the two series do not collide.
std::string IndexedName(const char *prefix, std::int64_t index) {
    return prefix + std::to_string(index);
}
} // namespace

CMemDataObject::CMemDataObject(const Containers::IConstNamedAttributes *attributes) : m_attributes(attributes) {}

CMemDataObject::CMemDataObject(const CMemDataObject &other) : m_attributes(other.m_attributes) {
    CopyValuesFrom(other);
}

CMemDataObject &CMemDataObject::operator=(const CMemDataObject &other) {
    if (this != &other) {
        // Copied before clearing: other may be one of this object's own nested objects.
        const CMemDataObject copy(other);
        Clear();
        // Set before the values are copied, because CopyValuesFrom hands the attributes to each
        // new buffer.
        m_attributes = copy.m_attributes;
        CopyValuesFrom(copy);
    }
    return *this;
}

CMemDataObject::~CMemDataObject() {
    Clear();
}

// Each value goes through its buffer's stored form rather than a replay, which could not carry a null text.
void CMemDataObject::CopyValuesFrom(const CMemDataObject &other) {
    for (const auto &item : other.m_entries) {
        // A fresh object for each value, as every buffer stores itself under the same two names.
        // Nested objects are copied by the same route, one level at a time.
        CMemDataObject stored;
        auto *buffer = new CDataBuffer(0, m_attributes);
        // A value that fails either half of the round trip is left out of the copy.
        if (item.second->SerializeTo(stored) && buffer->DeSerializeFrom(stored))
            m_entries.Insert(item.first, buffer);
        else
            delete buffer;
    }
}

bool CMemDataObject::Contains(const char *name) const {
    return Find(name) != nullptr;
}

// Deletes the buffer, so a pointer obtained earlier from Find becomes invalid. An absent name also
// counts as success.
bool CMemDataObject::Remove(const char *name) {
    auto found = m_entries.Lookup(name);
    if (found != m_entries.end()) {
        delete found->second;
        m_entries.Erase(found);
    }
    return true;
}

void CMemDataObject::Clear() {
    // The map holds plain pointers, so the buffers have to be deleted before it is emptied.
    for (auto &item : m_entries)
        delete item.second;
    m_entries.Clear();
}

const CDataBuffer *CMemDataObject::Find(const char *name) const {
    CDataBuffer *const *buffer = m_entries.Find(name);
    return buffer ? *buffer : nullptr;
}

bool CMemDataObject::CopyTo(IWriteDataStream &target) const {
    bool result = true;
    for (const auto &item : m_entries)
        result = item.second->WriteTo(target, item.first) && result;
    return result;
}

template <typename Write> bool CMemDataObject::Store(const char *name, Write write) {
    if (!name)
        return false;
    // The old value goes before the new one is written. A failed write thus leaves the name
    // absent, and a source must not depend on the value held under the same name.
    Remove(name);
    auto *buffer = new CDataBuffer(0, m_attributes);
    // The buffer enters the map only once it is filled, so a reader does not find a half-written
    // value.
    if (!write(*buffer)) {
        delete buffer;
        return false;
    }
    m_entries.Insert(name, buffer);
    return true;
}

bool CMemDataObject::WriteObject(const char *name, const ISerialize &source) {
    return Store(name, [&](CDataBuffer &buffer) { return buffer.WriteObject(source); });
}

bool CMemDataObject::WriteBinary(const char *name, const void *data, std::size_t size) {
    return Store(name, [&](CDataBuffer &buffer) { return buffer.WriteBinary(data, size); });
}

bool CMemDataObject::WriteString(const char *name, const char *text) {
    return Store(name, [&](CDataBuffer &buffer) { return buffer.WriteString(text); });
}

bool CMemDataObject::WriteDouble(const char *name, const double &value) {
    return Store(name, [&](CDataBuffer &buffer) { return buffer.WriteDouble(value); });
}

bool CMemDataObject::WriteFloat(const char *name, const float &value) {
    return Store(name, [&](CDataBuffer &buffer) { return buffer.WriteFloat(value); });
}

bool CMemDataObject::WriteInt64(const char *name, const std::int64_t &value) {
    return Store(name, [&](CDataBuffer &buffer) { return buffer.WriteInt64(value); });
}

bool CMemDataObject::WriteInt(const char *name, const std::int32_t &value) {
    return Store(name, [&](CDataBuffer &buffer) { return buffer.WriteInt(value); });
}

bool CMemDataObject::WriteBool(const char *name, const bool &value) {
    return Store(name, [&](CDataBuffer &buffer) { return buffer.WriteBool(value); });
}

bool CMemDataObject::ReadObject(const char *name, IDeSerialize &target) const {
    const CDataBuffer *buffer = Find(name);
    return buffer && buffer->ReadObject(target);
}

bool CMemDataObject::ReadBinary(const char *name, void **data, std::size_t *size) const {
    const CDataBuffer *buffer = Find(name);
    return buffer && buffer->ReadBinary(data, size);
}

bool CMemDataObject::ReadBinary(const char *name, void **data, int *size) const {
    const CDataBuffer *buffer = Find(name);
    return buffer && buffer->ReadBinary(data, size);
}

bool CMemDataObject::ReadString(const char *name, char **text) const {
    const CDataBuffer *buffer = Find(name);
    return buffer && buffer->ReadString(text);
}

bool CMemDataObject::ReadDouble(const char *name, double *value) const {
    const CDataBuffer *buffer = Find(name);
    return buffer && buffer->ReadDouble(value);
}

bool CMemDataObject::ReadFloat(const char *name, float *value) const {
    const CDataBuffer *buffer = Find(name);
    return buffer && buffer->ReadFloat(value);
}

bool CMemDataObject::ReadInt64(const char *name, std::int64_t *value) const {
    const CDataBuffer *buffer = Find(name);
    return buffer && buffer->ReadInt64(value);
}

bool CMemDataObject::ReadInt(const char *name, std::int32_t *value) const {
    const CDataBuffer *buffer = Find(name);
    return buffer && buffer->ReadInt(value);
}

bool CMemDataObject::ReadBool(const char *name, bool *value) const {
    const CDataBuffer *buffer = Find(name);
    return buffer && buffer->ReadBool(value);
}

bool CMemDataObject::ReadBinary(const char *name, void *buffer, std::size_t *size) const {
    const CDataBuffer *held = Find(name);
    return held && held->ReadBinary(buffer, size);
}

// Writes the count, then a name and a buffer for each value. A single int a = 1 becomes ItemsCount
// = 1, ItemName0 = "a" and Item0 with its type and bytes.
bool CMemDataObject::SerializeTo(IWriteDataStream &stream) const {
    bool result = stream.WriteInt64("ItemsCount", static_cast<std::int64_t>(m_entries.Size()));
    std::int64_t index = 0;
    for (const auto &item : m_entries) {
        result = stream.WriteString(IndexedName("ItemName", index).c_str(), item.first) && result;
        result = stream.WriteObject(IndexedName("Item", index).c_str(), *item.second) && result;
        ++index;
    }
    return result;
}

bool CMemDataObject::DeSerializeFrom(const IReadDataStream &stream) {
    // The former values are lost even if reading fails, and items read before a failure stay in
    // the object.
    Clear();
    std::int64_t count = 0;
    bool result = stream.ReadInt64("ItemsCount", &count);
    // A count of zero or below gives no items.
    for (std::int64_t index = 0; index < count; ++index) {
        auto *buffer = new CDataBuffer(0, m_attributes);
        char *name = nullptr;
        // Both parts are read before either result is judged, which tells the end of the items,
        // where both are missing, from a single damaged item.
        const bool itemRead = stream.ReadObject(IndexedName("Item", index).c_str(), *buffer);
        const bool nameRead = stream.ReadString(IndexedName("ItemName", index).c_str(), &name);
        // A damaged count must not keep the reader going past the items the stream holds.
        if (!itemRead && !nameRead) {
            delete buffer;
            return false;
        }
        // An item with only one usable part is skipped and turns the result to false, but the
        // items after it are still read.
        if (!itemRead || !nameRead || !name) {
            result = false;
            delete buffer;
        } else if (!m_entries.Insert(name, buffer)) {
            // The map did not take the buffer, so it still belongs to this loop; the result is
            // left as it was.
            delete buffer;
        }
        // The text read belongs to this loop. Deleting null does nothing, so an item without a
        // name needs no extra case.
        delete[] name;
    }
    return result;
}

} // namespace Wexel::Serialization
