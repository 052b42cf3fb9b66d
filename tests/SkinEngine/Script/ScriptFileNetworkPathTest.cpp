// A SCRIPT file that a document read from text names on the network: there is no folder of a skin
// the user chose, so the file is not read, and the model loads without it.
#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"

#include "SkinEngine/Support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ScriptFileNetworkPathTest {

TEST(ScriptFileNetworkPath, AScriptFileOnTheNetworkIsLeftOutWithAWarning) {
    for (const char *preprocess : {"false", "true"}) {
        SCOPED_TRACE(preprocess);
        SkinTest::CModelDocument document;
        document.Factory().SetScriptEngineFactory(&Wexel::AppEngineAngelScript::GetScriptEngineFactory());
        EXPECT_TRUE(document.Load(std::string("<PARAM id='p' max='1'/><SCRIPT src='\\\\host\\share\\main.as' "
                                              "preprocess='") +
                                  preprocess + "'/>"));
        EXPECT_EQ(std::vector<std::string>{"'\\\\host\\share\\main.as': not read: a skin reads no network or device "
                                           "path outside the folder of the skin opened"},
                  document.Log().Warnings());
        EXPECT_TRUE(document.Log().Errors().empty());
        EXPECT_TRUE(document.Has("p"));
    }
}

} // namespace ScriptFileNetworkPathTest
