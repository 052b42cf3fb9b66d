#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/ObjectInfo.h"
#include "Wexel/DataModel/ObjectsGroup.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"

#include <unordered_map>

namespace Wexel::AppEngine {

// The object of a GROUP element: other objects of the skin model gathered under aliases (not
// owned), saved, loaded and watched as one. Its value-changed event fires once for every value
// change of a member that has such an event. Members must outlive the group or leave it first
// (Disconnect).
class CObjectsGroup : public virtual DataModel::IObjectsGroup {
public:
    CObjectsGroup();
    CObjectsGroup(const CObjectsGroup &) = delete;
    CObjectsGroup &operator=(const CObjectsGroup &) = delete;
    ~CObjectsGroup() override;

    const DataModel::IConstObjectInfo &GetInfo() const override { return m_info; }
    DataModel::IObjectInfo &GetInfo() override { return m_info; }
    const Runtime::IConstDynamicObjectsDictionary &GetObjects() const override { return m_members; }
    Runtime::IConstDynamicObjectsDictionary &GetObjects() override { return m_members; }
    const IConstAppObjectsDictionary &GetObjectsDictionary() const { return m_members; }
    IConstAppObjectsDictionary &GetObjectsDictionary() { return m_members; }

    bool AddObject(const char *alias, Runtime::IDynamicObject *object) override;
    void RemoveMember(const Runtime::IDynamicObject *object) override;
    // Every member leaves the group and is no longer watched; nothing is deleted.
    void Disconnect() override;

    Core::IEventProvider &GetValueChangedEventProvider() const override { return m_valueChanged; }

private:
    using Entry = Runtime::IConstDynamicObjectsDictionary::Entry;

    void OnEntryAdded(Entry &entry);
    void OnEntryRemoved(Entry &entry);
    void OnMemberChanged() { m_valueChanged.Notify(); }

    DataModel::CObjectInfo m_info;
    // How many aliases each member has, so that a member is let go without a walk.
    std::unordered_map<const Runtime::IDynamicObject *, int> m_aliasCounts;
    CAppObjectsDictionary m_members;
    mutable Core::CEventProvider m_valueChanged;
    Core::TArgCommand<CObjectsGroup, Entry &> m_entryAdded{this, &CObjectsGroup::OnEntryAdded};
    Core::TArgCommand<CObjectsGroup, Entry &> m_entryRemoved{this, &CObjectsGroup::OnEntryRemoved};
    Core::TCommand<CObjectsGroup> m_changed{this, &CObjectsGroup::OnMemberChanged};
};

} // namespace Wexel::AppEngine
