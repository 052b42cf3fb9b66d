// The object actions in a skin model: an object's value to an object file and back, refused when
// its data or applicative type differs, a save that fails said as a load is (in a box when the user
// asked for it, once in the skin's log when a timer did), and copy and paste through the clipboard
// with the paste action's enabled state following it.
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/Core/System/Clipboard/Clipboard.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"

#include "Core/System/Clipboard/ClipboardTestSupport.h"
#include "GUI/Support/DialogDriver.h"
#include "SkinEngine/UI/CustomActionModel.h"
#include "SkinEngine/UI/SkinUITestSupport.h"
#include "Support/SystemTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace SkinObjectActionsTest {

using SkinCustomActionsTest::CActionModel;
using SkinCustomActionsTest::CTestFolders;

const char *const ParamDataType = "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}";

// Runs the action and answers the message box it shows: "<title>: <message>", "" when none came.
std::string RunAndReadBox(CActionModel &model, const char *action, const char *message = "") {
    std::string box;
    GUITest::CDialogDriver driver(
        [&box, message](GUITest::CDialogDriver &driver) {
            if (HWND dialog = driver.WaitForDialog()) {
                const std::string texts = GUITest::CDialogDriver::TextsOf(dialog);
                box = GUITest::CDialogDriver::TextOf(dialog) + ": " +
                      (texts.find(message) != std::string::npos ? message : texts);
                driver.Press(dialog, IDOK);
            }
        },
        3000);
    model.Run(action);
    driver.Finish();
    return box;
}

std::string ReadText(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(SkinObjectFile, ASavedObjectLoadsBackAndOnlyMatchingDataLoads) {
    CTestFolders folders;
    const std::string data = folders.Base() + "\\data\\";
    const std::string file = data + "gain.wxparam";
    CActionModel model;
    model.SetDataFolder(data);
    ASSERT_TRUE(model.Load("<PARAM id='gain' max='1' default='0.25'/><STRING id='label' default='kept'/>"
                           "<ACTION id='save' type='SaveObject' object_id='gain' applicative_type='drive' "
                           "file_path='gain' root_path='" +
                           data +
                           "'/><ACTION id='load' type='LoadObject' object_id='gain' applicative_type='drive' "
                           "file_path='" +
                           file + "'/><ACTION id='loadAny' type='LoadObject' object_id='gain' file_path='" + file +
                           "'/><ACTION id='loadTone' type='LoadObject' object_id='gain' applicative_type='tone' "
                           "file_path='" +
                           file + "'/><ACTION id='loadLabel' type='LoadObject' object_id='label' file_path='" + file +
                           "'/><ACTION id='loadMissing' type='LoadObject' object_id='gain' file_path='" +
                           folders.Base() +
                           "\\missing.xml'/><ACTION id='loadLongPath' type='LoadObject' "
                           "object_id='gain' file_path='\\\\?\\" +
                           file + "'/>"));
    EXPECT_EQ("", RunAndReadBox(model, "save"));
    const std::string text = ReadText(file);
    EXPECT_NE(std::string::npos, text.find("<Export")) << text;
    Wexel::Serialization::CXmlDataObject saved("Export", 0);
    ASSERT_TRUE(saved.LoadFromFile(file.c_str()));
    for (const auto &[name, value] :
         {std::pair<const char *, const char *>{"applicative_type", "drive"}, {"data_type", ParamDataType}}) {
        char *read = nullptr;
        ASSERT_TRUE(saved.ReadString(name, &read)) << name;
        EXPECT_STREQ(value, read) << name;
        delete[] read;
    }
    double content = 0;
    EXPECT_TRUE(saved.ReadDouble("content", &content));
    EXPECT_EQ(0.25, content);

    struct {
        const char *action;
        bool loads;
    } const cases[] = {
        {"load", true},
        // An action without an applicative type takes any.
        {"loadAny", true},
        {"loadTone", false},
        // A parameter's file into a string.
        {"loadLabel", false},
        {"loadMissing", false},
        // The skin's long-path or device form of the same file: no such path is opened.
        {"loadLongPath", false},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.action);
        model.Document().Param("gain").SetValue(0.9);
        const std::string box = RunAndReadBox(model, test.action, "Could not load data from file.");
        if (test.loads) {
            EXPECT_EQ("", box);
            EXPECT_EQ(0.25, model.Value("gain"));
        } else {
            EXPECT_EQ("Load File Error: Could not load data from file.", box);
            EXPECT_EQ(0.9, model.Value("gain")) << "the object keeps its value";
            EXPECT_EQ("kept", model.Text("label"));
        }
    }
}

// A save that the file refuses says why: a read-only file stays as its user made it.
TEST(SkinObjectFile, ASaveOverAReadOnlyFileSaysWhyAndLeavesIt) {
    CTestFolders folders;
    const std::string data = folders.Base() + "\\data\\";
    const std::string file = data + "gain.wxparam";
    CActionModel model;
    model.SetDataFolder(data);
    ASSERT_TRUE(model.Load("<PARAM id='gain' max='1' default='0.25'/><ACTION id='save' type='SaveObject' "
                           "object_id='gain' file_path='gain' root_path='" +
                           data + "'/>"));
    ASSERT_EQ("", RunAndReadBox(model, "save"));
    const std::string before = ReadText(file);
    ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
    model.Document().Param("gain").SetValue(0.75);
    EXPECT_EQ("Save File Error: is read-only: it stays as it is.",
              RunAndReadBox(model, "save", "is read-only: it stays as it is."));
    EXPECT_EQ(before, ReadText(file));
    SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A save that writes nothing says so, as a load that reads nothing does; the save dialog's result
// is 1 only when the file was written, which the user chose and which ends with the extension of
// the object's kind.
TEST(SkinObjectFile, ASaveThatFailsSaysSoAndTheDialogsResultIsTheSaves) {
    CTestFolders folders;
    CActionModel model;
    ASSERT_TRUE(model.Load("<PARAM id='gain' max='1' default='0.25'/><PARAM id='result' min='-1' max='1' default='-1'/>"
                           "<ACTION id='web' type='OpenUrl' url='https://example.org'/>"
                           "<ACTION id='noFolder' type='SaveObject' object_id='gain' file_path='" +
                           folders.Base() +
                           "\\missing\\gain.xml'/>"
                           "<ACTION id='noKind' type='SaveObject' object_id='web' file_path='" +
                           folders.Base() +
                           "\\web.xml'/>"
                           "<ACTION id='saveGain' type='DisplayObjectSaveDialog' object_id='gain' "
                           "result_param_id='result' title='Save the gain' file_types='*.gain'/>"
                           "<ACTION id='saveWeb' type='DisplayObjectSaveDialog' object_id='web' "
                           "result_param_id='result' title='Save the gain' file_types='*.gain'/>"));
    for (const char *action : {"noFolder", "noKind"}) {
        EXPECT_EQ("Save File Error: Could not save data to file.",
                  RunAndReadBox(model, action, "Could not save data to file."))
            << action;
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((folders.Base() + "\\web.xml").c_str()));

    struct {
        const char *action, *file;
        double result;
        const char *box;
    } const cases[] = {
        {"saveGain", "gain.gain", 1, ""},
        {"saveWeb", "web.gain", 0, "Save File Error"},
        {"saveGain", nullptr, 0, ""},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.file ? test.file : "cancelled");
        const std::string path = folders.Base() + "\\" + (test.file ? test.file : "");
        std::string box;
        GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) {
            HWND dialog = driver.WaitForDialog();
            if (!dialog)
                return;
            GUITest::CDialogDriver::WaitUntil(
                [dialog] { return GUITest::CDialogDriver::TextOf(dialog) == "Save the gain"; });
            if (!test.file || !driver.TypeIntoFileName(dialog, path.c_str())) {
                driver.Press(dialog, IDCANCEL);
                return;
            }
            driver.Press(dialog, IDOK);
            driver.WaitUntilGone(dialog);
            if (*test.box)
                if (HWND error = driver.WaitForDialog()) {
                    box = GUITest::CDialogDriver::TextOf(error);
                    driver.Press(error, IDOK);
                }
        });
        model.Run(test.action);
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(test.box, box);
        EXPECT_EQ(test.result, model.Value("result"));
    }
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((folders.Base() + "\\gain.gain.wxparam").c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((folders.Base() + "\\gain.gain").c_str()));
}

// A timer that saves again and again where the skin may not write: no gesture of the user's asked
// for it, so no box asks the user at every tick; the skin's log says it once.
TEST(SkinObjectFile, ARefusedSaveThatATimerRepeatsIsToldOnceInTheSkinsLog) {
    SkinUITest::CSkinFixture skin;
    std::atomic<int> boxes{0};
    GUITest::CDialogDriver driver(GUITest::CDialogDriver::PressOkInEach(boxes), 120000);
    ASSERT_TRUE(skin.Open("refused-save", "<SKIN><MODEL><TIMER id='tick' refresh_time_ms='20'/>"
                                          "<PARAM id='gain' max='1'/><PARAM id='ticks' max='100000' exposed='true'/>"
                                          "<ACTION id='save' type='SaveObject' object_id='gain' "
                                          "file_path='..\\..\\escaped'/>"
                                          "<ACTION_TRIGGER event_id='tick.elapsed' action_id='save'/>"
                                          "<ACTION_TRIGGER event_id='tick.elapsed' script='ticks += 1;'/>"
                                          "</MODEL><ROW/></SKIN>"));
    auto &objects = skin.Widget().GetSkinData().GetSkinModel().GetObjectsDictionary();
    EXPECT_TRUE(GUITest::PumpUntil([&] { return objects.GetConstParam("ticks", false)->GetValue() >= 20; }, 60000));
    driver.Finish();
    EXPECT_LE(boxes, 1);
    const Wexel::CoreUtilities::CMemMessageLog &log = skin.Widget().GetLog();
    int told = 0;
    for (int i = 0; i < log.GetEntryCount(); ++i)
        told += std::string(log.GetEntry(i).text.GetCString()).find("Could not save data to file") != std::string::npos;
    EXPECT_EQ(1, told);
}

// A skin is a download: it names no file of the user's to write. A file outside the skin's data
// folder is written only once the user chose it in a save dialog, and the dialogs make no missing
// folder outside the data folder.
TEST(SkinObjectFile, ASaveOutsideTheSkinsDataFolderWritesOnlyWhereTheUserChose) {
    CTestFolders folders;
    const std::string data = folders.Base() + "\\data\\";
    const std::string documents = folders.Base() + "\\Documents";
    const std::string chosen = documents + "\\mine.wxparam";
    CreateDirectoryA(documents.c_str(), nullptr);
    CActionModel model;
    model.SetDataFolder(data);
    ASSERT_TRUE(model.Load("<PARAM id='gain' max='1' default='0.25'/><STRING id='path'/>"
                           "<PARAM id='root' min='-1' max='5' default='-1'/>"
                           "<ACTION id='choose' type='DisplayFileSaveDialog' file_path_string_id='path' "
                           "root_path_index_param_id='root' file_types='*.wxparam' title='Save the gain' "
                           "root_path='" +
                           documents + "' default_path='" + folders.Base() +
                           "\\Made'/>"
                           "<ACTION id='save' type='SaveObject' object_id='gain' file_path_string_id='path' "
                           "root_path_index_param_id='root' root_path='" +
                           documents +
                           "'/>"
                           "<ACTION id='inData' type='DisplayFileOpenDialog' file_path_string_id='path' "
                           "title='Open' default_path='" +
                           data + "Presets'/>"));
    const auto runDialog = [&model](const char *action, const char *title, const std::string &typed) {
        GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) {
            HWND dialog = driver.WaitForDialog();
            if (!dialog)
                return;
            GUITest::CDialogDriver::WaitUntil(
                [dialog, title] { return GUITest::CDialogDriver::TextOf(dialog) == title; });
            if (typed.empty() || !driver.TypeIntoFileName(dialog, typed.c_str()))
                driver.Press(dialog, IDCANCEL);
            else
                driver.Press(dialog, IDOK);
        });
        model.Run(action);
        EXPECT_EQ("", driver.Finish()) << action;
    };
    // Before the user chose it, the skin's own path to the same file is refused.
    model.SetText("path", "mine.wxparam");
    EXPECT_EQ("Save File Error: Could not save data to file.",
              RunAndReadBox(model, "save", "Could not save data to file."));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(chosen.c_str()));
    model.SetText("path", chosen.c_str());
    EXPECT_EQ("Save File Error: Could not save data to file.",
              RunAndReadBox(model, "save", "Could not save data to file."));

    model.SetText("path", "");
    runDialog("choose", "Save the gain", chosen);
    EXPECT_EQ("mine.wxparam", model.Text("path"));
    EXPECT_EQ(0, model.Value("root"));
    EXPECT_EQ("", RunAndReadBox(model, "save"));
    EXPECT_NE(std::string::npos, ReadText(chosen).find("<Export")) << "written where the user chose";
    // Another name under the same root is still the skin's own choice.
    model.SetText("path", "other.wxparam");
    EXPECT_EQ("Save File Error: Could not save data to file.",
              RunAndReadBox(model, "save", "Could not save data to file."));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((documents + "\\other.wxparam").c_str()));

    // A missing start folder is made inside the data folder only.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((folders.Base() + "\\Made").c_str()));
    model.SetText("path", "");
    runDialog("inData", "Open", "");
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((data + "Presets").c_str()));
}

// A copy is one clipboard entry named after the action's applicative type and the object's data
// type; a paste takes only a matching one, and the paste action is enabled only while there is one.
TEST(SkinObjectClipboard, APasteTakesOnlyAMatchingCopyAndIsEnabledWhileThereIsOne) {
    CClipboardLock lock;
    Wexel::System::IClipboard &clipboard = *Wexel::System::CClipboard::GetInstance();
    clipboard.Clear();
    SystemTest::CRecordingTimerProvider timers;
    CActionModel model(&timers);
    ASSERT_TRUE(model.Load("<PARAM id='gain' max='1' default='0.25'/><PARAM id='other' max='1'/>"
                           "<STRING id='label' default='kept'/>"
                           "<ACTION id='copy' type='CopyObject' object_id='gain' applicative_type='drive'/>"
                           "<ACTION id='paste' type='PasteObject' object_id='other' applicative_type='drive'/>"
                           "<ACTION id='pasteTone' type='PasteObject' object_id='other' applicative_type='tone'/>"
                           "<ACTION id='pasteLabel' type='PasteObject' object_id='label'/>"
                           "<ACTION id='copyLabel' type='CopyObject' object_id='label'/>"));
    const auto tick = [&timers] {
        for (const auto &timer : std::vector(timers.timers)) {
            EXPECT_EQ(500, timer.milliseconds);
            timer.command->Execute();
        }
    };
    EXPECT_EQ(0, model.Value("paste.enabled")) << "an empty clipboard";
    model.Run("copy");
    const std::string format =
        std::string("_VorlinsAudio_-[drive]-{A94BDC9F-2AAA-4E3B-B357-9653AF2678CC}") + ParamDataType;
    ASSERT_TRUE(clipboard.IsFormatAvailable(format.c_str()));
    std::unique_ptr<Wexel::Core::IConstBuffer> data(clipboard.GetData(format.c_str()));
    ASSERT_NE(nullptr, data);
    const std::string copied(static_cast<const char *>(data->GetData()));
    EXPECT_NE(std::string::npos, copied.find("<ClipboardData")) << copied;
    EXPECT_NE(std::string::npos, copied.find("<Data")) << copied;
    tick();
    EXPECT_EQ(1, model.Value("paste.enabled"));
    EXPECT_EQ(0, model.Value("pasteTone.enabled"));
    EXPECT_EQ(0, model.Value("pasteLabel.enabled")) << "a parameter is no string";

    EXPECT_EQ("", RunAndReadBox(model, "paste"));
    EXPECT_EQ(0.25, model.Value("other"));
    // The clipboard changes between two checks: the paste is still enabled, finds no match and
    // says so.
    model.Run("copyLabel");
    model.Document().Param("other").SetValue(0.5);
    EXPECT_EQ("Paste Error: Could not paste data from clipboard.",
              RunAndReadBox(model, "paste", "Could not paste data from clipboard."));
    EXPECT_EQ(0.5, model.Value("other"));
    tick();
    EXPECT_EQ(0, model.Value("paste.enabled"));
    EXPECT_EQ(1, model.Value("pasteLabel.enabled"));
    clipboard.Clear();
    tick();
    EXPECT_EQ(0, model.Value("paste.enabled")) << "the clipboard changed";
}

} // namespace SkinObjectActionsTest
