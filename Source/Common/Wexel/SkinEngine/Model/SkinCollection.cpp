/*
 * Keeps the number of items in a factory equal to a wanted count. Changes of count or factory lead
 * to Update, which repeats UpdateOnce as long as new requests came in meanwhile. During
 * preparation a single prototype may take slot 0, and real items wait for ReleasePrototype.
 * CForEachSkinCollection derives its count from its sources: their count-changing event makes it
 * disconnect items early, their changed event makes it recompute and update.
 */
#include "Wexel/SkinEngine/Model/SkinCollection.h"

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"

#include <algorithm>
#include <string>

namespace Wexel::AppEngine {

namespace {

// Index 2 of "list" gives "list[2]"; a negative index, used for the prototype, gives "list[]".
std::string ItemName(const char *id, int index) {
    return std::string(id) + "[" + (index < 0 ? std::string() : std::to_string(index)) + "]";
}

} // namespace

CSkinCollectionBase::CSkinCollectionBase(const char *id) : m_id(id ? id : "") {}

CSkinCollectionBase::~CSkinCollectionBase() {
    // With a count of 0, Update disconnects and deletes the real items while the factory still
    // exists.
    m_count = 0;
    Update();
    m_factory.reset();
}

int CSkinCollectionBase::Held(int count) {
    return std::clamp(count, 0, kMaxCount);
}

void CSkinCollectionBase::SetItemFactory(ISkinCollectionItemFactory *factory) {
    // Real items of the old factory are removed through Update with a temporary count of 0; the
    // wanted count is then restored, so that the new factory is filled to it.
    if (m_factory) {
        const int count = m_count;
        m_count = 0;
        Update();
        m_count = count;
    }
    m_factory.reset(factory);
    m_prepared = false;
    m_holdsPrototype = false;
    Update();
}

bool CSkinCollectionBase::ApplyCount(int count) {
    m_count = Held(count);
    if (m_count != count)
        ReportHeld(count);
    return Update();
}

void CSkinCollectionBase::ReportHeld(int count) {
    Core::IMessageLog *log = m_messages ? m_messages->GetMessageLog() : nullptr;
    if (!log || m_heldReported)
        return;
    // Set only when a message is really written: the warning comes once per collection, yet is not
    // used up while there is no log.
    m_heldReported = true;
    log->AddMessage(Core::IMessageLog::kWarning,
                    (m_id.GetCString() + std::string(": count ") + std::to_string(count) + " held at " +
                     std::to_string(m_count) + ": a collection holds 0 to " + std::to_string(kMaxCount) + " items")
                        .c_str(),
                    0);
}

void CSkinCollectionBase::SetDerivedCount(int count) {
    m_count = Held(count);
}

bool CSkinCollectionBase::Update() {
    // The prototype holds slot 0 until the build releases it; real items wait for that.
    if (!m_factory || m_holdsPrototype)
        return true;
    // A listener or an item may ask for an update while one runs. The request is only noted, and
    // the outer loop makes another round with the latest count.
    if (m_updating) {
        m_updateAgain = true;
        return true;
    }
    m_updating = true;
    bool result = true;
    do {
        m_updateAgain = false;
        result = UpdateOnce() && result;
    } while (m_updateAgain && m_factory);
    m_updating = false;
    return result;
}

bool CSkinCollectionBase::UpdateOnce() {
    const int slots = m_factory->GetCount();
    const int count = m_count;
    if (slots == count)
        return true;
    // With 2 slots and a count of 5, listeners hear 5, the factory is told 3, and items 2, 3 and 4
    // are made. A failed item does not stop the rest.
    m_countChangingEvent.Notify(count);
    m_factory->BeginUpdate(count - slots);
    bool result = true;
    if (count > slots) {
        for (int i = slots; i < count; ++i) {
            Containers::CNamedAttributes attributes;
            attributes.SetValue(m_itemIdAttributeName.GetCString(), ItemName(m_id.GetCString(), i).c_str());
            PrepareItemAttributes(attributes, i);
            result = m_factory->CreateItem(i, attributes) && result;
        }
    } else {
        // All leaving items are disconnected before the first is deleted, so none goes while
        // another leaving one is still connected.
        DisconnectItems(count, slots);
        for (int i = count; i < slots; ++i)
            m_factory->DeleteItem(i);
    }
    m_factory->EndUpdate(count - slots);
    m_changedEvent.Notify();
    return result;
}

void CSkinCollectionBase::DisconnectItems(int first, int end) {
    if (!m_factory)
        return;
    end = std::min(end, m_factory->GetCount());
    for (int i = std::max(first, 0); i < end; ++i)
        if (ISkinCollectionItem *item = m_factory->GetItem(i))
            item->Disconnect();
}

void CSkinCollectionBase::Disconnect() {
    if (m_factory)
        DisconnectItems(0, m_factory->GetCount());
}

bool CSkinCollectionBase::Prepare() {
    if (m_prepared)
        return true;
    // Set first, so that a chain of sources leading back here ends instead of recursing.
    m_prepared = true;
    const bool sources = PrepareSources();
    if (!m_factory || m_factory->GetCount() != 0)
        return sources;
    Containers::CNamedAttributes attributes;
    attributes.SetValue(m_itemIdAttributeName.GetCString(), ItemName(m_id.GetCString(), -1).c_str());
    PrepareItemAttributes(attributes, -1);
    m_factory->BeginUpdate(1);
    // Raised before the prototype is made, so that an Update set off by its creation leaves slot 0
    // alone.
    m_holdsPrototype = true;
    const bool prototype = m_factory->CreatePrototype(0, attributes);
    m_factory->EndUpdate(1);
    return sources && prototype;
}

void CSkinCollectionBase::DisconnectPrototype() {
    if (m_holdsPrototype && m_factory->GetCount() > 0)
        if (ISkinCollectionItem *item = m_factory->GetItem(0))
            item->Disconnect();
}

void CSkinCollectionBase::ReleasePrototype() {
    m_prepared = false;
    if (!m_holdsPrototype)
        return;
    if (m_factory->GetCount() > 0) {
        m_factory->BeginUpdate(-1);
        m_factory->DeleteItem(0);
        m_factory->EndUpdate(-1);
    }
    // Must be cleared before Update, which does nothing while it is set.
    m_holdsPrototype = false;
    if (m_count != 0)
        Update();
}

void CSkinCollectionBase::PrepareItemAttributes(Containers::INamedAttributes &, int) {}

// The collection whose count follows its sources.

CForEachSkinCollection::~CForEachSkinCollection() {
    // The listeners must come off while the commands of this class still exist; the base
    // destructor would be too late.
    ReleaseSources();
}

void CForEachSkinCollection::AddSource(const char *id, DataModel::IConstCollection &source) {
    // One collection may come under several ids. Each id is kept for the item attributes, but the
    // listeners are added only with the first.
    const bool known = std::any_of(m_sources.begin(), m_sources.end(),
                                   [&](const SSource &entry) { return entry.collection == &source; });
    m_sources.push_back({Core::CString(id ? id : ""), &source});
    if (!known) {
        source.GetCountChangingEvent().AddListener(m_onSourceCountChanging);
        source.GetChangedEvent().AddListener(m_onSourceChanged);
    }
    SetDerivedCount(ComputeCount());
    Update();
}

int CForEachSkinCollection::ComputeCount() const {
    // Here -1 means no source seen yet: counts of 5 and 3 give 3, and no source gives 0.
    int smallest = -1;
    for (const SSource &source : m_sources)
        if (source.collection)
            smallest = smallest < 0 ? source.collection->GetCount() : std::min(smallest, source.collection->GetCount());
    return smallest < 1 ? 0 : smallest;
}

void CForEachSkinCollection::OnSourceCountChanging(int newCount) {
    // When a source announces a drop from 5 to 3, items 3 and 4 here, if present, are disconnected
    // at once; OnSourceChanged deletes them later. Growth gives an empty range.
    if (GetItemFactory())
        DisconnectItems(newCount, GetCount());
}

void CForEachSkinCollection::OnSourceChanged() {
    SetDerivedCount(ComputeCount());
    Update();
}

void CForEachSkinCollection::PrepareItemAttributes(Containers::INamedAttributes &attributes, int index) {
    for (const SSource &source : m_sources) {
        // For a source "list", an attribute name "id" and index 2, this sets "list_id" to
        // "list[2]".
        const std::string name = std::string(source.id.GetCString()) + "_" + GetItemIdAttributeName();
        attributes.SetValue(name.c_str(), ItemName(source.id.GetCString(), index).c_str());
    }
}

bool CForEachSkinCollection::PrepareSources() {
    bool result = true;
    for (const SSource &source : m_sources)
        if (source.collection)
            result = source.collection->Prepare() && result;
    return result;
}

void CForEachSkinCollection::Disconnect() {
    CSkinCollectionBase::Disconnect();
    ReleaseSources();
}

void CForEachSkinCollection::ReleaseSources() {
    for (std::size_t i = 0; i < m_sources.size(); ++i) {
        DataModel::IConstCollection *collection = m_sources[i].collection;
        // Mirrors AddSource: a collection listed twice was subscribed once, so only its first
        // entry unsubscribes it.
        const bool first = std::none_of(m_sources.begin(), m_sources.begin() + static_cast<std::ptrdiff_t>(i),
                                        [&](const SSource &earlier) { return earlier.collection == collection; });
        if (collection && first) {
            collection->GetCountChangingEvent().RemoveListener(m_onSourceCountChanging);
            collection->GetChangedEvent().RemoveListener(m_onSourceChanged);
        }
    }
    m_sources.clear();
}

} // namespace Wexel::AppEngine
