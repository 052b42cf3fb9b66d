/*
 * Instantiates the static factory that pairs CFunctionsComposition with the IFunction interface.
 */
#include "Wexel/Math/Functions/FunctionsComposition.h"

#include "Wexel/Core/Runtime/StaticFactory.h"

template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CFunctionsComposition, Wexel::Math::IFunction>;
