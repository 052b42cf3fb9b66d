// Script commands: "this" standing for the owner, compilation at the build after the module, and
// their scripts released before the engine goes, whoever deletes the commands and when.
#include "Wexel/SkinEngine/Script/ASCommand.h"

#include "SkinEngine/Script/ScriptObjectsFixture.h"

namespace ScriptCommandsTest {

using namespace Wexel;
using Wexel::AngelScriptEngine::SubstituteThis;

class ScriptCommands : public ScriptTest::ScriptObjects {
protected:
    std::unique_ptr<Core::ICommand> Command(const char *text, const char *owner = nullptr) {
        return std::unique_ptr<Core::ICommand>(m_engine->CreateScriptCommand(text, owner, "skin.xml", 4));
    }
};

TEST(ThisSubstitution, ReplacesTheWholeWordOnly) {
    struct CCase {
        const char *text;
        const char *name;
        const char *expected;
    };
    const CCase cases[] = {
        {"this", "gain", "gain"},
        {"this.value = 0", "gain", "gain.value = 0"},
        {"call(this)", "gain", "call(gain)"},
        {"thisValue + _this + this2 + mythis", "gain", "thisValue + _this + this2 + mythis"},
        {"a.this + \"this\" // this", "gain", "a.gain + \"gain\" // gain"},
        {"this this", "this", "this this"},
        {"this", "", "this"},
        {"this", nullptr, "this"},
        {nullptr, "gain", ""},
    };
    for (const CCase &c : cases)
        EXPECT_EQ(c.expected, SubstituteThis(c.text, c.name)) << (c.text ? c.text : "null");
}

TEST_F(ScriptCommands, CommandsRunOnceCompiledAfterTheModule) {
    DataModel::Objects::CCaptureParam &gain = AddParam("gain");
    Bind("void Add(double x) { gain += x; }", false);
    auto early = Command("Add(1); this += 10;", "gain");
    early->Execute();
    EXPECT_EQ(0, gain.GetValue());
    ASSERT_TRUE(m_engine->CompileScripts(&m_log)) << Messages();
    early->Execute();
    EXPECT_EQ(11, gain.GetValue());
    auto late = Command("gain = 0;");
    late->Execute();
    EXPECT_EQ(11, gain.GetValue());
    ASSERT_TRUE(m_engine->CompileScripts(&m_log));
    late->Execute();
    EXPECT_EQ(0, gain.GetValue());
}

TEST_F(ScriptCommands, AFailedCompilationLeavesOnlyItsCommandEmpty) {
    DataModel::Objects::CCaptureParam &gain = AddParam("gain");
    Bind(std::string(), false);
    auto broken = Command("gain = ;");
    auto good = Command("gain = 2;");
    EXPECT_FALSE(m_engine->CompileScripts(&m_log));
    // The text's first line is the line after the one given: 4 + 1.
    EXPECT_TRUE(m_log.Contains(" in skin.xml(5:")) << Messages();
    broken->Execute();
    good->Execute();
    EXPECT_EQ(2, gain.GetValue());
}

TEST_F(ScriptCommands, AFailedModuleBuildLeavesTheCommandsPendingForTheNextBuild) {
    DataModel::Objects::CCaptureParam &gain = AddParam("gain");
    Bind("this is no script", false);
    auto command = Command("gain = 3;");
    EXPECT_FALSE(m_engine->CompileScripts(&m_log));
    command->Execute();
    EXPECT_EQ(0, gain.GetValue());
    EXPECT_TRUE(m_engine->CompileScripts(&m_log)) << Messages();
    command->Execute();
    EXPECT_EQ(3, gain.GetValue());
}

// A command's exec stopped for its time in an engine with no report log (a model file's): the
// warning goes to the standard error, as the budgets' reports do (a command has no log of its own,
// and it was dropped).
TEST_F(ScriptCommands, ACommandsCompileStoppedForItsTimeIsToldWithoutALog) {
    Bind("string Flat(int terms) { string s = \"int s = 1; int t = s\";"
         " for (int i = 1; i < terms; ++i) s += \"+s\"; return s + \";\"; }",
         false);
    m_engine->GetEngine().GetTimeBudget().SetMilliseconds(50);
    auto command = Command("exec(Flat(8000));");
    ASSERT_TRUE(m_engine->CompileScripts(&m_log)) << Messages();
    testing::internal::CaptureStderr();
    command->Execute();
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, told.find("Warning: script not compiled: it took longer than 50 ms")) << told;
}

// The skin model disconnects its engine before it deletes the actions that own commands: every
// command's script is released before the engine goes, and the commands deleted later.
TEST_F(ScriptCommands, DisconnectReleasesEveryCommandsScriptBeforeTheEngine) {
    DataModel::Objects::CCaptureParam &gain = AddParam("gain");
    Bind();
    auto compiled = Command("gain += 1;");
    auto pending = Command("gain += 1;");
    auto deletedFirst = Command("gain += 1;");
    ASSERT_TRUE(m_engine->CompileScripts(&m_log));
    auto late = Command("gain += 1;");
    deletedFirst.reset();
    compiled->Execute();
    EXPECT_EQ(1, gain.GetValue());
    m_engine->Disconnect();
    compiled->Execute();
    pending->Execute();
    EXPECT_EQ(1, gain.GetValue());
    EXPECT_FALSE(m_engine->CompileScripts(&m_log));
    EXPECT_FALSE(m_engine->AddScriptSection("more.as", "int x;", &m_log));
    EXPECT_FALSE(m_engine->RequestNamespace("Wx::Graphics"));
    pending.reset();
    // The engine deleted before the commands: they still run nothing and go quietly.
    m_engine.reset();
    compiled->Execute();
    late->Execute();
    compiled.reset();
}

} // namespace ScriptCommandsTest
