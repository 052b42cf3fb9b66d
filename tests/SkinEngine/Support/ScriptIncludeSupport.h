#pragma once
// A model whose SCRIPT file includes a name, and what its load says when the name is one that
// Windows opens as a device: the include is refused before the file system sees it.

#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"

#include "SkinEngine/Support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace SkinTest {

// Writes skin\main.as, which includes the name, and skin\model.xml, whose SCRIPT it is; gives the
// path of main.as and sets the model's.
inline std::string WriteIncludingModel(const CSkinFolder &folder, const std::string &include, std::string &model) {
    const std::string main = folder.Write("skin\\main.as", "#include \"" + include + "\"\ndouble x = 1;\n");
    model = folder.Write("skin\\model.xml", "<MODEL><SCRIPT src='main.as'/></MODEL>");
    return main;
}

// Loads the model with the skin's script engines: it fails with one error about an include, the
// refusal of the device at the include's place.
inline void ExpectDeviceIncludeRefused(const std::string &model, const std::string &main, const std::string &include) {
    CModelDocument document;
    document.Factory().SetScriptEngineFactory(&Wexel::AppEngineAngelScript::GetScriptEngineFactory());
    EXPECT_FALSE(document.Factory().ParseModel(model.c_str(), false));
    const std::vector<std::string> errors = document.Log().Errors();
    EXPECT_EQ(1, std::count_if(errors.begin(), errors.end(),
                               [](const std::string &error) { return error.find("include") != std::string::npos; }));
    EXPECT_TRUE(document.Log().Contains("E: Error: cannot include '" + include +
                                        "': a skin reads no network or device path in " + main + "(1:1)"))
        << document.Log().Entries().front();
}

} // namespace SkinTest
