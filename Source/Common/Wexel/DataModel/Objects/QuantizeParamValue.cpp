#include "Wexel/DataModel/Objects/QuantizeParamValue.h"

#include <cmath>

namespace Wexel::DataModel::Objects {

namespace {

constexpr int BooleanType = 0;
constexpr int IntegerType = 1;
constexpr int TriggerType = 3;

double RoundHalfAwayFromZero(double value) {
    // Zero and NaN stay as they are (the sign of -0 included); from 2^63 on every double is
    // already an integer.
    if (value == 0 || std::isnan(value) || std::fabs(value) >= 9223372036854775808.0)
        return value;
    return value > 0 ? std::floor(value + 0.5) : -std::floor(-value + 0.5);
}

} // namespace

double QuantizeParamValue(double value, double min, double max, int type) {
    switch (type) {
    case BooleanType:
    case TriggerType:
        return value - min > (max - min) * 0.5 ? max : min;
    case IntegerType:
        return RoundHalfAwayFromZero(value);
    default:
        return value;
    }
}

} // namespace Wexel::DataModel::Objects
