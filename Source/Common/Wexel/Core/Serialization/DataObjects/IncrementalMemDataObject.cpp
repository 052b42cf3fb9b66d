/*
 * Keeps named values in reference-counted entries that several snapshots can share. A write looks
 * up the parent's entry of the same name and takes a reference to it when the value is equal;
 * otherwise it makes a new entry and clears m_unchanged. Nested snapshots pass their own flag
 * upward through WriteObject. MakeDifference relies on this sharing, as it recognises equal values
 * by the address of their entry. The parent is a plain pointer and must stay alive while writes
 * consult it.
 */
#include "Wexel/Core/Serialization/DataObjects/IncrementalMemDataObject.h"

#include "Wexel/Core/Serialization/DataObjects/IncrementalDataBuffer.h"

namespace Wexel::Serialization {

// A value shared by every snapshot map that holds it; the last map to release it deletes it.
struct CIncrementalMemDataObject::SEntry {
    // Takes ownership of the buffer, which goes when the entry goes.
    explicit SEntry(CIncrementalDataBuffer *buffer) : buffer(buffer) {}
    ~SEntry() { delete buffer; }

    SEntry *Acquire() {
        ++count;
        return this;
    }
    // May delete the entry, so the caller must not touch it afterwards unless it holds another
    // reference.
    void Release() {
        if (--count == 0)
            delete this;
    }

    // Starts at 1 for the creator's reference, which Insert passes to the map without counting
    // again. It is a plain int, so snapshots that share entries must not change it from several
    // threads at once.
    int count = 1;
    CIncrementalDataBuffer *buffer;
};

// With a parent the snapshot counts as unchanged until a write differs; without one there is
// nothing to equal.
CIncrementalMemDataObject::CIncrementalMemDataObject(const CIncrementalMemDataObject *parent, bool differential,
                                                     const Containers::IConstNamedAttributes *attributes)
    : m_parent(parent), m_unchanged(parent != nullptr), m_differential(differential), m_attributes(attributes) {}

CIncrementalMemDataObject::CIncrementalMemDataObject(const Containers::IConstNamedAttributes *attributes)
    : CIncrementalMemDataObject(nullptr, false, attributes) {}

CIncrementalMemDataObject::~CIncrementalMemDataObject() {
    Clear();
}

bool CIncrementalMemDataObject::Contains(const char *name) const {
    return FindEntry(name) != nullptr;
}

// Drops only this map's references, so entries shared with other snapshots live on. The flag falls
// even when a parent is set; ResetUnchanged raises it again before a new round of writes.
void CIncrementalMemDataObject::Clear() {
    for (auto &item : m_entries)
        item.second->Release();
    m_entries.Clear();
    m_unchanged = false;
}

// Returns true for an absent name as well. The flag stays as it is, because WriteValue removes the
// old entry before it knows whether the new value equals the parent's.
bool CIncrementalMemDataObject::Remove(const char *name) {
    auto found = m_entries.Lookup(name);
    if (found != m_entries.end()) {
        found->second->Release();
        m_entries.Erase(found);
    }
    return true;
}

// The values already held were compared with the former parent, so they say nothing about the new
// one.
void CIncrementalMemDataObject::SetParent(const CIncrementalMemDataObject *parent) {
    m_parent = parent;
    m_unchanged = false;
}

int CIncrementalMemDataObject::GetShareCount(const char *name) const {
    const SEntry *entry = FindEntry(name);
    return entry ? entry->count : 0;
}

// Looks in this map only, not in the parent. A value the parent has but this snapshot was not
// given is therefore absent here.
const CIncrementalMemDataObject::SEntry *CIncrementalMemDataObject::FindEntry(const char *name) const {
    SEntry *const *entry = m_entries.Find(name);
    return entry ? *entry : nullptr;
}

const CIncrementalDataBuffer *CIncrementalMemDataObject::Find(const char *name) const {
    const SEntry *entry = FindEntry(name);
    return entry ? entry->buffer : nullptr;
}

// Takes over one reference from the caller. The entry previously held under the name is released
// first.
void CIncrementalMemDataObject::Insert(const char *name, SEntry *entry) {
    Remove(name);
    m_entries.Insert(name, entry);
}

// Shared path of the writes of plain values: equal tests the parent's buffer, write fills a new
// one. If the parent holds 5 and 5 is written, its entry goes from count 1 to 2 and the flag
// stays; writing 6 makes a new entry with count 1 and clears the flag.
template <typename Equal, typename Write>
bool CIncrementalMemDataObject::WriteValue(const char *name, Equal equal, Write write) {
    if (!name)
        return false;
    // The entry released here may be the parent's own, but the parent still holds its reference,
    // so the lookup below finds it alive.
    Remove(name);
    const SEntry *parentEntry = m_parent ? m_parent->FindEntry(name) : nullptr;
    if (parentEntry && equal(*parentEntry->buffer)) {
        // The cast is needed only to raise the count; the shared value itself is not modified.
        Insert(name, const_cast<SEntry *>(parentEntry)->Acquire());
        return true;
    }
    m_unchanged = false;
    auto *buffer = new CIncrementalDataBuffer(m_attributes);
    write(*buffer);
    Insert(name, new SEntry(buffer));
    return true;
}

// A source cannot be compared before it has run, so it is written into a new entry first, and that
// entry is dropped again if nothing in it differed.
bool CIncrementalMemDataObject::WriteObject(const char *name, const ISerialize &source) {
    if (!name)
        return false;
    Remove(name);
    const SEntry *parentEntry = m_parent ? m_parent->FindEntry(name) : nullptr;
    auto *entry = new SEntry(new CIncrementalDataBuffer(m_attributes));
    bool nestedUnchanged = false;
    const bool written =
        entry->buffer->WriteObject(source, parentEntry ? parentEntry->buffer : nullptr, &nestedUnchanged);
    m_unchanged = m_unchanged && nestedUnchanged;
    if (!written) {
        // Deletes the half-filled snapshot. The name stays absent, since its old value was removed
        // above.
        entry->Release();
        return false;
    }
    // This flag can be true only if the nested snapshot had a parent, which implies that
    // parentEntry is not null. Taking the parent's entry saves the copy and lets MakeDifference
    // see the value as the same.
    if (nestedUnchanged) {
        entry->Release();
        entry = const_cast<SEntry *>(parentEntry)->Acquire();
    }
    Insert(name, entry);
    return true;
}

bool CIncrementalMemDataObject::WriteBinary(const char *name, const void *data, std::size_t size) {
    return WriteValue(
        name, [&](const CIncrementalDataBuffer &held) { return held.EqualsBinary(data, size); },
        [&](CIncrementalDataBuffer &buffer) { buffer.WriteBinary(data, size); });
}

bool CIncrementalMemDataObject::WriteString(const char *name, const char *text) {
    return WriteValue(
        name, [&](const CIncrementalDataBuffer &held) { return held.EqualsString(text); },
        [&](CIncrementalDataBuffer &buffer) { buffer.WriteString(text); });
}

bool CIncrementalMemDataObject::WriteDouble(const char *name, const double &value) {
    return WriteValue(
        name, [&](const CIncrementalDataBuffer &held) { return held.EqualsDouble(value); },
        [&](CIncrementalDataBuffer &buffer) { buffer.WriteDouble(value); });
}

bool CIncrementalMemDataObject::WriteFloat(const char *name, const float &value) {
    return WriteValue(
        name, [&](const CIncrementalDataBuffer &held) { return held.EqualsFloat(value); },
        [&](CIncrementalDataBuffer &buffer) { buffer.WriteFloat(value); });
}

bool CIncrementalMemDataObject::WriteInt64(const char *name, const std::int64_t &value) {
    return WriteValue(
        name, [&](const CIncrementalDataBuffer &held) { return held.EqualsInt64(value); },
        [&](CIncrementalDataBuffer &buffer) { buffer.WriteInt64(value); });
}

bool CIncrementalMemDataObject::WriteInt(const char *name, const std::int32_t &value) {
    return WriteValue(
        name, [&](const CIncrementalDataBuffer &held) { return held.EqualsInt(value); },
        [&](CIncrementalDataBuffer &buffer) { buffer.WriteInt(value); });
}

bool CIncrementalMemDataObject::WriteBool(const char *name, const bool &value) {
    return WriteValue(
        name, [&](const CIncrementalDataBuffer &held) { return held.EqualsBool(value); },
        [&](CIncrementalDataBuffer &buffer) { buffer.WriteBool(value); });
}

bool CIncrementalMemDataObject::ReadObject(const char *name, IDeSerialize &target) const {
    const CIncrementalDataBuffer *buffer = Find(name);
    return buffer && buffer->ReadObject(target);
}

bool CIncrementalMemDataObject::ReadBinary(const char *name, void **data, std::size_t *size) const {
    const CIncrementalDataBuffer *buffer = Find(name);
    return buffer && buffer->ReadBinary(data, size);
}

bool CIncrementalMemDataObject::ReadBinary(const char *name, void **data, int *size) const {
    const CIncrementalDataBuffer *buffer = Find(name);
    return buffer && buffer->ReadBinary(data, size);
}

bool CIncrementalMemDataObject::ReadString(const char *name, char **text) const {
    const CIncrementalDataBuffer *buffer = Find(name);
    return buffer && buffer->ReadString(text);
}

bool CIncrementalMemDataObject::ReadDouble(const char *name, double *value) const {
    const CIncrementalDataBuffer *buffer = Find(name);
    return buffer && buffer->ReadDouble(value);
}

bool CIncrementalMemDataObject::ReadFloat(const char *name, float *value) const {
    const CIncrementalDataBuffer *buffer = Find(name);
    return buffer && buffer->ReadFloat(value);
}

bool CIncrementalMemDataObject::ReadInt64(const char *name, std::int64_t *value) const {
    const CIncrementalDataBuffer *buffer = Find(name);
    return buffer && buffer->ReadInt64(value);
}

bool CIncrementalMemDataObject::ReadInt(const char *name, std::int32_t *value) const {
    const CIncrementalDataBuffer *buffer = Find(name);
    return buffer && buffer->ReadInt(value);
}

bool CIncrementalMemDataObject::ReadBool(const char *name, bool *value) const {
    const CIncrementalDataBuffer *buffer = Find(name);
    return buffer && buffer->ReadBool(value);
}

bool CIncrementalMemDataObject::ReadBinary(const char *name, void *buffer, std::size_t *size) const {
    const CIncrementalDataBuffer *held = Find(name);
    return held && held->ReadBinary(buffer, size);
}

// Works in both directions: with the parent as from it gives the step forward, with the child as
// from the step back. Out is not cleared first, so values already in it under other names remain.
bool CIncrementalMemDataObject::MakeDifference(const CIncrementalMemDataObject &from,
                                               const CIncrementalMemDataObject &to, CIncrementalMemDataObject &out) {
    // Only neighbours share entries for equal values, so only between them does the address test
    // below tell what changed.
    if (to.m_parent != &from && from.m_parent != &to)
        return false;
    // Stays true as long as out carries the values of to in full.
    bool allSame = true;
    for (const auto &item : to.m_entries) {
        const char *name = item.first;
        SEntry *entry = item.second;
        const SEntry *fromEntry = from.FindEntry(name);
        // The same entry means the same value, which is left out. If to holds a = 1 and b = 2, and
        // from shares a but has b = 3, out receives only b and becomes differential.
        if (fromEntry == entry) {
            allSame = false;
            continue;
        }
        const CIncrementalMemDataObject *fromObject = fromEntry ? fromEntry->buffer->GetObject() : nullptr;
        const CIncrementalMemDataObject *toObject = entry->buffer->GetObject();
        if (fromObject && toObject) {
            auto *nested = new CIncrementalMemDataObject(nullptr, false, out.m_attributes);
            // Nested snapshots that are not parent and child cannot be compared: the whole value goes out.
            if (MakeDifference(*fromObject, *toObject, *nested)) {
                auto *buffer = new CIncrementalDataBuffer(nested->m_attributes);
                buffer->AdoptObject(nested);
                out.Insert(name, new SEntry(buffer));
                // The buffer owns nested by now and out keeps the buffer alive, so the pointer is
                // still valid. A gap inside a nested object makes the outer result differential
                // too.
                if (nested->IsDifferential())
                    allSame = false;
                continue;
            }
            delete nested;
        }
        // Reached for new names, changed plain values and objects that could not be compared; out
        // shares the entry instead of copying it.
        out.Insert(name, entry->Acquire());
    }
    out.m_differential = !allSame;
    return true;
}

} // namespace Wexel::Serialization
