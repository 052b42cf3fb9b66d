/*
 * Supplies the class identifiers and factory instantiations for the four ring table types named in
 * the header. A further type needs its typedef and ClassID declaration there, and its definition
 * and instantiation here.
 */
#include "Wexel/Math/Functions/CircularLUTFunction.h"

#include "Wexel/Core/Runtime/StaticFactory.h"

namespace Wexel::Math {

// GetTypeID returns these strings, so each type needs one of its own.
template <> const char *const CFloatSplineCircularLUTFunction::ClassID = "{AAC13163-0B6E-4a60-A1BE-257878A0B336}";
template <> const char *const CFloatLinearCircularLUTFunction::ClassID = "{1591F27D-516A-4D26-806D-BCAF5444EE31}";
template <> const char *const CFloatNearestCircularLUTFunction::ClassID = "{C33C6CF6-09E7-47A3-BDEA-D6859969022E}";
template <> const char *const CDoubleSplineCircularLUTFunction::ClassID = "{F659F5AF-E3E2-455d-82B7-F07A47473B31}";

} // namespace Wexel::Math

template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CFloatSplineCircularLUTFunction, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CFloatLinearCircularLUTFunction, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CFloatNearestCircularLUTFunction, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CDoubleSplineCircularLUTFunction, Wexel::Math::IFunction>;
