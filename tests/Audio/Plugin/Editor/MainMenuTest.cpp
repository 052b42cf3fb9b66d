// The editor's main menu read through Win32 while it is open: its order and the states of its
// items, the skins it lists from the factory and user skins folders, and a skin chosen from it.
#include "Audio/Plugin/Editor/EditedPluginSupport.h"
#include "Audio/Plugin/Editor/EditorMenus.h"

#include "Wexel/Audio/Plugin/Editor/SkinFolderScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace MainMenuTest {

using namespace EditorTest;
namespace Plugin = Wexel::Audio::Plugin;

// The menu's own items, without the lines of its sub-menus.
std::vector<std::string> TopLevel(const std::vector<std::string> &lines) {
    std::vector<std::string> top;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(top),
                 [](const std::string &line) { return line.rfind("  ", 0) != 0; });
    return top;
}

// The lines of the named sub-menu, unindented once.
std::vector<std::string> SubMenu(const std::vector<std::string> &lines, const std::string &title) {
    std::vector<std::string> items;
    auto line = std::find(lines.begin(), lines.end(), title + " >");
    for (++line; line < lines.end() && line->rfind("  ", 0) == 0; ++line)
        items.push_back(line->substr(2));
    return items;
}

// The groups between separators, each sorted: the file system lists a folder in an order of its own.
std::vector<std::vector<std::string>> SortedGroups(const std::vector<std::string> &lines) {
    std::vector<std::vector<std::string>> groups(1);
    for (const std::string &line : lines) {
        if (line == "---")
            groups.emplace_back();
        else
            groups.back().push_back(line);
    }
    for (auto &group : groups)
        std::sort(group.begin(), group.end());
    return groups;
}

class MainMenu : public EditorFixture {
protected:
    CShownMenu Show(CAudioPluginSkinGUI &editor, const std::vector<std::string> &path = {},
                    const std::string &picture = "") {
        return CMenuUser::Use([&] { editor.ShowMainMenu(); }, path, picture);
    }
};

TEST_F(MainMenu, ItsOrderAndStatesFollowWhatThePluginHas) {
    Connect();
    ASSERT_TRUE(OpenEditor());
    // Without presets or an undo history, and without a manual or legal information.
    const CShownMenu bare = Show(*m_editor);
    EXPECT_EQ("#32768", bare.windowClass);
    const std::vector<std::string> bareItems = {
        "Preset Skin >",  "---", "---",   "Preset Settings...", "Global Settings...", "---", "Check for Updates",
        "Get More Skins", "---", "About",
    };
    EXPECT_EQ(bareItems, TopLevel(bare.lines));
    const std::vector<std::string> globalSkin = {
        "Default", "---", "[x] Use Global Skin (grayed)", "Load...", "---", "Save As Global Skin (grayed)",
    };
    EXPECT_EQ(globalSkin, SubMenu(bare.lines, "Preset Skin"));

    // A plug-in with presets and an undo history, a manual and legal information.
    PluginTest::WriteFile(m_folders->GetManualFilePath(), "%PDF-1.4");
    CreateDirectoryA((m_folders->DataFolder() + "About").c_str(), nullptr);
    CreateDirectoryA(m_folders->GetLegalFolder(), nullptr);
    m_editor->Close();
    const Plugin::CPackageInfo package("Maker", "MainMenu", "Sub");
    CEditedPlugin plugin(*m_folders, &package);
    ASSERT_TRUE(plugin.editor->Open(m_pane->Handle()));
    GUITest::PumpMessages();
    const CShownMenu full = Show(*plugin.editor, {}, "main-menu");
    const std::vector<std::string> fullItems = {
        "Presets >",
        "---",
        "Preset Skin >",
        "---",
        "Undo (grayed)",
        "Redo (grayed)",
        "---",
        "Preset Settings...",
        "Global Settings...",
        "---",
        "User Manual",
        "Check for Updates",
        "Get More Skins",
        "---",
        "Legal Information",
        "About",
    };
    EXPECT_EQ(fullItems, TopLevel(full.lines));

    // A preset with a skin of its own may go back to the global skin, or make its skin global.
    plugin.editor->LoadSkinFile(UserSkin("Mine.xml", ColorSkin("#0000C0", 90, 60)).c_str());
    const CShownMenu own = Show(*plugin.editor);
    const std::vector<std::string> ownSkin = SubMenu(own.lines, "Preset Skin");
    ASSERT_GE(ownSkin.size(), 4u);
    const std::vector<std::string> tail(ownSkin.end() - 4, ownSkin.end());
    EXPECT_EQ((std::vector<std::string>{"Use Global Skin", "Load...", "---", "Save As Global Skin"}), tail);
}

TEST_F(MainMenu, ListsTheFactorySkinsAndTheUserSkinsByFolder) {
    FactorySkin("Dark.xml", ColorSkin("#202020", 90, 60));
    FactorySkin("Loud.XML", ColorSkin("#202020", 90, 60));
    FactorySkin("notes.txt", "");
    UserSkin("mine.xml", ColorSkin("#0000C0", 90, 60));
    for (const char *folder : {"Pack", "solo", "Empty"})
        CreateDirectoryA((std::string(m_folders->GetUserSkinsFolder()) + folder).c_str(), nullptr);
    UserSkin("Pack\\a.xml", ColorSkin("#0000C0", 90, 60));
    UserSkin("Pack\\b.xml", ColorSkin("#0000C0", 90, 60));
    UserSkin("solo\\only.xml", ColorSkin("#0000C0", 90, 60));
    Connect();
    ASSERT_TRUE(OpenEditor());
    const CShownMenu shown = Show(*m_editor);
    const std::vector<std::vector<std::string>> expected = {
        {"Dark", "Default"},
        {"  A", "  B", "Mine", "Pack >", "Solo"},
        {"Load...", "[x] Use Global Skin (grayed)"},
        {"Save As Global Skin (grayed)"},
    };
    EXPECT_EQ(expected, SortedGroups(SubMenu(shown.lines, "Preset Skin")));

    // What the lists hold: the single skin of "solo" is an entry named after its folder.
    Plugin::CSkinFolder user;
    EXPECT_EQ(4, Plugin::ScanSkinFolder(m_folders->GetUserSkinsFolder(), user, true));
    ASSERT_EQ(1, user.GetSubFolderCount());
    EXPECT_STREQ("Pack", user.GetSubFolder(0).GetName());
    EXPECT_EQ(2, user.GetSubFolder(0).GetItemCount());
    ASSERT_EQ(2, user.GetItemCount());
    for (int i = 0; i < user.GetItemCount(); ++i) {
        const Plugin::CSkinFile &skin = user.GetItem(i);
        const std::string expectedPath =
            std::string(m_folders->GetUserSkinsFolder()) + (skin.displayName == "Solo" ? "solo\\only.xml" : "mine.xml");
        EXPECT_EQ(expectedPath, skin.path.GetCString()) << skin.displayName.GetCString();
    }
    // Without sub-folders a folder's sub-folders are not read.
    Plugin::CSkinFolder flat;
    EXPECT_EQ(1, Plugin::ScanSkinFolder(m_folders->GetUserSkinsFolder(), flat, false));
}

TEST_F(MainMenu, ASkinChosenBecomesThePresetsOwnUntilTheGlobalSkinIsChosen) {
    const std::string dark = FactorySkin("Dark.xml", ColorSkin("#202020", 90, 60));
    Connect();
    ASSERT_TRUE(OpenEditor());
    Show(*m_editor, {"Preset Skin", "Dark"});
    EXPECT_EQ(dark, m_editor->GetSkinFilePath());
    EXPECT_FALSE(m_editor->UsesGlobalSkin());
    EXPECT_TRUE(m_editor->IsChangedSincePresetLoaded());
    EXPECT_EQ(m_folders->GetDefaultSkinFilePath(), GlobalSkin()) << "the global skin stays";
    m_editor->Show(true);
    GUITest::CWindowPicture picture(Container(), "main-menu-dark-skin");
    EXPECT_TRUE(GUITest::NearColor(Wexel::Graphics::CRGBColor(0x20, 0x20, 0x20), picture.At(45, 30)));

    Show(*m_editor, {"Preset Skin", "Use Global Skin"});
    EXPECT_TRUE(m_editor->UsesGlobalSkin());
    EXPECT_EQ(m_folders->GetDefaultSkinFilePath(), std::string(m_editor->GetSkinFilePath()));
    m_editor->Close();
}

} // namespace MainMenuTest
