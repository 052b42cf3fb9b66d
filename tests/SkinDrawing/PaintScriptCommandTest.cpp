// A render script that fails at every paint: its messages reach the skin's log as warnings, the
// first few only, and the engine's own log is left as it was.
#include "Wexel/SkinDrawing/PaintScriptCommand.h"
#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"

#include "SkinEngine/Support/SkinTestSupport.h"

#include <gtest/gtest.h>

namespace PaintScriptCommandTest {

using Wexel::AppEngine::CPaintScriptCommand;

TEST(PaintScriptCommand, AFailingScriptsFirstMessagesReachTheLogAsWarnings) {
    Wexel::AppEngineAngelScript::CASAppScriptEngine engine;
    ASSERT_TRUE(engine.Initialize());
    SkinTest::CLog skinLog;
    CPaintScriptCommand paint(engine.CreateScriptCommand("array<int> a; a[1] = 0;", nullptr, nullptr, 0),
                              &engine.GetEngine(), skinLog);
    ASSERT_TRUE(engine.CompileScripts(&skinLog));
    skinLog.Clear();
    for (int run = 0; run < 3 * CPaintScriptCommand::kMaxMessages; ++run)
        paint.Execute();
    EXPECT_EQ(static_cast<size_t>(CPaintScriptCommand::kMaxMessages), skinLog.Warnings().size());
    EXPECT_TRUE(skinLog.Errors().empty());
    EXPECT_TRUE(skinLog.Contains("Exception: Index out of bounds"));
    EXPECT_EQ(nullptr, engine.GetEngine().GetMessageLog());
    engine.Disconnect();
}

} // namespace PaintScriptCommandTest
