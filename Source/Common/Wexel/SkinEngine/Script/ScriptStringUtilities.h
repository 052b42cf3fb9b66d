#pragma once

#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

namespace Wexel::AngelScriptEngine {

// The string utilities of the skin language, as the script library's add-on declares them:
// "array<string>@ string::split(const string &in) const" and
// "string join(const array<string> &in, const string &in)". Ours keep to the memory budget: a
// split or a join that is refused memory stops there (the add-on's split would use an array that
// could not grow), a split asks the script's time while it searches, and an empty delimiter splits
// nothing (the add-on's never ends). Needs the string and array types.
void RegisterScriptStringUtilities(asIScriptEngine &engine);

} // namespace Wexel::AngelScriptEngine
