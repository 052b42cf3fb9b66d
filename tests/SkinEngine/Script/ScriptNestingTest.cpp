// How deep the script compiler would descend along a text: brackets, statements governed without
// braces and operators chained in one expression, counted as the compiler nests them, and nothing
// inside comments and strings.
#include "Wexel/SkinEngine/Script/ScriptNesting.h"

#include "Support/RepeatedText.h"

#include <gtest/gtest.h>

#include <string>

namespace ScriptNestingTest {

using Wexel::AngelScriptEngine::EScriptNesting;
using Wexel::AngelScriptEngine::kMaxScriptNesting;
using Wexel::AngelScriptEngine::MeasureScriptNesting;

// Texts are built from the limit itself, so the cases hold whatever value kMaxScriptNesting has.
// Pairs sit on either side of it: limit open brackets pass and limit + 1 give kBrackets, while
// long sequences of shallow statements, 10 * limit of them, must stay within it because depth
// falls back after each one.
TEST(ScriptNesting, DepthsAreCountedAsTheCompilerNests) {
    const int limit = kMaxScriptNesting;
    struct CCase {
        const char *name;
        std::string text;
        EScriptNesting expected;
    };
    // With a limit of 100, the loops repeat three governed statements 34 times, 102 deep; the
    // else-if chains hold the first if and 100 more, 101 deep. In the adding-up case 50 ifs and 51
    // brackets each stay below the limit and pass it only together, which is reported as
    // kStatements rather than kBrackets. Chained assignments and conditions nest to the right and
    // so deepen, while chained comparisons stay within the limit however many follow.
    const CCase cases[] = {
        {"brackets at the limit", std::string(limit, '(') + "1" + std::string(limit, ')'),
         EScriptNesting::kWithinLimit},
        {"brackets past it", std::string(limit + 1, '[') + std::string(limit + 1, ']'), EScriptNesting::kBrackets},
        {"brackets in sequence", Repeated("f((1)); ", 10 * limit), EScriptNesting::kWithinLimit},
        {"else if chain", "if (a) b = 1;" + Repeated(" else if (a == 2) b = 2;", limit), EScriptNesting::kStatements},
        {"else if chain in braces", "if (a) { b = 1; }" + Repeated(" else if (a == 2) { b = 2; }", limit),
         EScriptNesting::kStatements},
        {"short else if chains", Repeated("if (a) b = 1; else if (c) b = 2; else b = 3; ", 10 * limit),
         EScriptNesting::kWithinLimit},
        {"ifs in sequence", Repeated("if (a) { b = 1; } ", 10 * limit), EScriptNesting::kWithinLimit},
        {"ifs within ifs", Repeated("if (a) ", limit + 1) + "b = 1;", EScriptNesting::kStatements},
        {"loops within loops", Repeated("while (a) for (;;) do ", limit / 3 + 1) + "b = 1;",
         EScriptNesting::kStatements},
        {"an else after a finished loop", Repeated("if (a) while (b) c = 1; else d = 2; ", 10 * limit),
         EScriptNesting::kWithinLimit},
        {"chained assignments", Repeated("a = ", limit + 1) + "1;", EScriptNesting::kStatements},
        {"assignments in sequence", Repeated("a += b == c; x <<= 1, y != z; ", 10 * limit),
         EScriptNesting::kWithinLimit},
        {"comparisons chained", "b = " + Repeated("a == 1 && a <= 2 && a >= 0 && a != 3 && ", limit) + "true;",
         EScriptNesting::kWithinLimit},
        {"chained conditions", "t = " + Repeated("a ? 1 : ", limit + 1) + "0;", EScriptNesting::kStatements},
        {"brackets in strings and comments",
         "s = \"" + std::string(2 * limit, '(') + "\"; // " + std::string(2 * limit, '{') + "\n/* " +
             std::string(2 * limit, '[') + " */ t = '((((';",
         EScriptNesting::kWithinLimit},
        {"control words in strings", "s = \"\"\"" + Repeated("if (a) ", 2 * limit) + "\"\"\";",
         EScriptNesting::kWithinLimit},
        {"brackets and statements add up",
         Repeated("if (a) ", limit / 2) + std::string(limit / 2 + 1, '(') + "1" + std::string(limit / 2 + 1, ')') + ";",
         EScriptNesting::kStatements},
        {"nothing", "", EScriptNesting::kWithinLimit},
    };
    // The case's name goes into the message, since all cases fail at the same line.
    for (const CCase &c : cases)
        EXPECT_EQ(c.expected, MeasureScriptNesting(c.text.c_str())) << c.name;
    // A null text measures like an empty one.
    EXPECT_EQ(EScriptNesting::kWithinLimit, MeasureScriptNesting(nullptr));
}

} // namespace ScriptNestingTest
