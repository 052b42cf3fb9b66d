// The includes of a skin's scripts, watched where the file system is called: the C library's fopen,
// replaced in this program by a recorder. A name that Windows opens as a device ("COM1", "nul.as",
// "aux.txt") is refused with one line in the skin's log and never reaches the file system, as every
// other file a skin names; here a plain file of that name waits in the folder, which the include
// would read.
#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"

#include "SkinEngine/Support/ModelTestSupport.h"
#include "SkinEngine/Support/ScriptIncludeSupport.h"
#include "Support/DeviceNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <vector>

namespace ScriptIncludeDevicesTest {

namespace {

std::mutex g_mutex;
std::vector<std::string> g_opened;

} // namespace

} // namespace ScriptIncludeDevicesTest

extern "C" FILE *fopen(const char *path, const char *mode) {
    static const auto next = reinterpret_cast<FILE *(*)(const char *, const char *)>(dlsym(RTLD_NEXT, "fopen"));
    {
        const std::lock_guard<std::mutex> lock(ScriptIncludeDevicesTest::g_mutex);
        ScriptIncludeDevicesTest::g_opened.push_back(path ? path : "");
    }
    return next(path, mode);
}

namespace ScriptIncludeDevicesTest {

namespace {

// The last component of a path, in lower case.
std::string FileName(const std::string &path) {
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// The file names of the paths opened since the last call.
std::vector<std::string> TakeOpenedNames() {
    const std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<std::string> names;
    for (const std::string &path : g_opened)
        names.push_back(FileName(path));
    g_opened.clear();
    return names;
}

bool Holds(const std::vector<std::string> &names, const std::string &name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

TEST(ScriptIncludeDevices, ADeviceNameIsRefusedBeforeTheFileSystem) {
    SkinTest::CSkinFolder folder("ScriptIncludeDevices");
    folder.Write("skin\\lib\\helper.as", "double helper() { return 7; }");
    for (const char *include : WexelTest::kDeviceNames) {
        SCOPED_TRACE(include);
        folder.Write(std::string("skin\\") + include, "double plain() { return 1; }");
        std::string model;
        const std::string main = SkinTest::WriteIncludingModel(folder, include, model);
        TakeOpenedNames();
        SkinTest::ExpectDeviceIncludeRefused(model, main, include);
        const std::vector<std::string> opened = TakeOpenedNames();
        EXPECT_TRUE(Holds(opened, "main.as"));
        EXPECT_FALSE(Holds(opened, FileName(include)));
    }
    // The recorder sees an include's file: a plain name is read.
    folder.Write("skin\\main.as", "#include \"lib/helper.as\"\ndouble h = helper();\n");
    const std::string model = folder.Write("skin\\model.xml", "<MODEL><SCRIPT src='main.as'/></MODEL>");
    SkinTest::CModelDocument document;
    document.Factory().SetScriptEngineFactory(&Wexel::AppEngineAngelScript::GetScriptEngineFactory());
    TakeOpenedNames();
    EXPECT_TRUE(document.Factory().ParseModel(model.c_str(), false)) << document.Log().Entries().size();
    EXPECT_TRUE(Holds(TakeOpenedNames(), "helper.as"));
}

} // namespace ScriptIncludeDevicesTest
