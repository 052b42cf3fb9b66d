#pragma once

#include "Wexel/Core/Containers/StringUtilities.h"

#include <type_traits>

namespace Wexel::Runtime {

// Creates objects by identifier text: a class identifier names what to build and an interface
// identifier names the interface through which the caller receives it. The result is a pointer to
// that interface, untyped because the interface is known only at run time; the caller owns it.
class IObjectFactory {
public:
    // Only classes registered under their own identifier are found this way.
    virtual void *CreateObject(const char *classId) { return CreateObject(classId, classId); }
    virtual void *CreateObject(const char *classId, const char *interfaceId) = 0;
    virtual ~IObjectFactory() = default;
};

// The class identifier of a creatable class: its static member ClassID unless specialised (basic
// types and other classes that cannot carry the member specialise this template).
template <class C> struct TClassID {
    static const char *Get() { return C::ClassID; }
};

// The identifier of an interface under which objects are created: its static member InterfaceID
// unless specialised.
template <class I> struct TInterfaceID {
    static const char *Get() { return I::InterfaceID; }
};

// The factory of class C seen as interface I, one process-wide instance per pair. A class
// registered under its own identifier uses I = C, and its class identifier names the interface.
template <class C, class I = C> class TObjectFactory final : public IObjectFactory {
public:
    static IObjectFactory *GetInstance() {
        static TObjectFactory instance;
        return &instance;
    }

    static const char *GetClassID() { return TClassID<C>::Get(); }
    static const char *GetInterfaceID() {
        if constexpr (std::is_same_v<C, I>)
            return TClassID<C>::Get();
        else
            return TInterfaceID<I>::Get();
    }

    using IObjectFactory::CreateObject;
    // Identifiers are compared byte by byte: the case of their hexadecimal digits matters.
    void *CreateObject(const char *classId, const char *interfaceId) override {
        if (!CoreUtilities::StrEqual(classId, GetClassID()) || !CoreUtilities::StrEqual(interfaceId, GetInterfaceID()))
            return nullptr;
        I *object = new C();
        return object;
    }

private:
    TObjectFactory() = default;
};

} // namespace Wexel::Runtime
