#include "Wexel/DataModel/Objects/CaptureParam.h"

#include <cmath>

namespace Wexel::DataModel::Objects {

bool ClampParamValue(const IConstParamInfo &info, double &value) {
    if (std::isnan(value))
        return false;
    const double min = info.GetMin();
    const double max = info.GetMax();
    const double atLeastMin = min > value ? min : value;
    value = atLeastMin < max ? atLeastMin : max;
    return true;
}

void CCaptureParam::StoreValue(double value) {
    if (ClampParamValue(GetInfo(), value))
        GetCell().SetValue(value);
}

} // namespace Wexel::DataModel::Objects
