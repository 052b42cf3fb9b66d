#pragma once

namespace Wexel::AngelScriptEngine {

// The script compiler finds the place of each new local variable of a function by walking the
// places of all those before it, and addresses them by 16-bit offsets: a function that declares
// thousands of names takes seconds to compile (a thousand names in one declaration, a fifth of a
// second), and one past about 32000 overflows the offsets, on which the library fails its own
// checks or writes out of place. A function that declares more names than this is refused before
// it reaches the compiler.
constexpr int kMaxScriptLocals = 512;

// What a text is to the compiler: the body of one function (a local script), or a section of
// declarations, in which each function, method and global declaration counts on its own.
enum class EScriptText { kFunctionBody, kSection };

// The most names that one function of the text declares: its parameters and local variables,
// counted generously (every name that follows a type-like token, a name or '>', '@', '&' or ']',
// and every name after a comma of the same declaration), never fewer than the compiler makes.
int CountLargestFunctionLocals(const char *text, EScriptText kind);

} // namespace Wexel::AngelScriptEngine
