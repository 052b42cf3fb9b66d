// A script engine with a log for the script binding tests: the binding's namespace requested, a
// global "double result" that scripts set, and local scripts compiled and run once.
#pragma once

#include "Wexel/SkinEngine/Script/ASEngine.h"

#include "SkinEngine/Support/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace SkinDrawingTest {

class CScriptEngineFixture : public ::testing::Test {
protected:
    // Initialises the engine with the binding of the namespace, registered first by addBinding, and
    // requests the namespace (unless null).
    void SetUpEngine(void (*addBinding)(), const char *scriptNamespace) {
        addBinding();
        ASSERT_TRUE(m_engine.Initialize(&m_log));
        m_engine.GetTimeBudget().SetMilliseconds(200);
        m_engine.GetEngine()->RegisterGlobalProperty("double result", &m_result);
        if (scriptNamespace) {
            ASSERT_TRUE(m_engine.RequestNamespace(scriptNamespace));
        }
    }
    bool Run(const std::string &text) {
        std::unique_ptr<Wexel::AngelScriptEngine::IASScript> script(
            m_engine.CompileScript(text.c_str(), &m_log, "test", 0));
        return script && script->Execute(&m_log);
    }
    // The value the text gives "result".
    double Result(const std::string &text) {
        m_result = -1;
        EXPECT_TRUE(Run(text)) << text << "\n" << Messages();
        return m_result;
    }
    std::string Messages() const {
        std::string all;
        for (const std::string &entry : m_log.Entries())
            all += entry + "\n";
        return all;
    }

    SkinTest::CLog m_log;
    Wexel::AngelScriptEngine::CASEngine m_engine;
    double m_result = 0;
};

} // namespace SkinDrawingTest
