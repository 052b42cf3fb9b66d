#pragma once

#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

namespace Wexel::AngelScriptEngine {

// The script library's array add-on, the default array type, with the engine's own sortAsc and
// sortDesc (both forms): the add-on sorted numbers by insertion, whose time grows with the square
// of the array's length (an array of a million numbers held the thread for minutes) and which asked
// nothing of the script's time. Ours give the same order (equal elements keep theirs) in sorted
// blocks merged pass by pass, asking the script's time between them; arrays of objects and handles
// are sorted by the add-on, which compares them through the script's context.
void RegisterScriptArraySorted(asIScriptEngine &engine);

} // namespace Wexel::AngelScriptEngine
