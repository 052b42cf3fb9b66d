#pragma once

namespace Wexel {
namespace Core {

// Anything that can be deleted without knowing its type.
class IDestroy {
public:
    virtual ~IDestroy() = default;
};

// A holder that gives its object as an untyped pointer.
class IVoid : public virtual IDestroy {
public:
    virtual const void *GetVoid() const = 0;
    virtual void *GetVoid() = 0;
};

} // namespace Core
} // namespace Wexel
