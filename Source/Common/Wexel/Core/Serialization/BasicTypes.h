#pragma once

#include "Wexel/Core/Runtime/ObjectFactory.h"

// Basic value types can be created by identifier like any registered class: each is registered
// under its own identifier and created holding 0 (an empty text for char).
namespace Wexel::Runtime {

template <> struct TClassID<char> {
    static const char *Get() { return "{48317915-FFB3-43b3-BE98-21A9441D79C3}"; }
};

template <> struct TClassID<float> {
    static const char *Get() { return "{D7393EC0-18C1-4733-B0B0-26C5E5CBFBE9}"; }
};

template <> struct TClassID<double> {
    static const char *Get() { return "{78341601-E4A6-4c98-88F4-79B2619C9AE1}"; }
};

} // namespace Wexel::Runtime
