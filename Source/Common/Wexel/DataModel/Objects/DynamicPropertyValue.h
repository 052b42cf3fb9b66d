#pragma once

#include "Wexel/Core/Runtime/DynamicObject.h"
#include "Wexel/Core/Serialization/Serializable.h"

namespace Wexel::DataModel::Objects {

// The value of a custom property: an object of any registered class, stored polymorphically by
// its class identifier and recreated through the object-factory registry under this interface.
class IDynamicPropertyValue : public virtual Runtime::IDynamicObject, public virtual Serialization::ITypeSerializable {
public:
    static constexpr const char *InterfaceID = "{DED55871-A4C3-4ccf-856E-9EBFB0637FD9}";

    // A new value of the same class and state, owned by the caller.
    virtual IDynamicPropertyValue *Clone() const = 0;
    // Each value class defines its equality; values of different classes are unequal.
    virtual bool IsEqual(const IDynamicPropertyValue &other) const = 0;
};

} // namespace Wexel::DataModel::Objects
