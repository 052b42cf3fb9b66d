#pragma once

namespace Wexel::Runtime {

// A factory of objects by name that an information record carries for whoever uses the described
// object. Records only copy it, through Clone, and hand it out.
class IClonableNamedObjectsFactory {
public:
    // A new factory of the same class and state, owned by the caller.
    virtual IClonableNamedObjectsFactory *Clone() const = 0;
    virtual ~IClonableNamedObjectsFactory() = default;
};

} // namespace Wexel::Runtime
