#pragma once

#include "Wexel/DataModel/ObjectInfo.h"

namespace Wexel::DataModel::Objects {

class IDynamicPropertyValue;

// The description of a custom property: its default value.
class IConstCustomPropertyInfo : public virtual IConstObjectInfo {
public:
    virtual const IDynamicPropertyValue &GetDefaultValue() const = 0;
};

} // namespace Wexel::DataModel::Objects
