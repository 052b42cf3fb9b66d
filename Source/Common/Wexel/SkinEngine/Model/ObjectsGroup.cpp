#include "Wexel/SkinEngine/Model/ObjectsGroup.h"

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
    Disconnect();
    m_members.GetEntryAddedEvent().RemoveListener(m_entryAdded);
    m_members.GetEntryRemovedEvent().RemoveListener(m_entryRemoved);
}

bool CObjectsGroup::AddObject(const char *alias, Runtime::IDynamicObject *object) {
    return m_members.Add(alias, object, 0);
}

void CObjectsGroup::Disconnect() {
    m_members.Clear();
}

void CObjectsGroup::OnEntryAdded(Entry &entry) {
    if (Core::IValueChangedEventProvider *events = ValueEvents(entry.object))
        events->GetValueChangedEventProvider().AddListener(m_changed);
}

void CObjectsGroup::OnEntryRemoved(Entry &entry) {
    if (Core::IValueChangedEventProvider *events = ValueEvents(entry.object))
        events->GetValueChangedEventProvider().RemoveListener(m_changed);
}

} // namespace Wexel::AppEngine
