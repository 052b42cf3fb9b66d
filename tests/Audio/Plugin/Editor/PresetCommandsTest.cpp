// The editor's preset commands over a real plug-in instance: preset files through the system's file
// dialogs, stepping through the presets, the preset through the clipboard between two instances,
// the preset's MIDI settings reset to the global ones, and what the user is told, with the modified
// flag, when a file or the clipboard fails.
#include "Audio/Plugin/Editor/EditedPluginSupport.h"

#include "Core/System/Clipboard/ClipboardTestSupport.h"
#include "GUI/Support/DialogDriver.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Wexel/Audio/Plugin/GUIConnections.h"
#include "Wexel/Audio/Plugin/MIDICCSetting.h"
#include "Wexel/Audio/Plugin/MIDIController.h"
#include "Wexel/Audio/Plugin/PresetsManager.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Serialization/IncrementalHistoryManager.h"
#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/Core/System/Clipboard/Clipboard.h"
#include "Wexel/Core/System/Files/FileSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace PresetCommandsTest {

using namespace EditorTest;
using GUITest::CDialogDriver;
namespace Plugin = Wexel::Audio::Plugin;

// Namespace scope lets each CEditedPlugin that is given its address share one identity. Instances
// built from it can exchange presets through the clipboard.
const Plugin::CPackageInfo Package("Maker", "Package", "Sub");

// A presets manager whose files all fail, with a current preset of the user's.
class CFailingPresets : public Plugin::IPresetsManager {
public:
    // Must be called before the editor runs a command that needs a current preset: the path starts
    // empty, and the Save case expects no file dialog to ask for one.
    void SetCurrentPresetPath(const std::string &path) { m_path = path; }
    // Factory and user presets are the same collection, which nothing here fills, so both lists
    // stay empty while the name and path still report a current preset.
    Wexel::Containers::IVector<Plugin::IPreset> &GetFactoryPresets() override { return m_presets; }
    const Wexel::Containers::IFolder<int> &GetFactoryPresetsFolder() const override { return m_folder; }
    Wexel::Containers::IVector<Plugin::IPreset> &GetUserPresets() override { return m_presets; }
    const Wexel::Containers::IFolder<int> &GetUserPresetsFolder() const override { return m_folder; }
    void RescanPresets() override {}
    Wexel::Core::CString GetCurrentPresetName() const override { return "Mine"; }
    Wexel::Core::CString GetCurrentPresetPath() const override { return m_path.c_str(); }
    void LoadPreviousPreset() override {}
    void LoadNextPreset() override {}
    void LoadPreset(int) override {}
    Wexel::Core::IEventProvider &GetPresetsChangedEvent() override { return m_changed; }
    // This false, like those of the load and default-preset methods, is what the Load, Save, Save
    // As and Save As User Default cases of the failure test turn into message boxes.
    bool SavePresetFile(const char *) override { return false; }
    Wexel::Core::CString GetSaveError() const override { return ""; }
    bool LoadPresetFile(const char *) override { return false; }
    bool SaveUserDefaultPreset() override { return false; }
    bool LoadDefaultPreset() override { return false; }
    void ClearUserDefaultPreset() override {}

private:
    std::string m_path;
    Wexel::CoreUtilities::TOwnedCollection<Plugin::IPreset, Plugin::IPreset> m_presets;
    Wexel::Containers::Folder<int, int> m_folder;
    Wexel::Core::CEventProvider m_changed;
};

// A plug-in state that cannot be written, and reads anything.
class CUnwritableState : public Wexel::Serialization::ISerializable {
public:
    // Refusing to write is what makes the Copy case fail.
    bool SerializeTo(Wexel::Serialization::IWriteDataStream &) const override { return false; }
    // Reading succeeds, so a refusal here cannot be the reason the Paste case fails; that case
    // depends on the emptied clipboard instead.
    bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &) override { return true; }
};

// The tests use two kinds of editor: that of a CEditedPlugin, with a real instance behind it, and
// the base fixture's m_editor, which sees just what a test puts into m_connections before Connect.
class PresetCommands : public EditorFixture {
protected:
    // The base goes first because it creates m_folders, which MakePresetFolders reads.
    // CEditorFolders does not create the two preset folders itself, and the tests write files into
    // them.
    void SetUp() override {
        EditorFixture::SetUp();
        MakePresetFolders();
    }

    // The file dialog that the command opens, noted as its title and the texts of its controls,
    // answered with the name typed (cancelled when empty); then the count of message boxes given,
    // each noted as "title: text" and confirmed. A box more stays open until the driver's time
    // limit, which fails the test.
    struct CShown {
        // Both stay empty when no file dialog was expected or none appeared, so a caller's check
        // of the title then fails too.
        std::string dialog, dialogTexts;
        std::vector<std::string> boxes;
    };
    // The driver gets its script before the command runs, because a modal dialog holds the command
    // until it is answered. The script writes into the local result by reference, so Finish has to
    // come before the return.
    CShown Answer(const std::function<void()> &command, bool opensFileDialog, const std::string &typed, int boxes = 0) {
        CShown shown;
        CDialogDriver driver([&](CDialogDriver &driver) {
            if (opensFileDialog) {
                HWND dialog = driver.WaitForDialog();
                // Giving up here also skips the message boxes, so the caller sees an empty box
                // list.
                if (!dialog)
                    return;
                shown.dialog = CDialogDriver::TextOf(dialog);
                shown.dialogTexts = CDialogDriver::TextsOf(dialog);
                // The cancelling path returns at once, so a count of boxes given together with an
                // empty name is ignored.
                if (typed.empty()) {
                    CDialogDriver::Press(dialog, IDCANCEL);
                    driver.WaitUntilGone(dialog);
                    return;
                }
                if (!driver.TypeIntoFileName(dialog, typed.c_str()))
                    return;
                CDialogDriver::Press(dialog, IDOK);
                // Without this wait the loop below could take the closing file dialog for the
                // first message box. The wait after each box keeps one box from being noted twice
                // in the same way.
                driver.WaitUntilGone(dialog);
            }
            for (int i = 0; i < boxes; ++i) {
                HWND box = driver.WaitForDialog();
                if (!box)
                    return;
                // Gives one string to compare, for example "Save Preset Error: Could not save
                // preset file.".
                shown.boxes.push_back(CDialogDriver::TextOf(box) + ": " + MessageOf(CDialogDriver::TextsOf(box)));
                CDialogDriver::Press(box, IDOK);
                driver.WaitUntilGone(box);
            }
        });
        command();
        EXPECT_EQ("", driver.Finish());
        return shown;
    }

    // Relies on the folder path ending in a backslash. The name may come without its extension, as
    // when Save As is expected to add it.
    std::string UserPreset(const std::string &name) { return m_folders->GetUserPresetsFolder() + name; }

    // Outlive the editor, which TearDown deletes.
    CFailingPresets m_failingPresets;
    CUnwritableState m_unwritableState;

private:
    // The box's message: the line of its texts that is not a button's.
    static std::string MessageOf(const std::string &texts) {
        // Keeps the longest line that is not "OK"; on equal lengths the earlier one stays. From
        // "OK" and "Could not save preset file." it returns the second. Text without such a line
        // gives an empty message.
        std::string message;
        std::size_t start = 0;
        while (start < texts.size()) {
            const std::size_t end = texts.find('\n', start);
            // On the last line end is npos and the length becomes huge, which substr cuts to what
            // remains.
            const std::string line = texts.substr(start, end - start);
            if (line.size() > message.size() && line != "OK")
                message = line;
            // Adding 1 to npos would wrap to 0 and start the loop again from the beginning, so the
            // last line moves start to the end of the text instead.
            start = end == std::string::npos ? texts.size() : end + 1;
        }
        return message;
    }
};

// Turns a share from 0 to 1 into a value in the parameter's own range, so the tests need not know
// that range. For -24 to 24, a share of 0.3 gives -24 + 0.3 * 48 = -9.6.
double PositionOf(Wexel::DataModel::Objects::CMTCaptureParam &param, double share) {
    const auto &info = param.GetInfo();
    return info.GetMin() + share * (info.GetMax() - info.GetMin());
}

TEST_F(PresetCommands, SaveAsWritesAPresetFileThatLoadsBack) {
    // A local of the test, so it is destroyed before TearDown deletes the folders it was built on.
    CEditedPlugin plugin(*m_folders, &Package);
    ASSERT_TRUE(plugin.editor->Open(m_pane->Handle()));
    CAudioPluginSkinGUI &editor = *plugin.editor;

    // Before any preset has a file, Load proposes "Preset File" in the user presets folder.
    const CShown first = Answer([&] { editor.LoadPresetFromFile(); }, true, "");
    EXPECT_EQ("Load Preset", first.dialog);
    EXPECT_NE(std::string::npos, first.dialogTexts.find("Preset File")) << first.dialogTexts;

    // The saved share of 0.3 and the later 0.8 must differ, or the load would have nothing to
    // restore.
    const double saved = PositionOf(plugin.Param(), 0.3);
    plugin.Param().SetValue(saved);
    // Set by hand so that the check after the save shows the command clearing the flag, not a flag
    // that was clear all along.
    editor.SetChangedSincePresetLoaded(true);
    const CShown save = Answer([&] { editor.SavePresetAs(); }, true, UserPreset("Mine"));
    EXPECT_EQ("Save Preset As", save.dialog);
    ASSERT_TRUE(Wexel::System::FileExists(UserPreset("Mine.preset").c_str())) << "the extension is added";
    EXPECT_FALSE(editor.IsChangedSincePresetLoaded());
    EXPECT_STREQ("Mine", plugin.internals->GetCurrentPresetName().GetCString());

    // Moves the parameter off the saved value and marks the preset modified again; both must be
    // undone by the load alone.
    plugin.Param().SetValue(PositionOf(plugin.Param(), 0.8));
    editor.SetChangedSincePresetLoaded(true);
    const CShown load = Answer([&] { editor.LoadPresetFromFile(); }, true, UserPreset("Mine.preset"));
    // The value has to survive the trip through the file almost bit for bit: EXPECT_DOUBLE_EQ
    // allows 4 units in the last place.
    EXPECT_DOUBLE_EQ(saved, plugin.Param().GetValue());
    EXPECT_FALSE(editor.IsChangedSincePresetLoaded());
    EXPECT_STREQ(UserPreset("Mine.preset").c_str(), plugin.internals->GetCurrentPresetPath().GetCString());
}

// Next after the last preset comes back to the first factory preset, Previous before the first to
// the last user preset.
TEST_F(PresetCommands, NextAndPreviousWrapAroundTheFactoryAndUserPresets) {
    const std::string factory = std::string(m_folders->GetFactoryPresetsFolder()) + "Factory.preset";
    {
        // A separate instance writes both files and is gone before the one under test is made, so
        // that one starts without having saved or loaded either preset. The shares 0.2 and 0.6
        // tell the files apart by value as well as by name.
        CEditedPlugin writer(*m_folders, &Package);
        writer.Param().SetValue(PositionOf(writer.Param(), 0.2));
        ASSERT_TRUE(writer.internals->SavePresetFile(factory.c_str()));
        writer.Param().SetValue(PositionOf(writer.Param(), 0.6));
        ASSERT_TRUE(writer.internals->SavePresetFile(UserPreset("User.preset").c_str()));
    }
    CEditedPlugin plugin(*m_folders, &Package);
    CAudioPluginSkinGUI &editor = *plugin.editor;
    // Each row starts where the one before it ended. With nothing loaded yet, Next gives Factory;
    // Previous wraps back to User; Next wraps forward to Factory; the last two rows go through the
    // list and wrap once more. Reordering rows changes what they should expect.
    const struct {
        void (CAudioPluginSkinGUI::*step)();
        const char *name;
        double share;
    } steps[] = {
        {&CAudioPluginSkinGUI::StepToNextPreset, "Factory", 0.2},
        {&CAudioPluginSkinGUI::StepToPreviousPreset, "User", 0.6},
        {&CAudioPluginSkinGUI::StepToNextPreset, "Factory", 0.2},
        {&CAudioPluginSkinGUI::StepToNextPreset, "User", 0.6},
        {&CAudioPluginSkinGUI::StepToNextPreset, "Factory", 0.2},
    };
    for (const auto &step : steps) {
        // Raised before each step, so every step has to clear it again itself.
        editor.SetChangedSincePresetLoaded(true);
        (editor.*step.step)();
        EXPECT_STREQ(step.name, plugin.internals->GetCurrentPresetName().GetCString());
        EXPECT_NEAR(PositionOf(plugin.Param(), step.share), plugin.Param().GetValue(), 1e-9) << step.name;
        EXPECT_FALSE(editor.IsChangedSincePresetLoaded()) << step.name;
    }
}

TEST_F(PresetCommands, CopyAndPasteCarryThePresetToAnotherInstanceOfThePackageOnly) {
    // Windows has one clipboard for the whole session, so the lock is taken before anything is
    // copied. Being declared first, it is released last, after the three instances are gone.
    const CClipboardLock clipboard;
    ASSERT_TRUE(clipboard.IsLocked());
    CEditedPlugin source(*m_folders, &Package);
    CEditedPlugin target(*m_folders, &Package);
    // Differs from Package in the middle part alone, which must be enough to refuse the paste.
    const Plugin::CPackageInfo otherPackage("Maker", "Other", "Sub");
    CEditedPlugin stranger(*m_folders, &otherPackage);
    EXPECT_STREQ("Preset_Maker_Package_Sub", source.editor->GetPresetClipboardType().GetCString());

    const double copied = PositionOf(source.Param(), 0.7);
    // Only the source is moved to this value, so finding it in the target later shows that it came
    // through the clipboard.
    source.Param().SetValue(copied);
    // No dialog and no box is expected here, so an error box would go unanswered and fail the test
    // through the driver.
    Answer([&] { source.editor->CopyPreset(); }, false, "");
    EXPECT_TRUE(target.editor->CanPastePreset());
    EXPECT_FALSE(stranger.editor->CanPastePreset()) << "another package's clipboard type";

    Answer([&] { target.editor->PastePreset(); }, false, "");
    EXPECT_DOUBLE_EQ(copied, target.Param().GetValue());
}

TEST_F(PresetCommands, TheClipboardTypeNamesThePackageElseTheProduct) {
    // Used in the first two cases, where it loses to the package and then stands in for it. The
    // expected type keeps the last underscore although nothing follows it.
    const Wexel::Audio::DSP::CFilterProductInfo product("Vendor", "Product", "1.0", "", "", 13, "");
    const struct {
        const Plugin::IPackageInfo *package;
        const Wexel::Audio::DSP::IConstFilterProductInfo *product;
        const char *type;
    } cases[] = {
        {&Package, &product, "Preset_Maker_Package_Sub"},
        {nullptr, &product, "Preset_Vendor_Product_"},
        {nullptr, nullptr, "Preset_"},
    };
    // The same editor is connected anew for each case without being opened. The last case leaves
    // both pointers null, so m_connections does not keep the address of the local product beyond
    // the test; a case added after it should keep to that.
    for (const auto &c : cases) {
        m_connections.packageInfo = c.package;
        m_connections.productInfo = c.product;
        Connect();
        EXPECT_STREQ(c.type, m_editor->GetPresetClipboardType().GetCString());
    }
}

// The channel and controller number of each MIDI CC setting, input settings then output settings.
using CSettingsSeen = std::vector<std::pair<int, int>>;
// Copies the numbers out, so a result stays as it was when the live settings change later, and two
// states compare with one ==. With three inputs and one output, entry 3 is the output.
CSettingsSeen ChannelsAndNumbers(const Plugin::CConstMIDICCSettings &inputs,
                                 const Plugin::CConstMIDICCSettings &outputs) {
    CSettingsSeen seen;
    for (const Plugin::CConstMIDICCSettings *side : {&inputs, &outputs})
        for (int i = 0; i < side->GetCount(); ++i)
            seen.emplace_back(side->GetAt(i).GetChannel(), side->GetAt(i).GetNumber());
    return seen;
}

// "Reset MIDI settings to global": the preset's own MIDI CC settings of both sides give way to the
// global ones, which the preset then follows as they change; the reset is one undo step at once,
// and undoing it gives the preset its own settings back.
TEST_F(PresetCommands, ResetMIDISettingsToGlobalMakesThePresetFollowTheGlobalSettings) {
    using CSettings = Wexel::CoreUtilities::TDynamicCollection<Plugin::CMIDICCSetting, Plugin::IMIDICCSetting>;
    CEditedPlugin plugin(*m_folders, &Package);
    Plugin::IMIDIController &midi = plugin.internals->GetMIDIController();
    Plugin::IPluginGUIConnections &connections = plugin.internals->GetGUIConnections();
    Plugin::IAudioPluginDefaultSettings &global = *connections.GetDefaultSettings();
    Wexel::Serialization::CIncrementalHistoryManager &history = plugin.internals->GetHistoryManager();
    // Reads the controller afresh at each call, unlike the stored results it is compared with.
    const auto live = [&] { return ChannelsAndNumbers(midi.GetInputSettings(), midi.GetOutputSettings()); };
    // Changes just input 1 and output 0 of the global settings and returns what they should now
    // be. setGlobal(5, 20) gives the input channel 5 and number 20, the output 6 and 21; the
    // offset of one would show the two sides being mixed up.
    const auto setGlobal = [&](int channel, int number) {
        // Sized like the controller's settings, so that the returned list can be compared with
        // live() entry by entry.
        CSettings inputs(midi.GetInputSettings().GetCount()), outputs(midi.GetOutputSettings().GetCount());
        global.GetInputCCSettings(inputs);
        global.GetOutputCCSettings(outputs);
        inputs.GetAt(1).SetChannel(channel);
        inputs.GetAt(1).SetNumber(number);
        outputs.GetAt(0).SetChannel(channel + 1);
        outputs.GetAt(0).SetNumber(number + 1);
        global.SetInputCCSettings(inputs);
        global.SetOutputCCSettings(outputs);
        return ChannelsAndNumbers(inputs, outputs);
    };
    // The indices 1 and 0 used below need at least two inputs and one output.
    ASSERT_GT(midi.GetInputSettings().GetCount(), 1);
    ASSERT_GT(midi.GetOutputSettings().GetCount(), 0);

    const CSettingsSeen globalSettings = setGlobal(5, 20);
    // Both switches go off before the preset gets values of its own: channel 9 and number 70 for
    // the input, 10 and 71 for the output, all different from the global ones.
    connections.GetDefaultInputCCSwitch()->SetValue(false);
    connections.GetDefaultOutputCCSwitch()->SetValue(false);
    midi.GetInputSettings().GetAt(1).SetChannel(9);
    midi.GetInputSettings().GetAt(1).SetNumber(70);
    midi.GetOutputSettings().GetAt(0).SetChannel(10);
    midi.GetOutputSettings().GetAt(0).SetNumber(71);
    // Puts the preset's own settings into the history as the state that Undo should return to. The
    // steps are counted after this, so the reset alone accounts for the one added.
    history.StoreState();
    const CSettingsSeen own = live();
    // If the two were equal, the checks after the reset would pass even if it did nothing.
    ASSERT_NE(globalSettings, own);
    const int steps = history.GetStepCount();

    plugin.editor->ResetMIDISettingsToGlobal();
    EXPECT_EQ(globalSettings, live());
    EXPECT_TRUE(connections.GetDefaultInputCCSwitch()->GetValue());
    EXPECT_TRUE(connections.GetDefaultOutputCCSwitch()->GetValue());
    EXPECT_EQ(steps + 1, history.GetStepCount()) << "the undo step is recorded at once";

    // No editor command runs between this change and the check, so the live settings can reach 3
    // and 40 for the input, 4 and 41 for the output, only by following the global ones.
    const CSettingsSeen changedGlobal = setGlobal(3, 40);
    EXPECT_EQ(changedGlobal, live()) << "the preset follows the global settings";

    ASSERT_TRUE(history.CanUndo());
    // One undo has to bring back both the values and the switches, although the global settings
    // have changed since the reset.
    history.Undo();
    EXPECT_EQ(own, live());
    EXPECT_FALSE(connections.GetDefaultInputCCSwitch()->GetValue());
    EXPECT_FALSE(connections.GetDefaultOutputCCSwitch()->GetValue());
}

// Each failure tells the user what failed, and a preset that was not saved or loaded still shows as
// modified.
TEST_F(PresetCommands, FailuresAreToldAndLeaveThePresetModified) {
    const CClipboardLock clipboard;
    ASSERT_TRUE(clipboard.IsLocked());
    // The Save case has no file name to type and expects no file dialog, so a current preset needs
    // a path beforehand.
    m_failingPresets.SetCurrentPresetPath(UserPreset("Mine.preset"));
    // Both replacements go into m_connections before Connect, so the editor has them from the
    // start.
    m_connections.presetsManager = &m_failingPresets;
    m_connections.serializable = &m_unwritableState;
    Connect();
    ASSERT_TRUE(OpenEditor());
    // A null typed means that the command opens no file dialog. The first four commands fail
    // through the presets manager, Copy through the state that cannot be written, and Paste
    // through the empty clipboard.
    const struct {
        const char *command;
        void (CAudioPluginSkinGUI::*run)();
        const char *typed;
        const char *box;
    } cases[] = {
        {"Load...", &CAudioPluginSkinGUI::LoadPresetFromFile, "Other.preset",
         "Load Preset Error: Could not load preset file. Invalid preset file."},
        {"Save As...", &CAudioPluginSkinGUI::SavePresetAs, "New.preset",
         "Save Preset Error: Could not save preset file."},
        {"Save", &CAudioPluginSkinGUI::SaveCurrentPreset, nullptr, "Save Preset Error: Could not save preset file."},
        {"Save As User Default", &CAudioPluginSkinGUI::SavePresetAsUserDefault, nullptr,
         "Save Preset Error: Could not save preset file."},
        {"Copy", &CAudioPluginSkinGUI::CopyPreset, nullptr, "Copy Preset Error: Failed to copy preset to clipboard."},
        {"Paste", &CAudioPluginSkinGUI::PastePreset, nullptr,
         "Paste Preset Error: Could not paste preset from clipboard."},
    };
    // Gives the Load dialog an existing file to pick, so that the refusal comes from the manager.
    // New.preset is not created, which leaves Save As nothing to overwrite.
    PluginTest::WriteFile(UserPreset("Other.preset"), "<Preset/>");
    for (const auto &c : cases) {
        // The clipboard may still hold something from before the test, so it is emptied just
        // before the paste.
        if (c.run == &CAudioPluginSkinGUI::PastePreset)
            Wexel::System::CClipboard::GetInstance()->Clear();
        // Raised for each case, so that the check after it fails if a failed command clears the
        // flag.
        m_editor->SetChangedSincePresetLoaded(true);
        const CShown shown =
            Answer([&] { (m_editor.get()->*c.run)(); }, c.typed != nullptr, c.typed ? UserPreset(c.typed) : "", 1);
        // Comparing whole lists checks the count too: a missing box gives an empty list, not just
        // a wrong text.
        EXPECT_EQ(std::vector<std::string>{c.box}, shown.boxes) << c.command;
        EXPECT_TRUE(m_editor->IsChangedSincePresetLoaded()) << c.command;
    }
    m_editor->Close();
}

} // namespace PresetCommandsTest
