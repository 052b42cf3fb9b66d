#pragma once

namespace Wexel::AngelScriptEngine {

// The script compiler addresses the places of a function's variables by 16-bit offsets: past
// about 32,000 of them it fails its own checks or writes out of place. A function that declares
// more names than this is refused before it reaches the compiler: an eighth of that failure, and
// few enough that the function compiles within a run's budget of work (the compiler walks the
// places of all the names before each new one: natively, 4096 names take 0.7 s, 8192 take 2.3 s);
// past it, the compile's own deadline stops what takes longer. Only names that are declared count,
// so that long functions of statements and expressions (if-chains, switches, returns) are never
// refused for it.
constexpr int kMaxScriptLocals = 4096;

// What a text is to the compiler: the body of one function (a local script), or a section of
// declarations, in which each function, method and global declaration counts on its own.
enum class EScriptText { kFunctionBody, kSection };

// The most names that one function of the text declares: its parameters and local variables,
// counted generously, never fewer than the compiler makes: every name (never a keyword) that
// follows a type (a name, a type keyword, a template's closing '>', or '@', '&' or "[]" after a
// type), and every name after a comma of the same declaration.
int CountLargestFunctionLocals(const char *text, EScriptText kind);

} // namespace Wexel::AngelScriptEngine
