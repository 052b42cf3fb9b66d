/*
 * Converts between control positions and parameter values by interpolating in mapper positions
 * rather than in values, so a non-linear mapper shapes the travel of the control. The two
 * functions mirror each other, one applying the forward law and the other the inverse.
 */
#include "Wexel/DataModel/Objects/NormalizedParamValue.h"

#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamPositionMapper.h"
#include "Wexel/Math/Functions/Function.h"
#include "Wexel/Math/Functions/MappingFunctions.h"

namespace Wexel::DataModel::Objects {

double NormalizedToParamValue(const IConstParamInfo &info, int law, double min, double max, double position) {
    const Math::IFunction *forward = nullptr;
    const Math::IFunction *inverse = nullptr;
    Math::GetMappingFunctions(law, forward, inverse);
    const IParamPositionMapper &mapper = info.GetPositionMapper();
    const double low = mapper.ValueToPosition(min);
    const double high = mapper.ValueToPosition(max);
    // With a linear mapper over 0..100, the identity law, min 100 and max 0, low is 1 and high is
    // 0; position 0.25 gives 1 - 0.25 = 0.75, so the value is 75.
    return mapper.PositionToValue(low + forward->Compute(position) * (high - low));
}

double ParamValueToNormalized(const IConstParamInfo &info, int law, double min, double max, double value) {
    const Math::IFunction *forward = nullptr;
    const Math::IFunction *inverse = nullptr;
    Math::GetMappingFunctions(law, forward, inverse);
    const IParamPositionMapper &mapper = info.GetPositionMapper();
    const double low = mapper.ValueToPosition(min);
    const double high = mapper.ValueToPosition(max);
    double fraction = mapper.ValueToPosition(value) - low;
    // Equal ends would divide by zero. For a reversed range both differences are negative and the
    // signs cancel.
    if (low != high)
        fraction /= high - low;
    if (fraction > 1.0)
        fraction = 1.0;
    // The negated test also catches a NaN, which fails every comparison.
    if (!(fraction > 0.0))
        fraction = 0.0;
    return inverse->Compute(fraction);
}

} // namespace Wexel::DataModel::Objects
