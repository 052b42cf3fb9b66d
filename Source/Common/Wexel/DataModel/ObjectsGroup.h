#pragma once

#include "Wexel/Core/Events/Disconnect.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/Core/Runtime/TypeInfo.h"

namespace Wexel::Runtime {
class IConstDynamicObjectsDictionary;
class IDynamicObject;
} // namespace Wexel::Runtime

namespace Wexel::DataModel {

class IConstObjectInfo;
class IObjectInfo;

// A group of a skin model: objects gathered under one identifier, with a dictionary of their own.
// Its value-changed event fires whenever a member's value changes; Disconnect lets every member go.
class IConstObjectsGroup : public virtual Core::IValueChangedEventProvider, public virtual Core::IDisconnect {
public:
    virtual const IConstObjectInfo &GetInfo() const = 0;
    virtual const Runtime::IConstDynamicObjectsDictionary &GetObjects() const = 0;
};

class IObjectsGroup : public virtual IConstObjectsGroup {
public:
    // Adds a member without taking it over; false when the alias is taken (the first member stays).
    virtual bool AddObject(const char *alias, Runtime::IDynamicObject *object) = 0;
    // Every alias of the member leaves the group (its owner is about to remove it).
    virtual void RemoveMember(const Runtime::IDynamicObject *object) = 0;
    using IConstObjectsGroup::GetInfo;
    virtual IObjectInfo &GetInfo() = 0;
    // The members, for restoring their values.
    using IConstObjectsGroup::GetObjects;
    virtual Runtime::IConstDynamicObjectsDictionary &GetObjects() = 0;
};

} // namespace Wexel::DataModel

template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::IConstObjectsGroup>::GetTypeName() const {
    return "IConstObjectsGroup";
}
template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::IConstObjectsGroup>::GetTypeID() const {
    return "{0779F8E6-34E0-4DA5-9307-ECC37BE0FA8A}";
}
template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::IObjectsGroup>::GetTypeName() const {
    return "IObjectsGroup";
}
template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::IObjectsGroup>::GetTypeID() const {
    return "{12663D68-42B5-49C5-B0FD-980E2E9CC844}";
}
