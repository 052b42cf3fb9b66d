#pragma once

#include "Wexel/Core/Serialization/Serializable.h"

namespace Wexel::Math {

// A function of one variable: a curve. Curves are handed around as const objects, cloned rather
// than shared, stored polymorphically by class identifier and deleted through this interface.
class IFunction : public virtual Serialization::ITypeSerializable {
public:
    static constexpr const char *InterfaceID = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";

    virtual double Compute(double x) const = 0;
    // A new object of the same class and state, owned by the caller.
    virtual IFunction *Clone() const = 0;
};

} // namespace Wexel::Math
