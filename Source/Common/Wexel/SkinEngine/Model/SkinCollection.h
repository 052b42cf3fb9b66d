#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/ArgEventProvider.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/Collection.h"

#include <memory>
#include <vector>

namespace Wexel::Containers {
class IConstNamedAttributes;
class INamedAttributes;
} // namespace Wexel::Containers

namespace Wexel::AppEngine {

class IAppObjectsDictionary;

// One item of a skin collection: one build of the collection's recorded content. Disconnecting it
// takes its objects out of the model they were published in.
class ISkinCollectionItem : public virtual Core::IDisconnect {};

// Builds the items of one collection and keeps them in slots; its count is the number of slots.
// The collection brackets every change with BeginUpdate and EndUpdate, whose delta is the new count
// minus the slots there were.
class ISkinCollectionItemFactory : public virtual Containers::IConstCount {
public:
    // Grows the slots when delta > 0.
    virtual void BeginUpdate(int delta) = 0;
    // Builds an item into the slot; false when its content produced errors (the item is kept).
    virtual bool CreateItem(int index, const Containers::IConstNamedAttributes &attributes) = 0;
    // The same for the prototype item, built before the real ones, which reaches nothing beyond itself.
    virtual bool CreatePrototype(int index, const Containers::IConstNamedAttributes &attributes) = 0;
    virtual void DeleteItem(int index) = 0;
    virtual ISkinCollectionItem *GetItem(int index) = 0;
    // Shrinks the slots when delta < 0.
    virtual void EndUpdate(int delta) = 0;
};

// A model object that keeps a variable number of items, each a separate build of one recorded
// piece of a skin, named after the collection and its index: item 3 of "band" gets the item
// attribute (named "item_id" unless set otherwise) "band[3]", which the content uses to name its
// objects. Items are only added or removed at the end, the lowest index first; an item keeps its
// slot and name for its whole life. Count changes notify the count-changing event with the new
// count before any item changes, and the changed event after.
//
// A count is a number of items a script or a link may set to anything: it is held between 0 and
// kMaxCount, and reads back as held; the first count held is reported as a warning. Items are built and deleted on the
// thread that changes the count, synchronously; a count changed while items are being built takes effect right after.
class CSkinCollectionBase : public virtual DataModel::IConstCollection {
public:
    // Every item is a full parse and build of the content: beyond this many the editor would stall.
    static constexpr int kMaxCount = 256;

    explicit CSkinCollectionBase(const char *id);
    CSkinCollectionBase(const CSkinCollectionBase &) = delete;
    CSkinCollectionBase &operator=(const CSkinCollectionBase &) = delete;
    // Every item is disconnected and deleted (both events notified), then the factory.
    ~CSkinCollectionBase() override;

    void SetItemIdAttributeName(const char *name) { m_itemIdAttributeName = name; }
    // Where a held count is reported: the dictionary's message log at that moment, if any. The
    // dictionary must outlive the collection.
    void SetMessages(const IAppObjectsDictionary *messages) { m_messages = messages; }
    const char *GetItemIdAttributeName() const { return m_itemIdAttributeName.GetCString(); }
    const char *GetId() const { return m_id.GetCString(); }

    // Takes the factory over (a previous one is deleted with its items) and builds the items the
    // count asks for.
    void SetItemFactory(ISkinCollectionItemFactory *factory);
    // Stores the count and brings the items in line; false when an item built had errors.
    bool ApplyCount(int count);
    // Brings the items in line with the count; without a factory only the count is kept.
    bool Update();
    // Disconnects the items of slots first to end - 1, in increasing order.
    void DisconnectItems(int first, int end);
    // The build's two halves of dropping the prototype: first disconnected, then deleted.
    void DisconnectPrototype();
    void ReleasePrototype();

    int GetCount() const override { return m_count; }
    Core::TIArgEventProvider<int> &GetCountChangingEvent() const override { return m_countChangingEvent; }
    Core::IEventProvider &GetChangedEvent() const override { return m_changedEvent; }
    // Once: prepares the sources, then builds the prototype item (item attribute "<id>[]") while no
    // item exists. True when both went well; later calls return true at once.
    bool Prepare() override;
    void Disconnect() override;

protected:
    // The attributes that name item index (-1 for the prototype) besides the item attribute.
    virtual void PrepareItemAttributes(Containers::INamedAttributes &attributes, int index);
    virtual bool PrepareSources() { return true; }
    // For collections whose count follows others'.
    void SetDerivedCount(int count);
    ISkinCollectionItemFactory *GetItemFactory() const { return m_factory.get(); }

private:
    static int Held(int count);
    void ReportHeld(int count);
    bool UpdateOnce();

    int m_count = 0;
    Core::CString m_id;
    Core::CString m_itemIdAttributeName{"item_id"};
    std::unique_ptr<ISkinCollectionItemFactory> m_factory;
    bool m_prepared = false;
    bool m_holdsPrototype = false;
    bool m_updating = false;
    bool m_updateAgain = false;
    const IAppObjectsDictionary *m_messages = nullptr;
    bool m_heldReported = false;
    mutable Core::TArgEventProvider<int> m_countChangingEvent;
    mutable Core::CEventProvider m_changedEvent;
};

// The COLLECTION: its count is set by the document, its "count" parameter, scripts and links.
class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection {
public:
    using CSkinCollectionBase::CSkinCollectionBase;
    void SetCount(int count) override { ApplyCount(count); }
};

// The FOREACH: as many items as the smallest of its source collections has (0 without sources).
// Item i also names item i of each source: with the default item attribute and a source "gains",
// the attribute "gains_item_id" is "gains[i]". When a source shrinks, the items beyond its new
// count are disconnected before the source removes its own and deleted after; when it grows, the
// source's new items exist before the matching ones here are built.
class CForEachSkinCollection : public CSkinCollectionBase {
public:
    using CSkinCollectionBase::CSkinCollectionBase;
    ~CForEachSkinCollection() override;

    // The callback of the build's lookup of each identifier of "collection_id". The source must
    // stay until this collection is disconnected; a source added twice counts once.
    void AddSource(const char *id, DataModel::IConstCollection &source);
    int ComputeCount() const;

    // Disconnects the items and lets go of the sources.
    void Disconnect() override;

protected:
    void PrepareItemAttributes(Containers::INamedAttributes &attributes, int index) override;
    bool PrepareSources() override;

private:
    struct SSource {
        Core::CString id;
        DataModel::IConstCollection *collection;
    };

    void OnSourceCountChanging(int newCount);
    void OnSourceChanged();
    void ReleaseSources();

    std::vector<SSource> m_sources;
    Core::TArgCommand<CForEachSkinCollection, int> m_onSourceCountChanging{
        this, &CForEachSkinCollection::OnSourceCountChanging};
    Core::TCommand<CForEachSkinCollection> m_onSourceChanged{this, &CForEachSkinCollection::OnSourceChanged};
};

} // namespace Wexel::AppEngine
