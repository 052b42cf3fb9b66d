/*
 * Defines the class identifier of the float spline variant and instantiates its factory; the
 * evaluation itself is in the header's template.
 */
#include "Wexel/Math/Functions/DeprecatedCircularLUTFunction.h"

#include "Wexel/Core/Runtime/StaticFactory.h"

namespace Wexel::Math {

template <>
const char *const CFloatSplineDeprecatedCircularLUTFunction::ClassID = "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}";

} // namespace Wexel::Math

template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CFloatSplineDeprecatedCircularLUTFunction,
                                               Wexel::Math::IFunction>;
