#pragma once

namespace Wexel::System {
class IThreadInvoker;
}

namespace Wexel::Runtime {

// A source of objects addressed by name.
class INamedObjectsFactory {
public:
    // The object registered under the name, as the interface that the identifier names (the
    // identifier of the interface's type record), or null. The invoker is the one of the thread
    // that will use the object: a source whose objects live on another thread may hand out stand-ins
    // bound to it instead (each one new, owned by the caller, as its own documentation says).
    virtual void *GetNamedObject(const char *name, const char *interfaceId, System::IThreadInvoker *userInvoker) = 0;
    virtual ~INamedObjectsFactory() = default;
};

// A factory of objects by name that an information record carries for whoever uses the described
// object. Records only copy it, through Clone, and hand it out.
class IClonableNamedObjectsFactory {
public:
    // A new factory of the same class and state, owned by the caller.
    virtual IClonableNamedObjectsFactory *Clone() const = 0;
    virtual ~IClonableNamedObjectsFactory() = default;
};

} // namespace Wexel::Runtime
