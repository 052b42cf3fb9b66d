/*
 * Keeps a set of aliased members and passes their value changes on as an event of the group. The
 * dictionary's own added and removed events drive the bookkeeping: OnEntryAdded and OnEntryRemoved
 * keep m_aliasCounts and the listening to members in step with m_members.
 */
#include "Wexel/SkinEngine/Model/ObjectsGroup.h"

#include "Wexel/DataModel/AppEngine/DictionaryWalk.h"

#include <string>
#include <vector>

namespace Wexel::AppEngine {

namespace {

Core::IValueChangedEventProvider *ValueEvents(Runtime::IDynamicObject *object) {
    return object ? static_cast<Core::IValueChangedEventProvider *>(
                        object->GetInterface(Runtime::kValueChangedEventProviderID))
                  : nullptr;
}

} // namespace

CObjectsGroup::CObjectsGroup() {
    m_members.GetEntryAddedEvent().AddListener(m_entryAdded);
    m_members.GetEntryRemovedEvent().AddListener(m_entryRemoved);
}

CObjectsGroup::~CObjectsGroup() {
    // The members go first, while m_entryRemoved still listens, because that handler takes
    // m_changed off them.
    Disconnect();
    m_members.GetEntryAddedEvent().RemoveListener(m_entryAdded);
    m_members.GetEntryRemovedEvent().RemoveListener(m_entryRemoved);
}

bool CObjectsGroup::AddObject(const char *alias, Runtime::IDynamicObject *object) {
    return m_members.Add(alias, object, 0);
}

void CObjectsGroup::RemoveMember(const Runtime::IDynamicObject *object) {
    if (!m_aliasCounts.count(object))
        return;
    // The aliases are collected before any is removed, as a removal during the walk would change
    // the dictionary being walked.
    std::vector<std::string> aliases;
    ForEachObject(m_members, [&](const char *alias, Runtime::IDynamicObject &member) {
        if (&member == object)
            aliases.emplace_back(alias);
    });
    for (const std::string &alias : aliases)
        m_members.Remove(alias.c_str());
}

void CObjectsGroup::Disconnect() {
    m_members.Clear();
}

void CObjectsGroup::OnEntryAdded(Entry &entry) {
    // A new key starts at 0, so an object under two aliases counts 2 and is forgotten at the
    // second removal.
    ++m_aliasCounts[entry.object];
    if (Core::IValueChangedEventProvider *events = ValueEvents(entry.object))
        events->GetValueChangedEventProvider().AddListener(m_changed);
}

void CObjectsGroup::OnEntryRemoved(Entry &entry) {
    if (--m_aliasCounts[entry.object] == 0)
        m_aliasCounts.erase(entry.object);
    if (Core::IValueChangedEventProvider *events = ValueEvents(entry.object))
        events->GetValueChangedEventProvider().RemoveListener(m_changed);
}

} // namespace Wexel::AppEngine
