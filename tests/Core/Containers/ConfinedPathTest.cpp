// The names a skin gives for the files written for it stay inside the folder the framework chose:
// nothing climbs out, nothing is absolute, nothing names a device or a stream.
#include "Wexel/Core/Containers/ConfinedPath.h"

#include <gtest/gtest.h>

namespace ConfinedPathTest {

using namespace Wexel::CoreUtilities;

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
        {"", false, false},
    };
    for (const auto &test : cases) {
        EXPECT_EQ(test.inside, IsInsideFolder(test.path, "C:\\Data\\Skin\\")) << test.path;
        EXPECT_EQ(test.insideOrSame, IsInsideFolder(test.path, "C:\\Data\\Skin", true)) << test.path;
    }
    EXPECT_FALSE(IsInsideFolder("C:\\a.png", ""));
    EXPECT_TRUE(IsInsideFolder("C:\\a.png", "C:\\"));
}

TEST(ConfinedPath, AFileAlwaysEndsWithItsExtension) {
    struct {
        const char *path, *result;
    } const cases[] = {
        {"C:\\d\\x.png", "C:\\d\\x.png"},
        {"C:\\d\\x.PNG", "C:\\d\\x.PNG"},
        {"C:\\d\\x", "C:\\d\\x.png"},
        {"C:\\d\\run.bat", "C:\\d\\run.bat.png"},
        {"C:\\d\\xpng", "C:\\d\\xpng.png"},
    };
    for (const auto &test : cases)
        EXPECT_EQ(test.result, WithFileExtension(test.path, "png")) << test.path;
}

} // namespace ConfinedPathTest
