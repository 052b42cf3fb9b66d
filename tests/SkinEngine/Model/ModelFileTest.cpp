// Model files parsed into a skin model: both passes, their messages, and a failing file.
#include "Wexel/SkinEngine/Model/ModelFile.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"

#include "SkinEngine/Support/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace ModelFileTest {

using namespace SkinTest;

// A model without timers, invoker or log of its own.
class CNamedModel : public Wexel::AppEngine::CSkinModel {
public:
    CNamedModel() : CSkinModel(nullptr, nullptr, nullptr) {}
};

TEST(ModelFile, BothPassesReadTheModelWithItsPreprocessor) {
    CSkinFolder folder("model");
    // Write returns the path of the file it wrote, and that path is what ParseModelFile is given.
    // One name uses a backslash and the other a slash, yet both must end up in the same Model
    // folder for the INCLUDE to find shared.model.
    const std::string model =
        folder.Write("Model\\model.model", "<MODEL id='$name$'><VARIABLE id='name' value='late'/>"
                                           "<INCLUDE file='shared.model'/><PARAM id='p' max='$_PARAM_MAX_$'/></MODEL>");
    folder.Write("Model/shared.model", "<SHARED/>");
    CLog log;
    CNamedModel named;
    EXPECT_TRUE(Wexel::AppEngine::ParseModelFile(model.c_str(), named, log));
    // The VARIABLE that defines name is a child of MODEL, so it comes after the id attribute has
    // been read, and the id keeps its literal text instead of becoming "late".
    EXPECT_EQ("$name$", std::string(named.GetName()));
    EXPECT_TRUE(log.Errors().empty());
    const std::vector<std::string> info = log.Of('I');
    // Stops the test here when nothing was logged, because front() on an empty vector is
    // undefined.
    ASSERT_FALSE(info.empty());
    EXPECT_EQ("Pre-Parsing the model...", info.front());
    EXPECT_NE(info.end(), std::find(info.begin(), info.end(), "Parsing the model..."));
}

TEST(ModelFile, AFailingPassEndsWithTheFatalError) {
    CSkinFolder folder("bad-model");
    // A null content means the file is never written, which covers the missing file.
    struct {
        const char *content;
        std::size_t passes;
    } cases[] = {
        {nullptr, 1},
        {"<SKIN/>", 1},
        {"<MODEL><MODEL/></MODEL>", 1},
    };
    for (const auto &c : cases) {
        const std::string path = c.content ? folder.Write("m.model", c.content) : folder.Path("none.model");
        CLog log;
        CNamedModel named;
        EXPECT_FALSE(Wexel::AppEngine::ParseModelFile(path.c_str(), named, log));
        EXPECT_EQ("Fatal error: model parsing failed", log.Errors().back());
        EXPECT_EQ(c.passes, static_cast<std::size_t>(
                                std::count(log.Entries().begin(), log.Entries().end(), "I: Pre-Parsing the model...")));
        // The failure comes in the first pass, so the second must not even be announced.
        EXPECT_FALSE(log.Contains("I: Parsing the model..."));
    }
}

} // namespace ModelFileTest
