// A skin that cannot be loaded: the editor says so, lets the user choose another file, then falls
// back to the global skin and at last to the factory default skin, which then becomes the global
// skin. Every box and dialog is answered by the dialog driver, in the order it comes.
#include "Audio/Plugin/Editor/EditorTestSupport.h"

#include "GUI/Support/DialogDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace SkinFallbackTest {

using namespace EditorTest;
using GUITest::CDialogDriver;

const char *const CouldNotLoad = "Could not load skin. Please choose a valid skin file or cancel.";
const char *const ChooseForPreset = "Choose skin for current preset";
const char *const ChooseGlobal = "Choose global skin";
const char *const LoadingGlobal = "Loading global skin.";
const char *const GlobalFailed = "Could not load global skin. Loading factory default skin instead.";
const char *const Reinstall = "Could not load factory default skin. Please reinstall the software.";
const char *const LoadReport = "WEXML Loading Error";

class SkinFallback : public EditorFixture {
protected:
    // Runs the action while the driver answers the given count of dialogs: the file dialogs are
    // cancelled, the boxes confirmed. Each dialog is noted by its title, or, for the editor's own
    // boxes, by its message.
    template <class Action> std::vector<std::string> Answering(int count, Action action) {
        std::vector<std::string> seen;
        CDialogDriver driver([&](CDialogDriver &driver) {
            for (int i = 0; i < count; ++i) {
                HWND dialog = driver.WaitForDialog();
                if (!dialog)
                    return;
                const std::string title = CDialogDriver::TextOf(dialog);
                const std::string texts = CDialogDriver::TextsOf(dialog);
                std::string noted = title;
                for (const char *message : {CouldNotLoad, LoadingGlobal, GlobalFailed, Reinstall})
                    if (texts.find(message) != std::string::npos)
                        noted = title + ": " + message;
                seen.push_back(noted);
                driver.Press(dialog, title == ChooseForPreset || title == ChooseGlobal ? IDCANCEL : IDOK);
                driver.WaitUntilGone(dialog);
            }
        });
        action();
        EXPECT_EQ("", driver.Finish());
        return seen;
    }

    std::string Broken(const std::string &name) { return UserSkin(name, "<SKIN><ROW>"); }
};

TEST_F(SkinFallback, APresetSkinThatFailsFallsBackToTheGlobalSkinThenToTheFactoryDefault) {
    Connect();
    m_settings->SetSkinFile(Broken("global.xml").c_str());
    m_editor->SetPresetSkinFile(Broken("preset.xml").c_str());
    bool opened = false;
    const auto seen = Answering(6, [&] { opened = OpenEditor(); });
    const std::vector<std::string> expected = {
        LoadReport,      std::string("Error: ") + CouldNotLoad,
        ChooseForPreset, std::string("Information: ") + LoadingGlobal,
        LoadReport,      std::string("Error: ") + GlobalFailed,
    };
    ASSERT_TRUE(opened);
    EXPECT_EQ(expected, seen);
    EXPECT_TRUE(m_editor->GetSkinWidget().IsLoaded());
    EXPECT_TRUE(m_editor->UsesGlobalSkin());
    EXPECT_EQ(m_folders->GetDefaultSkinFilePath(), std::string(m_editor->GetSkinFilePath()));
    // The skin shown as global skin is now the stored global skin.
    EXPECT_EQ(m_folders->GetDefaultSkinFilePath(), GlobalSkin());
    m_editor->Close();
}

TEST_F(SkinFallback, WithoutAFactoryDefaultSkinTheEditorStaysEmptyAndSaysSo) {
    PluginTest::WriteFile(m_folders->GetDefaultSkinFilePath(), "<SKIN");
    Connect();
    bool opened = false;
    const auto seen = Answering(5, [&] { opened = OpenEditor(); });
    const std::vector<std::string> expected = {
        LoadReport, std::string("Error: ") + CouldNotLoad, ChooseGlobal, LoadReport, std::string("Error: ") + Reinstall,
    };
    EXPECT_TRUE(opened);
    EXPECT_EQ(expected, seen);
    EXPECT_FALSE(m_editor->GetSkinWidget().IsLoaded());
    m_editor->Close();
}

TEST_F(SkinFallback, AMissingGlobalSkinFileFallsBackToTheFactoryDefaultAndIsReplaced) {
    m_settings->SetSkinFile((m_root + "\\Gone\\gone.xml").c_str());
    Connect();
    bool opened = false;
    const auto seen = Answering(3, [&] { opened = OpenEditor(); });
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(std::string("Error: ") + CouldNotLoad, seen[1]);
    EXPECT_EQ(ChooseGlobal, seen[2]);
    EXPECT_TRUE(m_editor->GetSkinWidget().IsLoaded());
    EXPECT_EQ(m_folders->GetDefaultSkinFilePath(), GlobalSkin());
    m_editor->Close();
}

} // namespace SkinFallbackTest
