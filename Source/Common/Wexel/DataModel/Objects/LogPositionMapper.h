#pragma once

#include "Wexel/DataModel/Objects/ParamPositionMapper.h"

namespace Wexel::DataModel::Objects {

// A position mapper on a logarithmic scale: equal steps of position multiply the value by equal
// factors, as frequencies and bandwidths want. Values are snapped to the parameter's type. With a
// minimum of 0 there is no such scale and the mapper only tells the maximum from the rest.
// Positions are not clamped: values outside the range give positions outside 0 to 1.
class CLogPositionMapper : public virtual IParamPositionMapper {
public:
    CLogPositionMapper(int type, double min, double max);

    double ValueToPosition(double value) const override;
    double PositionToValue(double position) const override;
    IParamPositionMapper *Clone() const override { return new CLogPositionMapper(*this); }

    void SetType(int type) { m_type = type; }
    void SetMin(double min);
    void SetMax(double max);

private:
    void UpdateFactor();

    int m_type;
    double m_min;
    double m_max;
    double m_factor;
};

} // namespace Wexel::DataModel::Objects
