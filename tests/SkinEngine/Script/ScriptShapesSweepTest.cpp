// Every kind of declaration of the skin language in every form, at the bounds of a skin's text, loaded
// as a skin loads its scripts (a section of the module, then the skin's commands, in one run on the
// product's budgets), used where it compiled, and discarded as a skin's close discards them; and
// local scripts of long statements at the bound of a compile, as a skin's action and through exec,
// compile and eval. No load, use or teardown holds the thread past the bound of the window's silence:
// a text refused for its time is reported with a warning, and one that compiled runs. The work is
// judged on the thread's processor time, which a busy machine does not stretch.
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/System/Sync/ThreadProcessorTime.h"
#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"

#include "SkinEngine/Support/DeclarationShapes.h"
#include "SkinEngine/Support/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace ScriptShapesSweepTest {

using namespace SkinTest;
using Wexel::AngelScriptEngine::CASEngine;
using Wexel::AppEngineAngelScript::CASAppScriptEngine;
using Milliseconds = std::chrono::milliseconds;

// The most work of the GUI thread that loading a skin's scripts, or a script's compile, and the
// teardown of what they compiled may take: the window's longest silence allowed.
constexpr Milliseconds kBound(1500);

Milliseconds WorkSince(std::chrono::nanoseconds start) {
    return std::chrono::duration_cast<Milliseconds>(Wexel::System::ThreadProcessorTime() - start);
}

// A skin's script engine with the product's budgets, a global "int used" for the scripts to set, and
// the commands of the skin's elements; what it says goes to one log, the load's and, once the skin is
// loaded, the skin's (as the skin widget has it).
class CSkinScripts {
public:
    CSkinScripts()
        : m_budgets(std::make_shared<Wexel::AngelScriptEngine::CScriptBudgets>()),
          m_engine(std::make_unique<CASAppScriptEngine>(m_budgets)) {
        m_ready = m_engine->Initialize() &&
                  m_engine->GetEngine().GetEngine()->RegisterGlobalProperty("int used", &m_used) >= 0 &&
                  m_engine->GetEngine().GetEngine()->RegisterGlobalProperty("string generated", &m_generated) >= 0;
    }

    bool IsReady() const { return m_ready; }
    CASAppScriptEngine &Engine() { return *m_engine; }
    void SetGenerated(const std::string &text) { m_generated = text; }
    // A command of the skin, compiled with the next Load.
    Wexel::Core::ICommand &AddCommand(const std::string &text) {
        m_commands.emplace_back(m_engine->CreateScriptCommand(text.c_str(), "", "sweep.xml", 1));
        return *m_commands.back();
    }
    // The load's compiles, then what the budgets do is the skin's to know.
    bool Load() {
        const bool compiled = m_engine->CompileScripts(&m_log);
        m_budgets->reportLog = &m_log;
        return compiled;
    }
    // The skin goes: its engine, then its elements' commands.
    void Discard() {
        m_engine->Disconnect();
        m_engine.reset();
        m_commands.clear();
    }
    int Used() const { return m_used; }
    CLog &Log() { return m_log; }
    std::string Messages() const {
        std::string all;
        for (const std::string &entry : m_log.Entries())
            all += entry.substr(0, 300) + "\n";
        return all;
    }
    // Whether the load or the script said that it refused a text (for its time, or the bounds of a
    // compile), with a warning.
    bool ToldRefused() const {
        for (const std::string &entry : m_log.Entries())
            if (entry.rfind("W: Warning: script", 0) == 0)
                return true;
        return false;
    }
    // Whether a run was stopped for its time: a compile inside a running script (exec, compile, eval)
    // takes the run's time, and one that ends near the run's bound leaves the run too little to end in.
    bool ToldStoppedForTime() const {
        for (const std::string &entry : m_log.Entries())
            if (entry.rfind("E: Error: script aborted: it ran longer than", 0) == 0)
                return true;
        return false;
    }

private:
    const std::shared_ptr<Wexel::AngelScriptEngine::CScriptBudgets> m_budgets;
    std::unique_ptr<CASAppScriptEngine> m_engine;
    std::vector<std::unique_ptr<Wexel::Core::ICommand>> m_commands;
    CLog m_log;
    int m_used = 0;
    std::string m_generated;
    bool m_ready = false;
};

const char *KindName(EDeclarationKind kind) {
    static const char *const names[] = {"Globals",    "Functions", "Classes",          "Interfaces", "Mixins",
                                        "Enums",      "Funcdefs",  "Namespaces",       "Imports",    "Typedefs",
                                        "Properties", "Operators", "TemplateInstances"};
    return names[static_cast<int>(kind)];
}

const char *FormName(EDeclarationForm form) {
    static const char *const names[] = {"Forward", "Reverse", "Nested", "Wide"};
    return names[static_cast<int>(form)];
}

using CModuleShape = std::tuple<EDeclarationKind, EDeclarationForm>;

class ModuleShapes : public ::testing::TestWithParam<CModuleShape> {
protected:
    std::string Text(std::size_t bytes) const {
        return DeclarationShape(std::get<0>(GetParam()), std::get<1>(GetParam()), bytes);
    }
};

// A small text of each shape compiles and its use runs, or is refused for its time (a nested
// template type's compile doubles at each level): the sweep's texts are the skin language.
TEST_P(ModuleShapes, ASmallTextOfTheShapeCompilesAndRuns) {
    CSkinScripts skin;
    ASSERT_TRUE(skin.IsReady());
    const std::string text = Text(8000);
    Wexel::Core::ICommand &use = skin.AddCommand("used = Use();");
    ASSERT_TRUE(skin.Engine().AddScriptSection("shape.as", text.c_str(), &skin.Log()));
    EXPECT_TRUE(skin.Load() || skin.ToldRefused()) << skin.Messages() << text.substr(0, 2000);
    use.Execute();
    if (!skin.ToldRefused()) {
        EXPECT_EQ(1, skin.Used()) << skin.Messages() << text.substr(0, 2000);
        EXPECT_TRUE(skin.Log().Entries().empty()) << skin.Messages();
    }
    skin.Discard();
}

// The text at the bound of a skin's module: its load and its teardown each take the thread at most
// the bound; it compiles and its use runs, or the load says with a warning that it was refused.
TEST_P(ModuleShapes, LoadAndTeardownAtTheBoundHoldTheThreadWithinItsTime) {
    CSkinScripts skin;
    ASSERT_TRUE(skin.IsReady());
    const std::string text = Text(CASEngine::kMaxModuleTextBytes);
    ASSERT_GT(text.size(), CASEngine::kMaxModuleTextBytes * 9 / 10);
    Wexel::Core::ICommand &use = skin.AddCommand("used = Use();");
    const auto loadStart = Wexel::System::ThreadProcessorTime();
    EXPECT_TRUE(skin.Engine().AddScriptSection("shape.as", text.c_str(), &skin.Log()));
    skin.Load();
    const Milliseconds load = WorkSince(loadStart);
    use.Execute();
    const auto teardownStart = Wexel::System::ThreadProcessorTime();
    skin.Discard();
    const Milliseconds teardown = WorkSince(teardownStart);
    RecordProperty("loadMilliseconds", static_cast<int>(load.count()));
    RecordProperty("teardownMilliseconds", static_cast<int>(teardown.count()));
    RecordProperty("refused", skin.ToldRefused() ? 1 : 0);
    EXPECT_LE(load.count(), kBound.count()) << "ms of work in the load; " << text.size() << " bytes\n"
                                            << skin.Messages();
    EXPECT_LE(teardown.count(), kBound.count()) << "ms of work in the teardown; " << text.size() << " bytes\n"
                                                << skin.Messages();
    if (skin.Used() != 1) {
        EXPECT_TRUE(skin.ToldRefused()) << "neither ran nor refused\n" << skin.Messages();
    }
    EXPECT_TRUE(skin.Log().Errors().empty() || skin.ToldRefused()) << skin.Messages();
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindAndForm, ModuleShapes,
    ::testing::Combine(::testing::Values(EDeclarationKind::kGlobals, EDeclarationKind::kFunctions,
                                         EDeclarationKind::kClasses, EDeclarationKind::kInterfaces,
                                         EDeclarationKind::kMixins, EDeclarationKind::kEnums,
                                         EDeclarationKind::kFuncdefs, EDeclarationKind::kNamespaces,
                                         EDeclarationKind::kImports, EDeclarationKind::kTypedefs,
                                         EDeclarationKind::kProperties, EDeclarationKind::kOperators,
                                         EDeclarationKind::kTemplateInstances),
                       ::testing::Values(EDeclarationForm::kForward, EDeclarationForm::kReverse,
                                         EDeclarationForm::kNested, EDeclarationForm::kWide)),
    [](const ::testing::TestParamInfo<CModuleShape> &info) {
        return std::string(KindName(std::get<0>(info.param))) + FormName(std::get<1>(info.param));
    });

// How a local script's text reaches the compiler: as a skin's action (compiled with the load), or
// from a running script.
enum class ERoute { kAction, kExec, kCompile, kEval };

const char *ShapeName(ELocalShape shape) {
    static const char *const names[] = {"IfChain", "ElseIfChains", "Switch", "NestedLambdas", "LongExpression"};
    return names[static_cast<int>(shape)];
}

const char *RouteName(ERoute route) {
    static const char *const names[] = {"Action", "Exec", "Compile", "Eval"};
    return names[static_cast<int>(route)];
}

using CLocalShape = std::tuple<ELocalShape, ERoute>;

class LocalShapes : public ::testing::TestWithParam<CLocalShape> {};

// Statements of each shape at the bound of a compile: the compile (the load's, or the running
// script's) and the teardown each take the thread at most the bound; the statements run, or the
// refusal is told with a warning, or (a running script's compile) the run is stopped for its time.
TEST_P(LocalShapes, ACompileAtTheBoundAndItsTeardownHoldTheThreadWithinItsTime) {
    const ELocalShape shape = std::get<0>(GetParam());
    const ERoute route = std::get<1>(GetParam());
    // eval gives back what the text returns.
    const std::string evalEnd = "return any(used);";
    const std::string text =
        LocalShape(shape, CASEngine::kMaxCompiledTextBytes - (route == ERoute::kEval ? evalEnd.size() : 0)) +
        (route == ERoute::kEval ? evalEnd : "");
    ASSERT_LE(text.size(), CASEngine::kMaxCompiledTextBytes);
    ASSERT_GT(text.size(), CASEngine::kMaxCompiledTextBytes * 9 / 10);
    CSkinScripts skin;
    ASSERT_TRUE(skin.IsReady());
    skin.SetGenerated(text);
    static const char *const calls[] = {"", "exec(generated);", "bytecode@ b = compile(generated); exec(b);",
                                        "eval(generated);"};
    Wexel::Core::ICommand &command = skin.AddCommand(route == ERoute::kAction ? text : calls[static_cast<int>(route)]);
    ASSERT_TRUE(skin.Engine().AddScriptSection("shape.as", kLocalShapeDeclarations, &skin.Log()));
    const auto loadStart = Wexel::System::ThreadProcessorTime();
    skin.Load();
    const Milliseconds load = WorkSince(loadStart);
    const auto runStart = Wexel::System::ThreadProcessorTime();
    command.Execute();
    const Milliseconds run = WorkSince(runStart);
    const auto teardownStart = Wexel::System::ThreadProcessorTime();
    skin.Discard();
    const Milliseconds teardown = WorkSince(teardownStart);
    RecordProperty("loadMilliseconds", static_cast<int>(load.count()));
    RecordProperty("runMilliseconds", static_cast<int>(run.count()));
    RecordProperty("teardownMilliseconds", static_cast<int>(teardown.count()));
    RecordProperty("refused", skin.ToldRefused() ? 1 : 0);
    EXPECT_LE(load.count(), kBound.count()) << "ms of work in the load; " << skin.Messages();
    EXPECT_LE(run.count(), kBound.count()) << "ms of work in the run; " << skin.Messages();
    EXPECT_LE(teardown.count(), kBound.count()) << "ms of work in the teardown; " << skin.Messages();
    // A running script's compile that took most of the run's time may leave the run stopped for it.
    const bool stopped = route != ERoute::kAction && skin.ToldStoppedForTime();
    if (skin.Used() != 1) {
        EXPECT_TRUE(skin.ToldRefused() || stopped) << "neither ran nor refused\n" << skin.Messages();
    }
    EXPECT_TRUE(skin.Log().Errors().empty() || skin.ToldRefused() || stopped) << skin.Messages();
}

INSTANTIATE_TEST_SUITE_P(
    EveryShapeAndRoute, LocalShapes,
    ::testing::Combine(::testing::Values(ELocalShape::kIfChain, ELocalShape::kElseIfChains, ELocalShape::kSwitch,
                                         ELocalShape::kNestedLambdas, ELocalShape::kLongExpression),
                       ::testing::Values(ERoute::kAction, ERoute::kExec, ERoute::kCompile, ERoute::kEval)),
    [](const ::testing::TestParamInfo<CLocalShape> &info) {
        return std::string(ShapeName(std::get<0>(info.param))) + RouteName(std::get<1>(info.param));
    });

} // namespace ScriptShapesSweepTest
