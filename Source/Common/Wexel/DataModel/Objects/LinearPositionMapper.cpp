/*
 * Maps values to positions in proportion to their distance from the minimum, using a cached
 * reciprocal of the range that the constructor and both bound setters refresh.
 */
#include "Wexel/DataModel/Objects/LinearPositionMapper.h"

#include "Wexel/DataModel/Objects/QuantizeParamValue.h"

#include <cmath>

namespace Wexel::DataModel::Objects {

CLinearPositionMapper::CLinearPositionMapper(int type, double min, double max)
    : m_type(type), m_min(min), m_max(max), m_scale(1.0) {
    UpdateScale();
}

void CLinearPositionMapper::UpdateScale() {
    const double range = m_max - m_min;
    // NaN compares unequal to 0, so it needs its own test to get the unit scale.
    m_scale = range != 0 && !std::isnan(range) ? 1.0 / range : 1.0;
}

void CLinearPositionMapper::SetMin(double min) {
    m_min = min;
    UpdateScale();
}

void CLinearPositionMapper::SetMax(double max) {
    m_max = max;
    UpdateScale();
}

double CLinearPositionMapper::ValueToPosition(double value) const {
    // In a range of 20 to 120, the value 45 gives (45 - 20) * 0.01 = 0.25.
    return (QuantizeParamValue(value, m_min, m_max, m_type) - m_min) * m_scale;
}

double CLinearPositionMapper::PositionToValue(double position) const {
    return QuantizeParamValue((m_max - m_min) * position + m_min, m_min, m_max, m_type);
}

} // namespace Wexel::DataModel::Objects
