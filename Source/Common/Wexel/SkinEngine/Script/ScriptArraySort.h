#pragma once

#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

namespace Wexel::AngelScriptEngine {

// The script library's array add-on, the default array type, with the engine's own sortAsc and
// sortDesc (both forms): the add-on sorted numbers by insertion, whose time grows with the square
// of the array's length (an array of a million numbers held the thread for minutes), and objects
// with the standard library's sort, whose calls of opCmp nothing could stop (two million strings
// held the thread for seconds), neither asking the script's time. Ours sort numbers and objects
// alike stably, equal elements keeping their order either way, in sorted blocks merged piece by
// piece, asking the script's time between pieces; objects are compared through their opCmp
// (CScriptObjectOrder).
void RegisterScriptArraySorted(asIScriptEngine &engine);

} // namespace Wexel::AngelScriptEngine
