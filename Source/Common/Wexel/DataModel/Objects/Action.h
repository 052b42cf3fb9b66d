#pragma once

#include "Wexel/Core/Runtime/TypeInfo.h"

namespace Wexel::DataModel::Objects {

// The read side of an action of the data model, as skins find it by identifier; an action is
// deleted through this interface.
class IConstAction {
public:
    virtual ~IConstAction() = default;
};

} // namespace Wexel::DataModel::Objects

template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::Objects::IConstAction>::GetTypeName() const {
    return "IConstAction";
}
template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::Objects::IConstAction>::GetTypeID() const {
    return "{4C631B07-8FDD-4987-9124-736B79C0F3E0}";
}
