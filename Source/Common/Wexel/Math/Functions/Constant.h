#pragma once

#include "Wexel/Core/Serialization/Serializable.h"

namespace Wexel::Math {

// A constant value, possibly computed from other constants and functions. Held, cloned and
// stored like a curve.
class IConstant : public virtual Serialization::ITypeSerializable {
public:
    static constexpr const char *InterfaceID = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";

    virtual double GetValue() const = 0;
    // A new object of the same class and state, owned by the caller.
    virtual IConstant *Clone() const = 0;
};

} // namespace Wexel::Math
