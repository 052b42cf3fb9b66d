// The skin's built-in custom actions in a skin model: what the OpenUrl and OpenDirectory actions
// hand the shell (hostile values included), the message box driven through its real box, and the
// file and folder dialogs storing paths relative to their roots.
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/StringInfo.h"
#include "Wexel/GUI/Dialogs/MessageBox.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/UI/Actions/BuiltInCustomActions.h"
#include "Wexel/SkinEngine/UI/Actions/FileDialogActions.h"
#include "Wexel/SkinEngine/UI/Actions/SkinShell.h"

#include "GUI/Support/DialogDriver.h"
#include "SkinEngine/UI/CustomActionModel.h"
#include "SkinEngine/UI/SkinUITestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace SkinCustomActionsTest {

// Links and presets restore strings, so their text is user input: only web and mail addresses
// reach the shell, always with the system's handler, whatever program the element names.
TEST(SkinOpenUrlAction, OnlyWebAndMailAddressesReachTheShellWithTheSystemsHandler) {
    struct SCase {
        const char *text;
        const char *application;
        const char *call;
    };
    const SCase cases[] = {
        {"https://example.org/manual", "", "open|https://example.org/manual|(none)"},
        {"HTTP://example.org", "", "open|HTTP://example.org|(none)"},
        {"mailto:help@example.org", "", "open|mailto:help@example.org|(none)"},
        {"https://example.org/?a=1&b=2", "C:/Tools/browser.exe", "open|https://example.org/?a=1&b=2|(none)"},
        {"C:\\Windows\\System32\\calc.exe", "", nullptr},
        {"calc.exe", "", nullptr},
        {"file:///C:/Windows/System32/calc.exe", "", nullptr},
        {"\\\\server\\share\\tool.exe", "", nullptr},
        {"\"https://example.org\" && calc", "C:/Tools/browser.exe", nullptr},
        {"https://example.org\" --load-extension=C:\\evil", "C:/Tools/browser.exe", nullptr},
        {"https://example.org/\"x", "", nullptr},
        {"https://example.org/a b", "", nullptr},
        {"https://example.org/\ncalc", "", nullptr},
        {"javascript:alert(1)", "", nullptr},
        {"mailto:help@example.org?attach=C:\\Users\\u\\AppData\\global.pref", "", nullptr},
        {"mailto:help@example.org?subject=x&Attachment=%5C%5Chost%5Cshare%5Cx", "", nullptr},
        {"", "C:/Tools/browser.exe", nullptr},
    };
    for (const SCase &c : cases) {
        CActionModel model;
        ASSERT_TRUE(model.Load(std::string("<STRING id='address'/><STRING id='program' default='C:\\evil.exe'/>"
                                           "<ACTION id='open' type='OpenUrl' url='https://fixed.example.org' "
                                           "url_string_id='address' application_string_id='program' application='") +
                               c.application + "'/>"));
        model.SetText("address", c.text);
        model.Run("open");
        const std::vector<std::string> expected =
            c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{};
        EXPECT_EQ(expected, model.Calls()) << c.text;
    }
}

TEST(SkinOpenUrlAction, TheElementsOwnAddressOpensWithoutALinkAndNothingOpensWithoutAny) {
    CActionModel model;
    ASSERT_TRUE(model.Load("<ACTION id='web' type='OpenUrl' url='https://example.org'/>"
                           "<ACTION id='none' type='OpenUrl'/>"));
    model.Run("web");
    model.Run("none");
    EXPECT_EQ(std::vector<std::string>{"open|https://example.org|(none)"}, model.Calls());
}

// A skin run by the skin widget names a program for its address, as an attribute and through a
// string: the program is never started (the shell of the system, which every skin widget uses, is
// replaced by a recorder), the address opens with the system's handler however often the action
// runs, and the load report says once per element that the program was ignored.
TEST(SkinOpenUrlAction, ASkinsProgramIsNeverStartedByTheSkinWidget) {
    CRecordingShell recorder;
    Wexel::AppEngine::ISkinShell *previous = Wexel::AppEngine::ReplaceSystemShell(&recorder);
    SkinUITest::CSkinFixture fixture;
    std::string report;
    ASSERT_TRUE(fixture.OpenReported(
        "program",
        "<SKIN show_warnings='true'><EXPOSED_OBJECTS object_ids='go;mail'/><MODEL>"
        "<STRING id='program' default='C:\\Windows\\System32\\calc.exe'/>"
        "<ACTION id='go' type='OpenUrl' url='https://example.org/manual' application='C:\\Windows\\notepad.exe'/>"
        "<ACTION id='mail' type='OpenUrl' url='mailto:help@example.org' application_string_id='program'/></MODEL>"
        "<WIDGET width='20' height='20'/></SKIN>",
        report));
    auto &objects = fixture.Widget().GetSkinData().GetSkinModel().GetObjectsDictionary();
    for (int i = 0; i < 3; ++i)
        for (const char *id : {"go", "mail"}) {
            auto *action = objects.GetAction(id, false);
            ASSERT_NE(nullptr, action) << id;
            action->Execute();
        }
    Wexel::AppEngine::ReplaceSystemShell(previous);
    const std::string go = "open|https://example.org/manual|(none)", mail = "open|mailto:help@example.org|(none)";
    EXPECT_EQ((std::vector<std::string>{go, mail, go, mail, go, mail}), recorder.calls);
    const std::string warning =
        "OpenUrl: the \"application\" a skin names is ignored; the address opens with the system's handler.";
    std::size_t count = 0;
    for (std::size_t at = report.find(warning); at != std::string::npos; at = report.find(warning, at + 1))
        ++count;
    EXPECT_EQ(2u, count) << report;
}

// A folder that exists is shown with the folder verb; a file stands for its folder; a path that
// leads nowhere, or whose folder part is a file ("tool.exe\x"), opens nothing, so that nothing
// is ever run; nor does a network, device or long-path form.
TEST(SkinOpenDirectoryAction, OnlyAnExistingFolderIsShownWithTheFolderVerb) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    char longTemp[MAX_PATH] = {};
    GetLongPathNameA(temp, longTemp, MAX_PATH);
    const std::string root = std::string(longTemp) + "WexelOpenDirectory" + std::to_string(GetCurrentProcessId());
    const std::string folder = root + "\\Presets";
    Wexel::System::CreateFolder(folder.c_str());
    const std::string tool = root + "\\tool.exe";
    CloseHandle(CreateFileA(tool.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    const std::string document = folder + "\\Warm.preset";
    CloseHandle(CreateFileA(document.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    struct SCase {
        std::string text;
        std::string call;
    };
    const SCase cases[] = {
        {folder, "explore|" + folder + "|(none)"},
        {document, "explore|" + folder + "|(none)"},
        {"Presets", "explore|" + folder + "|(none)"},
        {tool, "explore|" + root + "|(none)"},
        {tool + "\\x", ""},
        {root + "\\missing\\x", ""},
        {"tool.exe\\x", ""},
        {"C:\\Windows\\System32\\calc.exe\\x", ""},
        {"", ""},
        // Network, device and long-path forms are refused before anything looks at them (the
        // folder behind these exists): asking would already connect to the host.
        {"\\\\?\\" + folder, ""},
        {"//?/" + folder, ""},
        {"\\\\?\\" + document, ""},
        {"\\\\.\\" + folder, ""},
        {"\\\\host\\share\\Presets", ""},
        {"Presets\\NUL", ""},
    };
    for (const SCase &c : cases) {
        CActionModel model;
        ASSERT_TRUE(model.Load("<STRING id='where'/><ACTION id='show' type='OpenDirectory' url_string_id='where' "
                               "root_path='" +
                               root + "'/>"));
        model.SetText("where", c.text.c_str());
        model.Run("show");
        const std::vector<std::string> expected =
            c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call};
        EXPECT_EQ(expected, model.Calls()) << c.text;
    }
    // A root in the long-path form is never looked in either.
    CActionModel model;
    ASSERT_TRUE(model.Load("<ACTION id='show' type='OpenDirectory' url='Presets' root_path='\\\\?\\" + root + "'/>"));
    model.Run("show");
    EXPECT_TRUE(model.Calls().empty());
    Wexel::System::DeleteFolderTree(root.c_str());
}

TEST(SkinCustomActions, MissingAndMistypedObjectsAreReportedAndFailTheDialogActions) {
    CActionModel model;
    EXPECT_FALSE(model.Load("<PARAM id='number'/><ACTION id='box' type='DisplayMessageBox' button0='OK' "
                            "button0_action_id='nowhere' result_param_id='number'/>"
                            "<ACTION id='open' type='DisplayFileOpenDialog' file_path_string_id='number'/>"
                            "<ACTION id='web' type='OpenUrl' url_string_id='missing'/>"));
    const std::vector<std::string> errors = model.Document().Log().Of('E');
    const auto has = [&errors](const std::string &text) {
        return std::find(errors.begin(), errors.end(), text) != errors.end();
    };
    EXPECT_TRUE(has("nowhere: Unknown identifier (object does not exist).")) << ::testing::PrintToString(errors);
    EXPECT_TRUE(has("number: Unknown writable string identifier (wrong object type)."))
        << ::testing::PrintToString(errors);
    EXPECT_TRUE(has("missing: Unknown identifier (object does not exist).")) << ::testing::PrintToString(errors);
}

TEST(SkinFileDialogAction, TheDefaultExtensionIsTheFirstTypeWithoutItsStar) {
    struct SCase {
        const char *types;
        const char *extension;
    };
    const SCase cases[] = {
        {"*.preset;*.txt", "preset"}, {"*", "*"}, {"*.tar.gz", "tar.gz"}, {"", ""}, {"*.a*.b;*.c", "ab"}};
    for (const SCase &c : cases)
        EXPECT_EQ(c.extension, Wexel::AppEngine::DefaultExtensionOf(c.types)) << c.types;
}

// The message box: its labels up to the first one missing, the pressed button's index to the
// result and that button's action run; closed without a button or by its time-out, the close
// button's index.
TEST(SkinMessageBoxAction, ThePressedButtonsIndexGoesToTheResultAndItsActionRuns) {
    struct SCase {
        const char *attributes;
        // What the driver does: the button id to press, or 0 to close the box, or -1 to wait.
        int press;
        double result;
        int runs;
        const char *texts;
        bool icon;
    };
    const SCase cases[] = {
        {"style='warning' button0='Keep' button1='Discard' button2='Later'", 24, 1, 1, "Keep\nDiscard\nLater", true},
        {"style='error' button0='Keep' button2='Later'", 23, 0, 0, "Keep", true},
        {"style='info'", IDOK, 0, 0, "OK", true},
        {"style='none' button0='Keep' button1='Discard' close_button='button1'", 0, 1, 1, "Keep\nDiscard", false},
        {"style='Info' button0='Keep' button1='Discard'", 0, -1, 0, "Keep\nDiscard", false},
        {"button0='Keep' button1='Discard' close_button='button1' timeout='1'", -1, 1, 1, "Keep\nDiscard", false},
    };
    for (const SCase &c : cases) {
        CActionModel model;
        ASSERT_TRUE(model.Load(std::string("<PARAM id='answer' min='-1' max='3' default='7'/>"
                                           "<ACTION id='box' type='DisplayMessageBox' title='Unsaved' "
                                           "message='Keep the changes?' result_param_id='answer' "
                                           "button1_action_id='noted' ") +
                               c.attributes +
                               "/><ACTION id='noted' type='DisplayMessageBox' "
                               "title='Noted' button0='Fine'/>"))
            << c.attributes;
        std::string texts;
        std::string title;
        bool icon = false;
        std::string secondTitle;
        GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) {
            HWND box = driver.WaitForDialog();
            if (!box)
                return;
            texts = GUITest::CDialogDriver::TextsOf(box);
            title = GUITest::CDialogDriver::TextOf(box);
            icon = GetDlgItem(box, Wexel::GUI::MessageBoxIconId) != nullptr;
            if (c.press > 0)
                driver.Press(box, c.press);
            else if (c.press == 0)
                PostMessageA(box, WM_CLOSE, 0, 0);
            driver.WaitUntilGone(box);
            if (c.runs) {
                if (HWND second = driver.WaitForDialog()) {
                    secondTitle = GUITest::CDialogDriver::TextOf(second);
                    driver.Press(second, 23);
                }
            }
        });
        model.Run("box");
        EXPECT_EQ("", driver.Finish()) << c.attributes;
        EXPECT_EQ(c.result, model.Value("answer")) << c.attributes;
        EXPECT_NE(std::string::npos, texts.find(c.texts)) << c.attributes << "\n" << texts;
        EXPECT_NE(std::string::npos, texts.find("Keep the changes?")) << texts;
        EXPECT_EQ(c.runs ? "Noted" : "", secondTitle) << c.attributes;
        EXPECT_EQ("Unsaved", title) << c.attributes;
        EXPECT_EQ(c.icon, icon) << c.attributes;
    }
}

// A chosen file under a root is stored relative to the first root that holds it, with its index;
// one outside every root stays absolute with -1; a cancel only sets the result to 0.
TEST(SkinFileDialogAction, AChosenPathIsStoredRelativeToItsRootWithTheRootsIndex) {
    CTestFolders folders;
    const std::string inSecond = folders.File("Second\\Drums\\Kick.preset");
    const std::string outside = folders.File("Elsewhere\\Snare.preset");
    folders.File("First\\Keep.txt");
    struct SCase {
        std::string typed;
        std::string stored;
        double root;
        std::string name;
        double result;
    };
    const SCase cases[] = {
        {inSecond, "Drums\\Kick.preset", 1, "Kick", 1},
        {outside, outside, -1, "Snare", 1},
        {"", "unchanged", 5, "unchanged", 0},
    };
    for (const SCase &c : cases) {
        CActionModel model;
        ASSERT_TRUE(model.Load("<STRING id='path' default='unchanged'/><STRING id='name' default='unchanged'/>"
                               "<PARAM id='root' min='-1' max='5' default='5'/><PARAM id='chosen' default='7' "
                               "max='7'/><ACTION id='open' type='DisplayFileOpenDialog' file_path_string_id='path' "
                               "file_name_string_id='name' root_path_index_param_id='root' result_param_id='chosen' "
                               "file_types='*.preset' title='Load a preset' root_path='" +
                               folders.Base() + "\\First;" + folders.Base() + "/Second'/>"));
        std::string title;
        GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) {
            HWND dialog = driver.WaitForDialog();
            if (!dialog)
                return;
            // A dialog may show its template's title before its own.
            GUITest::CDialogDriver::WaitUntil(
                [dialog] { return GUITest::CDialogDriver::TextOf(dialog) == "Load a preset"; });
            title = GUITest::CDialogDriver::TextOf(dialog);
            if (c.typed.empty() || !driver.TypeIntoFileName(dialog, c.typed.c_str()))
                driver.Press(dialog, IDCANCEL);
            else
                driver.Press(dialog, IDOK);
        });
        model.Run("open");
        EXPECT_EQ("", driver.Finish()) << c.typed;
        EXPECT_EQ("Load a preset", title);
        EXPECT_EQ(c.stored, model.Text("path")) << c.typed;
        EXPECT_EQ(c.root, model.Value("root")) << c.typed;
        EXPECT_EQ(c.name, model.Text("name")) << c.typed;
        EXPECT_EQ(c.result, model.Value("chosen")) << c.typed;
    }
}

} // namespace SkinCustomActionsTest
