#pragma once

namespace Wexel::DataModel::Objects {

// Converts between a parameter's value and its normalised position (0 to 1), the position that
// host automation, knobs and sliders use. A parameter's information record holds one.
class IParamPositionMapper {
public:
    virtual double ValueToPosition(double value) const = 0;
    virtual double PositionToValue(double position) const = 0;
    // A new mapper of the same class and state, owned by the caller.
    virtual IParamPositionMapper *Clone() const = 0;
    virtual ~IParamPositionMapper() = default;
};

} // namespace Wexel::DataModel::Objects
