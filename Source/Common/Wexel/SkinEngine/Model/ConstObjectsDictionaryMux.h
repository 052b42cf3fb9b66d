#pragma once

#include "Wexel/Core/Events/ArgEventProvider.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"

namespace Wexel::AppEngine {

// A read-only view of two dictionaries as one: lookups ask the first, then the second; iteration
// gives every entry of the first, then every entry of the second (duplicates included); the entry
// events of both reach the view's listeners. Both dictionaries must outlive the view.
class CConstObjectsDictionaryMux : public virtual IConstAppObjectsDictionary {
public:
    CConstObjectsDictionaryMux(const IConstAppObjectsDictionary &first, const IConstAppObjectsDictionary &second);
    CConstObjectsDictionaryMux(const CConstObjectsDictionaryMux &) = delete;
    CConstObjectsDictionaryMux &operator=(const CConstObjectsDictionaryMux &) = delete;
    ~CConstObjectsDictionaryMux() override;

    Runtime::IDynamicObject *Find(const char *id) const override;
    Containers::IIterator<Runtime::IDynamicObject> *CreateIterator() const override;
    Containers::IConstIterator<Runtime::IDynamicObject> *CreateConstIterator() const override;
    Containers::IConstValueIterator<const char *> *CreateIdsIterator() const override;
    Core::TIArgEventProvider<Entry &> &GetEntryAddedEvent() const override { return m_entryAdded; }
    Core::TIArgEventProvider<Entry &> &GetEntryRemovedEvent() const override { return m_entryRemoved; }

    // Kept and returned only: nothing in the view reports.
    Core::IMessageLog *SetMessageLog(Core::IMessageLog *log) override;
    Core::IMessageLog *GetMessageLog() const override { return m_log; }

private:
    void ForwardAdded(Entry &entry) { m_entryAdded.Notify(entry); }
    void ForwardRemoved(Entry &entry) { m_entryRemoved.Notify(entry); }

    const IConstAppObjectsDictionary &m_first;
    const IConstAppObjectsDictionary &m_second;
    mutable Core::TArgEventProvider<Entry &> m_entryAdded;
    mutable Core::TArgEventProvider<Entry &> m_entryRemoved;
    Core::TArgCommand<CConstObjectsDictionaryMux, Entry &> m_forwardAdded;
    Core::TArgCommand<CConstObjectsDictionaryMux, Entry &> m_forwardRemoved;
    Core::IMessageLog *m_log = nullptr;
};

} // namespace Wexel::AppEngine
