#pragma once

#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

#include <initializer_list>

namespace Wexel::AngelScriptEngine {

// Runs an add-on's registration on the engine, leaving out its global functions of the given
// declarations (as the add-on writes them): the engine's own functions can take their place, which
// registering the same declaration again would not allow. Everything else the registration does
// reaches the engine unchanged.
void RegisterLeavingOut(asIScriptEngine &engine, std::initializer_list<const char *> declarations,
                        void (*registration)(asIScriptEngine *));

} // namespace Wexel::AngelScriptEngine
