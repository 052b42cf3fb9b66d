#pragma once

#include "Wexel/DataModel/ObjectInfo.h"

namespace Wexel::DataModel::Objects {

// The description of a text object: its default text.
class IConstStringInfo : public virtual IConstObjectInfo {
public:
    virtual const char *GetDefaultValue() const = 0;
};

} // namespace Wexel::DataModel::Objects
