// The names a skin gives for the files written for it stay inside the folder the framework chose:
// nothing climbs out, nothing is absolute, nothing names a device or a stream.
#include "Wexel/Core/Containers/ConfinedPath.h"

#include "Wexel/Core/Containers/CodePage.h"

#include "Support/LinkedFileSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace ConfinedPathTest {

using namespace Wexel::CoreUtilities;

// The UTF-8 text in the code page of narrow strings, as a path reaches the rules.
std::string Narrow(const char *utf8) {
    std::string narrow;
    EXPECT_TRUE(Wexel::Core::GetNarrowCodePage().FromUtf8(utf8, narrow)) << utf8;
    return narrow;
}

TEST(ConfinedPath, AJoinedNameStaysInsideItsFolderOrIsRefused) {
    const char *const folder = "C:\\Users\\u\\AppData\\Skin data\\dark-0123abcd\\";
    struct {
        const char *path;
        const char *joined;
    } const cases[] = {
        {"picture.png", "C:\\Users\\u\\AppData\\Skin data\\dark-0123abcd\\picture.png"},
        {"cache/small\\x.png", "C:\\Users\\u\\AppData\\Skin data\\dark-0123abcd\\cache\\small\\x.png"},
        // A ".." that stays inside is resolved; one that climbs out is refused.
        {"cache\\..\\x.png", "C:\\Users\\u\\AppData\\Skin data\\dark-0123abcd\\x.png"},
        {"..\\..\\global.pref", ""},
        {"..\\dark-0123abcd\\x.png", ""},
        {"a\\..\\..\\..\\..\\x.png", ""},
        {"../../../Documents/letter.doc", ""},
        // Absolute and rooted paths.
        {"C:\\Windows\\x.png", ""},
        {"C:x.png", ""},
        {"\\x.png", ""},
        {"/x.png", ""},
        {"\\\\server\\share\\x.png", ""},
        // What Windows reads as something else than a file of that name.
        {"x.png:stream", ""},
        {"x*.png", ""},
        {"x?.png", ""},
        {"x\".png", ""},
        {"x|y.png", ""},
        {"x\ny.png", ""},
        {"NUL", ""},
        {"nul.png", ""},
        {"cache\\COM1.png", ""},
        {"lpt9", ""},
        {"Con .txt", ""},
        {"x.png.", ""},
        {"x.png ", ""},
        {"...", ""},
        {"cache\\", ""},
        {".", ""},
        {"", ""},
        // Names that merely look like those are plain files.
        {"console.png", "C:\\Users\\u\\AppData\\Skin data\\dark-0123abcd\\console.png"},
        {"com10.png", "C:\\Users\\u\\AppData\\Skin data\\dark-0123abcd\\com10.png"},
    };
    for (const auto &test : cases)
        EXPECT_EQ(test.joined, JoinInsideFolder(folder, test.path)) << "\"" << test.path << "\"";
    // Windows opens a port for COM and LPT followed by a superscript one, two or three too.
    for (const char *device : {"COM\xC2\xB9.png", "com\xC2\xB2", "LPT\xC2\xB3.png", "cache\\lpt\xC2\xB9"})
        EXPECT_EQ("", JoinInsideFolder(folder, Narrow(device).c_str())) << device;
    EXPECT_EQ("", JoinInsideFolder("", "x.png")) << "no folder";
    EXPECT_EQ("", JoinInsideFolder(nullptr, "x.png"));
    EXPECT_EQ("", JoinInsideFolder(folder, nullptr));
}

TEST(ConfinedPath, InsideAFolderMeansBelowItAfterNormalising) {
    struct {
        const char *path;
        bool inside, insideOrSame;
    } const cases[] = {
        {"C:\\Data\\Skin\\a.png", true, true},
        {"c:/data/skin/sub/a.png", true, true},
        {"C:\\Data\\Skin", false, true},
        {"C:\\Data\\Skin\\", false, true},
        {"C:\\Data\\Skin\\..\\global.pref", false, false},
        {"C:\\Data\\Skin\\sub\\..\\a.png", true, true},
        {"C:\\Data\\SkinOther\\a.png", false, false},
        {"C:\\Data\\a.png", false, false},
        {"..\\a.png", false, false},
        // Windows drops the dots and spaces that end a name: these climb out as ".." does.
        {"C:\\Data\\Skin\\...\\global.pref", false, false},
        {"C:\\Data\\Skin\\....\\global.pref", false, false},
        {"C:\\Data\\Skin\\.. \\global.pref", false, false},
        {"C:\\Data\\Skin\\sub\\...", false, false},
        {"C:\\Data\\Skin\\a.png.", false, false},
        {"", false, false},
    };
    for (const auto &test : cases) {
        EXPECT_EQ(test.inside, IsPathTextInsideFolder(test.path, "C:\\Data\\Skin\\")) << test.path;
        EXPECT_EQ(test.insideOrSame, IsPathTextInsideFolder(test.path, "C:\\Data\\Skin", true)) << test.path;
    }
    EXPECT_FALSE(IsPathTextInsideFolder("C:\\a.png", ""));
    EXPECT_TRUE(IsPathTextInsideFolder("C:\\a.png", "C:\\"));
}

TEST(ConfinedPath, AFileAlwaysEndsWithItsExtension) {
    struct {
        const char *path, *result;
    } const cases[] = {
        {"C:\\d\\x.png", "C:\\d\\x.png"},         {"C:\\d\\x.PNG", "C:\\d\\x.PNG"},   {"C:\\d\\x", "C:\\d\\x.png"},
        {"C:\\d\\run.bat", "C:\\d\\run.bat.png"}, {"C:\\d\\xpng", "C:\\d\\xpng.png"},
    };
    for (const auto &test : cases)
        EXPECT_EQ(test.result, WithFileExtension(test.path, "png")) << test.path;
}

// Network, device and long-path forms reach beyond the local drives, however they are spelled;
// paths that merely look like them are local.
TEST(ConfinedPath, NetworkAndDevicePathsAreKnownByTheirText) {
    struct {
        std::string path;
        bool networkOrDevice;
    } const cases[] = {
        {"\\\\host\\share\\Skins", true},
        {"//host/share", true},
        {"\\/host\\share", true},
        {"\\\\?\\C:\\Skins", true},
        {"\\\\.\\C:\\Skins", true},
        {"\\\\?\\UNC\\host\\share", true},
        {"\\??\\C:\\Skins", true},
        {"C:\\Skins\\NUL", true},
        {"C:\\Skins\\com1.png", true},
        {"C:\\Skins\\CON .txt\\x", true},
        {"COM9", true},
        {Narrow("C:\\Skins\\COM\xC2\xB9"), true},
        {Narrow("lpt\xC2\xB2.txt"), true},
        {"C:\\Skins\\Presets", false},
        {"C:\\Skins\\com10.png", false},
        {"C:\\Skins\\console\\x", false},
        {"\\Skins\\x", false},
        {"Presets\\Warm.preset", false},
        {"", false},
    };
    for (const auto &test : cases)
        EXPECT_EQ(test.networkOrDevice, IsNetworkOrDevicePath(test.path.c_str())) << test.path;
    EXPECT_FALSE(IsNetworkOrDevicePath(nullptr));
}

// Inside a folder means inside where the file system leads: a link that leads out is out, one
// that stays in is in, and a network or device path never reaches the file system.
TEST(ConfinedPath, AFinalPathIsInsideTheFoldersFinalPath) {
    // "Out" leads to another drive, "In" to a folder beside it.
    const WexelTest::CLinkedFileSystem fileSystem(
        {{"C:\\Data\\Skin\\Out", "D:\\Elsewhere"}, {"C:\\Data\\Skin\\In", "C:\\Data\\Skin\\Real"}});
    const char *const folder = "C:\\Data\\Skin";
    EXPECT_EQ("C:\\Data\\Skin\\a.png", GetFinalPathInsideFolder(fileSystem, "C:/Data/Skin/a.png", folder));
    EXPECT_EQ("C:\\Data\\Skin\\Real\\a.png", GetFinalPathInsideFolder(fileSystem, "C:\\Data\\Skin\\In\\a.png", folder));
    EXPECT_EQ("", GetFinalPathInsideFolder(fileSystem, "C:\\Data\\Skin\\Out\\a.png", folder));
    EXPECT_EQ("", GetFinalPathInsideFolder(fileSystem, "C:\\Data\\Skin\\Out", folder, true));
    EXPECT_EQ("", GetFinalPathInsideFolder(fileSystem, "C:\\Data\\Skin", folder));
    EXPECT_EQ("C:\\Data\\Skin", GetFinalPathInsideFolder(fileSystem, "C:\\Data\\Skin", folder, true));
    fileSystem.calls = 0;
    for (const char *path : {"\\\\host\\share\\a.png", "\\\\?\\C:\\Data\\Skin\\a.png", "C:\\Data\\Skin\\nul"})
        EXPECT_EQ("", GetFinalPathInsideFolder(fileSystem, path, folder)) << path;
    EXPECT_EQ("", GetFinalPathInsideFolder(fileSystem, "C:\\Data\\Skin\\a.png", "\\\\host\\Skin"));
    EXPECT_EQ(0, fileSystem.calls);
}

// A network path is read only below the network folder given, judged as Windows resolves it: the
// share is a root that ".." never leaves, and a different host, share or namespace is elsewhere.
TEST(ConfinedPath, ANetworkPathIsReadOnlyBelowTheNetworkFolderGiven) {
    const char *const share = "\\\\Host\\Share\\Skins\\";
    struct {
        const char *path;
        const char *folder;
        bool readable;
    } const cases[] = {
        {"C:\\Skins\\a.png", share, true},
        {"C:\\Skins\\a.png", "", true},
        {"Presets\\a.png", nullptr, true},
        {"\\\\host\\share\\skins\\a.png", share, true},
        {"//HOST/Share/Skins/Images/a.png", share, true},
        {"\\\\Host\\Share\\Skins\\Images\\..\\a.png", share, true},
        {"\\\\Host\\Share\\Skins\\.\\a.png", share, true},
        {"\\\\host\\share\\a.png", "\\\\host\\share", true},
        // ".." stops at the share, so this stays on it; the normalised text would name host "a".
        {"\\\\host\\a\\..\\..\\b\\..\\a\\x.png", "\\\\host\\a\\", true},
        {"\\\\host\\share\\a.png", "\\\\host\\a\\", false},
        {"\\\\Host\\Share\\Skins\\..\\a.png", share, false},
        {"\\\\Host\\Share\\Skins", share, false},
        {"\\\\Host\\Share\\Other\\a.png", share, false},
        {"\\\\Other\\Share\\Skins\\a.png", share, false},
        {"\\\\Host\\Share\\Skins\\NUL", share, false},
        {"\\\\Host\\Share\\Skins\\a.png.", share, false},
        {"\\\\Host\\Share\\Skins\\a.png:stream", share, false},
        {"\\\\?\\UNC\\Host\\Share\\Skins\\a.png", share, false},
        {"\\\\.\\UNC\\Host\\Share\\Skins\\a.png", share, false},
        {"\\\\host\\share\\a.png", "", false},
        {"\\\\host\\share\\a.png", nullptr, false},
        {"\\\\host\\share\\a.png", "C:\\Skins\\", false},
        {"\\\\.\\pipe\\a", "\\\\.\\pipe\\", false},
        {"C:\\Skins\\com1.png", share, false},
    };
    for (const auto &test : cases)
        EXPECT_EQ(test.readable, IsLocalOrInsideNetworkFolder(test.path, test.folder))
            << test.path << " in " << (test.folder ? test.folder : "(none)");
}

} // namespace ConfinedPathTest
