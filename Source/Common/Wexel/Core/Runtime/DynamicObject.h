#pragma once

#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/Core/Runtime/IdentifierMap.h"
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

// A dynamic object built from parts: a table from interface identifier to a holder of the pointer
// that answers for it. Each holder owns or borrows its object; when several interfaces of one
// object are added, one holder owns it and the others borrow.
class CDynamicObject : public IDynamicObject {
public:
    explicit CDynamicObject(int expectedInterfaces = 1);
    CDynamicObject(const CDynamicObject &) = delete;
    CDynamicObject &operator=(const CDynamicObject &) = delete;
    ~CDynamicObject() override;

    // Takes the holder when it is set and the identifier is neither null, empty nor present; otherwise deletes
    // it (with its object when it owns it) and returns false.
    bool AddInterface(Core::IVoid *holder, const char *interfaceId);
    // Adds object as interface I under the identifier of I's type record.
    template <class I> bool AddInterface(I *object, int ownership) {
        return AddInterface(object, ownership, TTypeInfo<I>::GetInstance()->GetTypeID());
    }
    // Adds object as interface I under an identifier without a type record. The object that already
    // answers for the identifier, given again, is refused without being deleted: its holder keeps it.
    template <class I> bool AddInterface(I *object, int ownership, const char *interfaceId) {
        if (object && GetInterface(interfaceId) == static_cast<void *>(object))
            return false;
        return AddInterface(new Core::TOwnership<I>(object, ownership), interfaceId);
    }
    // Deletes the holder of the identifier, and with it an owned object.
    void RemoveInterface(const char *interfaceId);

    const void *GetInterface(const char *interfaceId) const override;
    void *GetInterface(const char *interfaceId) override;

private:
    TIdentifierMap<Core::IVoid *> interfaces;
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
