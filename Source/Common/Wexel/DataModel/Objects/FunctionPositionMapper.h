#pragma once

#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/DataModel/Objects/ParamPositionMapper.h"
#include "Wexel/Math/Functions/Function.h"

namespace Wexel::DataModel::Objects {

// A position mapper whose law is a pair of functions on [0, 1], one per direction, so that a
// parameter can take any response: NormExp3 / NormLog3 give the attack and release times of the
// gate, the compressor and the distortion core's follower fine steps at short times. Values are
// snapped to the parameter's type; nothing is clamped. The mapper owns both functions (callers of
// shared functions hand it clones); a missing function maps as the identity.
class CFunctionPositionMapper : public virtual IParamPositionMapper {
public:
    // positionToValue maps a position to a normalised value, valueToPosition the way back.
    CFunctionPositionMapper(int type, double min, double max, Math::IFunction *positionToValue,
                            Math::IFunction *valueToPosition);
    // Holds clones of the other's functions.
    CFunctionPositionMapper(const CFunctionPositionMapper &other);
    CFunctionPositionMapper &operator=(const CFunctionPositionMapper &) = delete;
    ~CFunctionPositionMapper() override;

    double ValueToPosition(double value) const override;
    double PositionToValue(double position) const override;
    IParamPositionMapper *Clone() const override { return new CFunctionPositionMapper(*this); }

    void SetType(int type) { m_type = type; }
    void SetMin(double min);
    void SetMax(double max);
    double GetMin() const { return m_min; }
    double GetMax() const { return m_max; }

private:
    void UpdateInverseRange();

    int m_type;
    double m_min;
    double m_max;
    // 1 / (max - min), or 1 for an empty range.
    double m_inverseRange = 1.0;
    Core::TOwnershipWithClone<Math::IFunction> m_positionToValue;
    Core::TOwnershipWithClone<Math::IFunction> m_valueToPosition;
};

} // namespace Wexel::DataModel::Objects
