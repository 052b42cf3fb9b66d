/*
 * Keeps a message's identifier and its named, typed values. Each setter builds an entry tagged
 * with its kind and passes it to Store; each getter asks Find for the name and the expected kind,
 * and leaves its outputs untouched when there is no match. getString copies into the caller's
 * buffer, while getBinary and getMessageID return pointers into the object's own storage.
 */
#include "Platform/VST3/HostMessage.h"

#include <algorithm>
#include <cstring>

namespace Steinberg {
namespace Vst {

const HostAttributeList::CValue *HostAttributeList::Find(AttrID id, CValue::Kind kind) const {
    if (!id)
        return nullptr;
    const auto found = m_values.find(id);
    // A value of another kind counts as missing and is not converted: after setInt on a name,
    // getFloat on it fails.
    if (found == m_values.end() || found->second.kind != kind)
        return nullptr;
    return &found->second;
}

tresult HostAttributeList::Store(AttrID id, CValue &&value) {
    if (!id)
        return kInvalidArgument;
    m_values[id] = std::move(value);
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::setInt(AttrID id, int64 value) {
    CValue entry;
    entry.kind = CValue::Integer;
    entry.integer = value;
    return Store(id, std::move(entry));
}

tresult PLUGIN_API HostAttributeList::getInt(AttrID id, int64 &value) {
    const CValue *entry = Find(id, CValue::Integer);
    if (!entry)
        return kResultFalse;
    value = entry->integer;
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::setFloat(AttrID id, double value) {
    CValue entry;
    entry.kind = CValue::Float;
    entry.number = value;
    return Store(id, std::move(entry));
}

tresult PLUGIN_API HostAttributeList::getFloat(AttrID id, double &value) {
    const CValue *entry = Find(id, CValue::Float);
    if (!entry)
        return kResultFalse;
    value = entry->number;
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::setString(AttrID id, const TChar *string) {
    // A std::u16string cannot be assigned from a null pointer, so null is refused first.
    if (!string)
        return kInvalidArgument;
    CValue entry;
    entry.kind = CValue::String;
    entry.text = string;
    return Store(id, std::move(entry));
}

tresult PLUGIN_API HostAttributeList::getString(AttrID id, TChar *string, uint32 sizeInBytes) {
    const CValue *entry = Find(id, CValue::String);
    if (!entry)
        return kResultFalse;
    // The size is in bytes but the text in 16-bit units: 10 bytes hold 4 units and the terminator.
    // A 1-byte buffer has capacity 0 and is refused, which also keeps capacity - 1 below from
    // wrapping.
    const uint32 capacity = sizeInBytes / sizeof(TChar);
    if (!string || capacity == 0)
        return kInvalidArgument;
    // Cut to the caller's buffer, always terminated.
    const size_t count = std::min<size_t>(entry->text.size(), capacity - 1);
    std::memcpy(string, entry->text.data(), count * sizeof(TChar));
    string[count] = 0;
    return kResultOk;
}

tresult PLUGIN_API HostAttributeList::setBinary(AttrID id, const void *data, uint32 sizeInBytes) {
    // Null data with size 0 is accepted and stores an empty block.
    if (!data && sizeInBytes > 0)
        return kInvalidArgument;
    CValue entry;
    entry.kind = CValue::Binary;
    entry.bytes.assign(static_cast<const char *>(data), static_cast<const char *>(data) + sizeInBytes);
    return Store(id, std::move(entry));
}

tresult PLUGIN_API HostAttributeList::getBinary(AttrID id, const void *&data, uint32 &sizeInBytes) {
    const CValue *entry = Find(id, CValue::Binary);
    if (!entry)
        return kResultFalse;
    // No copy is made: the pointer is good only until the name is set again or the list goes.
    data = entry->bytes.data();
    sizeInBytes = static_cast<uint32>(entry->bytes.size());
    return kResultOk;
}

// The smart pointer adopts the new list's reference, so there is no addRef here.
HostMessage::HostMessage() : m_attributes(new HostAttributeList) {}

FIDString PLUGIN_API HostMessage::getMessageID() {
    // The flag tells a missing identifier, reported as null, from an empty one.
    return m_hasId ? m_id.c_str() : nullptr;
}

void PLUGIN_API HostMessage::setMessageID(FIDString id) {
    m_hasId = id != nullptr;
    m_id = id ? id : "";
}

IAttributeList *PLUGIN_API HostMessage::getAttributes() {
    // No reference is added for the caller; one that keeps the list beyond the message must add
    // its own.
    return m_attributes.Get();
}

} // namespace Vst
} // namespace Steinberg
