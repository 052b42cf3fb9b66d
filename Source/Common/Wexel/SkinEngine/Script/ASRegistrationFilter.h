#pragma once

#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

#include <initializer_list>

namespace Wexel::AngelScriptEngine {

// A function of an add-on: a method of the object type, or a global function when the type is null,
// and its declaration as the add-on writes it.
struct CAddOnFunction {
    const char *objectType;
    const char *declaration;
};

// Runs an add-on's registration on the engine, leaving out the given functions: the engine's own
// functions can take their place, which registering the same declaration again would not allow.
// Everything else the registration does reaches the engine unchanged.
void RegisterLeavingOut(asIScriptEngine &engine, std::initializer_list<CAddOnFunction> functions,
                        void (*registration)(asIScriptEngine *));

} // namespace Wexel::AngelScriptEngine
