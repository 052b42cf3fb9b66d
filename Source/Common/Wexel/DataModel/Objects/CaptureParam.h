#pragma once

#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

namespace Wexel::DataModel {

template <> struct TCaptureKind<Objects::IConstParamInfo> {
    using Value = double;
    // Equal when the numbers compare equal; a NaN on either side counts as equal, so no change.
    struct Equals {
        bool operator()(double a, double b) const { return !(a < b) && !(a > b); }
    };
    // A real parameter of range and default 0, with empty texts and the record's own converter
    // and mapper.
    static Objects::CParamInfo MakeInfo() { return Objects::CParamInfo(2, 0, 0, 0, "", "", "", nullptr, nullptr); }
    static double GetDefault(const Objects::IConstParamInfo &info) { return info.GetDefault(); }
};

namespace Objects {

using ParamFloatEquals = TCaptureKind<IConstParamInfo>::Equals;

// A written number clamped to the record's range at the time of the write: the larger of the
// minimum and the number, then the smaller of that and the maximum (a record whose minimum
// exceeds its maximum gives the maximum). Not quantised by the parameter type. A NaN has no
// place in the range: the result is false and nothing should be stored.
bool ClampParamValue(const IConstParamInfo &info, double &value);

// The parameter capture object: a number kept within its record's range.
class CCaptureParam : public TCaptureObject<IConstParamInfo, CParamInfo> {
public:
    CCaptureParam() = default;
    CCaptureParam(const CCaptureParam &other) = default;

protected:
    void StoreValue(double value) override;
};

} // namespace Objects
} // namespace Wexel::DataModel
