#include "Wexel/DataModel/Objects/QuantizeParamValue.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"

#include <cmath>

namespace Wexel::DataModel::Objects {

namespace {} // namespace

double QuantizeParamValue(double value, double min, double max, int type) {
    switch (type) {
    case ParamType::Boolean:
    case ParamType::Trigger:
        return value - min > (max - min) * 0.5 ? max : min;
    case ParamType::Integer: {
        // Halves away from zero, decided on the exact fraction: floor(value + 0.5) (and the C
        // runtime's round, which works the same way) rounds up just below a half and odd integers
        // from 2^52 on, whose sum with 0.5 is not exact. Zero keeps its sign; NaN and infinities stay.
        double whole = 0;
        const double fraction = std::modf(value, &whole);
        return std::fabs(fraction) >= 0.5 ? whole + std::copysign(1.0, value) : whole;
    }
    default:
        return value;
    }
}

} // namespace Wexel::DataModel::Objects
