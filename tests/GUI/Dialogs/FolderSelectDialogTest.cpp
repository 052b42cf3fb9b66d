#include "Wexel/GUI/Dialogs/FolderSelectDialog.h"

#include "Wexel/Core/System/Sync/ModalWait.h"

#include "GUI/Support/DialogDriver.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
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

    // Runs the dialog, pressing the button once it has shown for the milliseconds given; the chosen
    // path or "(none)", and the texts the dialog showed.
    std::string Run(CFolderSelectDialog &dialog, int button, bool expectChosen, std::string *texts = nullptr,
                    DWORD heldFor = 0) {
        char *path = nullptr;
        bool chosen;
        {
            GUITest::CDialogDriver driver([button, texts, heldFor](GUITest::CDialogDriver &driver) {
                HWND found = driver.WaitForDialog();
                if (!found)
                    return;
                if (texts)
                    *texts = GUITest::CDialogDriver::TextsOf(found);
                Sleep(heldFor);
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

// The time the dialog is open is the user's: the thread's modal waits grow by it.
TEST_F(FolderSelectDialog, CancelReturnsNoPathAndTheTimeItWasOpenIsAModalWait) {
    CFolderSelectDialog dialog;
    dialog.SetInitialFolder(m_folder.c_str());
    const auto before = Wexel::System::ModalWaitTime();
    EXPECT_EQ("(none)", Run(dialog, IDCANCEL, false, nullptr, 300));
    EXPECT_GE(Wexel::System::ModalWaitTime() - before, std::chrono::milliseconds(300));
}

} // namespace FolderSelectDialogTest
