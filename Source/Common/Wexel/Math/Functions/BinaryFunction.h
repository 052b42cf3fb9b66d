#pragma once

#include "Wexel/Core/Serialization/Serializable.h"

namespace Wexel::Math {

// A function of two variables: a surface. Held, cloned and stored like a curve.
class IBinaryFunction : public virtual Serialization::ITypeSerializable {
public:
    static constexpr const char *InterfaceID = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";

    virtual double Compute(double x, double y) const = 0;
    // A new object of the same class and state, owned by the caller.
    virtual IBinaryFunction *Clone() const = 0;
};

} // namespace Wexel::Math
