/*
 * Maps values to positions by the logarithm of their ratio to the minimum, scaled by a cached
 * factor so that the maximum lands on 1. It expects positive bounds, as std::pow gives NaN for a
 * negative base with a fractional exponent.
 */
#include "Wexel/DataModel/Objects/LogPositionMapper.h"

#include "Wexel/DataModel/Objects/QuantizeParamValue.h"

#include <cmath>

namespace Wexel::DataModel::Objects {

CLogPositionMapper::CLogPositionMapper(int type, double min, double max)
    : m_type(type), m_min(min), m_max(max), m_factor(1.0) {
    UpdateFactor();
}

// Written as "not equal" tests so that a NaN bound also keeps the factor at 1.
void CLogPositionMapper::UpdateFactor() {
    const bool usable = m_min != 0 && !std::isnan(m_min) && m_max != m_min && !std::isnan(m_max);
    m_factor = usable ? 1.0 / std::log(m_max / m_min) : 1.0;
}

void CLogPositionMapper::SetMin(double min) {
    m_min = min;
    UpdateFactor();
}

void CLogPositionMapper::SetMax(double max) {
    m_max = max;
    UpdateFactor();
}

double CLogPositionMapper::ValueToPosition(double value) const {
    const double snapped = QuantizeParamValue(value, m_min, m_max, m_type);
    // A ratio to 0 has no logarithm, so the unsnapped value is compared with the maximum instead.
    if (m_min == 0 || std::isnan(m_min))
        return value == m_max ? 1.0 : 0.0;
    return std::log(snapped / m_min) * m_factor;
}

double CLogPositionMapper::PositionToValue(double position) const {
    // A geometric blend of the bounds: from 20 to 2000, position 0.5 gives 200. With a minimum of
    // 0 it yields 0 below position 1 and the maximum at 1.
    const double value = std::pow(m_min, 1.0 - position) * std::pow(m_max, position);
    return QuantizeParamValue(value, m_min, m_max, m_type);
}

} // namespace Wexel::DataModel::Objects
