#pragma once

#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

namespace Wexel::AngelScriptEngine {

// The widest field (and the longest fraction) that formatInt, formatUInt and formatFloat make.
constexpr asUINT kMaxFormatWidth = 4096;

// The skin language's string type: the script library's string add-on, with formatInt, formatUInt
// and formatFloat replaced by the engine's own of the same declarations. These give the add-on's
// texts for a width (and formatFloat's precision) up to kMaxFormatWidth and refuse more with a
// script exception, "formatInt: width more than 4096" ("formatFloat: precision more than 4096"):
// the add-on's padded an integer on the thread's stack in mingw's printf, which a width of a few
// megabytes overflowed, and sized its buffer by a sum that wraps for widths near 2^32. Its searches
// are the engine's own too (ScriptStringSearch.h). False when a replacement could not be
// registered.
bool RegisterScriptString(asIScriptEngine &engine);

} // namespace Wexel::AngelScriptEngine
