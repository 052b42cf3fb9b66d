#include "Wexel/GUI/Dialogs/FolderSelectDialog.h"

#include "GUI/Support/DialogDriver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace FolderSelectDialogTest {

using Wexel::GUI::Dialogs::CFolderSelectDialog;

// The shell's folder dialog, driven by a second thread.
class FolderSelectDialog : public ::testing::Test {
protected:
    // A folder of the drive's root: Wine's folder dialog opens on a deeper folder at one of its
    // ancestors (the user's profile for the temporary folder).
    FolderSelectDialog() : m_folder("C:\\WexelFolderDialog" + std::to_string(GetCurrentProcessId())) {
        CreateDirectoryA(m_folder.c_str(), nullptr);
    }
    ~FolderSelectDialog() override { RemoveDirectoryA(m_folder.c_str()); }

    // Runs the dialog, pressing the button once it shows; the chosen path or "(none)", and the
    // texts the dialog showed.
    std::string Run(CFolderSelectDialog &dialog, int button, bool expectChosen, std::string *texts = nullptr) {
        char *path = nullptr;
        bool chosen;
        {
            GUITest::CDialogDriver driver([button, texts](GUITest::CDialogDriver &driver) {
                HWND found = driver.WaitForDialog();
                if (!found)
                    return;
                if (texts)
                    *texts = GUITest::CDialogDriver::TextsOf(found);
                driver.Press(found, button);
            });
            chosen = dialog.Display(nullptr, path);
            EXPECT_EQ("", driver.Finish());
        }
        EXPECT_EQ(expectChosen, chosen);
        EXPECT_EQ(chosen, path != nullptr);
        const std::string result = path ? path : "(none)";
        delete[] path;
        return result;
    }

    std::string m_folder;
};

TEST_F(FolderSelectDialog, OkReturnsTheInitialFolderItOpenedOn) {
    CFolderSelectDialog dialog;
    std::string forwardSlashes = m_folder;
    for (char &c : forwardSlashes)
        if (c == '\\')
            c = '/';
    dialog.SetInitialFolder((forwardSlashes + "/.").c_str());
    dialog.SetTitle("Choose the presets folder");
    std::string texts;
    const std::string chosen = Run(dialog, IDOK, true, &texts);
    EXPECT_EQ(0, lstrcmpiA(m_folder.c_str(), chosen.c_str())) << chosen;
    EXPECT_NE(std::string::npos, texts.find("Choose the presets folder\n")) << texts;
}

TEST_F(FolderSelectDialog, CancelReturnsNoPath) {
    CFolderSelectDialog dialog;
    dialog.SetInitialFolder(m_folder.c_str());
    EXPECT_EQ("(none)", Run(dialog, IDCANCEL, false));
}

} // namespace FolderSelectDialogTest
