/*
 * Keeps dynamic objects under text ids, each in a holder that records whether the object is owned,
 * and tells listeners about additions and removals. Remove, Detach and Clear share TakeOut, which
 * notifies first and unlinks the entry afterwards. Listeners may change the table during that
 * notification, so TakeOut looks the entry up again after it.
 */
#include "Wexel/Core/Runtime/DynamicObjectsDictionary.h"

#include <string>

namespace Wexel::Runtime {

CDynamicObjectsDictionary::~CDynamicObjectsDictionary() {
    Clear();
}

IDynamicObject *CDynamicObjectsDictionary::Find(const char *id) const {
    Holder *const *holder = entries.Find(id);
    return holder ? (*holder)->Get() : nullptr;
}

namespace {

// Dereferences without a check because Add refuses a null object.
struct HeldObject {
    template <class E> IDynamicObject &operator()(E &entry) const { return *entry.second->Get(); }
};

} // namespace

Containers::IIterator<IDynamicObject> *CDynamicObjectsDictionary::CreateIterator() const {
    return new Containers::TStdIterator<Map, IDynamicObject, HeldObject>(entries);
}

Containers::IConstIterator<IDynamicObject> *CDynamicObjectsDictionary::CreateConstIterator() const {
    return new Containers::TStdConstIterator<Map, IDynamicObject, HeldObject>(entries);
}

Containers::IConstValueIterator<const char *> *CDynamicObjectsDictionary::CreateIdsIterator() const {
    return new Containers::TStdConstValueIterator<Map, const char *, Containers::TKeySelector>(entries);
}

void CDynamicObjectsDictionary::Clear() {
    // Restarts from the first entry on each pass, since listeners may change the table; entries
    // they add meanwhile are taken out too.
    while (entries.Size() != 0) {
        const std::string id = entries.begin()->first;
        delete TakeOut(id.c_str());
    }
}

bool CDynamicObjectsDictionary::Add(const char *id, IDynamicObject *object, int ownership) {
    Holder *holder = new Holder(object, ownership);
    if (!id || !object || !entries.Insert(id, holder)) {
        // The object of the present entry given again stays with that entry.
        Holder *const *present = entries.Find(id);
        // Without this, a repeated Add with ownership 1 would delete the object the table still
        // holds.
        if (present && (*present)->Get() == object)
            holder->Detach();
        delete holder;
        return false;
    }
    Entry entry{entries.Lookup(id)->first, object};
    entryAdded.Notify(entry);
    return true;
}

void CDynamicObjectsDictionary::Remove(const char *id) {
    delete TakeOut(id);
}

IDynamicObject *CDynamicObjectsDictionary::Detach(const char *id, int &ownership) {
    Holder *holder = TakeOut(id);
    if (!holder)
        return nullptr;
    // Read before the holder's Detach, which resets its ownership to 0; the caller's variable
    // stays untouched when null is returned.
    ownership = holder->GetOwnership();
    IDynamicObject *object = holder->Detach();
    delete holder;
    return object;
}

CDynamicObjectsDictionary::Holder *CDynamicObjectsDictionary::TakeOut(const char *id) {
    auto it = entries.Lookup(id);
    if (it == entries.end())
        return nullptr;
    Holder *holder = it->second;
    // The caller's text may be the entry's own key, which a listener frees by removing the entry.
    const std::string key(id);
    Entry entry{key.c_str(), holder->Get()};
    entryRemoved.Notify(entry);
    // A listener may have removed or replaced the entry meanwhile.
    it = entries.Lookup(key.c_str());
    // Null tells the caller that this holder already left the table during the notification, so it
    // must not be used or deleted again.
    if (it == entries.end() || it->second != holder)
        return nullptr;
    entries.Erase(it);
    return holder;
}

} // namespace Wexel::Runtime
