// Skin menus: POPUP_MENU with its items, sub-menus, separators and check marks as a user sees them
// (read through Win32 from the open popup window), the misplaced elements, and FILE_SELECT_MENU's
// listing and selection. The pictures go under GUI/ in the tests' folder.
#include "Wexel/Core/Events/Command.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/GUI/Menus/Menu.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/UI/DirectoryMenuBuilder.h"

#include "GUI/Support/PopupMenus.h"
#include "SkinEngine/UI/SkinUITestSupport.h"
#include "Support/LambdaCommand.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace SkinMenuTest {

using namespace SkinUITest;

// One menu as the popup window shows it: each item's label ("" for a separator), whether it is a
// separator, checked or a sub-menu, and a sub-menu's labels.
struct CShownItem {
    std::string label;
    bool separator = false, checked = false;
    std::vector<std::string> subLabels;
};
using ShownMenu = std::vector<CShownItem>;

ShownMenu ReadMenu(HMENU menu) {
    ShownMenu items;
    for (int position = 0; menu && position < GetMenuItemCount(menu); ++position) {
        CShownItem item;
        char label[256] = {};
        GetMenuStringA(menu, UINT(position), label, sizeof label, MF_BYPOSITION);
        item.label = label;
        const UINT state = GetMenuState(menu, UINT(position), MF_BYPOSITION);
        item.separator = (state & MF_SEPARATOR) != 0;
        item.checked = (state & MF_CHECKED) != 0;
        if (HMENU sub = GetSubMenu(menu, position))
            for (const CShownItem &subItem : ReadMenu(sub))
                item.subLabels.push_back(subItem.label);
        items.push_back(item);
    }
    return items;
}

std::vector<std::string> LabelsOf(const ShownMenu &menu) {
    std::vector<std::string> labels;
    for (const CShownItem &item : menu)
        labels.push_back(item.label);
    return labels;
}

class SkinMenu : public ::testing::Test, public CSkinFixture {
protected:
    SkinMenu() : CSkinFixture(240, 120) {}

    Wexel::AppEngine::IAppObjectsDictionary &Objects() {
        return Widget().GetSkinData().GetSkinModel().GetObjectsDictionary();
    }
    void Run(const char *actionId) {
        auto *action = Objects().GetAction(actionId, false);
        ASSERT_NE(nullptr, action) << actionId;
        dynamic_cast<Wexel::Core::ICommand &>(*action).Execute();
    }
    // Runs the popup action, reads the menu that opens and saves its picture, then chooses the item
    // at the position with the keyboard (-1: dismisses the menu). Empty when no menu opened.
    ShownMenu Popup(const char *actionId, int position, const char *picture) {
        HWND owner = GetAncestor(SkinWindow(), GA_ROOT);
        SetForegroundWindow(owner);
        SetCursorPos(60, 60);
        ShownMenu shown;
        GUITest::DrivePopupMenu(
            owner,
            [&](HWND menuWindow) {
                DWORD_PTR handle = 0;
                SendMessageTimeoutA(menuWindow, MN_GETHMENU, 0, 0, SMTO_NORMAL, 5000, &handle);
                shown = ReadMenu(reinterpret_cast<HMENU>(handle));
                CWindowPicture shot(menuWindow, picture);
                if (position < 0)
                    GUITest::DismissPopupMenu(owner);
                else
                    GUITest::ChoosePopupItem(owner, menuWindow, position);
            },
            [&] { Run(actionId); });
        GUITest::PumpMessages();
        return shown;
    }
};

TEST_F(SkinMenu, APopupMenuShowsItsItemsInOrderAndRunsTheChosenAction) {
    ASSERT_TRUE(Open("menu", "<SKIN id='main' background_color='#FFFFFF'>"
                             "<PARAM id='on' type='boolean' default='1'/><PARAM id='bump.runs' max='10'/>"
                             "<ACTION type='Script' id='bump' name='Bump' script='this.runs++;'/>"
                             "<EXPOSED_OBJECTS object_ids='menu.Popup;menu.item_selected;bump.runs'/>"
                             "<POPUP_MENU id='menu' name='Menu'>"
                             "<MENU_ITEM name='Plain' checked_param_id='on'/><MENU_SEPARATOR/>"
                             "<MENU_ITEM action_id='bump'/>"
                             "<MENU_ITEM name='More' action_id='bump'><MENU_ITEM name='Inner'/><MENU_SEPARATOR/>"
                             "<MENU_ITEM name='Last'/></MENU_ITEM>"
                             "</POPUP_MENU><ROW/></SKIN>"));
    int chosen = 0;
    WexelTest::CLambdaCommand onChosen([&chosen] { ++chosen; });
    Objects().GetEventProvider("menu.item_selected", false)->AddListener(onChosen);

    // "Bump", after the separator.
    const ShownMenu shown = Popup("menu.Popup", 2, "SkinPopupMenu");
    ASSERT_EQ(4u, shown.size()) << "the popup never showed";
    EXPECT_EQ((std::vector<std::string>{"Plain", "", "Bump", "More"}), LabelsOf(shown));
    EXPECT_TRUE(shown[0].checked) << "'on' is 1";
    EXPECT_TRUE(shown[1].separator);
    EXPECT_FALSE(shown[2].checked || shown[2].separator);
    // An item holding items is a sub-menu titled with its name; its own action is not used.
    EXPECT_EQ((std::vector<std::string>{"Inner", "", "Last"}), shown[3].subLabels);
    EXPECT_EQ(1, Objects().GetParam("bump.runs", false)->GetValue()) << "the chosen item ran its action";
    EXPECT_EQ(1, chosen);

    Objects().GetParam("on", false)->SetValue(0);
    const ShownMenu unchecked = Popup("menu.Popup", -1, "SkinPopupMenuUnchecked");
    ASSERT_FALSE(unchecked.empty());
    EXPECT_FALSE(unchecked[0].checked) << "the check mark follows the parameter";
    EXPECT_EQ(1, Objects().GetParam("bump.runs", false)->GetValue());
    EXPECT_EQ(1, chosen);
    Objects().GetEventProvider("menu.item_selected", false)->RemoveListener(onChosen);
}

// A menu element out of place, or an item whose action is missing, fails the skin with a report
// that says so; what follows a refused element stays where it was.
TEST_F(SkinMenu, MenuElementsOutOfPlaceAndMissingActionsAreReported) {
    struct {
        const char *name, *content, *message;
    } const cases[] = {
        {"an item outside a menu", "<MENU_ITEM name='Lost'/>", "Cannot instantiate a menu item outside of a menu"},
        {"a separator outside a menu", "<MENU_SEPARATOR/>", "Cannot instantiate a menu item outside of a menu"},
        {"a popup menu in another", "<POPUP_MENU id='inner'><MENU_ITEM name='Lost'/></POPUP_MENU>",
         "Cannot instantiate a popup menu within another"},
        {"a missing action", "", "missing: Unknown identifier (object does not exist)."},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        const bool inMenu = std::string(test.content).find("POPUP_MENU") != std::string::npos;
        std::string report;
        EXPECT_FALSE(OpenReported("menu-misplaced",
                                  std::string("<SKIN>") + (inMenu ? "" : test.content) +
                                      "<POPUP_MENU id='menu'><MENU_ITEM name='Before'/>" +
                                      (inMenu ? test.content : "<MENU_ITEM action_id='missing'/>") +
                                      "<MENU_ITEM name='After'/></POPUP_MENU><ROW/></SKIN>",
                                  report));
        EXPECT_NE(std::string::npos, report.find(test.message)) << report;
        if (inMenu) {
            EXPECT_EQ(std::string::npos, report.find("outside of a menu"))
                << "the items after the refused popup menu are the outer one's\n"
                << report;
        }
    }
}

// The folders of a FILE_SELECT_MENU, made for each test.
class FileSelectMenu : public SkinMenu {
protected:
    FileSelectMenu() {
        for (const char *folder : {"files", "files\\sub", "other"})
            CreateDirectoryA(SkinPath(folder).c_str(), nullptr);
        for (const char *file :
             {"files\\a.wav", "files\\b.WAV", "files\\c.txt", "files\\.wav", "files\\sub\\d.wav", "other\\e.wav"})
            WriteFile(file, "");
    }
    // A menu over both folders with both as roots, bound to "path", "name" and "root".
    std::string Skin(const char *types, const char *scan = "true") {
        const std::string folders = SkinPath("files") + ";" + SkinPath("other");
        return "<SKIN><STRING id='path'/><STRING id='name' default='none'/>"
               "<PARAM id='root' type='integer' min='-1' max='4' default='-1'/>"
               "<EXPOSED_OBJECTS object_ids='files.Popup;files.Refresh;files.selected_file_index'/>"
               "<FILE_SELECT_MENU id='files' name='Files' directories='" +
               folders + "' root_path='" + folders + "' file_types='" + types + "' scan_on_load='" + scan +
               "' file_path_string_id='path' file_name_string_id='name' root_path_index_param_id='root'/>"
               "<ROW/></SKIN>";
    }
    Wexel::DataModel::Objects::ICaptureParam &Selection() {
        return *Objects().GetParam("files.selected_file_index", false);
    }
    std::string Path() { return Objects().GetString("path", false)->GetValue(); }
    std::string Name() { return Objects().GetString("name", false)->GetValue(); }
    double Root() { return Objects().GetParam("root", false)->GetValue(); }
};

// The folders come first as sub-menus, then the files the types admit; letter case counts in an
// extension, and a name that is only an extension is no file.
TEST_F(FileSelectMenu, ListsTheFoldersThenTheFilesOfTheTypes) {
    struct {
        const char *types;
        std::vector<std::string> files, sub;
    } const cases[] = {
        {"*.wav", {"a", "e"}, {"d"}},
        {"*.WAV;*.txt", {"b", "c"}, {}},
        {"*.*", {"a", "b", "c", "e"}, {"d"}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.types);
        ASSERT_TRUE(Open("file-menu", Skin(test.types)));
        ShownMenu shown = Popup("files.Popup", -1, "SkinFileSelectMenu");
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ("sub", shown.front().label);
        EXPECT_EQ(test.sub, shown.front().subLabels);
        std::vector<std::string> files = LabelsOf(ShownMenu(shown.begin() + 1, shown.end()));
        std::sort(files.begin(), files.end());
        EXPECT_EQ(test.files, files);
        EXPECT_EQ(double(test.files.size() + test.sub.size() - 1), Selection().GetInfo().GetMax());
    }
}

// Choosing a file writes its path relative to its root, the root's index and its name; a path
// written to the string selects its file, and one of no file selects nothing (the index says -1)
// and writes nothing else.
TEST_F(FileSelectMenu, TheSelectionFollowsTheParameterAndThePath) {
    ASSERT_TRUE(Open("file-menu", Skin("*.wav", "false")));
    EXPECT_EQ(-1, Selection().GetValue());
    EXPECT_EQ(-1, Selection().GetInfo().GetMax()) << "nothing listed before the scan";
    Run("files.Refresh");
    ASSERT_EQ(2, Selection().GetInfo().GetMax());
    for (int index = 0; index < 3; ++index) {
        Selection().SetValue(index);
        if (Name() == "e") {
            EXPECT_EQ("e.wav", Path());
            EXPECT_EQ(1, Root());
        } else {
            EXPECT_EQ(0, Root()) << Name();
            EXPECT_EQ(Name() == "d" ? "sub\\d.wav" : "a.wav", Path());
        }
    }
    Selection().SetValue(1);
    const std::string kept = Name();
    Selection().SetValue(-1);
    EXPECT_EQ(kept, Name()) << "no entry's index changes nothing";

    Objects().GetString("path", false)->SetValue("a.wav");
    EXPECT_EQ("a", Name());
    const ShownMenu shown = Popup("files.Popup", -1, "SkinFileSelectMenuSelected");
    for (const CShownItem &item : shown)
        EXPECT_EQ(item.label == "a", item.checked) << item.label;
    Objects().GetString("path", false)->SetValue("sub/d.wav");
    EXPECT_EQ("d", Name());
    const double selected = Selection().GetValue();
    Run("files.Refresh");
    EXPECT_EQ(selected, Selection().GetValue()) << "a rescan keeps the selection";
    Objects().GetString("path", false)->SetValue("nowhere.wav");
    EXPECT_EQ("d", Name()) << "a path of no file writes nothing";
    EXPECT_EQ(-1, Selection().GetValue()) << "and selects nothing";
}

// Folders too deep below a listed one are left out: a skin may name a folder whose tree has no end
// (a link to itself), or no end in reason.
TEST_F(FileSelectMenu, FoldersTooDeepAreLeftOut) {
    std::string folder = "deep";
    for (int level = 0; level <= 11; ++level) {
        CreateDirectoryA(SkinPath(folder).c_str(), nullptr);
        WriteFile(folder + "\\f.wav", "");
        folder += "\\l" + std::to_string(level);
    }
    ASSERT_TRUE(Open("deep-menu", "<SKIN><EXPOSED_OBJECTS object_ids='deep.selected_file_index'/>"
                                  "<FILE_SELECT_MENU id='deep' directories='" +
                                      SkinPath("deep") + "' file_types='*.wav'/><ROW/></SKIN>"));
    // The listed folder's file and those of the 8 levels below it.
    EXPECT_EQ(8, Objects().GetParam("deep.selected_file_index", false)->GetInfo().GetMax());
}

// Links and junctions (reparse points) are neither listed nor followed, folders or files: a link
// back to a folder above would list that folder again down to the depth limit. Wine reports its
// links as plain folders, so the entries come from a table, as the file system would report them.
TEST(FileSelectMenuListing, LinksAndJunctionsAreNeitherListedNorFollowed) {
    using Wexel::AppEngine::CFolderEntry;
    const std::map<std::string, std::vector<CFolderEntry>> folders = {
        {"C:\\music",
         {{".", true, false},
          {"..", true, false},
          {"loop", true, true},
          {"sub", true, false},
          {"a.wav", false, false},
          {"elsewhere.wav", false, true}}},
        {"C:\\music\\sub", {{".", true, false}, {"..", true, false}, {"b.wav", false, false}}},
        {"C:\\music\\loop", {{"loop", true, false}, {"c.wav", false, false}}},
    };
    std::vector<std::string> listed;
    Wexel::GUI::CMenu menu("music");
    Wexel::AppEngine::CDirectoryMenuBuilder builder(menu, "C:\\music", "*.wav", "");
    builder.SetFolderLister([&](const std::string &folder) {
        listed.push_back(folder);
        const auto found = folders.find(folder);
        return found == folders.end() ? std::vector<CFolderEntry>() : found->second;
    });
    builder.Refresh();
    EXPECT_EQ((std::vector<std::string>{"C:\\music", "C:\\music\\sub"}), listed);
    const ShownMenu shown = ReadMenu(menu.GetHandle());
    EXPECT_EQ((std::vector<std::string>{"sub", "a"}), LabelsOf(shown));
    ASSERT_EQ(2u, shown.size());
    EXPECT_EQ(std::vector<std::string>{"b"}, shown[0].subLabels);
    EXPECT_EQ(2, builder.GetEntryCount());
}

// A skin lists no network, device or long-path folder: the listing alone would connect to the
// host. The local folders beside them are listed.
TEST(FileSelectMenuListing, NoNetworkOrDeviceFolderIsListed) {
    std::vector<std::string> listed;
    Wexel::GUI::CMenu menu("music");
    Wexel::AppEngine::CDirectoryMenuBuilder builder(
        menu, "\\\\host\\share\\music;//host/music;\\\\?\\C:\\music;\\\\.\\C:\\music;C:\\music\\COM1;C:\\music",
        "*.wav", "");
    builder.SetFolderLister([&](const std::string &folder) {
        listed.push_back(folder);
        return std::vector<Wexel::AppEngine::CFolderEntry>{};
    });
    builder.Refresh();
    EXPECT_EQ(std::vector<std::string>{"C:\\music"}, listed);
}

} // namespace SkinMenuTest
