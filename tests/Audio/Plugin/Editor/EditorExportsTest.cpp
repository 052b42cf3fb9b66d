// What the editor offers a skin under fixed names: its actions, each only when the skin uses the
// name and the plug-in has what it needs, and the current preset's name and changed flag.
#include "Audio/Plugin/Editor/EditorTestSupport.h"

#include "GUI/Support/DialogDriver.h"

#include "Wexel/Audio/Plugin/MIDIController.h"
#include "Wexel/Audio/Plugin/Preset.h"
#include "Wexel/Audio/Plugin/PresetsManager.h"
#include "Wexel/Core/Containers/Folder.h"
#include "Wexel/Core/Containers/OwnedCollection.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Serialization/HistoryManager.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace EditorExportsTest {

using namespace EditorTest;
namespace Plugin = Wexel::Audio::Plugin;

// Keeps its own copy of the name, so the pointer from GetName stays valid for as long as the
// preset lives. Apply reports success and changes nothing: a step between presets shows only
// through the manager's current index and its event.
class CNamedPreset : public Plugin::IPreset {
public:
    explicit CNamedPreset(const char *name) : m_name(name) {}
    const char *GetName() const override { return m_name.c_str(); }
    bool Apply() override { return true; }

private:
    std::string m_name;
};

// Presets "One" and "Two" that the next and previous steps walk through.
class CPresetsStub : public Plugin::IPresetsManager {
public:
    // The order matters: current starts at 0, so "One" is the current preset until the first step,
    // which leads to "Two". The user presets stay empty.
    CPresetsStub() {
        m_factory.Add(new CNamedPreset("One"));
        m_factory.Add(new CNamedPreset("Two"));
    }
    Wexel::Containers::IVector<Plugin::IPreset> &GetFactoryPresets() override { return m_factory; }
    const Wexel::Containers::IFolder<int> &GetFactoryPresetsFolder() const override { return m_folder; }
    Wexel::Containers::IVector<Plugin::IPreset> &GetUserPresets() override { return m_user; }
    const Wexel::Containers::IFolder<int> &GetUserPresetsFolder() const override { return m_folder; }
    void RescanPresets() override {}
    // Looked up from the index at every call, so a listener that asks during the changed event
    // already gets the new name.
    Wexel::Core::CString GetCurrentPresetName() const override { return m_factory.GetAt(current).GetName(); }
    Wexel::Core::CString GetCurrentPresetPath() const override { return ""; }
    // One step forward serves as the step back too: with two presets both lead to the other one. A
    // step of -1 from index 0 would give (0 - 1) % 2 = -1, which is no valid index.
    void LoadPreviousPreset() override { Step(1); }
    void LoadNextPreset() override { Step(1); }
    void LoadPreset(int) override {}
    Wexel::Core::IEventProvider &GetPresetsChangedEvent() override { return changed; }
    bool SavePresetFile(const char *) override { return false; }
    Wexel::Core::CString GetSaveError() const override { return ""; }
    bool LoadPresetFile(const char *) override { return false; }
    bool SaveUserDefaultPreset() override { return false; }
    bool LoadDefaultPreset() override { return false; }
    void ClearUserDefaultPreset() override {}

    // Wraps around the two presets of the constructor: 0 to 1, then (1 + 1) % 2 = 0. A third
    // preset would need the divisor changed with it. The index moves before the event fires, so
    // that listeners read the new preset and not the old one.
    void Step(int by) {
        current = (current + by) % 2;
        changed.Notify();
    }

    int current = 0;
    Wexel::Core::CEventProvider changed;

private:
    Wexel::CoreUtilities::TOwnedCollection<CNamedPreset, Plugin::IPreset> m_factory, m_user;
    Wexel::Containers::Folder<int, int> m_folder;
};

// A history whose undo state the test sets by hand. Writing canUndo tells nobody, so the test must
// also notify undoChanged before it expects a listener to have noticed. There is never anything to
// redo.
class CHistoryStub : public Wexel::Serialization::IHistoryManager {
public:
    bool CanRedo() const override { return false; }
    bool CanUndo() const override { return canUndo; }
    bool Redo() override { return false; }
    // Only counts the call and restores nothing; canUndo stays as the test set it, and no event
    // fires.
    bool Undo() override {
        ++undos;
        return false;
    }
    void StoreState() override {}
    void UpdateCurrentState() override {}
    void ClearHistory() override {}
    bool IsApplyingState() const override { return false; }
    Wexel::Core::IEventProvider &GetRedoChangedEvent() override { return m_redo; }
    Wexel::Core::IEventProvider &GetUndoChangedEvent() override { return undoChanged; }

    bool canUndo = false;
    int undos = 0;
    Wexel::Core::CEventProvider undoChanged;

private:
    Wexel::Core::CEventProvider m_redo;
};

// A skin that names every exported action and value in a model it does not otherwise use.
const char *const UsingEverything =
    "<SKIN background_color='#202020'>"
    "<ROW><INVISIBLE_ACTION_BUTTON action_id='OpenMenu' width='10' height='10'/>"
    "<INVISIBLE_ACTION_BUTTON action_id='NextPreset' width='10' height='10'/>"
    "<INVISIBLE_ACTION_BUTTON action_id='Undo' width='10' height='10'/>"
    "<INVISIBLE_ACTION_BUTTON action_id='ResetPresetMIDISettings' width='10' height='10'/>"
    "<TEXT string_id='current_preset.name'/><PARAM_TEXT param_id='current_preset.modified'/>"
    "</ROW></SKIN>";
// A skin that names only actions every plug-in has.
const char *const UsingTheMenu =
    "<SKIN><INVISIBLE_ACTION_BUTTON action_id='OpenMenu' width='10' height='10'/>"
    "<INVISIBLE_ACTION_BUTTON action_id='ResetPresetMIDISettings' width='10' height='10'/></SKIN>";

class EditorExports : public EditorFixture {
protected:
    // Asks the dictionary of the skin that is loaded now, for an object of whatever kind, so it is
    // meant for use after the editor has opened.
    bool Has(const char *id) {
        return m_editor->GetSkinWidget().GetSkinData().GetSkinModel().GetObjectsDictionary().GetObject(id, false) !=
               nullptr;
    }
    // A test fills in m_connections before it calls this, since what the plug-in has must be known
    // when the skin loads and looks up its names.
    void OpenUsing(const char *skin) {
        m_settings->SetSkinFile(UserSkin("exports.xml", skin).c_str());
        Connect();
        ASSERT_TRUE(OpenEditor());
        ASSERT_TRUE(m_editor->GetSkinWidget().IsLoaded());
    }

    // As members of the derived class these are destroyed before those of EditorFixture, so each
    // test closes the editor while the objects it is connected to still exist.
    CPresetsStub m_presets;
    CHistoryStub m_history;
    Plugin::CMIDIController m_midi{3, 1};
};

TEST_F(EditorExports, ActionsThatTheSkinDoesNotUseAreNotRegistered) {
    // With presets connected, the missing "NextPreset" below can only come from the skin not
    // naming it.
    m_connections.presetsManager = &m_presets;
    OpenUsing(UsingTheMenu);
    EXPECT_TRUE(Has("OpenMenu"));
    EXPECT_TRUE(Has("ResetPresetMIDISettings"));
    EXPECT_FALSE(Has("NextPreset"));
    EXPECT_FALSE(Has("DisplayAbout"));
    m_editor->Close();
}

// Without presets, history or MIDI the skin that asks for them does not load: its report names
// each missing object, and the editor falls back to the factory default skin.
TEST_F(EditorExports, APluginWithoutPresetsHistoryOrMIDIDoesNotOfferTheirActions) {
    m_settings->SetSkinFile(UserSkin("exports.xml", UsingEverything).c_str());
    Connect();
    std::string report;
    // The driver has to be waiting before OpenEditor runs, because the dialogs appear during that
    // call and hold it up until they are answered. The first dialog's text is the report; it is
    // read only after Finish.
    GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) {
        for (int i = 0; i < 3; ++i) {
            // Without a first dialog the report stays empty, and the searches for the missing
            // names below then fail.
            HWND dialog = driver.WaitForDialog();
            if (!dialog)
                return;
            if (i == 0)
                report = GUITest::CDialogDriver::TextsOf(dialog);
            // Confirms the first two dialogs and cancels the third.
            driver.Press(dialog, i == 2 ? IDCANCEL : IDOK);
            // Otherwise the next round could find the same dialog again, still closing.
            driver.WaitUntilGone(dialog);
        }
    });
    ASSERT_TRUE(OpenEditor());
    EXPECT_EQ("", driver.Finish());
    for (const char *missing : {"NextPreset", "Undo", "current_preset.name", "current_preset.modified"})
        EXPECT_NE(std::string::npos, report.find(missing)) << missing << " in " << report;
    // The menu needs none of the absent connections, so the report must not list it.
    EXPECT_EQ(std::string::npos, report.find("OpenMenu")) << report;
    EXPECT_EQ(m_folders->GetDefaultSkinFilePath(), std::string(m_editor->GetSkinFilePath()));
    m_editor->Close();
}

TEST_F(EditorExports, ThePresetsTheHistoryAndTheCurrentPresetReachTheSkin) {
    m_connections.presetsManager = &m_presets;
    m_connections.historyManager = &m_history;
    m_connections.midiController = &m_midi;
    OpenUsing(UsingEverything);
    EXPECT_TRUE(Has("NextPreset"));
    EXPECT_TRUE(Has("Undo"));
    auto &dictionary = m_editor->GetSkinWidget().GetSkinData().GetSkinModel().GetObjectsDictionary();
    // Both pointers are fetched once and read again after the preset changes: the values are
    // updated in place, within the same objects.
    auto *name = dictionary.GetConstString("current_preset.name", false);
    auto *modified = dictionary.GetConstParam("current_preset.modified", false);
    ASSERT_TRUE(name && modified);
    EXPECT_STREQ("One", name->GetValue());
    EXPECT_EQ(0.0, modified->GetValue());
    EXPECT_STREQ("Preset Modified", modified->GetInfo().GetName());

    // The history's state enables the action; running it posts the undo to the GUI thread.
    auto *undo = dictionary.GetAction("Undo", false);
    ASSERT_NE(nullptr, undo);
    EXPECT_FALSE(undo->IsEnabled());
    m_history.canUndo = true;
    m_history.undoChanged.Notify();
    EXPECT_TRUE(undo->IsEnabled());
    // The dictionary hands out actions as const, while Execute is not a const method.
    const_cast<Wexel::DataModel::Objects::IConstAction *>(undo)->Execute();
    // Still 0 right after Execute; an undo that ran directly inside the action would already have
    // counted 1.
    EXPECT_EQ(0, m_history.undos);
    // The result is not checked here: on a timeout the next line fails and shows the count.
    GUITest::PumpUntil([&] { return m_history.undos == 1; });
    EXPECT_EQ(1, m_history.undos);

    // A preset change reaches the name on the container's next tick, and resets the changed flag
    // when the skin stepped to it.
    m_editor->SetChangedSincePresetLoaded(true);
    // The flag is visible at once, with no messages pumped in between, unlike the preset's name.
    // Raising it first also gives the 0.0 at the end its meaning.
    EXPECT_EQ(1.0, modified->GetValue());
    // Moves the stub from index 0 to 1 and fires its changed event; the name read by the skin
    // follows only while messages are pumped.
    const_cast<Wexel::DataModel::Objects::IConstAction *>(dictionary.GetAction("NextPreset", false))->Execute();
    GUITest::PumpUntil([&] { return std::string(name->GetValue()) == "Two"; });
    EXPECT_STREQ("Two", name->GetValue());
    EXPECT_EQ(0.0, modified->GetValue());
    m_editor->Close();
}

} // namespace EditorExportsTest
