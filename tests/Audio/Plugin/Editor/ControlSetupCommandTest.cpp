// A parameter's control-setup command as a skin runs it: its menu, MIDI learn of the next control
// change the plug-in receives (seen at the editor's next tick), and unlearn.
#include "Audio/Plugin/Editor/EditorTestSupport.h"

#include "GUI/Support/DialogDriver.h"
#include "GUI/Support/PopupMenus.h"
#include "Wexel/Audio/Plugin/MIDIController.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace ControlSetupCommandTest {

using namespace EditorTest;

// A skin that runs the setup command of the plug-in's second input parameter.
const char *const UsingTheSetup =
    "<SKIN><INVISIBLE_ACTION_BUTTON action_id='Show_dsp.input1_ControlSetup' width='30' height='20'/></SKIN>";

class ControlSetupCommand : public EditorFixture {
protected:
    void OpenWithMIDI() {
        m_connections.midiController = &m_midi;
        m_settings->SetSkinFile(UserSkin("setup.xml", UsingTheSetup).c_str());
        Connect();
        ASSERT_TRUE(OpenEditor());
        ASSERT_TRUE(m_editor->GetSkinWidget().IsLoaded());
    }
    Wexel::DataModel::Objects::IConstAction *Action(const char *id) {
        return m_editor->GetSkinWidget().GetSkinData().GetSkinModel().GetObjectsDictionary().GetAction(id, false);
    }
    // Runs the command and picks the menu's item at the position (0: "MIDI Learn").
    void Pick(int position) {
        HWND window = m_editor->GetSkinWidget().GetOwnerHandle();
        SetForegroundWindow(GetAncestor(window, GA_ROOT));
        GUITest::DrivePopupMenu(
            window, [&](HWND menu) { GUITest::ChoosePopupItem(window, menu, position); },
            [&] {
                const_cast<Wexel::DataModel::Objects::IConstAction *>(Action("Show_dsp.input1_ControlSetup"))
                    ->Execute();
            });
    }

    Wexel::Audio::Plugin::CMIDIController m_midi{3, 1};
};

TEST_F(ControlSetupCommand, OnlyTheParametersThePluginHasGetACommand) {
    m_connections.midiController = &m_midi;
    m_settings->SetSkinFile(UserSkin("setup.xml", UsingTheSetup).c_str());
    Connect();
    ASSERT_TRUE(OpenEditor());
    EXPECT_NE(nullptr, Action("Show_dsp.input1_ControlSetup"));
    EXPECT_EQ(nullptr, Action("Show_dsp.input2_ControlSetup")) << "not used by the skin";
    m_editor->Close();
}

// The control change arrives on the MIDI thread; the learner sees it at the editor's next tick.
TEST_F(ControlSetupCommand, MIDILearnTakesTheNextControlChangeAtTheEditorsTick) {
    OpenWithMIDI();
    Pick(0);
    Wexel::Audio::Plugin::IMIDICCSetting &setting = m_midi.GetInputSettings().GetAt(1);
    EXPECT_TRUE(setting.IsMIDIEnabled());
    std::thread midiThread([&] {
        Wexel::Audio::Plugin::IMIDICCMessage &message = m_midi.GetLastMessage();
        message.SetChannel(3);
        message.SetController(74);
        message.SetValue(100);
    });
    midiThread.join();
    EXPECT_NE(74, setting.GetNumber()) << "not before the editor's tick";
    EXPECT_TRUE(GUITest::PumpUntil([&] { return setting.GetNumber() == 74; }, 1000));
    EXPECT_EQ(3, setting.GetChannel());
    EXPECT_EQ(74, setting.GetNumber());
    EXPECT_EQ(0, m_midi.GetInputSettings().GetAt(0).GetNumber() == 74 ? 1 : 0) << "only the parameter learning";

    Pick(1);
    EXPECT_FALSE(setting.IsMIDIEnabled());
    m_editor->Close();
}

} // namespace ControlSetupCommandTest
