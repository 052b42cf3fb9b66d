#pragma once

namespace Wexel::AngelScriptEngine {

// The script compiler descends once per nested bracket on the thread's own stack: a text nested
// deeper than this is refused before it reaches the compiler, so that a hostile script cannot
// overflow the host's stack.
constexpr int kMaxScriptNesting = 256;

// True when no bracket of the text ('(', '[' or '{') opens more than kMaxScriptNesting levels deep.
bool IsScriptNestingWithinLimit(const char *text);

} // namespace Wexel::AngelScriptEngine
