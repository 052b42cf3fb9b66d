/*
 * Answers interface requests from a table of holders; deleting a holder, on removal or
 * destruction, also deletes its object when the holder owns it.
 */
#include "Wexel/Core/Runtime/DynamicObject.h"

namespace Wexel::Runtime {

namespace {

// Doubles from 4 until the expected count fits: 5 gives 8, while zero or a negative count keeps 4.
std::size_t InitialBuckets(int expected) {
    std::size_t buckets = 4;
    while (expected > 0 && buckets < static_cast<std::size_t>(expected))
        buckets *= 2;
    return buckets;
}

} // namespace

CDynamicObject::CDynamicObject(int expectedInterfaces) : interfaces(InitialBuckets(expectedInterfaces)) {}

CDynamicObject::~CDynamicObject() {
    for (auto &entry : interfaces)
        delete entry.second;
}

bool CDynamicObject::AddInterface(Core::IVoid *holder, const char *interfaceId) {
    if (holder && interfaceId && *interfaceId && interfaces.Insert(interfaceId, holder))
        return true;
    delete holder;
    return false;
}

void CDynamicObject::RemoveInterface(const char *interfaceId) {
    auto it = interfaces.Lookup(interfaceId);
    if (it == interfaces.end())
        return;
    Core::IVoid *holder = it->second;
    // The entry leaves the table first, so a destructor run by the delete cannot look up the dying
    // holder.
    interfaces.Erase(it);
    delete holder;
}

const void *CDynamicObject::GetInterface(const char *interfaceId) const {
    Core::IVoid *const *holder = interfaces.Find(interfaceId);
    return holder ? static_cast<const Core::IVoid *>(*holder)->GetVoid() : nullptr;
}

void *CDynamicObject::GetInterface(const char *interfaceId) {
    Core::IVoid **holder = interfaces.Find(interfaceId);
    return holder ? (*holder)->GetVoid() : nullptr;
}

} // namespace Wexel::Runtime
