#pragma once

#include "Wexel/SkinEngine/Script/ScriptLibrary.h"

#include <string>

namespace Wexel::AngelScriptEngine {

// A local script: the text compiled as the body of a standalone function "_LocalScript_" that
// returns the type returnTypeId (0: void) and sees the module's global declarations without being
// added to it. The first line of the text is line + 1 of the section ("_LocalScript_" when none is
// given). The caller holds one reference on the function; null when it does not compile.
asIScriptFunction *CompileLocalScript(asIScriptEngine &engine, const char *text, int returnTypeId,
                                      asIScriptModule *module, const char *sectionName, int line);

// An expression for eval and compileEval: a text without "return" anywhere becomes
// "return any(<text>);", one ';' at its end dropped first; a text with "return" stays as it is.
std::string WrapExpression(const std::string &text);

// Copies the return value of the finished run of context into result: a handle stored with a
// reference of its own, another object assigned, a primitive copied. False when nothing could be
// copied.
bool CopyReturnValue(asIScriptContext &context, void *result, int typeId);

} // namespace Wexel::AngelScriptEngine
