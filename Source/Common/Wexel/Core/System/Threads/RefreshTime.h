#pragma once

#include "Wexel/Core/Runtime/TypeInfo.h"

namespace Wexel::Core {

// The refresh period, in milliseconds, of an object that polls on a timer.
class IRefreshTime {
public:
    virtual void SetRefreshTime(int milliseconds) = 0;
    virtual int GetRefreshTime() const = 0;
    virtual ~IRefreshTime() = default;
};

} // namespace Wexel::Core

template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::Core::IRefreshTime>::GetTypeName() const {
    return "IRefreshTime";
}
template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::Core::IRefreshTime>::GetTypeID() const {
    return "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}";
}
