/*
 * Holds the single definitions of the class identifiers for the six lookup-table functions, float
 * and double with three interpolators each, and instantiates their factories under IFunction.
 */
#include "Wexel/Math/Functions/LUTFunction.h"

#include "Wexel/Core/Runtime/StaticFactory.h"

namespace Wexel::Math {

// String literals make these constant-initialised, so they are set before any dynamic initialiser
// runs at program start.
template <> const char *const CFloatSplineLUTFunction::ClassID = "{CBE364D9-829B-4dd4-91B0-69DE39D28923}";
template <> const char *const CFloatLinearLUTFunction::ClassID = "{1AB22102-22F5-45b9-BDAF-54B85C61968F}";
template <> const char *const CFloatNearestLUTFunction::ClassID = "{231C870E-FE12-41c6-8C0D-922CA68AD4F4}";
template <> const char *const CDoubleSplineLUTFunction::ClassID = "{629B2D7F-DC01-4b8f-807A-404F3C396155}";
template <> const char *const CDoubleLinearLUTFunction::ClassID = "{0DC93898-2AE9-4dea-B435-A1E7D2862B8E}";
template <> const char *const CDoubleNearestLUTFunction::ClassID = "{D568469B-FBD0-41d4-AAF7-B66CA0F5B62A}";

} // namespace Wexel::Math

// These stand at global scope because an explicit instantiation must sit in a namespace enclosing
// the template, and Wexel::Math does not enclose Wexel::Runtime.
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CFloatSplineLUTFunction, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CFloatLinearLUTFunction, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CFloatNearestLUTFunction, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CDoubleSplineLUTFunction, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CDoubleLinearLUTFunction, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CDoubleNearestLUTFunction, Wexel::Math::IFunction>;
