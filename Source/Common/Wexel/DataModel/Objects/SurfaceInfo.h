#pragma once

#include "Wexel/DataModel/ObjectInfo.h"

namespace Wexel::Math {
class IBinaryFunction;
}

namespace Wexel::DataModel::Objects {

class IConstParamInfo;

// The description of a surface: one parameter description per axis and the default surface.
class IConstSurfaceInfo : public virtual IConstObjectInfo {
public:
    virtual const IConstParamInfo &GetXAxis() const = 0;
    virtual const IConstParamInfo &GetXInfo() const = 0;
    virtual const IConstParamInfo &GetYAxis() const = 0;
    virtual const IConstParamInfo &GetYInfo() const = 0;
    virtual const IConstParamInfo &GetZAxis() const = 0;
    virtual const IConstParamInfo &GetZInfo() const = 0;
    virtual const Math::IBinaryFunction &GetDefaultValue() const = 0;
};

} // namespace Wexel::DataModel::Objects
