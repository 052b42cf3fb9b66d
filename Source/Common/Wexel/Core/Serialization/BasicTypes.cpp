/*
 * Registers char, float and double at load time, each under its own identifier.
 */
#include "Wexel/Core/Serialization/BasicTypes.h"

#include "Wexel/Core/Runtime/StaticFactory.h"

template struct Wexel::Runtime::TStaticFactory<char>;
template struct Wexel::Runtime::TStaticFactory<float>;
template struct Wexel::Runtime::TStaticFactory<double>;
