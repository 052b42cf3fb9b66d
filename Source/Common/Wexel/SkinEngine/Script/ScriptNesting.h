#pragma once

namespace Wexel::AngelScriptEngine {

// The script compiler descends once per nested bracket, per statement that a control word governs
// without braces ("else if" chains included) and per assignment or conditional operator chained in
// one expression, on the thread's own stack: a text nested deeper than this is refused before it
// reaches the compiler, so that a hostile script cannot overflow the host's stack.
constexpr int kMaxScriptNesting = 256;

enum class EScriptNesting { kWithinLimit, kBrackets, kStatements };

// Whether brackets ('(', '[' or '{', outside comments and strings) alone, or brackets, statements and
// chained operators together, nest more than kMaxScriptNesting levels deep anywhere in the text.
EScriptNesting MeasureScriptNesting(const char *text);
bool IsScriptNestingWithinLimit(const char *text);

} // namespace Wexel::AngelScriptEngine
