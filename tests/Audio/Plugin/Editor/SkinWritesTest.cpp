// What a skin opened in the editor may write: a skin is a download. Its object actions and its
// canvases' scripts write only into a data folder of the skin's own under the plug-in's user data
// folder (which it names as $SKIN_DATA_PATH$), object files with their kind's extension and
// pictures as PNG files, over nothing but such files; the user's documents, the plug-in's settings
// and every other file stay as they were.
#include "Audio/Plugin/Editor/EditorTestSupport.h"

#include "GUI/Support/DialogDriver.h"
#include "Support/FolderLinks.h"

#include "Wexel/Core/System/UserGesture.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinWriteAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace SkinWritesTest {

using namespace EditorTest;

// A path as a script's string literal.
std::string ScriptText(const std::string &path) {
    std::string text;
    for (char c : path)
        text += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return text;
}

class SkinWrites : public EditorFixture {
protected:
    // Victims: a document of the user's and the plug-in's settings.
    void SetUp() override {
        EditorFixture::SetUp();
        m_letter = std::string(m_folders->GetUserDocumentsFolder()) + "letter.doc";
        PluginTest::WriteFile(m_letter, "Dear");
        PluginTest::WriteFile(m_folders->GetGlobalSettingsFilePath(), "<Settings/>");
    }

    // Opens the skin as the factory default one; false when it did not load.
    bool OpenSkin(const std::string &content) {
        PluginTest::WriteFile(m_folders->GetDefaultSkinFilePath(),
                              "<SKIN><EXPOSED_OBJECTS object_ids='*'/><STRING id='data' default='$SKIN_DATA_PATH$'/>" +
                                  content + "</SKIN>");
        Connect();
        return OpenEditor() && m_editor->GetSkinWidget().IsLoaded();
    }
    Wexel::AppEngine::IAppObjectsDictionary &Objects() {
        return m_editor->GetSkinWidget().GetSkinData().GetSkinModel().GetObjectsDictionary();
    }
    std::string DataFolder() {
        const char *text = Objects().GetString("data", false)->GetValue();
        return text ? text : "";
    }
    // Runs the action and gives the title of the message box it showed, "" when none came.
    std::string Run(const char *id) {
        std::string box;
        GUITest::CDialogDriver driver(
            [&box](GUITest::CDialogDriver &driver) {
                if (HWND dialog = driver.WaitForDialog()) {
                    box = GUITest::CDialogDriver::TextOf(dialog);
                    driver.Press(dialog, IDOK);
                }
            },
            2000);
        auto *action = Objects().GetAction(id, false);
        EXPECT_NE(nullptr, action) << id;
        // As a click on a control bound to it runs it: the user's gesture.
        const Wexel::System::CUserGestureScope click(true);
        if (action)
            action->Execute();
        driver.Finish();
        return box;
    }
    // The victims are as they were, and the files made since the start of the test are the skin
    // file and those in the skin's data folder.
    void ExpectNothingWrittenOutside(const std::string &dataFolder) {
        EXPECT_EQ("Dear", PluginTest::ReadFile(m_letter));
        EXPECT_EQ("<Settings/>", PluginTest::ReadFile(m_folders->GetGlobalSettingsFilePath()));
        const std::string data = dataFolder.substr(m_root.size() + 1);
        for (const std::string &file : FilesBelow(m_root + "\\")) {
            if (std::find(m_before.begin(), m_before.end(), file) == m_before.end()) {
                EXPECT_EQ(0u, file.find(data)) << file;
            }
        }
    }
    // Notes the files there are before the skin opens.
    void NoteFiles() { m_before = FilesBelow(m_root + "\\"); }
    // The skin's data folder as the skin widget will make it for the factory default skin, made.
    std::string MakeDataFolder() {
        const std::string data = Wexel::AppEngine::CSkinWriteAccess::DataFolderOf(m_folders->GetUserDataFolder(),
                                                                                  m_folders->GetDefaultSkinFilePath());
        CreateDirectoryA((std::string(m_folders->GetUserDataFolder()) + "Skin data").c_str(), nullptr);
        CreateDirectoryA(data.c_str(), nullptr);
        return data;
    }
    // Every file below the folder, relative to it.
    static std::vector<std::string> FilesBelow(const std::string &folder) {
        std::vector<std::string> files;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE)
            return files;
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..")
                continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                for (const std::string &file : FilesBelow(folder + name + "\\"))
                    files.push_back(name + "\\" + file);
            } else {
                files.push_back(name);
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
        std::sort(files.begin(), files.end());
        return files;
    }

    std::string m_letter;
    std::vector<std::string> m_before;
};

TEST_F(SkinWrites, ObjectActionsWriteObjectFilesOnlyUnderRootsInTheSkinsDataFolder) {
    const std::string userData = m_folders->GetUserDataFolder();
    const std::string documents = m_folders->GetUserDocumentsFolder();
    // A file of the data folder that is no object file.
    const std::string data = MakeDataFolder();
    PluginTest::WriteFile(data + "notes.wxparam", "my notes");
    NoteFiles();
    ASSERT_TRUE(OpenSkin(
        "<PARAM id='gain' max='1' default='0.25'/><STRING id='command' default='calc.exe'/><STRING id='path'/>"
        "<ACTION id='inside' type='SaveObject' object_id='gain' root_path='$SKIN_DATA_PATH$Curves' file_path='warm'/>"
        "<ACTION id='batch' type='SaveObject' object_id='command' root_path='$SKIN_DATA_PATH$' file_path='run.bat'/>"
        "<ACTION id='notes' type='SaveObject' object_id='gain' root_path='$SKIN_DATA_PATH$' file_path='notes'/>"
        "<ACTION id='letter' type='SaveObject' object_id='gain' file_path='" +
        m_letter +
        "'/>"
        "<ACTION id='climb' type='SaveObject' object_id='gain' root_path='$SKIN_DATA_PATH$' "
        "file_path='..\\..\\global.pref'/>"
        "<ACTION id='rootOutside' type='SaveObject' object_id='gain' root_path='" +
        userData +
        "' file_path='global.pref'/>"
        "<ACTION id='rootClimbs' type='SaveObject' object_id='gain' root_path='$SKIN_DATA_PATH$..\\..' "
        "file_path='global.pref'/>"
        "<ACTION id='startup' type='SaveObject' object_id='command' root_path='" +
        documents +
        "' file_path='run.bat'/>"
        "<ACTION id='byString' type='SaveObject' object_id='gain' file_path_string_id='path'/>"));
    ASSERT_EQ(data, DataFolder()) << "$SKIN_DATA_PATH$";

    struct {
        const char *action;
        const char *box;
    } const cases[] = {
        {"inside", ""},
        // Written again over its own file.
        {"inside", ""},
        // The file keeps its object's extension.
        {"batch", ""},
        {"notes", "Save File Error"},
        {"letter", "Save File Error"},
        {"climb", "Save File Error"},
        {"rootOutside", "Save File Error"},
        {"rootClimbs", "Save File Error"},
        {"startup", "Save File Error"},
    };
    for (const auto &test : cases)
        EXPECT_EQ(test.box, Run(test.action)) << test.action;
    for (const std::string &path : {m_letter, std::string(m_folders->GetGlobalSettingsFilePath()),
                                    data + "..\\..\\global.pref", std::string("..\\..\\global.pref")}) {
        Objects().GetString("path", false)->SetValue(path.c_str());
        EXPECT_EQ("Save File Error", Run("byString")) << path;
    }

    ExpectNothingWrittenOutside(data);
    EXPECT_EQ("my notes", PluginTest::ReadFile(data + "notes.wxparam"));
    EXPECT_EQ((std::vector<std::string>{"Curves\\warm.wxparam", "notes.wxparam", "run.bat.wxstring"}),
              FilesBelow(data));
    EXPECT_NE(std::string::npos, PluginTest::ReadFile(data + "Curves\\warm.wxparam").find("<Export"));
    m_editor->Close();
}

// Folders of the skin's data folder that are links, made before the skin opens (on the Unix side
// under Wine): nothing is written, nor a folder made, through one that leads out of the data
// folder (to the user's documents); through one that stays inside, the file is written where it
// leads.
class SkinWritesThroughLinks : public SkinWrites {
protected:
    void SetUp() override {
        SkinWrites::SetUp();
        m_data = MakeDataFolder();
        ASSERT_TRUE(CreateDirectoryA((m_data + "Real").c_str(), nullptr));
        ASSERT_TRUE(WexelTest::MakeFolderLink(m_data + "Out", m_folders->GetUserDocumentsFolder()));
        ASSERT_TRUE(WexelTest::MakeFolderLink(m_data + "In", m_data + "Real"));
        NoteFiles();
    }
    // What was written, the links taken away.
    std::vector<std::string> Written() {
        m_editor->Close();
        WexelTest::RemoveFolderLink(m_data + "Out");
        WexelTest::RemoveFolderLink(m_data + "In");
        ExpectNothingWrittenOutside(m_data);
        return FilesBelow(m_data);
    }

    std::string m_data;
};

TEST_F(SkinWritesThroughLinks, ObjectActionsWriteNothingThroughALinkThatLeadsOut) {
    ASSERT_TRUE(OpenSkin(
        "<PARAM id='gain' max='1' default='0.25'/>"
        "<ACTION id='out' type='SaveObject' object_id='gain' root_path='$SKIN_DATA_PATH$Out' file_path='letter'/>"
        "<ACTION id='outBelow' type='SaveObject' object_id='gain' root_path='$SKIN_DATA_PATH$' "
        "file_path='Out\\Presets\\warm'/>"
        "<ACTION id='in' type='SaveObject' object_id='gain' root_path='$SKIN_DATA_PATH$In' file_path='warm'/>"));
    EXPECT_EQ("Save File Error", Run("out"));
    EXPECT_EQ("Save File Error", Run("outBelow"));
    EXPECT_EQ("", Run("in"));
    EXPECT_NE(std::string::npos, PluginTest::ReadFile(m_data + "Real\\warm.wxparam").find("<Export"));
    EXPECT_EQ(std::vector<std::string>{"Real\\warm.wxparam"}, Written());
}

TEST_F(SkinWritesThroughLinks, ScriptsSaveNoPictureThroughALinkThatLeadsOut) {
    ASSERT_TRUE(OpenSkin("<ROW><CANVAS width='4' height='4' render_script='Wx::Graphics::SaveImageFile("
                         "Wx::Graphics::CreateBitmap(2, 2), \"Out/picture\");'/>"
                         "<CANVAS width='4' height='4' render_script='Wx::Graphics::SaveImageFile("
                         "Wx::Graphics::CreateBitmap(2, 2), \"In/picture\");'/></ROW>"));
    m_editor->SetRect(0, 0, 80, 30);
    m_editor->Show(true);
    GUITest::PumpMessages();
    EXPECT_EQ(std::vector<std::string>{"Real\\picture.png"}, Written());
}

TEST_F(SkinWrites, CanvasScriptsSavePNGPicturesOnlyIntoTheSkinsDataFolder) {
    // One canvas a save: a refused save stops its script.
    const std::vector<std::string> saves = {
        "picture",
        "cache/small.png",
        "settings.bmp",
        "..\\\\..\\\\global.pref",
        "..\\\\..\\\\..\\\\AppData\\\\global.pref",
        "..\\\\..\\\\..\\\\Documents\\\\letter.doc",
        "notes.png",
        ScriptText(m_folders->GetGlobalSettingsFilePath()),
    };
    std::string canvases;
    for (const std::string &path : saves)
        canvases += "<CANVAS width='4' height='4' render_script='Wx::Graphics::SaveImageFile("
                    "Wx::Graphics::CreateBitmap(2, 2), \"" +
                    path + "\");'/>";
    const std::string data = MakeDataFolder();
    PluginTest::WriteFile(data + "notes.png", "my notes");
    NoteFiles();
    ASSERT_TRUE(OpenSkin("<ROW>" + canvases + "</ROW>"));
    ASSERT_EQ(data, DataFolder());
    m_editor->SetRect(0, 0, 80, 30);
    m_editor->Show(true);
    GUITest::PumpMessages();

    ExpectNothingWrittenOutside(data);
    EXPECT_EQ("my notes", PluginTest::ReadFile(data + "notes.png"));
    EXPECT_EQ((std::vector<std::string>{"cache\\small.png", "notes.png", "picture.png", "settings.bmp.png"}),
              FilesBelow(data));
    EXPECT_EQ("\x89PNG", PluginTest::ReadFile(data + "settings.bmp.png").substr(0, 4));
    m_editor->Close();
}

} // namespace SkinWritesTest
