/*
 * Checks the file dialogs in two ways. The record tests replace the step that calls the system: an
 * override copies the OPENFILENAME record that the dialog has built and returns a prepared answer,
 * so no window appears. The system tests show the real dialogs in a temporary folder, while a
 * driver on a second thread types names and presses buttons. In both, the path that Display hands
 * back is an array the caller must delete.
 */
#include "Wexel/GUI/Dialogs/FileDialog.h"

#include "Wexel/Core/System/Sync/ModalWait.h"

#include "GUI/Support/DialogDriver.h"
#include "GUI/Support/TestWindows.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FileDialogTest {

using Wexel::GUI::Dialogs::CFileDialog;
using Wexel::GUI::Dialogs::CFileOpenDialog;
using Wexel::GUI::Dialogs::CFileSaveDialog;

// What the dialog handed the system, read while its record is alive.
struct SRecord {
    DWORD size = 0;
    HWND owner = nullptr;
    DWORD flags = 0;
    // Kept only to tell null from a given folder. The text is copied separately because the
    // pointer may not outlive the call.
    const char *initialDirectory = nullptr;
    std::string initialDirectoryText;
    std::string file;
    DWORD maxFile = 0;
    // This flag and the ones like it keep "not given" apart from an empty text, which the strings
    // alone cannot do.
    bool hasTitle = false;
    std::string title;
    bool hasFilters = false;
    std::string filters;
    DWORD filterIndex = 0;
    bool hasDefaultExtension = false;
    std::string defaultExtension;
};

// A dialog of either kind that records what it would show and answers with a chosen path (or as
// a cancel) instead of showing the system's dialog.
template <class Dialog> class TRecordingDialog : public Dialog {
public:
    SRecord record;
    const char *answer = nullptr;

    // Takes the place of the system call inside Display. Texts are copied, since the record and
    // its buffers are only certain to exist during this call.
    int RunDialog(tagOFNA &ofn) override {
        record.size = ofn.lStructSize;
        record.owner = ofn.hwndOwner;
        record.flags = ofn.Flags;
        record.initialDirectory = ofn.lpstrInitialDir;
        record.initialDirectoryText = ofn.lpstrInitialDir ? ofn.lpstrInitialDir : "";
        // Read before the answer is written, as both use the same buffer.
        record.file = ofn.lpstrFile;
        record.maxFile = ofn.nMaxFile;
        record.hasTitle = ofn.lpstrTitle != nullptr;
        record.title = ofn.lpstrTitle ? ofn.lpstrTitle : "";
        record.hasFilters = ofn.lpstrFilter != nullptr;
        if (ofn.lpstrFilter) {
            int end = 0;
            // Single zeros separate the texts and two in a row end the list, so the search stops
            // at the first such pair. For "A", zero, "*", zero, zero it stops at index 3, and end
            // + 2 copies all five characters, both closing zeros included.
            while (ofn.lpstrFilter[end] || ofn.lpstrFilter[end + 1])
                ++end;
            record.filters.assign(ofn.lpstrFilter, end + 2);
        }
        record.filterIndex = ofn.nFilterIndex;
        record.hasDefaultExtension = ofn.lpstrDefExt != nullptr;
        record.defaultExtension = ofn.lpstrDefExt ? ofn.lpstrDefExt : "";
        // Zero is what the system's functions return for a cancel.
        if (!answer)
            return 0;
        // Copies at most nMaxFile - 1 characters and always ends the text with a zero.
        lstrcpynA(ofn.lpstrFile, answer, ofn.nMaxFile);
        return 1;
    }
};

using CRecordingOpenDialog = TRecordingDialog<CFileOpenDialog>;
using CRecordingSaveDialog = TRecordingDialog<CFileSaveDialog>;

// Displays without an owner and returns a copy of the record. It needs the recording type itself,
// as CFileDialog has no record. Deleting the path is also right after a cancel, when it is null.
template <class Dialog> SRecord Show(Dialog &dialog) {
    char *path = nullptr;
    dialog.Display(nullptr, path);
    delete[] path;
    return dialog.record;
}

TEST(FileDialogRecord, EachKindStartsWithItsOwnFlagsAndNothingElseSet) {
    CRecordingOpenDialog open;
    CRecordingSaveDialog save;
    const SRecord records[] = {Show(open), Show(save)};
    // In the order of the records: open demands an existing file, save asks before overwriting.
    const DWORD flags[] = {OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR,
                           OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR};
    for (int kind = 0; kind < 2; ++kind) {
        const SRecord &record = records[kind];
        SCOPED_TRACE(kind == 0 ? "open" : "save");
        EXPECT_EQ(flags[kind], record.flags);
        // The structure's older, shorter size, which leaves out the fields added to its end later.
        EXPECT_EQ(DWORD(OPENFILENAME_SIZE_VERSION_400A), record.size);
        EXPECT_EQ(DWORD(CFileDialog::kPathBufferSize), record.maxFile);
        EXPECT_EQ(nullptr, record.owner);
        EXPECT_EQ(nullptr, record.initialDirectory);
        EXPECT_EQ("", record.file);
        EXPECT_FALSE(record.hasTitle);
        EXPECT_FALSE(record.hasFilters);
        // The system counts filters from 1, so this selects the first.
        EXPECT_EQ(1u, record.filterIndex);
        EXPECT_FALSE(record.hasDefaultExtension);
    }
}

// The flags are compared whole, so a setting that disturbs another one fails too. Demanding an
// existing file on a save dialog, for instance, must keep the overwrite prompt.
TEST(FileDialogRecord, SettingsTurnIntoFlags) {
    struct SCase {
        const char *name;
        bool save;
        std::function<void(CFileDialog &)> set;
        DWORD flags;
    };
    const SCase cases[] = {
        {"read-only shown", false, [](CFileDialog &d) { d.SetShowReadOnly(true); }, OFN_FILEMUSTEXIST},
        {"not added to recent", false, [](CFileDialog &d) { d.SetAddToRecent(false); },
         OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_DONTADDTORECENT},
        {"open, any file", false, [](CFileDialog &d) { d.SetFileMustExist(false); }, OFN_HIDEREADONLY},
        {"save, existing file", true, [](CFileDialog &d) { d.SetFileMustExist(true); },
         OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT},
        {"save without prompt", true,
         [](CFileDialog &d) { static_cast<CFileSaveDialog &>(d).SetPromptOnOverwrite(false); }, OFN_HIDEREADONLY},
    };
    for (const SCase &c : cases) {
        CRecordingOpenDialog open;
        CRecordingSaveDialog save;
        // Both dialogs are made and the case picks one. The case that casts to CFileSaveDialog has
        // save set, so its cast meets the right type.
        CFileDialog &dialog = c.save ? static_cast<CFileDialog &>(save) : open;
        c.set(dialog);
        const SRecord record = c.save ? Show(save) : Show(open);
        // Every dialog leaves the process's current folder alone.
        EXPECT_EQ(c.flags | OFN_NOCHANGEDIR, record.flags) << c.name;
    }
}

// The expected strings are given a length because a plain literal would end at its first zero. The
// first is 24 characters and a zero, 8 characters and a zero, and the closing zero: 35. The index
// is counted from 0 in the dialog and from 1 in the record, so 1 becomes 2.
TEST(FileDialogRecord, FiltersArePairsOfZeroEndedTextsEndedByAnotherZero) {
    struct SCase {
        std::vector<std::pair<const char *, const char *>> filters;
        int index;
        bool cleared;
        bool hasFilters;
        std::string expected;
        DWORD filterIndex;
    };
    const SCase cases[] = {
        {{}, 0, false, false, "", 1},
        {{{"Presets Files (*.preset)", "*.preset"}},
         0,
         false,
         true,
         std::string("Presets Files (*.preset)\0*.preset\0\0", 35),
         1},
        {{{"Skins", "*.xml;*.wexml"}, {"All Files", "*.*"}},
         1,
         false,
         true,
         std::string("Skins\0*.xml;*.wexml\0All Files\0*.*\0\0", 35),
         2},
        {{{"Skins", "*.xml"}}, 0, true, false, "", 1},
    };
    for (const SCase &c : cases) {
        CRecordingOpenDialog dialog;
        for (const auto &filter : c.filters)
            dialog.AddFilter(filter.first, filter.second);
        dialog.SetFilterIndex(c.index);
        // After clearing, the record must hold no filter pointer at all, not an empty list.
        if (c.cleared)
            dialog.ClearFilters();
        const SRecord record = Show(dialog);
        EXPECT_EQ(c.hasFilters, record.hasFilters) << c.expected;
        EXPECT_EQ(c.expected, record.filters);
        EXPECT_EQ(c.filterIndex, record.filterIndex) << c.expected;
    }
}

TEST(FileDialogRecord, InitialFolderComesFromTheDirectoryOrTheFileNamesFolder) {
    struct SCase {
        const char *directory;
        const char *fileName;
        const char *initialDirectory; // null: none given to the system
        std::string file;
    };
    // Folders are tidied: slashes turn into backslashes, "." and "Factory/.." drop out, and
    // closing backslashes go, except in the root "C:\". A file name with a full folder wins over
    // the directory and keeps its closing backslash. A name that is only a folder gets "." added
    // as its file part. A name whose sole backslash comes first supplies no folder, so the
    // directory stands.
    const SCase cases[] = {
        {"C:/Presets/./Factory/../User\\\\", nullptr, "C:\\Presets\\User", ""},
        {"C:\\", nullptr, "C:\\", ""},
        {"", nullptr, nullptr, ""},
        {"C:\\Presets", "Mine.preset", "C:\\Presets", "Mine.preset"},
        {"C:\\Presets", "C:/Other/./Mine.preset", "C:\\Other\\", "C:\\Other\\Mine.preset"},
        {nullptr, "C:\\Presets\\User\\", "C:\\Presets\\User\\", "C:\\Presets\\User\\."},
        {"C:\\Presets", "\\Mine.preset", "C:\\Presets", "\\Mine.preset"},
    };
    for (const SCase &c : cases) {
        CRecordingOpenDialog dialog;
        // An earlier folder is in place first, so the case with an empty directory shows that it
        // is cleared and not merely ignored.
        dialog.SetInitialDirectory("C:\\Earlier");
        dialog.SetInitialDirectory(c.directory);
        dialog.SetFileName(c.fileName);
        const SRecord record = Show(dialog);
        // Only labels a failure; null is spelled out because a std::string cannot be built from
        // it.
        const std::string name =
            std::string(c.directory ? c.directory : "(null)") + " + " + (c.fileName ? c.fileName : "(null)");
        EXPECT_EQ(c.initialDirectory != nullptr, record.initialDirectory != nullptr) << name;
        EXPECT_EQ(c.initialDirectory ? c.initialDirectory : "", record.initialDirectoryText) << name;
        EXPECT_EQ(c.file, record.file) << name;
    }
}

TEST(FileDialogRecord, AFileNameLongerThanTheBufferIsCutToFit) {
    CRecordingSaveDialog dialog;
    dialog.SetFileName(std::string(700, 'a').c_str());
    // One place of the buffer is kept for the ending zero.
    EXPECT_EQ(std::string(CFileDialog::kPathBufferSize - 1, 'a'), Show(dialog).file);
}

TEST(FileDialogRecord, TitleAndDefaultExtensionAreGivenOnlyWhenSet) {
    CRecordingSaveDialog dialog;
    dialog.SetTitle("Save Preset As");
    dialog.SetDefaultExtension("preset");
    SRecord record = Show(dialog);
    EXPECT_TRUE(record.hasTitle);
    EXPECT_EQ("Save Preset As", record.title);
    EXPECT_EQ("preset", record.defaultExtension);

    // The same dialog is shown again, so null for the title and an empty extension must withdraw
    // the earlier values.
    dialog.SetTitle(nullptr);
    dialog.SetDefaultExtension("");
    record = Show(dialog);
    EXPECT_FALSE(record.hasTitle);
    EXPECT_FALSE(record.hasDefaultExtension);
}

TEST(FileDialogRecord, TheChosenPathIsANewCopyAndACancelGivesNull) {
    CRecordingOpenDialog dialog;
    dialog.answer = "C:\\Presets\\Mine.preset";
    char *path = nullptr;
    ASSERT_TRUE(dialog.Display(nullptr, path));
    ASSERT_NE(nullptr, path);
    EXPECT_STREQ("C:\\Presets\\Mine.preset", path);
    delete[] path;

    // An array on the stack: on a cancel Display has to overwrite the pointer with null, without
    // deleting what it pointed to.
    char earlier[] = "earlier";
    path = earlier;
    dialog.answer = nullptr;
    EXPECT_FALSE(dialog.Display(nullptr, path));
    EXPECT_EQ(nullptr, path);
}

// The widget passed in sits on a child window, yet the record must name the top-level window above
// it.
TEST(FileDialogRecord, TheOwnerIsTheTopLevelWindowOfTheOwnerObject) {
    HWND child = GUITest::CreateChild(GUITest::SharedTopLevel(), 0, 0, 20, 20);
    {
        GUITest::CTestWidget widget;
        widget.Attach(child);
        CRecordingOpenDialog dialog;
        char *path = nullptr;
        dialog.Display(&widget, path);
        EXPECT_EQ(GUITest::SharedTopLevel(), dialog.record.owner);
    }
    // Comes after the block, so that the widget attached to the window is gone first.
    DestroyWindow(child);
}

// The system's dialogs, driven by a second thread, in a folder of the test's own.
class SystemFileDialog : public ::testing::Test {
protected:
    SystemFileDialog() {
        // Noted before any dialog runs; Run compares with it later.
        GetCurrentDirectoryA(MAX_PATH, m_currentFolder);
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        char longTemp[MAX_PATH] = {};
        // The temporary path may contain short 8.3 names, and the tests compare paths as text, so
        // it is brought to its long form.
        GetLongPathNameA(temp, longTemp, MAX_PATH);
        // The temporary path already ends with a backslash. The process id keeps test runs at the
        // same time apart.
        m_folder = std::string(longTemp) + "WexelFileDialog" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(m_folder.c_str(), nullptr);
        WriteFile("Existing.preset");
    }
    ~SystemFileDialog() override {
        // Goes back first, because a folder cannot be removed while it is the process's current
        // one.
        SetCurrentDirectoryA(m_currentFolder);
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((m_folder + "\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                // The search also finds "." and "..". Deleting them fails, which does no harm and
                // is ignored.
                DeleteFileA((m_folder + "\\" + found.cFileName).c_str());
            } while (FindNextFileA(search, &found));
            FindClose(search);
        }
        // Works only on an empty folder, so files have to go first; a subfolder made by a test
        // would keep it in place.
        RemoveDirectoryA(m_folder.c_str());
    }
    // Creates an empty file, or empties an existing one. Within the class this name hides the
    // Windows function. It returns void because the assertion macro needs that.
    void WriteFile(const char *name) {
        HANDLE file = CreateFileA(Path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        CloseHandle(file);
    }
    std::string Path(const char *name) const { return m_folder + "\\" + name; }

    // Runs the dialog while the script drives it; the chosen path, or "(none)".
    std::string Run(CFileDialog &dialog, GUITest::CDialogDriver::Script script, bool expectChosen) {
        // Replaces any initial folder the test gave the dialog.
        dialog.SetInitialDirectory(m_folder.c_str());
        char *path = nullptr;
        bool chosen;
        {
            // The driver must be running before Display, which holds this thread until the dialog
            // closes.
            GUITest::CDialogDriver driver(std::move(script));
            chosen = dialog.Display(nullptr, path);
            EXPECT_EQ("", driver.Finish());
        }
        char folderAfter[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, folderAfter);
        EXPECT_STREQ(m_currentFolder, folderAfter) << "the dialog moved the process's current folder";
        EXPECT_EQ(expectChosen, chosen);
        // The return value and the path must agree: a path exactly when something was chosen.
        EXPECT_EQ(chosen, path != nullptr);
        const std::string result = path ? path : "(none)";
        delete[] path;
        return result;
    }

    // Types the name into the file dialog and presses its OK button; the dialog found.
    static HWND Choose(GUITest::CDialogDriver &driver, const char *name) {
        HWND dialog = driver.WaitForDialog();
        // If typing fails, OK is not pressed, but the dialog is still returned so that the script
        // can close it. The result is null when no dialog appeared.
        if (dialog && driver.TypeIntoFileName(dialog, name))
            driver.Press(dialog, IDOK);
        return dialog;
    }

    std::string m_folder;
    // The process's current folder, which the dialogs must leave alone (the tests' pictures are
    // saved relative to it, so a failure puts it back).
    char m_currentFolder[MAX_PATH] = {};
};

// Only the bare name is typed, so the folder in the result comes from the initial folder.
TEST_F(SystemFileDialog, OpenReturnsTheChosenFileOfTheInitialFolder) {
    CFileOpenDialog dialog;
    dialog.AddFilter("Presets Files (*.preset)", "*.preset");
    EXPECT_EQ(Path("Existing.preset"),
              Run(
                  dialog, [](GUITest::CDialogDriver &driver) { Choose(driver, "Existing.preset"); }, true));
}

// The time the dialog is open is the user's: the thread's modal waits grow by it.
TEST_F(SystemFileDialog, CancelReturnsNoPathAndTheTimeItWasOpenIsAModalWait) {
    CFileOpenDialog dialog;
    // The total may hold earlier waits of this thread, so only its growth is checked.
    const auto before = Wexel::System::ModalWaitTime();
    EXPECT_EQ("(none)", Run(
                            dialog,
                            [](GUITest::CDialogDriver &driver) {
                                if (HWND found = driver.WaitForDialog()) {
                                    // Gives the open time a lower bound; showing and closing add
                                    // to it, hence the comparison with at least 300 ms.
                                    Sleep(300);
                                    driver.Press(found, IDCANCEL);
                                }
                            },
                            false));
    EXPECT_GE(Wexel::System::ModalWaitTime() - before, std::chrono::milliseconds(300));
}

TEST_F(SystemFileDialog, OpenRefusesAFileThatDoesNotExist) {
    CFileOpenDialog dialog;
    std::string refusal;
    EXPECT_EQ("(none)", Run(
                            dialog,
                            [&refusal](GUITest::CDialogDriver &driver) {
                                HWND found = Choose(driver, "Missing.preset");
                                if (!found)
                                    return;
                                // The box belongs to the file dialog, so it is looked for under
                                // that window.
                                if (HWND box = driver.WaitForDialog(found)) {
                                    refusal = GUITest::CDialogDriver::TextsOf(box);
                                    driver.Press(box, IDOK);
                                    // The file dialog takes no input while the box is up, so
                                    // Cancel has to wait until it is gone.
                                    driver.WaitUntilGone(box);
                                }
                                // A refused name leaves the file dialog open; without this,
                                // Display would not return.
                                driver.Press(found, IDCANCEL);
                            },
                            false));
    // The wording is the system's and depends on its language, so the test asks only that there is
    // some.
    EXPECT_NE("", refusal) << "no box told that the file is missing";
}

// "New" is typed without an extension and must come back as "New.preset".
TEST_F(SystemFileDialog, SaveAcceptsANewFileAndAddsTheDefaultExtension) {
    CFileSaveDialog dialog;
    dialog.SetTitle("Save Preset As");
    dialog.AddFilter("Presets Files (*.preset)", "*.preset");
    dialog.SetDefaultExtension("preset");
    std::string title;
    EXPECT_EQ(Path("New.preset"), Run(
                                      dialog,
                                      [&title](GUITest::CDialogDriver &driver) {
                                          // Read before OK is pressed: the dialog is gone soon after.
                                          // A dialog may show its template's title before its own.
                                          HWND found = driver.WaitForDialog();
                                          // The outcome of the wait is not used: if the title
                                          // never arrives, the comparison at the end fails with
                                          // the one that was read.
                                          GUITest::CDialogDriver::WaitUntil([found] {
                                              return GUITest::CDialogDriver::TextOf(found) == "Save Preset As";
                                          });
                                          title = GUITest::CDialogDriver::TextOf(found);
                                          if (found && driver.TypeIntoFileName(found, "New"))
                                              driver.Press(found, IDOK);
                                      },
                                      true));
    EXPECT_EQ("Save Preset As", title);
}

// Choosing an existing file to save over asks first; the answer decides.
TEST_F(SystemFileDialog, SaveOverAnExistingFileAsksFirst) {
    // Yes closes both windows and returns the path. No leads back to the file dialog, which then
    // has to be cancelled for Display to return.
    struct SCase {
        int answer;
        bool chosen;
    };
    for (const SCase c : {SCase{IDYES, true}, SCase{IDNO, false}}) {
        CFileSaveDialog dialog;
        // Stays false if no box appears, so saving over the file without a question fails the test
        // even when the path is right.
        bool asked = false;
        const std::string path = Run(
            dialog,
            [&asked, c](GUITest::CDialogDriver &driver) {
                HWND found = Choose(driver, "Existing.preset");
                if (!found)
                    return;
                HWND box = driver.WaitForDialog(found);
                if (!box)
                    return;
                asked = true;
                driver.Press(box, c.answer);
                // Waits before going on, so that Cancel after a No reaches a dialog that takes
                // input again.
                driver.WaitUntilGone(box);
                if (!c.chosen)
                    driver.Press(found, IDCANCEL);
            },
            c.chosen);
        EXPECT_TRUE(asked) << c.answer;
        EXPECT_EQ(c.chosen ? Path("Existing.preset") : "(none)", path);
    }
}

} // namespace FileDialogTest
