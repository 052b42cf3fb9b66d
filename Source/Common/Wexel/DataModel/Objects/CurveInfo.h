#pragma once

#include "Wexel/DataModel/ObjectInfo.h"

namespace Wexel::Math {
class IFunction;
}

namespace Wexel::DataModel::Objects {

class IConstParamInfo;

// The description of a curve: one parameter description per axis and the default curve.
class IConstCurveInfo : public virtual IConstObjectInfo {
public:
    virtual const IConstParamInfo &GetXAxis() const = 0;
    virtual const IConstParamInfo &GetXInfo() const = 0;
    virtual const IConstParamInfo &GetYAxis() const = 0;
    virtual const IConstParamInfo &GetYInfo() const = 0;
    virtual const Math::IFunction &GetDefaultValue() const = 0;
};

} // namespace Wexel::DataModel::Objects
