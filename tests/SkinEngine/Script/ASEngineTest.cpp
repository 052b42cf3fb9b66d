// The script engine wrapper: the skin language's global functions and add-ons, the rules of eval
// and exec, local scripts with their message places, and the guards of the host against hostile
// scripts (time and memory budgets, stack limits, nesting, no file access).
#include "Wexel/SkinEngine/Script/ASEngine.h"
#include "Wexel/Core/System/Sync/ThreadProcessorTime.h"

#include "SkinEngine/Support/SkinTestSupport.h"
#include "SkinEngine/Support/SlowCompileTexts.h"
#include "Support/RepeatedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace ASEngineTest {

using SkinTest::CLog;
using Wexel::AngelScriptEngine::CASEngine;
using Wexel::AngelScriptEngine::IASScript;

// A script class ordered by its opCmp, whose comparisons raise an exception once it is fragile.
const char *const kItems =
    "class Item { int v; bool fragile = false; Item() {} Item(int x) { v = x; }\n"
    "  int opCmp(const Item &in o) const { if (fragile || o.fragile) { Item@ none; return none.v; }"
    " return v - o.v; } }\n"
    "string Values(const array<Item@> &in items) { string t; for (uint i = 0; i < items.length(); ++i) {"
    " if (i > 0) t += \" \"; if (items[i] is null) t += \"null\"; else t += items[i].v; } return t; }\n"
    "string Values(array<Item> &inout items) { array<Item@> h; for (uint i = 0; i < items.length(); ++i)"
    " h.insertLast(items[i]); return Values(h); }\n";

class ScriptEngine : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_engine.Initialize(&m_log));
        m_engine.GetTimeBudget().SetMilliseconds(200);
        // Most tests run scripts back to back: the scripts may take every second whole.
        m_engine.GetTimeBudget().SetShareMilliseconds(1000);
    }

    // Compiles the text as a local script and runs it once with the log; false when either fails.
    bool Run(const std::string &text) {
        std::unique_ptr<IASScript> script(m_engine.CompileScript(text.c_str(), &m_log, "test", 10));
        return script && script->Execute(&m_log);
    }
    int Count(const std::string &part) const {
        int count = 0;
        for (const std::string &entry : m_log.Entries())
            count += entry.find(part) != std::string::npos;
        return count;
    }
    // The value of the script global "double result" after running the text.
    double Result(const std::string &text) {
        m_result = -1;
        EXPECT_TRUE(Run(text)) << text << "\n" << Messages();
        return m_result;
    }
    void DeclareResult() { m_engine.GetEngine()->RegisterGlobalProperty("double result", &m_result); }
    std::string Messages() const {
        std::string all;
        for (const std::string &entry : m_log.Entries())
            all += entry + "\n";
        return all;
    }

    CLog m_log;
    CASEngine m_engine;
    double m_result = 0;
};

TEST_F(ScriptEngine, GlobalFunctionsHaveTheSkinLanguagesDeclarations) {
    asIScriptEngine &engine = *m_engine.GetEngine();
    std::vector<std::string> declarations;
    for (asUINT i = 0; i < engine.GetGlobalFunctionCount(); ++i)
        declarations.push_back(engine.GetGlobalFunctionByIndex(i)->GetDeclaration(true, true, true));
    for (const char *expected :
         {"void print(const string&in)", "double rand(double min = 0, double max = 1)", "bool exec(const string&in)",
          "bool exec(const bytecode&in)", "bytecode@ compile(const string&in)", "any@ eval(const string&in)",
          "any@ eval(const bytecode&in)", "bytecode@ compileEval(const string&in)"})
        EXPECT_NE(std::find(declarations.begin(), declarations.end(), expected), declarations.end()) << expected;
}

TEST_F(ScriptEngine, RegistersTheAddOnsButNoFileAccess) {
    asIScriptEngine &engine = *m_engine.GetEngine();
    for (const char *type : {"string", "array", "dictionary", "any", "ref", "bytecode"})
        EXPECT_NE(engine.GetTypeInfoByName(type), nullptr) << type;
    EXPECT_EQ(engine.GetTypeInfoByName("file"), nullptr);
    EXPECT_EQ(engine.GetTypeInfoByName("filesystem"), nullptr);
    EXPECT_TRUE(Run("double root = sqrt(4.0); dictionary d; d.set(\"root\", root);")) << Messages();
    EXPECT_FALSE(Run(R"(file f; f.open("secret.txt", "r");)"));
    EXPECT_TRUE(m_log.Contains("Identifier 'file' is not a data type"));
}

TEST_F(ScriptEngine, SplitAndJoinKeepTheAddOnsDeclarations) {
    DeclareResult();
    struct CCase {
        const char *script;
        double result;
    };
    const CCase cases[] = {
        {R"(result = "a,b,,c".split(",").length();)", 4},
        {R"(result = "abc".split("").length();)", 1},
        {R"(result = join("a,b,,c".split(","), "+") == "a+b++c" ? 1 : 0;)", 1},
        {R"(array<string> none; result = join(none, ",").length();)", 0},
    };
    for (const CCase &c : cases)
        EXPECT_EQ(c.result, Result(c.script)) << c.script << "\n" << Messages();
}

// The text of a string expression as a bare engine with the string add-on's own registration makes it.
class CAddOnStrings {
public:
    CAddOnStrings() : m_engine(asCreateScriptEngine()) {
        RegisterStdString(m_engine);
        m_engine->RegisterGlobalProperty("string text", &m_text);
    }
    CAddOnStrings(const CAddOnStrings &) = delete;
    CAddOnStrings &operator=(const CAddOnStrings &) = delete;
    ~CAddOnStrings() { m_engine->ShutDownAndRelease(); }

    std::string Text(const std::string &expression) {
        m_text = "not run";
        asIScriptModule *module = m_engine->GetModule("addon", asGM_ALWAYS_CREATE);
        asIScriptFunction *function = nullptr;
        if (module->CompileFunction("addon", ("void f() { text = " + expression + "; }").c_str(), 0, 0, &function) < 0)
            return "not compiled";
        asIScriptContext *context = m_engine->CreateContext();
        context->Prepare(function);
        context->Execute();
        context->Release();
        function->Release();
        return m_text;
    }

private:
    asIScriptEngine *m_engine;
    std::string m_text;
};

// Within the bound the engine's formatting functions give the add-on's texts, whatever the options.
TEST_F(ScriptEngine, FormattingGivesTheAddOnsTextsUpToTheWidthBound) {
    std::string text;
    m_engine.GetEngine()->RegisterGlobalProperty("string text", &text);
    CAddOnStrings addOn;
    struct CCase {
        const char *expression;
        const char *expected; // null where the system's printf decides (exponents, infinity)
    };
    const CCase cases[] = {
        {"formatInt(0)", "0"},
        {"formatInt(-42, \"\", 6)", "   -42"},
        {"formatInt(-42, \"l\", 6)", "-42   "},
        {"formatInt(42, \"+\", 6)", "   +42"},
        {"formatInt(42, \" \", 6)", "    42"},
        {"formatInt(-42, \"0\", 6)", "-00042"},
        {"formatInt(42, \"l0+\", 6)", "+42   "},
        {"formatInt(255, \"h\", 4)", "  ff"},
        {"formatInt(255, \"H0\", 4)", "00FF"},
        {"formatInt(-1, \"h\")", "ffffffffffffffff"},
        {"formatInt(-9223372036854775807 - 1)", "-9223372036854775808"},
        {"formatInt(7, \"\", 4096).length() + \"\"", "4096"},
        {"formatUInt(18446744073709551615)", "18446744073709551615"},
        {"formatUInt(3054, \"lH\", 6)", "BEE   "},
        {"formatUInt(7, \"0+\", 3)", "007"},
        {"formatUInt(7, \"\", 4096).length() + \"\"", "4096"},
        {"formatFloat(3.14159)", "3"},
        {"formatFloat(3.14159, \"\", 0, 3)", "3.142"},
        {"formatFloat(-2.5, \"0\", 10, 2)", "-000002.50"},
        {"formatFloat(2.5, \"+l\", 8, 1)", "+2.5    "},
        {"formatFloat(2.5, \" \", 6, 1)", "   2.5"},
        {"formatFloat(12345.678, \"e\", 0, 2)", nullptr},
        {"formatFloat(-12345.678, \"E0\", 16, 4)", nullptr},
        {"formatFloat(1e308 * 10, \"\", 6)", nullptr},
        {"formatFloat(1e300, \"\", 4096, 4096).length() + \"\"", "4398"},
        {"formatFloat(0.1, \"e\", 4096, 4096).length() + \"\"", nullptr},
    };
    for (const CCase &c : cases) {
        m_log.Clear();
        text = "not run";
        EXPECT_TRUE(Run(std::string("text = ") + c.expression + ";")) << c.expression << "\n" << Messages();
        EXPECT_EQ(addOn.Text(c.expression), text) << c.expression;
        if (c.expected) {
            EXPECT_EQ(c.expected, text) << c.expression;
        }
    }
}

// A wider field or a longer fraction ends the run with an exception, and the next script runs: the
// add-on padded integers on the thread's stack under Windows (a width of a few megabytes
// overflowed it) and wrote past its buffer for widths near 2^32, whose size wrapped.
TEST_F(ScriptEngine, FormattingPastTheWidthBoundEndsTheRunWithAnException) {
    struct CCase {
        const char *script;
        const char *message;
    };
    const CCase cases[] = {
        {R"(string s = formatInt(1, "", 1 << 27);)", "E: Exception: formatInt: width more than 4096 in test(11:"},
        {R"(string s = formatInt(1, "l", 4097);)", "E: Exception: formatInt: width more than 4096 in test(11:"},
        {R"(string s = formatInt(-1, "h", 0xFFFFFFE2);)", "E: Exception: formatInt: width more than 4096"},
        {R"(string s = formatUInt(1, "0", 1 << 27);)", "E: Exception: formatUInt: width more than 4096"},
        {R"(string s = formatUInt(1, "", 0xFFFFFFFF);)", "E: Exception: formatUInt: width more than 4096"},
        {R"(string s = formatFloat(1, "", 1 << 27);)", "E: Exception: formatFloat: width more than 4096"},
        {R"(string s = formatFloat(1, "", 0xFFFFFFE0, 0x10);)", "E: Exception: formatFloat: width more than 4096"},
        {R"(string s = formatFloat(1, "e", 1, 1 << 27);)", "E: Exception: formatFloat: precision more than 4096"},
        {R"(string s = "a" + formatInt(1, "", 5000) + "b";)", "E: Exception: formatInt: width more than 4096"},
    };
    for (const CCase &c : cases) {
        m_log.Clear();
        EXPECT_FALSE(Run(c.script)) << c.script;
        EXPECT_TRUE(m_log.Contains(c.message)) << c.script << "\n" << Messages();
        m_log.Clear();
        EXPECT_TRUE(Run(R"(string s = formatInt(1, "", 4096) + formatFloat(1, "", 4096, 4096);)"))
            << "after " << c.script << "\n"
            << Messages();
    }
    DeclareResult();
    EXPECT_EQ(1, Result(R"(result = 0; try { formatUInt(1, "", 5000); } catch { result = 1; })")) << Messages();
}

TEST_F(ScriptEngine, EvalWrapsExpressionsAsTheyAreWritten) {
    DeclareResult();
    struct CCase {
        const char *script;
        double result;
        bool compileError;
    };
    const CCase cases[] = {
        {R"(any@ a = eval("1+2"); int v = 0; a.retrieve(v); result = v;)", 3, false},
        {R"(any@ a = eval("1+2;"); int v = 0; a.retrieve(v); result = v;)", 3, false},
        {R"(any@ a = eval("1+2;;"); result = a is null ? 0 : 1;)", 0, true},
        {R"(any@ a = eval("int x = 4; return any(x * 2);"); int v = 0; a.retrieve(v); result = v;)", 8, false},
        {R"(bytecode@ b = compile("int x = 1;"); result = eval(b) is null ? 0 : 1;)", 0, false},
        {R"(bytecode@ b = compileEval("20 + 1"); any@ a = eval(b); int v = 0; a.retrieve(v); result = v;)", 21, false},
        {R"(result = 1; exec("result += 1;"); result *= 10;)", 20, false},
        {R"(bytecode@ b = compile("result += 5;"); exec(b); exec(b);)", 9, false},
    };
    for (const CCase &c : cases) {
        m_log.Clear();
        EXPECT_EQ(c.result, Result(c.script)) << c.script;
        EXPECT_EQ(c.compileError, !m_log.Errors().empty()) << c.script << "\n" << Messages();
    }
}

TEST_F(ScriptEngine, AnExceptionInsideEvalGivesNullAndOneMessage) {
    DeclareResult();
    EXPECT_EQ(0, Result(R"s(result = 0; any@ a = eval("1 / int(result)"); result = a is null ? 0 : 1;)s"));
    ASSERT_EQ(1u, m_log.Errors().size()) << Messages();
    EXPECT_EQ(0u, m_log.Errors()[0].rfind("Exception: Divide by zero", 0)) << Messages();
}

// A null handle or a zero divisor found right after a temporary string was destroyed (the string
// longer than the library's short strings, so on the heap): the run ends with the exception, or
// the script catches it, and the temporary is destroyed once (the library's clean-up destroyed it
// again: a double free). Through the functions that take a handle's object by reference, ours and
// the add-ons', and through the library's own checks.
TEST_F(ScriptEngine, AnExceptionRightAfterATemporaryWasDestroyedDestroysItOnce) {
    ASSERT_TRUE(m_engine.AddScriptSection("helpers.as",
                                          "array<string>@ noArray(const string &in) { return null; }\n"
                                          "dictionary@ noDictionary(const string &in) { return null; }\n"
                                          "int64 one(const string &in) { return 1; }\n"
                                          "class Holder { int v; }\n",
                                          &m_log));
    ASSERT_TRUE(m_engine.Build(&m_log)) << Messages();
    DeclareResult();
    struct CCase {
        const char *script;
        const char *exception;
    };
    // Integers are 64-bit: a 32-bit local would leave the strings after it misaligned natively.
    const CCase cases[] = {
        {R"(exec(compile(s + ""));)", "Null pointer access"},
        {R"(eval(compile(s + ""));)", "Null pointer access"},
        {R"(eval(compileEval(s + ""));)", "Null pointer access"},
        {R"(join(noArray(s + ""), ",");)", "Null pointer access"},
        {R"(array<string> b; b = noArray(s + "");)", "Null pointer access"},
        {R"(array<string> b; int64 e = b == noArray(s + "") ? 1 : 0;)", "Null pointer access"},
        {R"(array<string> b; b.insertAt(0, noArray(s + ""));)", "Null pointer access"},
        {R"(dictionary d; d = noDictionary(s + "");)", "Null pointer access"},
        {R"(dictionary d; d.set("k", noArray(s + ""));)", "Null pointer access"},
        {R"(dictionaryValue v = noArray(s + "");)", "Null pointer access"},
        {R"(any a; a.store(noArray(s + ""));)", "Null pointer access"},
        {R"(Holder@ h; int64 k = one(s + "") + h.v;)", "Null pointer access"},
        {R"(int64 zero = 0; int64 k = one(s + "") / zero;)", "Divide by zero"},
        {R"(int64 zero = 0; int64 k = one(s + "") % zero;)", "Divide by zero"},
    };
    const std::string text = R"(string s = "int xxxxxxxxxxxxxxxxxxx = ;"; )";
    for (const CCase &c : cases) {
        m_log.Clear();
        EXPECT_FALSE(Run(text + c.script)) << c.script;
        EXPECT_TRUE(m_log.Contains(std::string("E: Exception: ") + c.exception)) << c.script << "\n" << Messages();
        m_log.Clear();
        EXPECT_EQ(2, Result(text + "result = 0; try { " + c.script + " } catch { result = 1; } result += 1;"))
            << c.script << "\n"
            << Messages();
    }
}

TEST_F(ScriptEngine, MessagesNameTheSectionRowAndColumn) {
    EXPECT_FALSE(Run("int a = 1;\nb = 2;"));
    // The local script's wrapper line is line 10 of "test": the text starts at line 11.
    EXPECT_TRUE(m_log.Contains("E: Error: No matching symbol 'b' in test(12:1)")) << Messages();
    m_log.Clear();
    EXPECT_FALSE(Run("int zero = 0;\nint x = 1 / zero;"));
    EXPECT_TRUE(m_log.Contains("E: Exception: Divide by zero in test(12:")) << Messages();
    m_log.Clear();
    std::unique_ptr<IASScript> script(m_engine.CompileExpression("nothing", 0, &m_log));
    EXPECT_EQ(nullptr, script);
    EXPECT_TRUE(m_log.Contains(" in _LocalScript_(1:")) << Messages();
}

TEST_F(ScriptEngine, ModuleSectionsAreAddedOnceAndBuiltOnce) {
    EXPECT_TRUE(m_engine.AddScriptSection("main.as", "double twice(double x) { return 2 * x; }", &m_log));
    EXPECT_TRUE(m_engine.AddScriptSection("main.as", "this would not compile", &m_log));
    EXPECT_TRUE(m_engine.Build(&m_log)) << Messages();
    DeclareResult();
    // Declared after the build: the local script sees the module's functions and the global.
    EXPECT_EQ(14, Result("result = twice(7);"));
}

TEST_F(ScriptEngine, NestedRunsShareTheContextAndTheCallerContinues) {
    DeclareResult();
    EXPECT_EQ(111, Result(R"(result = 1; exec("exec(\"result += 100;\"); result += 10;");)"));
    EXPECT_EQ(3, Result(R"(result = 1; exec("int zero = 0; result = 1 / zero;"); result += 2;)"));
}

TEST_F(ScriptEngine, PrintGoesToTheLogOrTheStandardOutput) {
    EXPECT_TRUE(Run(R"(print("hello");)"));
    EXPECT_TRUE(m_log.Contains("I: hello"));
    m_engine.SetMessageLog(nullptr);
    std::unique_ptr<IASScript> script(m_engine.CompileScript(R"(print(""); print("out");)", nullptr, nullptr, 0));
    ASSERT_NE(script, nullptr);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(script->Execute(nullptr));
    EXPECT_EQ("out", testing::internal::GetCapturedStdout());
}

TEST_F(ScriptEngine, NamespacesAreRegisteredOnceOnRequest) {
    static int registrations = 0;
    CASEngine::RegisterNamespaceBinding("Test::Binding", [](asIScriptEngine &) { ++registrations; });
    EXPECT_TRUE(m_engine.RequestNamespace("Test::Binding"));
    EXPECT_TRUE(m_engine.RequestNamespace("Test::Binding"));
    EXPECT_EQ(1, registrations);
    EXPECT_FALSE(m_engine.RequestNamespace("test::binding"));
    EXPECT_FALSE(m_engine.RequestNamespace(nullptr));
    m_engine.Destroy();
    EXPECT_FALSE(m_engine.RequestNamespace("Test::Binding"));
    EXPECT_EQ(1, registrations);
}

// Hostile scripts: each ends with a message and leaves the engine usable.
TEST_F(ScriptEngine, HostileScriptsEndWithAMessage) {
    struct CCase {
        const char *script;
        const char *message;
    };
    const CCase cases[] = {
        {"while (true) {}", "E: Error: script aborted: it ran longer than 200 ms in test(11:"},
        {R"(for (;;) { exec("int x = 0;"); })", "E: Error: script aborted: it ran longer than 200 ms"},
        {R"(exec("while (true) {}"); while (true) {})", "E: Error: script aborted: it ran longer than 200 ms"},
        {"array<double> a(400000000);", "E: Exception: Out of memory"},
        {"array<double> a(300000); array<double> b(300000);", "E: Exception: Out of memory"},
    };
    m_engine.GetMemoryBudget().SetLimit(m_engine.GetMemoryBudget().GetBytes() + (std::size_t(4) << 20));
    for (const CCase &c : cases) {
        m_log.Clear();
        EXPECT_FALSE(Run(c.script)) << c.script;
        EXPECT_TRUE(m_log.Contains(c.message)) << c.script << "\n" << Messages();
        m_log.Clear();
        EXPECT_TRUE(Run("int x = 1;")) << "after " << c.script << "\n" << Messages();
    }
}

// The budgets' ends and the exceptions that the library cannot hand to a catch end the whole run:
// no script catches them, and no script that ran the ended one through exec goes on after it. The
// memory budget is the product's, 256 MB. (Caught, an array's refusal broke the library's stack:
// the process stopped at its first catch natively, and read outside it under Wine.)
TEST_F(ScriptEngine, NoScriptCatchesOrOutlivesTheEndOfItsRun) {
    DeclareResult();
    struct CCase {
        const char *script;
        const char *message;
    };
    const CCase cases[] = {
        {"while (true) { try { array<double> a(100000000); } catch { result += 1; } }", "E: Exception: Out of memory"},
        {R"(while (true) { try { exec("array<double> a(100000000);"); } catch { result += 1; } result += 1; })",
         "E: Exception: Out of memory"},
        {R"(while (true) { try { exec("while (true) {}"); } catch { result += 1; } result += 1; })",
         "E: Error: script aborted: it ran longer than 200 ms"},
        {"while (true) { try { array<double> a(0xFFFFFFFF); } catch { result += 1; } }",
         "E: Exception: Too large array size"},
    };
    ASSERT_EQ(std::size_t(256) << 20, m_engine.GetMemoryBudget().GetLimit());
    for (const CCase &c : cases) {
        m_log.Clear();
        m_result = 0;
        EXPECT_FALSE(Run(c.script)) << c.script;
        EXPECT_EQ(0, m_result) << c.script;
        EXPECT_TRUE(m_log.Contains(c.message)) << c.script << "\n" << Messages();
        m_log.Clear();
        EXPECT_TRUE(Run("int x = 1;")) << "after " << c.script << "\n" << Messages();
    }
    EXPECT_EQ(std::size_t(256) << 20, m_engine.GetMemoryBudget().GetLimit());
    // Other exceptions stay the scripts' to catch (each told in the log, which takes a while under
    // the sanitizers on a busy machine).
    m_engine.GetTimeBudget().SetMilliseconds(60000);
    m_result = 0;
    EXPECT_TRUE(Run("for (int i = 0; i < 100; ++i) { try { array<int> a = {1}; a[5] = 1; } catch { result += 1; } }"))
        << Messages();
    EXPECT_EQ(100, m_result);
}

// The engine's own searches and sorts give the add-on's results.
TEST_F(ScriptEngine, SearchesAndSortsGiveTheAddOnsResults) {
    std::string text;
    m_engine.GetEngine()->RegisterGlobalProperty("string text", &text);
    CAddOnStrings addOn;
    const char *searches[] = {
        R"("abcabc".findFirst("bc") + "")",
        R"("abcabc".findFirst("bc", 2) + "")",
        R"("abcabc".findFirst("") + "")",
        R"("abc".findFirst("", 3) + "")",
        R"("abc".findFirst("", 4) + "")",
        R"("abc".findFirst("abcd") + "")",
        R"("abcabc".findLast("bc") + "")",
        R"("abcabc".findLast("bc", 3) + "")",
        R"("abcabc".findLast("") + "")",
        R"("abcabc".findLast("", 2) + "")",
        R"("abcabc".findLast("abc", 0) + "")",
        R"("ab".findLast("abc") + "")",
        R"("abcabc".findFirstOf("cx") + "")",
        R"("abcabc".findFirstOf("cx", 3) + "")",
        R"("abcabc".findFirstOf("") + "")",
        R"("abcabc".findFirstNotOf("ab") + "")",
        R"("abcabc".findFirstNotOf("") + "")",
        R"("aaa".findFirstNotOf("a") + "")",
        R"("abcabc".findLastOf("ab") + "")",
        R"("abcabc".findLastOf("ab", 2) + "")",
        R"("".findLastOf("a") + "")",
        R"("abcabc".findLastNotOf("c") + "")",
        R"("abcabc".findLastNotOf("ab", 1) + "")",
        R"("abcabc".findLastNotOf("", -7) + "")",
        R"("a\xffb".findFirstOf("\xff") + "")",
        R"("a\xffb".findLastNotOf("\xffb") + "")",
    };
    for (const char *expression : searches) {
        text = "not run";
        EXPECT_TRUE(Run(std::string("text = ") + expression + ";")) << expression << "\n" << Messages();
        EXPECT_EQ(addOn.Text(expression), text) << expression;
    }
    const struct {
        const char *script;
        const char *expected;
    } sorts[] = {
        {"array<int> a = {3, -1, 2, -1, 0}; a.sortAsc();", "-1 -1 0 2 3"},
        {"array<int> a = {3, -1, 2, -1, 0}; a.sortDesc();", "3 2 0 -1 -1"},
        {"array<int> a = {5, 4, 3, 2, 1}; a.sortAsc(1, 3);", "5 2 3 4 1"},
        {"array<int> a = {1, 2}; a.sortAsc(2, 1);", "1 2"},
        {"array<uint8> a = {200, 7, 255}; a.sortDesc();", "255 200 7"},
        {"array<double> a = {0.5, -0.0, 0.0, -2.25}; a.sortAsc();", "-2.25 -0 0 0.5"},
        {"array<double> a = {0.0, -0.0}; a.sortAsc();", "0 -0"},
        {"array<bool> a = {true, false, true}; a.sortAsc();", "false true true"},
        {"array<string> a = {\"b\", \"c\", \"a\"}; a.sortDesc();", "c b a"},
        {"array<string> a = {\"pear\", \"apple\", \"fig\", \"apple\"}; a.sortAsc();", "apple apple fig pear"},
        {"array<string> a = {\"d\", \"c\", \"b\", \"a\"}; a.sortDesc(0, 3); a.sortAsc(2, 2);", "d c a b"},
        {"array<Item@> i = {Item(2), null, Item(3), Item(1), null}; i.sortAsc(); array<string> a = {Values(i)};",
         "null null 1 2 3"},
        {"array<Item@> i = {Item(2), null, Item(3), Item(1), null}; i.sortDesc(); array<string> a = {Values(i)};",
         "3 2 1 null null"},
        {"array<Item> i = {Item(2), Item(3), Item(1)}; i.sortDesc(); array<string> a = {Values(i)};", "3 2 1"},
        // Equal objects keep their order, either way.
        {"Item@ x = Item(1); Item@ y = Item(1); array<Item@> i = {y, Item(0), x}; i.sortAsc();"
         " array<string> a = {i[1] is y && i[2] is x ? \"kept\" : \"swapped\"};",
         "kept"},
        {"Item@ x = Item(1); Item@ y = Item(1); array<Item@> i = {x, Item(2), y}; i.sortDesc();"
         " array<string> a = {i[1] is x && i[2] is y ? \"kept\" : \"swapped\"};",
         "kept"},
        // Null handles each less than the other sent the add-on's sort past the array's end.
        {"array<Item@> i(40); i.insertLast(Item(1)); i.sortDesc(); array<string> a = {Values(i).substr(0, 11)};",
         "1 null null"},
    };
    ASSERT_TRUE(m_engine.AddScriptSection("items.as", kItems, &m_log));
    ASSERT_TRUE(m_engine.Build(&m_log)) << Messages();
    for (const auto &c : sorts) {
        text = "not run";
        EXPECT_TRUE(Run(std::string(c.script) + " text = \"\"; for (uint i = 0; i < a.length(); ++i) "
                                                "{ if (i > 0) text += \" \"; text += a[i]; }"))
            << c.script << "\n"
            << Messages();
        EXPECT_EQ(c.expected, text) << c.script;
    }
    for (const char *outside :
         {"array<int> a = {1, 2}; a.sortAsc(1, 2);", "array<string> a = {\"a\"}; a.sortAsc(1, 2);",
          "array<string> a = {\"a\", \"b\"}; a.sortDesc(1, 2);"}) {
        m_log.Clear();
        EXPECT_FALSE(Run(outside));
        EXPECT_TRUE(m_log.Contains("E: Exception: Index out of bounds")) << outside << "\n" << Messages();
    }
    m_log.Clear();
    EXPECT_FALSE(Run("array<array<int>> a = {{2}, {1}}; a.sortAsc();"));
    EXPECT_TRUE(m_log.Contains("E: Exception: Type 'array' does not have a matching opCmp method")) << Messages();
}

// Many strings, sorted in blocks and merges, stand in the order the standard library's sort gives
// them, also in part of the array and descending.
TEST_F(ScriptEngine, SortsOfManyStringsGiveTheLibrarysOrder) {
    // The sorts take a while under the sanitizers on a busy machine.
    m_engine.GetTimeBudget().SetMilliseconds(60000);
    asIScriptEngine &engine = *m_engine.GetEngine();
    const asUINT count = 3 * 4096 + 77;
    CScriptArray *strings = CScriptArray::Create(engine.GetTypeInfoByDecl("array<string>"), count);
    engine.RegisterGlobalProperty("array<string> strings", strings);
    const struct {
        const char *call;
        asUINT start;
        asUINT count;
        bool ascending;
    } cases[] = {
        {"strings.sortAsc();", 0, count, true},
        {"strings.sortDesc();", 0, count, false},
        {"strings.sortAsc(100, 9000);", 100, 9000, true},
    };
    for (const auto &c : cases) {
        std::vector<std::string> expected;
        for (asUINT i = 0; i < count; ++i) {
            expected.push_back(std::to_string((i * 7919u) % 2003u) + "x");
            *static_cast<std::string *>(strings->At(i)) = expected.back();
        }
        const auto first = expected.begin() + c.start;
        if (c.ascending)
            std::sort(first, first + c.count);
        else
            std::sort(first, first + c.count, std::greater<std::string>());
        EXPECT_TRUE(Run(c.call)) << c.call << "\n" << Messages();
        for (asUINT i = 0; i < count; ++i)
            ASSERT_EQ(expected[i], *static_cast<std::string *>(strings->At(i))) << c.call << " at " << i;
    }
    strings->Release();
}

// An opCmp that raises an exception ends the sort at once: the exception reaches the script that
// sorted, which may catch it, and the array keeps every element. The add-on went on comparing,
// telling each exception, and the script never knew.
TEST_F(ScriptEngine, AnExceptionInOpCmpReachesTheScriptThatSorted) {
    DeclareResult();
    ASSERT_TRUE(m_engine.AddScriptSection("items.as", kItems, &m_log));
    ASSERT_TRUE(m_engine.Build(&m_log)) << Messages();
    // Each exception told takes a while under the sanitizers on a busy machine.
    m_engine.GetTimeBudget().SetMilliseconds(60000);
    for (const char *sort : {"a.sortAsc();", "a.sortDesc(10, 5000);"}) {
        m_log.Clear();
        m_result = 0;
        EXPECT_TRUE(
            Run(std::string("array<Item@> a; for (int i = 0; i < 6000; ++i) a.insertLast(Item((i * 7919) % 6000)); "
                            "a[4321].fragile = true; try { ") +
                sort + " } catch { result = 1; } for (uint i = 0; i < a.length(); ++i) result += a[i].v;"))
            << sort << "\n"
            << Messages();
        EXPECT_EQ(1 + 5999.0 * 6000 / 2, m_result) << sort;
        EXPECT_EQ(2, Count("E: Exception: Null pointer access")) << sort << "\n" << Messages();
    }
    m_log.Clear();
    EXPECT_FALSE(Run("array<Item@> a = {Item(1), Item(2)}; a[0].fragile = true; a.sortAsc(); result = 5;"));
    EXPECT_NE(5, m_result);
    EXPECT_TRUE(m_log.Contains("E: Exception: Null pointer access in test(11:")) << Messages();
}

// An opCmp that changes the array it sorts (its length, an element, which releases elements the
// sort still held, or its order) gives the script that sorted an exception and leaves the array as it made it;
// one that puts the same elements back lets the sort finish. The sort read released elements and
// wrote them back into the array.
TEST_F(ScriptEngine, AnOpCmpThatChangesTheSortedArrayGetsAnException) {
    DeclareResult();
    const struct {
        const char *change;
        double length; // -1: the same elements, sorted
    } cases[] = {
        {"sorted.resize(2);", 2},
        {"sorted.resize(0);", 0},
        {"sorted.removeAt(5);", 4999},
        {"for (int i = 0; i < 5000; ++i) sorted.insertLast(Meddler(i));", 10000},
        {"@sorted[3] = Meddler(-1);", 5000},
        {"@sorted[3] = null;", 5000},
        {"sorted.sortDesc();", 5000},
        {"sorted.insertLast(sorted[0]); sorted.removeLast();", -1},
    };
    std::string meddler = "array<Meddler@> sorted; int change = -1; int calls = 0; int when = 0;\n"
                          "class Meddler { int v; Meddler(int x) { v = x; }\n"
                          "  int opCmp(const Meddler &in o) const { if (++calls == when) {";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        meddler += " if (change == " + std::to_string(i) + ") { " + cases[i].change + " }";
    meddler += " } return v - o.v; } }\n";
    ASSERT_TRUE(m_engine.AddScriptSection("meddler.as", meddler.c_str(), &m_log));
    ASSERT_TRUE(m_engine.Build(&m_log)) << Messages();
    m_engine.GetTimeBudget().SetMilliseconds(60000);
    // The first comparison falls in the sort of the first block, the later one in the merges.
    for (const int when : {1, 60000})
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            m_log.Clear();
            m_result = 0;
            EXPECT_TRUE(Run("sorted.resize(0); for (int i = 0; i < 5000; ++i) sorted.insertLast(Meddler((i * 7919) % "
                            "5000)); calls = 0; when = " +
                            std::to_string(when) + "; change = " + std::to_string(i) +
                            "; try { sorted.sortAsc(); result = sorted.length(); } catch { result = -sorted.length(); }"
                            " for (uint i = 0; i < sorted.length() && result > 0; ++i)"
                            " if (sorted[i].v != int(i)) result = -1;"))
                << cases[i].change << "\n"
                << Messages();
            const bool changes = cases[i].length >= 0;
            EXPECT_EQ(changes ? -cases[i].length : 5000, m_result) << cases[i].change << " at " << when;
            EXPECT_EQ(changes ? 1 : 0, Count("E: Exception: Array changed while it was sorted"))
                << cases[i].change << " at " << when << "\n"
                << Messages();
        }
}

// Library calls whose work grows with their input end within the script's time: the add-on's
// searches took the product of the two texts' lengths, the split searched the same way and the
// sort of numbers took the square of their count, that of objects called opCmp past any abort,
// none asking the time (findFirstOf on two texts of half a megabyte ran for minutes, and the run
// went on afterwards; these take hours, the sorts of two million strings and half a million
// script objects seconds). Each search for one of a set of bytes now takes a step per byte and finishes;
// the others stop the run when its time is spent, told once. (The texts are the test's: natively,
// strings joined by scripts meet the alignment check.)
TEST_F(ScriptEngine, LongLibraryCallsEndWithinTheScriptsTime) {
    DeclareResult();
    ASSERT_TRUE(m_engine.AddScriptSection("items.as", (std::string(kItems) + "array<Item@> items;").c_str(), &m_log));
    ASSERT_TRUE(m_engine.Build(&m_log)) << Messages();
    m_engine.GetTimeBudget().SetMilliseconds(60000);
    // Half a million: the library counts the references to a type only up to a million.
    ASSERT_TRUE(
        Run("items.resize(1 << 19); for (int i = 0; i < (1 << 19); ++i) @items[i] = Item((i * 7919) % 1000003);"))
        << Messages();
    asIScriptEngine &engine = *m_engine.GetEngine();
    std::string as(std::size_t(1) << 21, 'a');
    std::string bs(as.size() - 1, 'b');
    std::string bsThenA = bs + "a";
    std::string part = std::string(std::size_t(1) << 20, 'a') + "b";
    engine.RegisterGlobalProperty("string as", &as);
    engine.RegisterGlobalProperty("string bs", &bs);
    engine.RegisterGlobalProperty("string bsThenA", &bsThenA);
    engine.RegisterGlobalProperty("string part", &part);
    CScriptArray *numbers = CScriptArray::Create(engine.GetTypeInfoByDecl("array<int>"), 1u << 20);
    for (asUINT i = 0; i < numbers->GetSize(); ++i)
        *static_cast<int *>(numbers->At(i)) = -static_cast<int>(i);
    engine.RegisterGlobalProperty("array<int> numbers", numbers);
    CScriptArray *strings = CScriptArray::Create(engine.GetTypeInfoByDecl("array<string>"), 1u << 21);
    for (asUINT i = 0; i < strings->GetSize(); ++i)
        *static_cast<std::string *>(strings->At(i)) = std::to_string((i * 7919u) % 1000003u);
    engine.RegisterGlobalProperty("array<string> strings", strings);
    m_engine.GetTimeBudget().SetMilliseconds(1000);
    const struct {
        const char *call;
        double result; // -2: the run is stopped for its time
    } cases[] = {
        {"result = as.findFirstOf(bs);", -1},
        {"result = as.findLastOf(bs);", -1},
        {"result = as.findFirstNotOf(bsThenA);", -1},
        {"result = as.findLastNotOf(bsThenA);", -1},
        {"result = as.findFirst(part);", -2},
        {"result = as.findLast(part);", -2},
        {"result = as.split(part).length();", -2},
        {"numbers.sortAsc(); result = numbers[0] + numbers[1 << 19];", -(1 << 20) + 1 - (1 << 19) + 1},
        {"strings.sortAsc(); result = 1;", -2},
        {"items.sortDesc(); result = 1;", -2},
    };
    for (const auto &c : cases) {
        m_log.Clear();
        m_result = 0;
        const auto workAtStart = Wexel::System::ThreadProcessorTime();
        const bool finished = Run(c.call);
        // The run's own work, which a busy machine does not stretch: its budget and a little more.
        EXPECT_LT(Wexel::System::ThreadProcessorTime() - workAtStart, std::chrono::milliseconds(1500)) << c.call;
        if (c.result == -2) {
            EXPECT_FALSE(finished) << c.call;
            EXPECT_EQ(1, Count("E: Error: script aborted: it ran longer than 1000 ms")) << c.call << "\n" << Messages();
        } else {
            EXPECT_TRUE(finished) << c.call << "\n" << Messages();
            EXPECT_EQ(c.result, m_result) << c.call;
        }
    }
    numbers->Release();
    strings->Release();
}

int g_clockReadings = 0;

// The wall clock, counting how often the scripts' time budget reads it.
Wexel::AngelScriptEngine::CScriptTimeBudget::Clock::time_point CountedNow() {
    ++g_clockReadings;
    return Wexel::AngelScriptEngine::CScriptTimeBudget::Clock::now();
}

// A search for a long part asks the script's time at a stride of the work it does, whatever the
// part's length: counted as the part's length at every place, a part of a quarter of the text
// asked at each of them (a round trip to the system each, which under Wine kept the window from
// answering past its bound, though the places each differed at their second byte).
TEST_F(ScriptEngine, SearchesForALongPartAskTheTimeAtAStrideOfWork) {
    DeclareResult();
    m_engine.GetTimeBudget().SetClock(CountedNow);
    std::string text(std::size_t(1) << 20, 'a');
    std::string part = "a" + std::string((std::size_t(1) << 18) - 1, 'b');
    m_engine.GetEngine()->RegisterGlobalProperty("string text", &text);
    m_engine.GetEngine()->RegisterGlobalProperty("string part", &part);
    const struct {
        const char *call;
        double result;
    } cases[] = {
        {"result = text.findFirst(part);", -1},
        {"result = text.findLast(part);", -1},
        {"result = text.split(part).length();", 1},
    };
    for (const auto &c : cases) {
        g_clockReadings = 0;
        EXPECT_EQ(c.result, Result(c.call)) << c.call;
        // Some 800,000 places of 17 steps or so: about 200 strides of 65,536 steps.
        EXPECT_LT(g_clockReadings, 1000) << c.call;
    }
}

// exec, compile, eval and compileEval refuse a text past their bound with an exception: a loop that
// built a text of 2^16 statements held the thread 12 s in exec's compiler. A text within it compiles.
TEST_F(ScriptEngine, GeneratedTextsPastTheBoundAreRefused) {
    DeclareResult();
    // The compile of the longest text takes a while under the sanitizers on a busy machine.
    m_engine.GetTimeBudget().SetMilliseconds(20000);
    std::string generated = "result = 0;";
    while (generated.size() + 13 <= CASEngine::kMaxCompiledTextBytes)
        generated += "result += 1;\n";
    m_engine.GetEngine()->RegisterGlobalProperty("string generated", &generated);
    EXPECT_TRUE(Run("exec(generated);")) << Messages();
    EXPECT_EQ(1259, m_result);
    generated += "result += 1;\n";
    const struct {
        const char *call;
        const char *exception;
    } cases[] = {
        {"result = 0; exec(generated);", "E: Exception: exec: text longer than 16384 bytes in test(11:"},
        {"result = 0; bytecode@ b = compile(generated);", "E: Exception: compile: text longer than 16384 bytes"},
        {"result = 0; any@ a = eval(generated);", "E: Exception: eval: text longer than 16384 bytes"},
        {"result = 0; bytecode@ b = compileEval(generated);",
         "E: Exception: compileEval: text longer than 16384 bytes"},
    };
    for (const auto &c : cases) {
        m_log.Clear();
        m_result = -1;
        EXPECT_FALSE(Run(c.call)) << c.call;
        EXPECT_TRUE(m_log.Contains(c.exception)) << c.call << "\n" << Messages();
        EXPECT_EQ(0, m_result) << c.call;
    }
}

// A message that quotes a declaration longer than the library's first buffer of 1 KB is written
// whole: the library formatted it again from arguments that the first formatting had spent
// (natively a crash under the sanitizers).
TEST_F(ScriptEngine, AMessageQuotingALongDeclarationIsWrittenWhole) {
    std::string parameters = "int p0";
    for (int i = 1; i < 300; ++i)
        parameters += ", int p" + std::to_string(i);
    const std::string text = "void f(" + parameters + ") { undefined(); }";
    ASSERT_TRUE(m_engine.AddScriptSection("long.as", text.c_str(), &m_log));
    m_engine.Build(&m_log);
    EXPECT_EQ(1, Count("Compiling void f(" + Repeated("int, ", 299) + "int) in long.as")) << Messages();
}

// "int v0, v1, ..." with the count of names.
std::string OneDeclaration(int names) {
    std::string text = "int";
    for (int i = 0; i < names; ++i)
        text += (i ? ", v" : " v") + std::to_string(i);
    return text + ";";
}

// "int A,B,...;" with the count of names, each as short as it can be: more names than the compile
// bounds allow fit in a local script's 16 KB.
std::string ShortNames(int names) {
    const std::string first = "ABCDEFGHIJKLMNOPQRSTUVWXYZ_";
    const std::string rest = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
    std::string text = "int ";
    for (int i = 0; i < names; ++i) {
        text += i ? "," : "";
        int n = i;
        text += first[n % first.size()];
        for (n /= first.size(); n > 0; n /= rest.size())
            text += rest[--n % rest.size()];
    }
    return text + ";";
}

// Whole functions, one a line, until the text holds the bytes given.
std::string Functions(const std::string &prefix, std::size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i)
        text += "void " + prefix + std::to_string(i) + "() { int x = " + std::to_string(i) + "; }\n";
    return text;
}

// Every text of a skin reaches the compiler within what the library survives and compiles in a
// moment: a local script past 16 KB or with a function of more than 4096 names, and a section that
// takes the module past 64 KB or holds such a function, are refused with one warning each. A script
// action of 40,000 locals held the compiler half a minute and then failed the library's own check
// (natively, the assertion of as_array.h).
TEST_F(ScriptEngine, TextsPastTheCompileBoundsAreRefusedBeforeTheCompiler) {
    DeclareResult();
    // The compiles within the bounds take a while under the sanitizers on a busy machine, and each
    // stops at its run's time.
    m_engine.GetTimeBudget().SetMilliseconds(20000);
    std::string manyLocals;
    for (int i = 0; i < 40000; ++i)
        manyLocals += "int v" + std::to_string(i) + " = " + std::to_string(i) + ";\n";
    const struct {
        const char *name;
        std::string text;
        const char *warning;
    } cases[] = {
        {"40,000 locals", manyLocals, "W: Warning: script not compiled: text longer than 16384 bytes in test(11:1)"},
        {"4097 names in one declaration", ShortNames(4097),
         "W: Warning: script not compiled: a function declares more than 4096 names in test(11:1)"},
    };
    for (const auto &c : cases) {
        m_log.Clear();
        bool refused = false;
        const std::unique_ptr<IASScript> script(m_engine.CompileScript(c.text.c_str(), &m_log, "test", 10, &refused));
        EXPECT_EQ(script, nullptr) << c.name;
        EXPECT_TRUE(refused) << c.name;
        EXPECT_EQ(1, Count(c.warning)) << c.name << "\n" << Messages();
        EXPECT_EQ(1u, m_log.Entries().size()) << c.name << "\n" << Messages();
    }
    std::string generated = ShortNames(4097);
    m_engine.GetEngine()->RegisterGlobalProperty("string generated", &generated);
    m_log.Clear();
    EXPECT_FALSE(Run("exec(generated);"));
    EXPECT_TRUE(m_log.Contains("E: Exception: exec: a function declares more than 4096 names")) << Messages();
    EXPECT_TRUE(Run(OneDeclaration(500) + " result = 1;")) << Messages();

    // Sections: the module's text is counted across them; a section left out leaves the others.
    m_log.Clear();
    EXPECT_TRUE(m_engine.AddScriptSection("kept.as", ("double kept() { return 2; }\n" + Functions("a", 40000)).c_str(),
                                          &m_log));
    EXPECT_TRUE(m_engine.AddScriptSection("past.as", ("double past() { return 3; }\n" + Functions("b", 30000)).c_str(),
                                          &m_log));
    EXPECT_TRUE(m_engine.AddScriptSection("names.as", ("double names() { " + ShortNames(4097) + " return 4; }").c_str(),
                                          &m_log));
    EXPECT_EQ((std::vector<std::string>{
                  "Warning: script left out: the skin's scripts may hold 65536 bytes in all in past.as(1:1)",
                  "Warning: script left out: a function declares more than 4096 names in names.as(1:1)"}),
              m_log.Warnings());
    EXPECT_TRUE(m_engine.Build(&m_log)) << Messages();
    EXPECT_EQ(2, Result("result = kept();"));
    EXPECT_FALSE(Run("result = past();"));
    EXPECT_FALSE(Run("result = names();"));
}

// Long functions that declare few names compile and run: local scripts (as actions are) and a
// section's functions. Each was refused as declaring more than 512 names, the names after
// "return", "is", "else", "case", '>' and "&&" counted as declared.
TEST_F(ScriptEngine, LongFunctionsThatDeclareFewNamesCompileAndRun) {
    // Long texts: they build on the product's budget, also under the sanitizers.
    m_engine.GetTimeBudget().SetMilliseconds(Wexel::AngelScriptEngine::CScriptTimeBudget::kDefaultMilliseconds);
    std::string elseIfs = "dictionary@ a; int x = 0; if (x == 1) x = 2;\n";
    for (int i = 0; i < 250; ++i)
        elseIfs += "else if (a is null) x = " + std::to_string(250 - i) + ";\n";
    std::string cases;
    for (int i = 0; i < 600; ++i)
        cases += "case " + std::to_string(i) + ": return v + " + std::to_string(i) + ";\n";
    const struct {
        const char *name;
        std::string section; // the functions a section declares, if any
        std::string script;  // a local script
        double result;
    } tests[] = {
        {"300 tests of a handle", "",
         "dictionary@ a; int x = 0;\n" + Repeated("if (a is null) x++;\n", 300) + "result = x;", 300},
        {"a chain of 250 else-ifs", "", elseIfs + "result = x;", 250},
        {"300 comparisons and logic", "",
         "int a = 1, b = 2, x = 0;\n" + Repeated("if (b > a && a < b || not (a > b)) x += 1;\n", 300) + "result = x;",
         300},
        {"a switch of 600 cases returning values",
         "int Pick(int n) { int v = 1000; switch (n) {\n" + cases + "} return -1; }\n", "result = Pick(599);", 1599},
        {"600 returns of an if-chain",
         "int First(int n) { int v = 10;\n" + Repeated("if (n < v) return v;\n", 600) + "return n; }\n",
         "result = First(3) + First(20);", 30},
    };
    for (const auto &t : tests) {
        m_log.Clear();
        ASSERT_TRUE(m_engine.Initialize(&m_log));
        DeclareResult();
        if (!t.section.empty()) {
            EXPECT_TRUE(m_engine.AddScriptSection("long.as", t.section.c_str(), &m_log)) << t.name;
            EXPECT_TRUE(m_engine.Build(&m_log)) << t.name << "\n" << Messages();
        }
        EXPECT_EQ(t.result, Result(t.script)) << t.name;
        EXPECT_EQ(0, Count("names")) << t.name << "\n" << Messages();
    }
}

// A compile stops at its run's time whatever the shape of its text, with one line, and the engine
// compiles and runs scripts as before: a nested template type of 24 levels (190 bytes, of which the
// library's parser took minutes), globals in reverse order of their dependencies filling the
// module's text (most of a minute), one flat expression of many terms (seconds), a chain of 500
// interfaces (seconds), classes each derived from the one after it filling the module's text
// (seconds) and 250 classes of a mixin of 250 methods (seconds; the build stops at three quarters of
// its run's time and discards what it made within the rest), in a section of the module, a local
// script, or a text a script compiles (exec, compile, eval, compileEval).
// The compile's work is judged on the thread's processor time, which a busy machine does not stretch.
TEST_F(ScriptEngine, ACompileOfAnyShapeStopsAtItsRunsTime) {
    using namespace SkinTest;
    enum class EWhere { kSection, kLocal, kExec, kCompile, kEval, kCompileEval };
    const std::string nested = NestedTemplateDeclaration(24);
    const struct {
        const char *name;
        EWhere where;
        std::string text;
    } cases[] = {
        {"a nested template type in a section", EWhere::kSection, nested},
        {"globals in reverse order in a section", EWhere::kSection,
         GlobalsInReverseOrder(CASEngine::kMaxModuleTextBytes)},
        {"a flat expression in a section", EWhere::kSection, FlatSum(32000)},
        {"an interface chain in a section", EWhere::kSection, InterfaceChain(500)},
        {"classes before their bases in a section", EWhere::kSection,
         ClassesDerivedFromTheNext(CASEngine::kMaxModuleTextBytes)},
        {"classes of a mixin in a section", EWhere::kSection, MixinIncludedByClasses(250, 250, "void f#() {}")},
        {"a nested template type in a local script", EWhere::kLocal, nested},
        {"a flat expression in a local script", EWhere::kLocal, FlatSum(8000)},
        {"a nested template type to exec", EWhere::kExec, nested},
        {"a flat expression to exec", EWhere::kExec, FlatSum(8000)},
        {"a nested template type to compile", EWhere::kCompile, nested},
        {"a nested template type to eval", EWhere::kEval, nested + " return null;"},
        {"a nested template type to compileEval", EWhere::kCompileEval, nested + " return null;"},
    };
    constexpr int kBudget = 100;
    for (const auto &c : cases) {
        ASSERT_TRUE(m_engine.Initialize(&m_log));
        m_engine.GetTimeBudget().SetMilliseconds(kBudget);
        DeclareResult();
        std::string generated = c.text;
        m_engine.GetEngine()->RegisterGlobalProperty("string generated", &generated);
        m_log.Clear();
        const auto workAtStart = Wexel::System::ThreadProcessorTime();
        switch (c.where) {
        case EWhere::kSection:
            ASSERT_TRUE(m_engine.AddScriptSection("shape.as", c.text.c_str(), &m_log)) << c.name;
            // The module's scripts are left out, and the rest of the skin loads.
            EXPECT_TRUE(m_engine.Build(&m_log)) << c.name << "\n" << Messages();
            break;
        case EWhere::kLocal: {
            bool refused = false;
            const std::unique_ptr<IASScript> script(
                m_engine.CompileScript(c.text.c_str(), &m_log, "test", 10, &refused));
            EXPECT_EQ(script, nullptr) << c.name;
            EXPECT_TRUE(refused) << c.name;
            break;
        }
        case EWhere::kExec:
            EXPECT_FALSE(Run("result = 1; exec(generated); result = 2;")) << c.name;
            break;
        case EWhere::kCompile:
            EXPECT_FALSE(Run("result = 1; bytecode@ b = compile(generated); result = 2;")) << c.name;
            break;
        case EWhere::kEval:
            EXPECT_FALSE(Run("result = 1; any@ a = eval(generated); result = 2;")) << c.name;
            break;
        case EWhere::kCompileEval:
            EXPECT_FALSE(Run("result = 1; bytecode@ b = compileEval(generated); result = 2;")) << c.name;
            break;
        }
        const auto work = Wexel::System::ThreadProcessorTime() - workAtStart;
        EXPECT_LT(work, std::chrono::milliseconds(kBudget + 300)) << c.name;
        // A load's compiles (the module's build, the scripts of its elements) say it as the load's;
        // a script's compile stops its run.
        const bool load = c.where == EWhere::kSection || c.where == EWhere::kLocal;
        EXPECT_EQ((std::vector<std::string>{
                      load ? "W: Warning: scripts not compiled: the skin's scripts took longer than 100 ms to load"
                           : "W: Warning: script not compiled: it took longer than 100 ms"}),
                  m_log.Entries())
            << c.name;
        if (c.where != EWhere::kSection && c.where != EWhere::kLocal) {
            EXPECT_EQ(1, m_result) << c.name;
        }
        EXPECT_EQ(1, Result("result = 1;")) << c.name;
        std::unique_ptr<IASScript> nestedArray(m_engine.CompileScript(
            "array<array<int>> a = {{1, 2}, {3}}; result = a[0][1] + a[1][0];", &m_log, "after", 0));
        ASSERT_NE(nestedArray, nullptr) << c.name << "\n" << Messages();
        EXPECT_TRUE(nestedArray->Execute(&m_log)) << c.name;
        EXPECT_EQ(5, m_result) << c.name;
    }
}

TEST_F(ScriptEngine, AScriptAbortedForTimeDoesNotRunAgainAndIsToldOnce) {
    DeclareResult();
    std::unique_ptr<IASScript> looping(m_engine.CompileScript("result += 1; while (true) {}", &m_log, "loop", 0));
    ASSERT_NE(looping, nullptr) << Messages();
    m_result = 0;
    EXPECT_FALSE(looping->Execute(&m_log));
    EXPECT_FALSE(looping->Execute(&m_log));
    EXPECT_FALSE(looping->Execute(nullptr));
    EXPECT_EQ(1, m_result);
    EXPECT_EQ(1, Count("E: Error: script aborted: it ran longer than 200 ms in loop(1:")) << Messages();
    EXPECT_TRUE(m_log.Contains("it does not run again until the skin is reloaded")) << Messages();
    // The other scripts go on, and an engine made anew runs the same text again.
    EXPECT_TRUE(Run("result += 1;"));
    EXPECT_EQ(2, m_result);
    ASSERT_TRUE(m_engine.Initialize(&m_log));
    std::unique_ptr<IASScript> again(m_engine.CompileScript("int runs = 0; while (true) {}", &m_log, "loop", 0));
    ASSERT_NE(again, nullptr) << Messages();
    m_log.Clear();
    EXPECT_FALSE(again->Execute(&m_log));
    EXPECT_EQ(1, Count("script aborted")) << Messages();
}

// Scripts that fill their time end the other scripts' turn until the time is paid back: a timer
// that runs scripts again and again leaves the thread to its windows most of each second. (The
// share is paid back by the wall clock, and a busy machine stretches the wall time of the loops'
// work: a small share keeps them in debt however busy it is.)
TEST_F(ScriptEngine, RunsPastTheScriptsShareOfASecondAreSkippedAndToldOnce) {
    DeclareResult();
    m_engine.GetTimeBudget().SetShareMilliseconds(10);
    m_result = 0;
    EXPECT_FALSE(Run("while (true) {}"));
    EXPECT_FALSE(Run("int other = 0; while (true) {}"));
    EXPECT_FALSE(Run("result += 1;"));
    EXPECT_FALSE(Run("result += 1;"));
    EXPECT_EQ(0, m_result);
    EXPECT_EQ(1, Count("W: Warning: scripts skipped: the skin's scripts took more than 10 ms of a second"))
        << Messages();
}

// Engines that share their budgets (a skin's and its sub-skins') take one share of each second and
// one memory budget: the time that one's scripts took is the other's too, and what the budgets did
// is told once for the skin's load, in the report log they share, even when one of them reloads.
TEST(ScriptEngines, EnginesThatShareBudgetsTakeOneShareOfTimeAndTellOnce) {
    auto budgets = std::make_shared<Wexel::AngelScriptEngine::CScriptBudgets>();
    CLog report;
    CASEngine first(budgets);
    CASEngine second(budgets);
    ASSERT_TRUE(first.Initialize(nullptr));
    ASSERT_TRUE(second.Initialize(nullptr));
    second.SetReportLog(&report);
    EXPECT_EQ(&first.GetMemoryBudget(), &second.GetMemoryBudget());
    budgets->time.SetMilliseconds(200);
    budgets->time.SetShareMilliseconds(1);
    const std::unique_ptr<IASScript> loop(first.CompileScript("while (true) {}", nullptr, "loop", 0));
    const std::unique_ptr<IASScript> again(first.CompileScript("int n = 0; while (true) {}", nullptr, "again", 0));
    const std::unique_ptr<IASScript> other(second.CompileScript("int x = 1;", nullptr, "other", 0));
    ASSERT_TRUE(loop && again && other);
    EXPECT_FALSE(loop->Execute(nullptr));
    EXPECT_FALSE(again->Execute(nullptr));
    EXPECT_FALSE(other->Execute(nullptr)) << "the first engine's scripts took the second's time";
    EXPECT_FALSE(loop->Execute(nullptr));
    int skipped = 0;
    int aborted = 0;
    for (const std::string &entry : report.Entries()) {
        skipped += entry.find("W: Warning: scripts skipped") != std::string::npos;
        aborted += entry.find("E: Error: script aborted: it ran longer than 200 ms in loop(") != std::string::npos;
    }
    EXPECT_EQ(1, skipped);
    EXPECT_EQ(1, aborted) << "the first engine tells the log the second was given";

    // One of them reloads (a sub-skin does) while the scripts still owe time: it is not told again.
    ASSERT_TRUE(second.Initialize(nullptr));
    const std::unique_ptr<IASScript> reloaded(second.CompileScript("int y = 1;", nullptr, "reloaded", 0));
    ASSERT_TRUE(reloaded);
    EXPECT_FALSE(reloaded->Execute(nullptr));
    skipped = 0;
    for (const std::string &entry : report.Entries())
        skipped += entry.find("W: Warning: scripts skipped") != std::string::npos;
    EXPECT_EQ(1, skipped) << "told once for the skin's load";
}

// Everything a script allocates counts toward the engine's budget: strings and dictionaries as
// much as arrays. Past it the script ends with a message and frees what it held (a request that
// passed the budget among it), and the engine goes on.
TEST_F(ScriptEngine, ScriptMemoryOfEveryKindStaysWithinTheBudget) {
#ifndef _WIN32
    // The sanitized program's own instances of the string's members serve the native add-ons, which
    // hand them strings in the library's 4-byte stack slots.
    GTEST_SKIP() << "the native script add-ons meet the alignment check in the program's string members";
#endif
    constexpr std::size_t kLimit = std::size_t(32) << 20;
    m_engine.GetMemoryBudget().SetLimit(kLimit);
    // Filling memory with small pieces takes a while under the sanitizers.
    m_engine.GetTimeBudget().SetMilliseconds(60000);
    struct CCase {
        const char *script;
        const char *message;
    };
    // Small pieces end the run at its next line, told once.
    const CCase cases[] = {
        {R"(dictionary d; for (int i = 0; ; ++i) { string key = "k" + i; d.set(key, i); })",
         "E: Error: script aborted: the skin's scripts hold more than 32 MB in test(11:"},
        {R"(string s = "x"; while (true) s += s;)", "E: Exception: Out of memory in test(11:"},
        {R"(string s = "x"; while (true) s = s + s;)", "E: Exception: Out of memory"},
        {R"(string s; s.resize(1000); while (true) s.insert(0, s);)", "E: Exception: Out of memory"},
        {R"(string s; s.resize(1 << 27);)", "E: Exception: Out of memory"},
        {R"(array<string> a; string t; t.resize(1 << 20); while (true) a.insertLast(t);)",
         "E: Exception: Out of memory"},
        {R"(string s; s.resize(2000 * 20001); for (uint i = 1; i <= 2000; ++i) s[i * 20001 - 1] = 44;
            array<string>@ parts = s.split(",");)",
         "E: Exception: Out of memory"},
        {"array<double> a(400000000);", "E: Exception: Out of memory"},
    };
    const std::size_t before = m_engine.GetMemoryBudget().GetBytes();
    for (const CCase &c : cases) {
        m_log.Clear();
        EXPECT_FALSE(Run(c.script)) << c.script;
        EXPECT_TRUE(m_log.Contains(c.message)) << c.script << "\n" << Messages();
        EXPECT_LE(m_engine.GetMemoryBudget().GetBytes(), before + (std::size_t(1) << 20)) << c.script;
        m_log.Clear();
        EXPECT_TRUE(Run("string x = \"fine\";")) << "after " << c.script << "\n" << Messages();
    }
}

TEST_F(ScriptEngine, AGlobalThatGrowsAtEveryRunIsRefusedAtTheBudget) {
    constexpr std::size_t kLimit = std::size_t(32) << 20;
    m_engine.GetMemoryBudget().SetLimit(kLimit);
    m_engine.GetTimeBudget().SetMilliseconds(20000);
    EXPECT_TRUE(m_engine.AddScriptSection("grow.as",
                                          "array<string> kept;\n"
                                          "void Grow() { string t; t.resize(4 << 20); for (int i = 0; i < 3; ++i) "
                                          "kept.insertLast(t); }",
                                          &m_log));
    ASSERT_TRUE(m_engine.Build(&m_log)) << Messages();
    std::unique_ptr<IASScript> grow(m_engine.CompileScript("Grow();", &m_log, "timer", 0));
    ASSERT_NE(grow, nullptr);
    int finished = 0;
    // The global may keep the one request that passed the budget; then it grows no more.
    for (int run = 0; run < 10; ++run) {
        finished += grow->Execute(&m_log);
        EXPECT_LE(m_engine.GetMemoryBudget().GetBytes(), kLimit + (std::size_t(5) << 20)) << run;
    }
    EXPECT_GE(finished, 1);
    EXPECT_LT(finished, 10);
    EXPECT_TRUE(m_log.Contains("E: Exception: Out of memory in grow.as(2:")) << Messages();
}

TEST_F(ScriptEngine, ARunAbortedForTimeFreesWhatItHeld) {
    const std::size_t before = m_engine.GetMemoryBudget().GetBytes();
    EXPECT_FALSE(Run("string s; s.resize(50000000); array<string> a = {s, s}; while (true) {}"));
    EXPECT_TRUE(m_log.Contains("script aborted: it ran longer than 200 ms")) << Messages();
    EXPECT_LE(m_engine.GetMemoryBudget().GetBytes(), before + (std::size_t(1) << 20));
}

TEST_F(ScriptEngine, DeepRecursionEndsWithAMessage) {
    // Unwinding thousands of calls takes a while under the sanitizers: the budget must not end it first.
    m_engine.GetTimeBudget().SetMilliseconds(20000);
    EXPECT_TRUE(m_engine.AddScriptSection("deep.as",
                                          "int down(int n) { return down(n + 1) + 1; }\n"
                                          "void again() { exec(\"again();\"); }",
                                          &m_log));
    ASSERT_TRUE(m_engine.Build(&m_log)) << Messages();
    EXPECT_FALSE(Run("down(0);"));
    EXPECT_TRUE(m_log.Contains("E: Exception: Stack overflow")) << Messages();
    // Runs nested through exec end at the engine's limit of nested calls: the outermost ends.
    EXPECT_TRUE(Run("again();"));
    EXPECT_TRUE(Run("int x = 1;")) << Messages();
}

TEST_F(ScriptEngine, ALoopAtLoadIsAbortedToo) {
    EXPECT_TRUE(m_engine.AddScriptSection("load.as",
                                          "int Forever() { while (true) {} return 0; }\n"
                                          "int started = Forever();",
                                          &m_log));
    EXPECT_FALSE(m_engine.Build(&m_log));
    EXPECT_TRUE(m_log.Contains("E: Error: script aborted: it ran longer than 200 ms in load.as(1:")) << Messages();
}

// Texts whose compilation would descend deeper than the host's stack allows: refused before the
// compiler with a message, in local scripts and sections alike.
TEST_F(ScriptEngine, DeeplyNestedTextIsRefusedBeforeTheCompiler) {
    struct CCase {
        std::string text;
        const char *message;
    };
    const CCase cases[] = {
        {"int x = " + std::string(100000, '(') + "1" + std::string(100000, ')') + ";",
         "E: Error: brackets nested more than 256 deep in test(11:1)"},
        {"int a = 0; if (a == 0) a = 1;" + Repeated(" else if (a == 2) a = 3;", 20000),
         "E: Error: statements and expressions nested more than 256 deep in test(11:1)"},
        {"int a = 0;" + Repeated(" if (a > 0)", 20000) + " a = 1;",
         "E: Error: statements and expressions nested more than 256 deep in test(11:1)"},
        {"int a = 0;" + Repeated(" a =", 20000) + " 1;",
         "E: Error: statements and expressions nested more than 256 deep in test(11:1)"},
        {"int t = " + Repeated("true ? 1 : ", 20000) + "0;",
         "E: Error: statements and expressions nested more than 256 deep in test(11:1)"},
    };
    for (const CCase &c : cases) {
        m_log.Clear();
        EXPECT_FALSE(Run(c.text)) << c.message;
        EXPECT_TRUE(m_log.Contains(c.message)) << c.text.substr(0, 40) << "\n" << Messages();
        EXPECT_FALSE(m_engine.AddScriptSection("deep.as", c.text.c_str(), &m_log)) << c.message;
    }
    EXPECT_TRUE(Run("int x = ((1));")) << Messages();
}
// exec, eval, compile and compileEval refuse a text nested too deep as they refuse one too long: with
// an exception that names the function and the reason, which ends the run (each gave false or null
// and no word, and the script went on).
TEST_F(ScriptEngine, ExecAndTheOthersRefuseADeeplyNestedTextWithAnException) {
    DeclareResult();
    std::string nested;
    m_engine.GetEngine()->RegisterGlobalProperty("string nested", &nested);
    const std::vector<const char *> all = {"exec", "eval", "compile", "compileEval"};
    const struct {
        std::string text;
        const char *reason;
        std::vector<const char *> functions;
    } texts[] = {
        {"int x = " + std::string(300, '(') + "1" + std::string(300, ')') + ";", "brackets nested more than 256 deep",
         all},
        {"int a = 0;" + Repeated(" if (a > 0)", 300) + " a = 1;",
         "statements and expressions nested more than 256 deep", all},
        // Within the bound as it is written, past it once wrapped in the expression's call.
        {std::string(256, '(') + "1" + std::string(256, ')'),
         "brackets nested more than 256 deep",
         {"eval", "compileEval"}},
    };
    for (const auto &t : texts) {
        nested = t.text;
        for (const char *function : t.functions) {
            m_log.Clear();
            m_result = 0;
            EXPECT_FALSE(Run(std::string(function) + "(nested); result = 1;")) << function << " " << t.reason;
            EXPECT_EQ(0, m_result) << function << " " << t.reason;
            EXPECT_EQ(1, Count(std::string("E: Exception: ") + function + ": " + t.reason)) << function << "\n"
                                                                                            << Messages();
        }
    }
    nested = std::string(255, '(') + "1" + std::string(255, ')');
    EXPECT_EQ(1, Result("int v = 0; eval(nested).retrieve(v); result = v;")) << Messages();
}

// Bitwise operators over a void call, or over a constant that is not an integer, and an assignment
// to a constant inside an initialisation list: the compiler reports the wrong operand, then carries
// on with it. The native build of the library keeps its internal assertions, which stop the
// process on these texts; the Windows build of the plug-in's library is built without them, and
// there they only fail to compile.
TEST_F(ScriptEngine, WrongOperandsFailToCompile) {
#ifndef _WIN32
    GTEST_SKIP() << "the native script library asserts on these texts";
#endif
    ASSERT_TRUE(m_engine.AddScriptSection("void.as", "void nothing() {}", &m_log));
    ASSERT_TRUE(m_engine.Build(&m_log)) << Messages();
    for (const char *text : {"\"drive \" + 1 & nothing();", "int a = 1; a &= nothing();", "1 | nothing();",
                             "\"a\" ^ 1;", "bool b = true & 1;", "array<double> values = {1 = 2, 3};"}) {
        m_log.Clear();
        EXPECT_FALSE(Run(text)) << text;
        EXPECT_TRUE(m_log.Contains("No conversion from") || m_log.Contains("Illegal operation on") ||
                    m_log.Contains("Expression is not an l-value"))
            << text << "\n"
            << Messages();
        EXPECT_TRUE(Run("int x = 1 & 3;")) << Messages();
    }
}

TEST_F(ScriptEngine, IncludesReadOnlyTheScriptsOwnFolder) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() /
                            ("wexel-includes-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                             "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::create_directories(folder / "skin" / "lib");
    std::ofstream(folder / "secret.txt") << "double secret() { return 42; }";
    std::ofstream(folder / "skin" / "lib" / "helper.as") << "double helper() { return 7; }";
    const std::string main = (folder / "skin" / "main.as").string();
    for (const char *include : {"../secret.txt", "/etc/passwd", "C:\\secret.txt", "lib/../../secret.txt"}) {
        m_log.Clear();
        CASEngine engine;
        ASSERT_TRUE(engine.Initialize(&m_log));
        EXPECT_FALSE(
            engine.AddScriptSection(main.c_str(), (std::string("#include \"") + include + "\"").c_str(), &m_log));
        EXPECT_TRUE(m_log.Contains("E: Error: cannot include '" + std::string(include) +
                                   "': a script includes only files of its own folder"))
            << include << "\n"
            << Messages();
    }
    m_log.Clear();
    CASEngine engine;
    ASSERT_TRUE(engine.Initialize(&m_log));
    EXPECT_TRUE(engine.AddScriptSection(main.c_str(), "#include \"lib/helper.as\"\ndouble h = helper();", &m_log));
    EXPECT_TRUE(engine.Build(&m_log)) << Messages();
    fs::remove_all(folder);
}

} // namespace ASEngineTest
