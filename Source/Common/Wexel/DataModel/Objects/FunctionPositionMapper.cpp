/*
 * Converts between values and positions in two stages: a linear scaling between the range and 0 to
 * 1, and a supplied function that bends the result. Each direction has its own function, and
 * nothing here checks that the two are inverses, so the caller must pass a matching pair.
 */
#include "Wexel/DataModel/Objects/FunctionPositionMapper.h"

#include "Wexel/DataModel/Objects/QuantizeParamValue.h"

namespace Wexel::DataModel::Objects {

CFunctionPositionMapper::CFunctionPositionMapper(int type, double min, double max, Math::IFunction *positionToValue,
                                                 Math::IFunction *valueToPosition)
    : m_type(type), m_min(min), m_max(max), m_positionToValue(positionToValue), m_valueToPosition(valueToPosition) {
    UpdateInverseRange();
}

CFunctionPositionMapper::CFunctionPositionMapper(const CFunctionPositionMapper &other)
    : IParamPositionMapper(), m_type(other.m_type), m_min(other.m_min), m_max(other.m_max),
      m_inverseRange(other.m_inverseRange), m_positionToValue(other.m_positionToValue),
      m_valueToPosition(other.m_valueToPosition) {}

CFunctionPositionMapper::~CFunctionPositionMapper() = default;

// Each change of a bound must refresh the cached reciprocal, or ValueToPosition would scale by the
// old range.
void CFunctionPositionMapper::SetMin(double min) {
    m_min = min;
    UpdateInverseRange();
}

void CFunctionPositionMapper::SetMax(double max) {
    m_max = max;
    UpdateInverseRange();
}

void CFunctionPositionMapper::UpdateInverseRange() {
    // The 1.0 avoids a division by zero when both bounds are equal.
    m_inverseRange = m_max != m_min ? 1.0 / (m_max - m_min) : 1.0;
}

double CFunctionPositionMapper::ValueToPosition(double value) const {
    // With a range of 10 to 20, the value 15 gives (15 - 10) * 0.1 = 0.5, which then goes through
    // the function.
    const double normalised = (QuantizeParamValue(value, m_min, m_max, m_type) - m_min) * m_inverseRange;
    return m_valueToPosition ? m_valueToPosition->Compute(normalised) : normalised;
}

double CFunctionPositionMapper::PositionToValue(double position) const {
    const double normalised = m_positionToValue ? m_positionToValue->Compute(position) : position;
    // Snapping comes last, after the bending and scaling, so that the returned value itself fits
    // the type.
    return QuantizeParamValue(m_min + (m_max - m_min) * normalised, m_min, m_max, m_type);
}

} // namespace Wexel::DataModel::Objects
