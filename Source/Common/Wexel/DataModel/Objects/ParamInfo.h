#pragma once

#include "Wexel/Core/Runtime/TypeInfo.h"
#include "Wexel/DataModel/ObjectInfo.h"

namespace Wexel::DataModel::Objects {

class IParamValueToText;
class IParamPositionMapper;

// The description of a parameter: its type, unit, range, default value and how its value is
// shown as text and mapped to a normalised position.
class IConstParamInfo : public virtual IConstObjectInfo {
public:
    virtual int GetType() const = 0;
    // May be null.
    virtual const char *GetUnit() const = 0;
    virtual const IParamValueToText &GetValueToText() const = 0;
    virtual const IParamPositionMapper &GetPositionMapper() const = 0;
    virtual double GetMin() const = 0;
    virtual double GetDefault() const = 0;
    virtual double GetMax() const = 0;
};

} // namespace Wexel::DataModel::Objects

template <>
inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::Objects::IConstParamInfo>::GetTypeName() const {
    return "IConstParamInfo";
}
template <>
inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::Objects::IConstParamInfo>::GetTypeID() const {
    return "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}";
}
