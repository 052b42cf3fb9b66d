// The skin that a host's project or a preset names: one inside the skin folders opens, any other is
// kept in the state as it was but never opened (the global skin shows in its place, and the user
// is told once), unless the user chose it through the editor's own menu, as the editor's undo
// history remembers.
#include "Audio/Plugin/Editor/EditorTestSupport.h"

#include "GUI/Support/DialogDriver.h"
#include "Support/FolderLinks.h"

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/Serialization/HistoryContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace DocumentSkinTest {

using namespace EditorTest;
using GUITest::CDialogDriver;
using Wexel::Serialization::CMemDataObject;

const char *const NotOpened = "that the project or preset names was not opened";

class DocumentSkin : public EditorFixture {
protected:
    // Runs the action while the driver answers the count of dialogs given: a file dialog gets the
    // typed path (or is cancelled without one), a box is confirmed. Each is noted by its title, and
    // a box that tells of a refused skin as "refused".
    std::vector<std::string> Answering(int count, const std::function<void()> &action, const std::string &typed = "") {
        std::vector<std::string> seen;
        CDialogDriver driver([&](CDialogDriver &driver) {
            for (int i = 0; i < count; ++i) {
                HWND dialog = driver.WaitForDialog();
                if (!dialog)
                    return;
                const std::string title = CDialogDriver::TextOf(dialog);
                const bool refused = CDialogDriver::TextsOf(dialog).find(NotOpened) != std::string::npos;
                seen.push_back(refused ? title + ": refused" : title);
                if (title == "Choose skin for current preset" && !typed.empty()) {
                    if (!driver.TypeIntoFileName(dialog, typed.c_str()))
                        return;
                    CDialogDriver::Press(dialog, IDOK);
                } else {
                    CDialogDriver::Press(dialog, title == "Choose skin for current preset" ? IDCANCEL : IDOK);
                }
                driver.WaitUntilGone(dialog);
            }
        });
        action();
        EXPECT_EQ("", driver.Finish());
        return seen;
    }

    // A state that names the skin file as stored, as a project or a preset holds it.
    static CMemDataObject StateNaming(const std::string &stored) {
        CMemDataObject state;
        state.WriteInt("version", 1);
        state.WriteBool("useDefault", false);
        state.WriteString("skinFile", stored.c_str());
        state.WriteBool("changedSincePresetLoaded", false);
        return state;
    }
    static std::string Text(const CMemDataObject &state, const char *key) {
        char *text = nullptr;
        if (!state.ReadString(key, &text))
            return "missing";
        std::string value = text ? text : "";
        delete[] text;
        return value;
    }
    static std::string Forward(std::string path) {
        for (char &c : path)
            c = c == '\\' ? '/' : c;
        return path;
    }
    int ShownWidth(CAudioPluginSkinGUI &editor) {
        int width = 0, height = 0;
        editor.GetSize(width, height);
        return width;
    }

    // A blue skin of 90 by 60 where the user keeps downloads, outside both skin folders.
    std::string Downloaded() {
        const std::string folder = m_root + "\\Downloads";
        CreateDirectoryA(folder.c_str(), nullptr);
        const std::string path = folder + "\\Hostile.xml";
        PluginTest::WriteFile(path, ColorSkin("#0000C0", 90, 60));
        return path;
    }
};

// However the path reaches outside the skin folders (absolute, climbing out of a folder's marker,
// on a share), the skin is not opened: the green factory skin shows at its size, the user is told
// once, and the state keeps the path as it was read.
TEST_F(DocumentSkin, ASkinOutsideTheSkinFoldersIsKeptButNotOpenedAndTheUserIsToldOnce) {
    const std::string hostile = Downloaded();
    PluginTest::WriteFile(m_root + "\\Documents\\Hostile.xml", ColorSkin("#0000C0", 90, 60));
    const std::string cases[] = {
        Forward(hostile),
        hostile,
        "%FACTORY_SKINS_PATH%/../../Downloads/Hostile.xml",
        "%USER_SKINS_PATH%/../Hostile.xml",
        "//server/share/Hostile.xml",
    };
    for (const std::string &stored : cases) {
        SCOPED_TRACE(stored);
        CAudioPluginSkinGUI editor;
        editor.Connect(&m_connections);
        const CMemDataObject document = StateNaming(stored);
        ASSERT_TRUE(editor.DeSerializeFrom(document));
        bool opened = false;
        EXPECT_EQ(std::vector<std::string>{"Information: refused"},
                  Answering(1, [&] { opened = editor.Open(m_pane->Handle()); }));
        ASSERT_TRUE(opened);
        EXPECT_TRUE(editor.GetSkinWidget().IsLoaded());
        EXPECT_EQ(120, ShownWidth(editor));
        EXPECT_FALSE(editor.UsesGlobalSkin());
        CMemDataObject written;
        ASSERT_TRUE(editor.SerializeTo(written));
        EXPECT_EQ(Forward(stored), Text(written, "skinFile"));
        // Opened again, or read again from the same document, it says nothing more.
        editor.Close();
        EXPECT_TRUE(Answering(0, [&] {
                        editor.Open(m_pane->Handle());
                        editor.DeSerializeFrom(document);
                    }).empty());
        EXPECT_EQ(120, ShownWidth(editor));
        // "Save As Global Skin" does not make the refused file the global skin.
        editor.SaveAsGlobalSkin();
        EXPECT_EQ(m_folders->GetDefaultSkinFilePath(), GlobalSkin());
        editor.Close();
    }
}

TEST_F(DocumentSkin, ASkinInsideTheSkinFoldersOpensFromADocument) {
    const std::string blue = UserSkin("Blue.xml", ColorSkin("#0000C0", 90, 60));
    Connect();
    ASSERT_TRUE(m_editor->DeSerializeFrom(StateNaming("%USER_SKINS_PATH%/Blue.xml")));
    EXPECT_TRUE(Answering(0, [&] { ASSERT_TRUE(OpenEditor()); }).empty());
    EXPECT_EQ(90, ShownWidth(*m_editor));
    EXPECT_EQ(blue, m_editor->GetSkinFilePath());
    m_editor->Close();
}

// Folders of the user skins folder that are links (made on the Unix side under Wine, as one that
// was there before would be): a document's skin behind a link that leads out of the skin folders
// is not opened; behind one that stays inside, it is.
TEST_F(DocumentSkin, ASkinBehindALinkOpensOnlyWhenTheLinkLeadsInsideTheSkinFolders) {
    Downloaded();
    const std::string userSkins = m_folders->GetUserSkinsFolder();
    CreateDirectoryA((userSkins + "Blue").c_str(), nullptr);
    UserSkin("Blue\\Blue.xml", ColorSkin("#0000C0", 90, 60));
    ASSERT_TRUE(WexelTest::MakeFolderLink(userSkins + "Downloads", m_root + "\\Downloads"));
    ASSERT_TRUE(WexelTest::MakeFolderLink(userSkins + "Alias", userSkins + "Blue"));
    const struct {
        const char *stored;
        int width;
        std::vector<std::string> boxes;
    } cases[] = {
        {"%USER_SKINS_PATH%/Downloads/Hostile.xml", 120, {"Information: refused"}},
        {"%USER_SKINS_PATH%/Alias/Blue.xml", 90, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        CAudioPluginSkinGUI editor;
        editor.Connect(&m_connections);
        ASSERT_TRUE(editor.DeSerializeFrom(StateNaming(c.stored)));
        EXPECT_EQ(c.boxes,
                  Answering(static_cast<int>(c.boxes.size()), [&] { ASSERT_TRUE(editor.Open(m_pane->Handle())); }));
        EXPECT_EQ(c.width, ShownWidth(editor));
        editor.Close();
    }
    WexelTest::RemoveFolderLink(userSkins + "Downloads");
    WexelTest::RemoveFolderLink(userSkins + "Alias");
}

// The user chose the file through the editor's "Load..." dialog: it opens, and the history's
// snapshot says so, so that undo and redo open it again; a document that says the same is not
// believed.
TEST_F(DocumentSkin, ASkinTheUserChoseOutsideTheFoldersOpensAndOnlyTheHistoryRemembersTheChoice) {
    const std::string hostile = Downloaded();
    Connect();
    ASSERT_TRUE(OpenEditor());
    EXPECT_EQ(std::vector<std::string>{"Choose skin for current preset"},
              Answering(
                  1, [&] { m_editor->LoadSkinFromFile(); }, hostile));
    EXPECT_EQ(hostile, m_editor->GetSkinFilePath());
    EXPECT_EQ(90, ShownWidth(*m_editor));

    Wexel::Containers::CNamedAttributes history;
    history.SetValue(Wexel::Serialization::HistoryContextName, Wexel::Serialization::HistoryContextValue);
    CMemDataObject snapshot(&history);
    ASSERT_TRUE(m_editor->SerializeTo(snapshot));
    EXPECT_EQ(Text(snapshot, "skinFile"), Text(snapshot, "userSkinFile"));
    CMemDataObject document;
    ASSERT_TRUE(m_editor->SerializeTo(document));
    EXPECT_EQ("missing", Text(document, "userSkinFile"));
    CMemDataObject forged(document);
    forged.WriteString("userSkinFile", Text(snapshot, "userSkinFile").c_str());
    m_editor->Close();

    const struct {
        const char *name;
        const CMemDataObject &state;
        int width;
        std::vector<std::string> boxes;
    } cases[] = {
        {"history", snapshot, 90, {}},
        {"document", document, 120, {"Information: refused"}},
        {"forged document", forged, 120, {"Information: refused"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CAudioPluginSkinGUI editor;
        editor.Connect(&m_connections);
        ASSERT_TRUE(editor.DeSerializeFrom(c.state));
        EXPECT_EQ(c.boxes,
                  Answering(static_cast<int>(c.boxes.size()), [&] { ASSERT_TRUE(editor.Open(m_pane->Handle())); }));
        EXPECT_EQ(c.width, ShownWidth(editor));
        EXPECT_EQ(hostile, editor.GetSkinFilePath());
        editor.Close();
    }
}

} // namespace DocumentSkinTest
