#include "Wexel/DataModel/Objects/QuantizeParamValue.h"

#include <cmath>

namespace Wexel::DataModel::Objects {

namespace {

constexpr int BooleanType = 0;
constexpr int IntegerType = 1;
constexpr int TriggerType = 3;

} // namespace

double QuantizeParamValue(double value, double min, double max, int type) {
    switch (type) {
    case BooleanType:
    case TriggerType:
        return value - min > (max - min) * 0.5 ? max : min;
    case IntegerType: {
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
