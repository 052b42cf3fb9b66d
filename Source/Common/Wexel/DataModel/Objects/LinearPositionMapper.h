#pragma once

#include "Wexel/DataModel/Objects/ParamPositionMapper.h"

namespace Wexel::DataModel::Objects {

// The default position mapper: positions are proportional to the value's distance from the
// minimum, after the value is snapped to the parameter's type. Every parameter record embeds one
// that follows its type and range. Nothing is clamped; an empty range maps with a unit scale.
class CLinearPositionMapper : public virtual IParamPositionMapper {
public:
    CLinearPositionMapper(int type, double min, double max);

    double ValueToPosition(double value) const override;
    double PositionToValue(double position) const override;
    IParamPositionMapper *Clone() const override { return new CLinearPositionMapper(*this); }

    void SetType(int type) { m_type = type; }
    void SetMin(double min);
    void SetMax(double max);
    int GetType() const { return m_type; }
    double GetMin() const { return m_min; }
    double GetMax() const { return m_max; }

private:
    void UpdateScale();

    int m_type;
    double m_min;
    double m_max;
    double m_scale;
};

} // namespace Wexel::DataModel::Objects
