#pragma once

#include "Wexel/SkinEngine/Script/ScriptDeadline.h"
#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

#include <cstddef>
#include <string>

namespace Wexel::AngelScriptEngine {

// The first place at or after start where part is in text, or std::string::npos, as
// std::string::find gives it; also npos once the script passed its time while it searched.
std::size_t FindText(const std::string &text, const std::string &part, std::size_t start, CScriptDeadline &deadline);

// The string's searches as the script library's string add-on declares them (findFirst, findLast,
// findFirstOf, findLastOf, findFirstNotOf, findLastNotOf), with the add-on's results. The add-on's
// took time that grows with the product of the two texts' lengths, on which the script's time was
// not asked (two texts of half a megabyte held the thread for two minutes): the searches for one
// of a set of bytes take one step per byte of the two texts, and those for a text ask the script's
// time while they work. Needs the string type without the add-on's searches.
void RegisterScriptStringSearches(asIScriptEngine &engine);

// The declarations of the searches, for leaving the add-on's out.
extern const char *const kStringSearchDeclarations[6];

} // namespace Wexel::AngelScriptEngine
