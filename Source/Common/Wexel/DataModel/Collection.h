#pragma once

#include "Wexel/Core/Containers/Count.h"
#include "Wexel/Core/Events/ArgEventProvider.h"
#include "Wexel/Core/Events/Disconnect.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Runtime/TypeInfo.h"

namespace Wexel::DataModel {

// A collection of a skin model: a number of items, each of which adds objects to the model. The
// count is the requested one; Disconnect detaches every item.
class IConstCollection : public virtual Containers::IConstCount, public virtual Core::IDisconnect {
public:
    // Notified with the new count before the items change.
    virtual Core::TIArgEventProvider<int> &GetCountChangingEvent() const = 0;
    // Notified after the items changed.
    virtual Core::IEventProvider &GetChangedEvent() const = 0;
    virtual bool Prepare() = 0;
};

// A collection whose item count can be set; setting it creates or removes items and their objects.
class ICollection : public virtual IConstCollection, public virtual Containers::ICount {};

} // namespace Wexel::DataModel

template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::IConstCollection>::GetTypeName() const {
    return "IConstCollection";
}
template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::IConstCollection>::GetTypeID() const {
    return "{678763D0-382C-4946-A1B9-5F13ACD72127}";
}
template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::ICollection>::GetTypeName() const {
    return "ICollection";
}
template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::ICollection>::GetTypeID() const {
    return "{933F7F5A-E9E7-41f1-BD26-D139A3175F33}";
}
