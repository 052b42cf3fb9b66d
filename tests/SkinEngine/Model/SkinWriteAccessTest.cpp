// What a skin may have written: inside its own data folder under the user's data folder, under
// roots that lie there, and the files the user chose for it; never by a ".." or an absolute path
// of its own, nor through a link that leads out of its data folder.
#include "Wexel/SkinEngine/Model/SkinWriteAccess.h"

#include "Support/LinkedFileSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SkinWriteAccessTest {

using Wexel::AppEngine::CSkinWriteAccess;
using WexelTest::CLinkedFileSystem;

TEST(SkinWriteAccess, EachSkinFileHasADataFolderOfItsOwnUnderTheUserData) {
    const std::string dark = CSkinWriteAccess::DataFolderOf("C:\\AppData\\", "C:\\Skins\\Dark\\dark.xml");
    EXPECT_EQ(0u, dark.find("C:\\AppData\\Skin data\\dark-")) << dark;
    EXPECT_EQ(dark.size(), std::string("C:\\AppData\\Skin data\\dark-").size() + 9) << dark;
    EXPECT_EQ('\\', dark.back());
    EXPECT_EQ(dark, CSkinWriteAccess::DataFolderOf("C:\\AppData", "c:/skins/dark/./DARK.xml")
                        .replace(std::string("C:\\AppData\\Skin data\\").size(), 4, "dark"))
        << "the same place in another spelling";
    EXPECT_NE(dark, CSkinWriteAccess::DataFolderOf("C:\\AppData\\", "C:\\Downloads\\dark.xml"))
        << "a skin of the same name elsewhere";
    // A name Windows would not take as a folder still gives one folder below the user data.
    const std::string odd = CSkinWriteAccess::DataFolderOf("C:\\AppData\\", "C:\\Skins\\a:b..xml");
    EXPECT_EQ(0u, odd.find("C:\\AppData\\Skin data\\a_b-")) << odd;
    EXPECT_EQ("", CSkinWriteAccess::DataFolderOf("", "C:\\Skins\\dark.xml"));
    EXPECT_EQ("", CSkinWriteAccess::DataFolderOf("C:\\AppData\\", ""));
}

TEST(SkinWriteAccess, AFileIsPlacedOnlyUnderARootInTheDataFolderOrWhereTheUserChose) {
    const std::string data = "C:\\AppData\\Skin data\\dark-0123abcd\\";
    const CLinkedFileSystem fileSystem;
    CSkinWriteAccess access(data, fileSystem);
    access.AddChosenFile("D:\\Music\\mine.wxcurve");
    access.AddChosenFile("D:\\Music\\plain");
    const std::vector<std::string> roots = {data + "Curves", "C:\\AppData", data};
    struct {
        const char *path;
        int root;
        std::string placed;
    } const cases[] = {
        {"warm", 0, data + "Curves\\warm.wxcurve"},
        {"sub\\warm.wxcurve", 0, data + "Curves\\sub\\warm.wxcurve"},
        {"warm", 2, data + "warm.wxcurve"},
        // An index outside the list takes the first root.
        {"warm", 7, data + "Curves\\warm.wxcurve"},
        // The file keeps the object's extension.
        {"run.bat", 0, data + "Curves\\run.bat.wxcurve"},
        // A root outside the data folder, even when the file would land inside it.
        {"Skin data\\dark-0123abcd\\warm", 1, ""},
        {"global.pref", 1, ""},
        {"..\\warm", 0, ""},
        {"..\\..\\..\\global.pref", 2, ""},
        {"C:\\AppData\\Skin data\\dark-0123abcd\\warm", 0, ""},
        {"nul", 0, ""},
        // What the user chose, as it is or relative to a root that holds it.
        {"D:\\Music\\mine.wxcurve", 0, "D:\\Music\\mine.wxcurve"},
        {"d:/music/MINE.wxcurve", 0, "d:\\music\\MINE.wxcurve"},
        {"D:\\Music\\plain", 0, "D:\\Music\\plain.wxcurve"},
        {"D:\\Music\\other.wxcurve", 0, ""},
        {"D:\\Documents\\letter.doc", 0, ""},
    };
    for (const auto &test : cases)
        EXPECT_EQ(test.placed, access.PlaceFile(test.path, roots, test.root, "wxcurve"))
            << test.path << " under root " << test.root;
    EXPECT_EQ("D:\\Music\\mine.wxcurve", access.PlaceFile("mine.wxcurve", {"D:\\Music"}, 0, "wxcurve"));
    EXPECT_EQ("", access.PlaceFile("warm", {}, 0, "wxcurve")) << "no root";

    // Without a data folder only what the user chose.
    CSkinWriteAccess none;
    EXPECT_EQ("", none.PlaceFile("warm", {"C:\\AppData"}, 0, "wxcurve"));
    EXPECT_EQ("", none.PlaceDataFile("x", "png"));
    none.AddChosenFile("relative.wxcurve");
    EXPECT_FALSE(none.IsChosenFile("relative.wxcurve")) << "only absolute paths are chosen";
}

TEST(SkinWriteAccess, AScriptsFileStaysInTheDataFolderWithItsExtension) {
    const std::string data = "C:\\AppData\\Skin data\\dark-0123abcd\\";
    const CLinkedFileSystem fileSystem;
    const CSkinWriteAccess access(data, fileSystem);
    struct {
        const char *path;
        std::string placed;
    } const cases[] = {
        {"meter.png", data + "meter.png"},
        {"cache/meter", data + "cache\\meter.png"},
        {"global.pref", data + "global.pref.png"},
        {"..\\..\\..\\global.pref", ""},
        {"..\\dark-0123abcd\\meter.png", ""},
        {"C:\\AppData\\global.pref", ""},
        {"meter.png:hidden", ""},
    };
    for (const auto &test : cases)
        EXPECT_EQ(test.placed, access.PlaceDataFile(test.path, "png")) << test.path;
    EXPECT_TRUE(access.MayCreateFolder(data.c_str()));
    EXPECT_TRUE(access.MayCreateFolder((data + "Curves").c_str()));
    EXPECT_FALSE(access.MayCreateFolder("C:\\AppData\\Skin data"));
    EXPECT_FALSE(access.MayCreateFolder((data + "..\\x").c_str()));
}

// A folder or file inside the data folder may be a link (made by something else than the skin):
// what lies behind a link that leads out is never written, nor made; behind one that stays inside
// it is, at the place the link leads to.
TEST(SkinWriteAccess, AWriteThroughALinkIsJudgedWhereTheLinkLeads) {
    const std::string data = "C:\\AppData\\Skin data\\dark-0123abcd\\";
    const CLinkedFileSystem fileSystem({{data + "Out", "C:\\Users\\u\\Documents"},
                                        {data + "Curves", data + "Real"},
                                        {data + "meter.png", "C:\\AppData\\global.pref"}});
    const CSkinWriteAccess access(data, fileSystem);
    const std::vector<std::string> roots = {data + "Out", data + "Curves", data};
    struct {
        const char *path;
        int root;
        std::string placed;
    } const cases[] = {
        {"warm", 0, ""},
        {"sub\\warm", 0, ""},
        {"Out\\warm", 2, ""},
        {"warm", 1, data + "Real\\warm.wxcurve"},
        {"Curves\\sub\\warm", 2, data + "Real\\sub\\warm.wxcurve"},
        {"warm", 2, data + "warm.wxcurve"},
    };
    for (const auto &test : cases)
        EXPECT_EQ(test.placed, access.PlaceFile(test.path, roots, test.root, "wxcurve"))
            << test.path << " under root " << test.root;
    EXPECT_EQ("", access.PlaceDataFile("Out\\meter.png", "png"));
    EXPECT_EQ("", access.PlaceDataFile("meter.png", "png")) << "a file that is a link out";
    EXPECT_EQ(data + "Real\\meter.png", access.PlaceDataFile("Curves/meter", "png"));
    EXPECT_FALSE(access.MayCreateFolder((data + "Out").c_str()));
    EXPECT_FALSE(access.MayCreateFolder((data + "Out\\Presets").c_str()));
    EXPECT_TRUE(access.MayCreateFolder((data + "Curves\\Presets").c_str()));
}

} // namespace SkinWriteAccessTest
