#pragma once

#include "Wexel/Core/Runtime/ObjectFactory.h"
#include "Wexel/Core/Runtime/ObjectsFactory.h"

namespace Wexel::Runtime {

// Registers the factory of class C as interface I while the library is loaded. Instantiate it
// explicitly in the class's source file (see ObjectsFactory.h); `registered` keeps the result.
template <class C, class I = C> struct TStaticFactory { static const bool registered; };

template <class C, class I>
const bool TStaticFactory<C, I>::registered = RegisterStaticFactory(TObjectFactory<C, I>::GetClassID(),
                                                                    TObjectFactory<C, I>::GetInterfaceID(),
                                                                    TObjectFactory<C, I>::GetInstance());

} // namespace Wexel::Runtime
