// How many names the functions of a script text declare, as the compiler gives each a place of its
// own: counted per function, parameters and locals alike, never fewer than the compiler makes, and
// nothing inside comments and strings, nor in statements and expressions that declare nothing.
#include "Wexel/SkinEngine/Script/ScriptLocals.h"

#include "Support/RepeatedText.h"

#include <gtest/gtest.h>

#include <string>

namespace ScriptLocalsTest {

using Wexel::AngelScriptEngine::CountLargestFunctionLocals;
using Wexel::AngelScriptEngine::EScriptText;

// "int v0, v1, ..." with the count of names.
std::string Declaration(const char *type, int count) {
    std::string text = type;
    for (int i = 0; i < count; ++i)
        text += (i ? ", v" : " v") + std::to_string(i);
    return text + ";";
}

TEST(ScriptLocals, NamesAreCountedPerFunction) {
    struct CCase {
        const char *name;
        std::string text;
        EScriptText kind;
        int expected;
    };
    const CCase cases[] = {
        {"one declaration", Declaration("int", 40), EScriptText::kFunctionBody, 40},
        {"declarations one a line", Repeated("string s = \"x\";\n", 30), EScriptText::kFunctionBody, 30},
        {"types of templates, handles and arrays", "array<int> a; Obj@ b; int[] c; string &d = e;",
         EScriptText::kFunctionBody, 4},
        {"scopes of a body add up", Repeated("{ double x = 1; }", 20), EScriptText::kFunctionBody, 20},
        {"calls and expressions declare nothing", Repeated("f(a, b, c); x = y + z * 2;", 50),
         EScriptText::kFunctionBody, 0},
        {"comments and strings", "// int a, b, c;\n/* int d; */ string s = \"int e, f\";", EScriptText::kFunctionBody,
         1},
        {"functions of a section, each on its own",
         Repeated("void f(int a, int b) { " + Declaration("int", 30) + " }\n", 10), EScriptText::kSection, 33},
        {"methods of a class, each on its own",
         "class C { int m; " + Repeated("void f() { " + Declaration("int", 30) + " }\n", 10) + "}",
         EScriptText::kSection, 31},
        {"a namespace's functions",
         "namespace N { " + Repeated("void f() { " + Declaration("int", 20) + " } ", 5) + "}", EScriptText::kSection,
         21},
        {"globals, each declaration on its own", Repeated(Declaration("int", 10) + "\n", 10), EScriptText::kSection,
         10},
        {"one function with many names", "void f() { " + Declaration("int", 40000) + " }", EScriptText::kSection,
         40001},
        // A type after a comma counts as well (array, Obj): generously.
        {"parameters of every form",
         "void f(const string &in a, ?&out b, int[] c, array<Obj@>@ d, Obj@ &inout e, uint8 g = 0) {}",
         EScriptText::kSection, 9},
        {"types of namespaces, nested templates and constant handles",
         "Wx::Obj a; array<array<int>> b; const Obj@ const c = null; auto d = 1; double e, g;",
         EScriptText::kFunctionBody, 6},
        {"declarations in statements", "for (int i = 0, j = 1; i < j; ++i) { Obj@ h = null; } if (true) { int k; }",
         EScriptText::kFunctionBody, 4},
    };
    for (const CCase &c : cases)
        EXPECT_EQ(c.expected, CountLargestFunctionLocals(c.text.c_str(), c.kind)) << c.name;
}

// Long functions of statements that declare nothing: a name after a keyword ("return v", "a is
// null", "else if", "case X") or after an operator that looks like the end of a type ("a > b",
// "a && b", "@h = @g") is no declaration (each counted one, and such functions of 6 KB were
// refused for declaring more than 512 names).
TEST(ScriptLocals, StatementsAndExpressionsDeclareNothing) {
    struct CCase {
        const char *name;
        std::string text;
        EScriptText kind;
        int expected;
    };
    const CCase cases[] = {
        {"tests of handles", Repeated("if (a is null) x++; else if (b !is null) x--;\n", 300),
         EScriptText::kFunctionBody, 0},
        {"a switch that returns values",
         "int f(int n) { int v = 1; switch (n) {\n" + Repeated("case 7: return v;\n", 600) + "default: return 0; } }",
         EScriptText::kSection, 3},
        {"comparisons and logic", Repeated("if (a > b && c < d || not e and f or g xor h) x = y;\n", 300),
         EScriptText::kFunctionBody, 0},
        {"handles assigned, casts and indexes", Repeated("@h = @g; @k = cast<Obj>(h); x = a[i] * b[j];\n", 300),
         EScriptText::kFunctionBody, 0},
        {"loops and their words", Repeated("do { if (x) break; else continue; } while (false); return;\n", 300),
         EScriptText::kFunctionBody, 0},
    };
    for (const CCase &c : cases)
        EXPECT_EQ(c.expected, CountLargestFunctionLocals(c.text.c_str(), c.kind)) << c.name;
}

} // namespace ScriptLocalsTest
