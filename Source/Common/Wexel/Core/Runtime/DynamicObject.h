#pragma once

#include "Wexel/Core/Runtime/TypeInfo.h"

namespace Wexel::Runtime {

// An object asked for its interfaces by identifier text (the identifier of the interface's type
// record). The answer is a pointer to that interface, untyped, borrowed from the object; null
// when the object does not offer it.
class IDynamicObject {
public:
    virtual const void *GetInterface(const char *interfaceId) const = 0;
    virtual void *GetInterface(const char *interfaceId) = 0;
    virtual ~IDynamicObject() = default;
};

// Asks a dynamic object for interface I through I's type record.
template <class I> I *GetInterface(IDynamicObject &object) {
    return static_cast<I *>(object.GetInterface(TTypeInfo<I>::GetInstance()->GetTypeID()));
}
template <class I> const I *GetInterface(const IDynamicObject &object) {
    return static_cast<const I *>(object.GetInterface(TTypeInfo<I>::GetInstance()->GetTypeID()));
}

} // namespace Wexel::Runtime

template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::Runtime::IDynamicObject>::GetTypeName() const {
    return "Runtime::IDynamicObject";
}
template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::Runtime::IDynamicObject>::GetTypeID() const {
    return "{D8677D56-C42F-4831-BB39-F0F1036244A9}";
}
