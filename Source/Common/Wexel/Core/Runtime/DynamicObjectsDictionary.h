#pragma once

#include "Wexel/Core/Containers/Iterator.h"
#include "Wexel/Core/Events/ArgEventProvider.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/Core/Runtime/DynamicObject.h"
#include "Wexel/Core/Runtime/IdentifierMap.h"

namespace Wexel::Runtime {

// Dynamic objects by identifier, as a skin addresses them. Listeners learn of every entry added
// (after the addition) and removed (before the removal, while the object still lives).
class IConstDynamicObjectsDictionary {
public:
    struct Entry {
        const char *id;
        IDynamicObject *object;
    };

    // Null when id is null or absent.
    virtual IDynamicObject *Find(const char *id) const = 0;
    // New iterators over the objects and over their identifiers, in one order while the
    // dictionary does not change; the caller deletes them.
    virtual Containers::IIterator<IDynamicObject> *CreateIterator() const = 0;
    virtual Containers::IConstIterator<IDynamicObject> *CreateConstIterator() const = 0;
    virtual Containers::IConstValueIterator<const char *> *CreateIdsIterator() const = 0;
    virtual Core::TIArgEventProvider<Entry &> &GetEntryAddedEvent() const = 0;
    virtual Core::TIArgEventProvider<Entry &> &GetEntryRemovedEvent() const = 0;
    virtual ~IConstDynamicObjectsDictionary() = default;
};

class IDynamicObjectsDictionary : public virtual IConstDynamicObjectsDictionary {
public:
    virtual void Clear() = 0;
    // Ownership 1 hands the object to the dictionary. False when id or object is null or the
    // identifier is taken: the entry present stays, and the object given is deleted when it was
    // handed over (unless it is the very object of that entry).
    virtual bool Add(const char *id, IDynamicObject *object, int ownership) = 0;
    virtual void Remove(const char *id) = 0;
};

// The dictionary of dynamic objects; the skin engine's object dictionary derives from it.
class CDynamicObjectsDictionary : public virtual IDynamicObjectsDictionary {
public:
    CDynamicObjectsDictionary() = default;
    CDynamicObjectsDictionary(const CDynamicObjectsDictionary &) = delete;
    CDynamicObjectsDictionary &operator=(const CDynamicObjectsDictionary &) = delete;
    ~CDynamicObjectsDictionary() override;

    IDynamicObject *Find(const char *id) const override;
    Containers::IIterator<IDynamicObject> *CreateIterator() const override;
    Containers::IConstIterator<IDynamicObject> *CreateConstIterator() const override;
    Containers::IConstValueIterator<const char *> *CreateIdsIterator() const override;
    Core::TIArgEventProvider<Entry &> &GetEntryAddedEvent() const override { return entryAdded; }
    Core::TIArgEventProvider<Entry &> &GetEntryRemovedEvent() const override { return entryRemoved; }

    void Clear() override;
    bool Add(const char *id, IDynamicObject *object, int ownership) override;
    void Remove(const char *id) override;

    // Removes the entry but hands its object back: ownership receives whether the dictionary
    // owned it, and the caller takes that over. Null, with ownership untouched, when absent.
    virtual IDynamicObject *Detach(const char *id, int &ownership);

    std::size_t GetCount() const { return entries.Size(); }

private:
    using Holder = Core::TOwnership<IDynamicObject>;

    // Announces the removal of id, then takes its holder out of the map; null when absent or
    // when a listener removed the entry meanwhile.
    Holder *TakeOut(const char *id);

    using Map = TIdentifierMap<Holder *>;

    mutable Map entries;
    mutable Core::TArgEventProvider<Entry &> entryAdded;
    mutable Core::TArgEventProvider<Entry &> entryRemoved;
};

} // namespace Wexel::Runtime
