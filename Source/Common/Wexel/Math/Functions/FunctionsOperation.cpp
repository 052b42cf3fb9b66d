/*
 * Gives the four arithmetic list operations their class identifiers and instantiates a factory
 * under IFunction for each.
 */
#include "Wexel/Math/Functions/FunctionsOperation.h"

#include "Wexel/Core/Runtime/StaticFactory.h"

namespace Wexel::Math {

// The class template has no general definition of ClassID, so an operation over another F needs
// its own line here.
template <> const char *const CFunctionsProduct::ClassID = "{3D5E106B-C306-476c-8817-24E755168A5C}";
template <> const char *const CFunctionsDifference::ClassID = "{F95377FF-6828-4a2d-8CB9-2A63C47EA65D}";
template <> const char *const CFunctionsSum::ClassID = "{B8280134-87FF-44ae-809E-1B645160B214}";
template <> const char *const CFunctionsDivision::ClassID = "{41B8F3B2-540C-4c85-B874-FFA435C71129}";

} // namespace Wexel::Math

// Explicit instantiation emits the factory's members although nothing here calls them.
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CFunctionsProduct, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CFunctionsDifference, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CFunctionsSum, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CFunctionsDivision, Wexel::Math::IFunction>;
