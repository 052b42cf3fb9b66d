/*
 * Checks the paths that two classes work out for an audio plugin: CAudioPluginDllFilePaths for an
 * installed plugin and CAudioPluginDummyFilePaths for a development tree. A test fills a
 * CExpectedPaths by hand or through InstalledFactoryPaths and SetUserFolders, then has ExpectPaths
 * compare it with what the object returns. The fixture's tests hand in locations below a temporary
 * folder, while the two tests named after this program leave the locations out and so work in the
 * user's real shell folders. Folders are looked for after the comparison, as the objects are
 * expected to make some of them themselves.
 */
#include "Wexel/Audio/Plugin/AudioPluginFilePaths.h"

#include "Wexel/Audio/Plugin/PackageInfo.h"

#include "FilePathsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace AudioPluginFilePathsTest {

using namespace Wexel::Audio::Plugin;
using PluginTest::CTempFolderTest;
using PluginTest::ShellFolder;
using Wexel::System::FileExists;
using Wexel::System::IsFolder;

namespace {

// A member that a test leaves alone stays an empty string, and ExpectPaths then demands an empty
// path from the object.
struct CExpectedPaths {
    std::string modelFile, sharedModelFile, globalModelFile, manualFile, aboutFile, defaultSkinFile;
    std::string factorySkinsFolder, factoryPresetsFolder, legalFolder, globalSettingsFile;
    std::string userDataFolder, userDocumentsFolder, userPresetsFolder, userSkinsFolder;
};

// Compares all fourteen paths, and checks that folder paths end with exactly one backslash and file
// paths with none.
void ExpectPaths(const CExpectedPaths &expected, const IAudioPluginDataPath &paths) {
    const struct {
        const char *name;
        const std::string &expected;
        const char *actual;
        bool folder;
    } entries[] = {
        {"model", expected.modelFile, paths.GetModelFilePath(), false},
        {"shared model", expected.sharedModelFile, paths.GetSharedModelFilePath(), false},
        {"global model", expected.globalModelFile, paths.GetGlobalModelFilePath(), false},
        {"manual", expected.manualFile, paths.GetManualFilePath(), false},
        {"about", expected.aboutFile, paths.GetAboutFilePath(), false},
        {"default skin", expected.defaultSkinFile, paths.GetDefaultSkinFilePath(), false},
        {"factory skins", expected.factorySkinsFolder, paths.GetFactorySkinsFolder(), true},
        {"factory presets", expected.factoryPresetsFolder, paths.GetFactoryPresetsFolder(), true},
        {"legal", expected.legalFolder, paths.GetLegalFolder(), true},
        {"global settings", expected.globalSettingsFile, paths.GetGlobalSettingsFilePath(), false},
        {"user data", expected.userDataFolder, paths.GetUserDataFolder(), true},
        {"user documents", expected.userDocumentsFolder, paths.GetUserDocumentsFolder(), true},
        {"user presets", expected.userPresetsFolder, paths.GetUserPresetsFolder(), true},
        {"user skins", expected.userSkinsFolder, paths.GetUserSkinsFolder(), true},
    };
    for (const auto &entry : entries) {
        // A null pointer has to stop the function here, because building a std::string from it is
        // undefined. ASSERT_NE leaves ExpectPaths only; the calling test runs on.
        ASSERT_NE(nullptr, entry.actual) << entry.name;
        const std::string actual = entry.actual;
        EXPECT_EQ(entry.expected, actual) << entry.name;
        // The comparison above has already judged an empty path, and back() on an empty string is
        // undefined.
        if (actual.empty())
            continue;
        if (entry.folder)
            EXPECT_TRUE(actual.back() == '\\' && actual[actual.size() - 2] != '\\') << entry.name << ": " << actual;
        else
            EXPECT_NE('\\', actual.back()) << entry.name << ": " << actual;
    }
}

// The installed layout's factory paths in the data folder D.
CExpectedPaths InstalledFactoryPaths(const std::string &d) {
    // The data folder must come without a closing backslash, as each line adds its own. The user
    // folders and the settings file stay empty until SetUserFolders is called.
    CExpectedPaths p;
    p.modelFile = d + "\\Model\\model.model";
    p.sharedModelFile = d + "\\Model\\shared.model";
    p.globalModelFile = d + "\\Model\\global.model";
    p.manualFile = d + "\\manual.pdf";
    p.aboutFile = d + "\\About\\about.xml";
    p.legalFolder = d + "\\About\\Legal\\";
    p.factorySkinsFolder = d + "\\Skins\\";
    p.defaultSkinFile = d + "\\Skins\\default.xml";
    p.factoryPresetsFolder = d + "\\Presets\\";
    return p;
}

void SetUserFolders(CExpectedPaths &p, const std::string &userData, const std::string &documents,
                    const std::string &globalSettingsFile) {
    p.userDataFolder = userData;
    p.globalSettingsFile = globalSettingsFile;
    p.userDocumentsFolder = documents;
    p.userSkinsFolder = documents.empty() ? "" : documents + "Skins\\";
    p.userPresetsFolder = documents.empty() ? "" : documents + "Presets\\";
}

// None of the callers makes these four folders, so the check rests on the paths object having made
// them.
void ExpectUserFoldersExist(const IAudioPluginDataPath &paths) {
    for (const char *folder : {paths.GetUserDataFolder(), paths.GetUserDocumentsFolder(), paths.GetUserSkinsFolder(),
                               paths.GetUserPresetsFolder()})
        EXPECT_TRUE(IsFolder(folder)) << folder;
}

class AudioPluginFilePathsTest : public CTempFolderTest {
protected:
    // AppData and Docs take the place of the user's shell folders, which keeps the fixture's tests
    // out of the real ones.
    CAudioPluginLocations Locations(const std::string &module, const std::string &executable) const {
        CAudioPluginLocations locations;
        locations.moduleFile = Path(module).c_str();
        locations.executableFile = Path(executable).c_str();
        locations.userAppDataFolder = Path("AppData").c_str();
        locations.userDocumentsFolder = Path("Docs").c_str();
        return locations;
    }
};

} // namespace

TEST(PackageInfo, KeepsCopiesOfItsTexts) {
    std::string maker = "Vorlin Audio";
    CPackageInfo package(maker.c_str(), "Vorlin's Quarvex", nullptr);
    // The caller's buffer changes after construction, so a package that had kept only the pointer
    // would no longer give the old text.
    maker = "changed";
    EXPECT_STREQ("Vorlin Audio", package.GetCompanyName());
    EXPECT_STREQ("Vorlin's Quarvex", package.GetPackageName());
    // The null handed in for the subfolder reads back as an empty text; EXPECT_STREQ would tell
    // null and empty apart.
    EXPECT_STREQ("", package.GetUserSubFolder());
    CPackageInfo copy;
    EXPECT_STREQ("", copy.GetCompanyName());
    copy.CopyFrom(package);
    EXPECT_STREQ("Vorlin's Quarvex", copy.GetPackageName());
}

TEST(AudioPluginFilePaths, InstalledLayoutOfThisProgram) {
    const std::string appData = ShellFolder(CSIDL_APPDATA);
    const std::string documents = ShellFolder(CSIDL_PERSONAL);
    // With an empty shell folder the expected texts below would start at a bare backslash, whereas
    // the class leaves such user paths empty, so the test cannot go on.
    ASSERT_FALSE(appData.empty());
    ASSERT_FALSE(documents.empty());
    const std::string data = PluginTest::ExecutableFolder() + "AudioPluginTests data";

    const CPackageInfo package("Wexel Test Maker", "Wexel Test Package", "");
    const CAudioPluginDllFilePaths paths(&package);
    CExpectedPaths expected = InstalledFactoryPaths(data);
    // The two user folders are named differently: application data takes the maker and the
    // module's name, documents the maker and the package's display name.
    const std::string userData = appData + "\\Wexel Test Maker\\AudioPluginTests\\";
    SetUserFolders(expected, userData, documents + "\\Wexel Test Maker\\Wexel Test Package\\",
                   userData + "global.pref");
    ExpectPaths(expected, paths);
    ExpectUserFoldersExist(paths);
    EXPECT_FALSE(FileExists(paths.GetGlobalSettingsFilePath())) << "the settings file is not made by the paths";

    // Without a package: the built-in maker, and the module's name for the documents folder.
    const CAudioPluginDllFilePaths plain(nullptr);
    // The factory paths in expected carry over because they do not depend on the package; only the
    // user members are replaced.
    const std::string plainUserData = appData + "\\Vorlin Audio\\AudioPluginTests\\";
    SetUserFolders(expected, plainUserData, documents + "\\Vorlin Audio\\AudioPluginTests\\",
                   plainUserData + "global.pref");
    ExpectPaths(expected, plain);
    ExpectUserFoldersExist(plain);
}

TEST_F(AudioPluginFilePathsTest, InstalledLayoutNamesFoldersAfterThePackageOrTheModule) {
    // Only the last extension is dropped from the module's name: a.b.dll gives a.b, where cutting
    // at the first dot would give a.
    const std::string data = Path("Plugins\\a.b data");
    const struct {
        const char *name;
        const char *maker, *display, *subFolder;
        bool package;
        const char *documents;
        const char *userData;
    } cases[] = {
        {"no package", nullptr, nullptr, nullptr, false, "Docs\\Vorlin Audio\\a.b\\", "AppData\\Vorlin Audio\\a.b\\"},
        {"empty maker", "", "Pkg", "", true, "Docs\\Vorlin Audio\\Pkg\\", "AppData\\Vorlin Audio\\a.b\\"},
        {"empty display name", "Maker", "", "Sub", true, "Docs\\Maker\\a.b\\Sub\\", "AppData\\Maker\\a.b\\"},
        {"full package", "Maker", "Pkg", "Sub", true, "Docs\\Maker\\Pkg\\Sub\\", "AppData\\Maker\\a.b\\"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The package is built for the first case too, with three null texts, but is then not
        // handed over, so that case tests a null package.
        const CPackageInfo package(c.maker, c.display, c.subFolder);
        const CAudioPluginDllFilePaths paths(c.package ? &package : nullptr,
                                             Locations("Plugins\\a.b.dll", "Host\\host.exe"));
        CExpectedPaths expected = InstalledFactoryPaths(data);
        SetUserFolders(expected, Path(c.userData), Path(c.documents), Path(c.userData) + "global.pref");
        ExpectPaths(expected, paths);
        ExpectUserFoldersExist(paths);
    }
}

TEST_F(AudioPluginFilePathsTest, WithoutShellFoldersTheUserPathsStayEmpty) {
    CAudioPluginLocations locations = Locations("Plugins\\X.dll", "Host\\host.exe");
    locations.userAppDataFolder.Clear();
    locations.userDocumentsFolder.Clear();
    const CPackageInfo package("Wexel Unfound Maker", "Wexel Unfound Package", "");

    const CAudioPluginDllFilePaths installed(&package, locations);
    // Without SetUserFolders the five user members stay empty, while the factory paths, which hang
    // on the module alone, are still expected in full.
    CExpectedPaths expected = InstalledFactoryPaths(Path("Plugins\\X data"));
    ExpectPaths(expected, installed);

    CAudioPluginDummyFilePaths development;
    development.Fill("Quarvex", &package, locations);
    EXPECT_STREQ("", development.GetGlobalSettingsFilePath());
    EXPECT_STREQ("", development.GetUserDataFolder());
    EXPECT_STREQ("", development.GetUserDocumentsFolder());
    EXPECT_STREQ("", development.GetUserSkinsFolder());
    EXPECT_STREQ("", development.GetUserPresetsFolder());

    EXPECT_FALSE(FileExists("Wexel Unfound Maker")) << "nothing is made in the working folder";
}

TEST_F(AudioPluginFilePathsTest, DevelopmentLayoutFallsBackToThePackagesNames) {
    // The tree's root lies eight levels above the host's data folder a\b\...\h\Host data.
    const std::string root = Path("a\\Plugins\\");
    // What exists here decides the expectations below. Quarvex has a model.model and a presets
    // folder, so those stay under the configuration's name; it has no shared.model and no skins
    // folder, so these are looked for under the package's display name.
    ASSERT_TRUE(Wexel::System::CreateFolder((root + "Models\\Quarvex").c_str()));
    PluginTest::WriteFile(root + "Models\\Quarvex\\model.model", "<Model/>");
    ASSERT_TRUE(Wexel::System::CreateFolder((root + "Skins\\Vorlin's Quarvex\\Default").c_str()));
    ASSERT_TRUE(Wexel::System::CreateFolder((root + "Presets\\Quarvex").c_str()));
    // Counting up from h\Host data, h is the first level and a the eighth, which puts the tree at
    // a\Plugins\. The module X.dll appears in no expected path; the user folders take the name
    // Host from the executable.
    const CAudioPluginLocations locations = Locations("Plugins\\X.dll", "a\\b\\c\\d\\e\\f\\g\\h\\Host.exe");

    const CPackageInfo package("Maker", "Vorlin's Quarvex", "Sub");
    CAudioPluginDummyFilePaths paths;
    paths.Fill("Quarvex", &package, locations);
    CExpectedPaths expected;
    expected.modelFile = root + "Models\\Quarvex\\model.model";
    // The fallback does not need its target to exist: the test makes neither this file nor its
    // folder.
    expected.sharedModelFile = root + "Models\\Vorlin's Quarvex\\shared.model";
    expected.globalModelFile = root + "Models\\Vorlin's Quarvex\\global.model";
    // The manual keeps the configuration's name although no such file exists, unlike the shared
    // and global models.
    expected.manualFile = root + "Doc\\Quarvex\\manual.pdf";
    expected.aboutFile = root + "Skins\\Generic\\About\\about.xml";
    expected.legalFolder = root + "Install\\CommonFiles\\ThirdPartyLicenses\\";
    expected.factorySkinsFolder = root + "Skins\\Vorlin's Quarvex\\Default\\";
    expected.defaultSkinFile = expected.factorySkinsFolder + "default.xml";
    expected.factoryPresetsFolder = root + "Presets\\Quarvex\\";
    // The subfolder is glued to the configuration's name in application data, Quarvex and Sub
    // giving QuarvexSub, but forms a level of its own in documents. The settings file lies beside
    // the data folder, not in it.
    SetUserFolders(expected, Path("AppData\\Maker\\Host\\QuarvexSub-global-data\\"),
                   Path("Docs\\Maker\\Host\\Vorlin's Quarvex\\Sub\\"),
                   Path("AppData\\Maker\\Host\\QuarvexSub-globalSettings.xml"));
    ExpectPaths(expected, paths);
    for (const char *folder :
         {paths.GetUserDocumentsFolder(), paths.GetUserSkinsFolder(), paths.GetUserPresetsFolder()})
        EXPECT_TRUE(IsFolder(folder)) << folder;
    EXPECT_FALSE(FileExists(paths.GetUserDataFolder())) << "the development layout does not make its data folder";

    // Without a package nothing falls back, and the skins folder is the configuration's own.
    CAudioPluginDummyFilePaths plain;
    plain.Fill("Quarvex", nullptr, locations);
    EXPECT_EQ(root + "Models\\Quarvex\\shared.model", plain.GetSharedModelFilePath());
    EXPECT_EQ(root + "Skins\\Quarvex\\", plain.GetFactorySkinsFolder());
    EXPECT_EQ(Path("AppData\\Vorlin Audio\\Host\\Quarvex-globalSettings.xml"), plain.GetGlobalSettingsFilePath());
    EXPECT_EQ(Path("Docs\\Vorlin Audio\\Host\\Quarvex\\"), plain.GetUserDocumentsFolder());

    // A package with an empty maker drops the maker level, and an empty display name gives way to
    // the configuration's name.
    const CPackageInfo makerless("", "", "");
    // The installed layout differs here: there an empty maker is replaced by the built-in one.
    CAudioPluginDummyFilePaths unnamed;
    unnamed.Fill("Quarvex", &makerless, locations);
    EXPECT_EQ(Path("Docs\\Host\\Quarvex\\"), unnamed.GetUserDocumentsFolder());
    EXPECT_EQ(Path("AppData\\Host\\Quarvex-global-data\\"), unnamed.GetUserDataFolder());
}

TEST(AudioPluginFilePaths, DevelopmentLayoutOfThisProgram) {
    const std::string appData = ShellFolder(CSIDL_APPDATA);
    const std::string documents = ShellFolder(CSIDL_PERSONAL);
    const CAudioPluginDummyFilePaths paths("Wexel Test Config", nullptr);

    const std::string userData = appData + "\\Vorlin Audio\\AudioPluginTests\\";
    EXPECT_EQ(userData + "Wexel Test Config-global-data\\", paths.GetUserDataFolder());
    EXPECT_EQ(userData + "Wexel Test Config-globalSettings.xml", paths.GetGlobalSettingsFilePath());
    const std::string userDocuments = documents + "\\Vorlin Audio\\AudioPluginTests\\Wexel Test Config\\";
    EXPECT_EQ(userDocuments, paths.GetUserDocumentsFolder());
    EXPECT_EQ(userDocuments + "Skins\\", paths.GetUserSkinsFolder());
    EXPECT_EQ(userDocuments + "Presets\\", paths.GetUserPresetsFolder());
    for (const char *folder :
         {paths.GetUserDocumentsFolder(), paths.GetUserSkinsFolder(), paths.GetUserPresetsFolder()})
        EXPECT_TRUE(IsFolder(folder)) << folder;

    const std::string model = paths.GetModelFilePath();
    const std::string tail = "\\Plugins\\Models\\Wexel Test Config\\model.model";
    // The tree's root depends on where the test program was built, so only the end of the path is
    // compared. This check keeps the unsigned subtraction below from wrapping round.
    ASSERT_GT(model.size(), tail.size());
    EXPECT_EQ(tail, model.substr(model.size() - tail.size()));
    EXPECT_EQ(std::string(paths.GetFactorySkinsFolder()) + "default.xml", paths.GetDefaultSkinFilePath());
}

} // namespace AudioPluginFilePathsTest
