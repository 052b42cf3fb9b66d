// A control's context menu as the user sees it (the popup's items read through Win32), MIDI learn
// through it and what the learned setting stores, and the control's own MIDI and automation set-up
// window it opens.
#include "Audio/Plugin/Editor/MIDIEditorFixture.h"

#include "GUI/Support/DialogDriver.h"
#include "GUI/Support/ChildWindows.h"
#include "GUI/Support/PopupMenus.h"
#include "Wexel/Audio/Plugin/MIDIController.h"
#include "Wexel/Core/Containers/OwnedCollection.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"

#include "Support/XmlRoundTrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

namespace ControlMenuTest {

using namespace EditorTest;
using Wexel::DataModel::Objects::CCaptureParam;
using Wexel::DataModel::Objects::CParamInfo;
using Wexel::DataModel::Objects::ICaptureParam;
using Wexel::DataModel::Objects::IConstCaptureParam;

// The skin runs the set-up commands of the second input parameter and of the output parameter.
const char *const TwoControls = "<SKIN><INVISIBLE_ACTION_BUTTON action_id='Show_dsp.input1_ControlSetup' width='30' "
                                "height='20'/><INVISIBLE_ACTION_BUTTON action_id='Show_dsp.output0_ControlSetup' "
                                "width='30' height='20'/></SKIN>";

// A copy of what the item showed, because the menu is gone by the time the tests check it.
struct CShownItem {
    std::string label;
    bool checked = false;
    bool grayed = false;
};

// The open popup's class, menu handle and items, read on the driver's thread.
struct CShownMenu {
    bool found = false;
    bool hasMenuHandle = false;
    std::vector<CShownItem> items;
};

// Reads the menu from its window alone, since the driver gets no menu handle. If the window
// doesn't answer, the result has no handle and no items, and the tests fail on that instead of
// hanging.
CShownMenu ReadMenu(HWND menuWindow) {
    CShownMenu shown;
    char className[32] = {};
    GetClassNameA(menuWindow, className, sizeof className);
    // "#32768" is the window class that Win32 gives to its popup menus, so found means a real
    // system menu and not a window drawn to look like one.
    shown.found = std::string(className) == "#32768";
    DWORD_PTR result = 0;
    // MN_GETHMENU asks the menu window for its handle. The time limit of 5 seconds keeps the
    // driver from waiting forever on a busy thread; result then stays 0 and the loop below is
    // skipped.
    SendMessageTimeoutA(menuWindow, MN_GETHMENU, 0, 0, SMTO_NORMAL, 5000, &result);
    HMENU menu = reinterpret_cast<HMENU>(result);
    shown.hasMenuHandle = menu != nullptr;
    for (int item = 0; menu && item < GetMenuItemCount(menu); ++item) {
        CShownItem entry;
        char label[128] = {};
        GetMenuStringA(menu, UINT(item), label, sizeof label, MF_BYPOSITION);
        entry.label = label;
        const UINT state = GetMenuState(menu, UINT(item), MF_BYPOSITION);
        entry.checked = (state & MF_CHECKED) != 0;
        // Win32 has two states for an item that can't be picked, and either one counts as grayed
        // here.
        entry.grayed = (state & (MF_GRAYED | MF_DISABLED)) != 0;
        shown.items.push_back(entry);
    }
    return shown;
}

// The dialog window of the title, on this thread; null when there is none.
HWND FindDialog(const std::string &title) {
    // FindWindowA searches the top-level windows of the whole desktop, so the thread check rejects
    // a window with the same title from another test process.
    HWND window = FindWindowA(nullptr, title.c_str());
    return window && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId() ? window : nullptr;
}

// An index outside the list leaves the text empty, so a comparison with a name fails cleanly.
std::string ComboText(HWND combo, int index) {
    char text[64] = {};
    SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

// Opens the editor on a skin that holds nothing but the two set-up buttons, then runs their
// commands directly instead of clicking. Run drives the popup and SendControlChange plays the part
// of the MIDI input.
class ControlMenu : public MIDIEditorFixture {
protected:
    ControlMenu() : MIDIEditorFixture(true) {}

    void SetUp() override {
        MIDIEditorFixture::SetUp();
        // The skin has to be set before Connect and OpenEditor, because the tests find their
        // commands in the loaded skin's dictionary.
        m_settings->SetSkinFile(UserSkin("controls.xml", TwoControls).c_str());
        Connect();
        ASSERT_TRUE(OpenEditor());
        ASSERT_TRUE(m_editor->GetSkinWidget().IsLoaded());
    }
    void TearDown() override {
        // The editor closes before the base fixture tears down what it is connected to.
        m_editor->Close();
        MIDIEditorFixture::TearDown();
    }

    Wexel::DataModel::Objects::IConstAction *Action(const char *id) {
        return m_editor->GetSkinWidget().GetSkinData().GetSkinModel().GetObjectsDictionary().GetAction(id, false);
    }
    // Runs the command of the control, reads its menu and picks the item at the position (-1: none).
    CShownMenu Run(const char *command, int position) {
        HWND window = m_editor->GetSkinWidget().GetOwnerHandle();
        CShownMenu shown;
        // A Win32 popup menu expects its owner in the foreground; otherwise it may not close as it
        // should.
        SetForegroundWindow(GetAncestor(window, GA_ROOT));
        // Executing the command opens the menu, so the reading and the pick happen in the callback
        // while the menu is up. The menu is read before the pick, so shown holds the states from
        // before the pick took effect.
        GUITest::DrivePopupMenu(
            window,
            [&](HWND menuWindow) {
                shown = ReadMenu(menuWindow);
                if (position < 0)
                    GUITest::DismissPopupMenu(window);
                else
                    GUITest::ChoosePopupItem(window, menuWindow, position);
            },
            [&] { const_cast<Wexel::DataModel::Objects::IConstAction *>(Action(command))->Execute(); });
        // Lets messages that the pick has posted be handled before the caller looks at the
        // settings.
        GUITest::PumpMessages();
        return shown;
    }
    // Writes the message from a second thread, as a MIDI driver would, and joins it, so the values
    // are in place on return. The editor reacts later on its own thread, which is why the tests
    // pump messages before they check a learned setting.
    void SendControlChange(int channel, int controller, int value) {
        std::thread midiThread([&] {
            Wexel::Audio::Plugin::IMIDICCMessage &message = m_midi.GetLastMessage();
            message.SetChannel(channel);
            message.SetController(controller);
            message.SetValue(value);
        });
        midiThread.join();
    }
};

TEST_F(ControlMenu, ShowsItsFiveItemsWithTheStatesOfTheParameter) {
    // Switches the output's automation on, so that both cases show a tick. The gray state then
    // tells them apart: the input's item is ticked but can't be changed, while the output's can.
    m_midi.GetOutputSettings().GetAt(0).SetAutomationEnabled(true);
    const struct {
        const char *command;
        bool automationGrayed;
        bool automationChecked;
    } cases[] = {
        {"Show_dsp.input1_ControlSetup", true, true},
        {"Show_dsp.output0_ControlSetup", false, true},
    };
    for (const auto &c : cases) {
        // Position -1 dismisses the menu, so the loop only looks and picks nothing.
        const CShownMenu shown = Run(c.command, -1);
        EXPECT_TRUE(shown.found) << c.command;
        EXPECT_TRUE(shown.hasMenuHandle) << c.command;
        ASSERT_EQ(5u, shown.items.size()) << c.command;
        const char *const labels[] = {"MIDI Learn", "MIDI Unlearn", "Enable Automation", "Control Settings...",
                                      "All Controls Settings..."};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(labels[i], shown.items[i].label) << c.command << " " << i;
        EXPECT_FALSE(shown.items[0].checked) << "no learn running";
        EXPECT_EQ(c.automationGrayed, shown.items[2].grayed) << c.command;
        EXPECT_EQ(c.automationChecked, shown.items[2].checked) << c.command;
        // Item 2, the automation item, is left out because its gray state differs by case and is
        // checked above.
        for (int i : {0, 1, 3, 4})
            EXPECT_FALSE(shown.items[i].grayed) << c.command << " " << i;
    }
    EXPECT_TRUE(m_inputDefaults.GetValue()) << "a dismissed menu changes nothing";
    EXPECT_TRUE(m_outputDefaults.GetValue());
}

// Learned through the menu, the setting is stored in its version-3 form, its keys in their order.
TEST_F(ControlMenu, MIDILearnThroughTheMenuStoresTheLearnedController) {
    // Item 0 is "MIDI Learn". Picking it already gives the preset its own input settings, before
    // any controller has arrived.
    Run("Show_dsp.input1_ControlSetup", 0);
    EXPECT_FALSE(m_inputDefaults.GetValue()) << "the preset's input settings are its own now";
    SendControlChange(3, 74, 100);
    // input1 is the second input parameter, so its setting is at index 1.
    Wexel::Audio::Plugin::IMIDICCSetting &setting = m_midi.GetInputSettings().GetAt(1);
    EXPECT_TRUE(GUITest::PumpUntil([&] { return setting.GetNumber() == 74; }, 1000));

    // The menu is read before the pick, so it shows the tick of the running learn, and the same
    // pick then switches the learn off.
    const CShownMenu learning = Run("Show_dsp.input1_ControlSetup", 0);
    ASSERT_EQ(5u, learning.items.size());
    EXPECT_TRUE(learning.items[0].checked) << "checked while learning";
    SendControlChange(5, 10, 1);
    // The condition is never true, so this pumps for the full 200 ms and gives a wrongly running
    // learn the time to take controller 10. Checking at once would pass even if the learn were
    // still on.
    GUITest::PumpUntil([] { return false; }, 200);
    EXPECT_EQ(74, setting.GetNumber()) << "learning stopped at the second pick";

    Wexel::Serialization::CXmlDataObject xml("Root", 0);
    // The reference cast throws if the setting is of another class, so a wrong type ends the test
    // here and not inside the writer.
    ASSERT_TRUE(xml.WriteObject("object", dynamic_cast<Wexel::Audio::Plugin::CMIDICCSetting &>(setting)));
    // Channel 3 and number 74 come from the message sent above. The search takes the start of the
    // element as one text, so a changed order of keys fails as well as a changed value.
    EXPECT_NE(std::string::npos, XmlTest::ToText(xml).find("<object channel=\"3\" version=\"3\" number=\"74\" "
                                                           "midiEnabled=\"1\" automationEnabled=\"1\" "
                                                           "curve=\"Linear\""))
        << XmlTest::ToText(xml);
}

// Item 2 switches the output's automation on. Only the output side stops using the defaults; the
// input side keeps them.
TEST_F(ControlMenu, OutputAutomationTogglesAndLeavesTheDefaults) {
    Wexel::Audio::Plugin::IMIDICCSetting &setting = m_midi.GetOutputSettings().GetAt(0);
    ASSERT_FALSE(setting.IsAutomationEnabled());
    Run("Show_dsp.output0_ControlSetup", 2);
    EXPECT_TRUE(setting.IsAutomationEnabled());
    EXPECT_FALSE(m_outputDefaults.GetValue());
    EXPECT_TRUE(m_inputDefaults.GetValue());
}

// The set-up window of an output parameter: its title (with the three t's it has always had), the
// automation column, the response names from "Slow 5", and a pick of the first one stores curve 0.
TEST_F(ControlMenu, ControlSettingsOpensTheParametersSetupWindow) {
    Run("Show_dsp.output0_ControlSetup", 3);
    HWND dialog = FindDialog("\"Level\" - MIDI & Automation Setttings");
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    // The owner is the host's top-level window and not the pane itself, so the set-up window stays
    // above the host.
    EXPECT_EQ(GetAncestor(m_pane->Handle(), GA_ROOT), GetWindow(dialog, GW_OWNER));
    EXPECT_EQ(3u, GUITest::ControlsOf(dialog, "Button").size()) << "automation, MIDI and Learn";
    EXPECT_EQ(2u, GUITest::ControlsOf(dialog, "Edit").size()) << "channel and controller";
    const std::vector<HWND> lists = GUITest::ControlsOf(dialog, "ComboBox");
    ASSERT_EQ(1u, lists.size());
    // Thirteen responses with "Linear" in the middle at index 6, and six on either side, from
    // "Slow 5" at 0 to "Fast 5" at 12. For an output the index in the list is also the curve
    // number.
    EXPECT_EQ(13, SendMessageA(lists[0], CB_GETCOUNT, 0, 0));
    EXPECT_EQ("Slow 5", ComboText(lists[0], 0));
    EXPECT_EQ("Linear", ComboText(lists[0], 6));
    EXPECT_EQ("Fast 5", ComboText(lists[0], 12));
    EXPECT_EQ(6, SendMessageA(lists[0], CB_GETCURSEL, 0, 0)) << "the setting's linear curve";
    GUITest::CWindowPicture(dialog, "control-setup-output");

    SendMessageA(lists[0], CB_SETCURSEL, 0, 0);
    // CB_SETCURSEL changes the selection without notifying the parent, so the two notifications
    // that a user's pick would cause are sent by hand. Without them the setting would keep its
    // linear curve.
    for (WORD code : {CBN_SELENDOK, CBN_SELCHANGE})
        SendMessageA(GetParent(lists[0]), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(lists[0]), code),
                     reinterpret_cast<LPARAM>(lists[0]));
    GUITest::PumpMessages();
    EXPECT_EQ(0, m_midi.GetOutputSettings().GetAt(0).GetCurve()) << "\"Slow 5\" is curve 0";
    EXPECT_FALSE(m_outputDefaults.GetValue()) << "an edit in the window makes the settings the preset's own";

    // The window is still open from the first run, so the command has to bring back the same
    // handle and not make a second window.
    Run("Show_dsp.output0_ControlSetup", 3);
    EXPECT_EQ(dialog, FindDialog("\"Level\" - MIDI & Automation Setttings")) << "the same window again";
}

// An input parameter has no automation column, accepts channel 0 and lists from "Fast 5"; closing
// the window while it learns ends the learn, and the window made again shows it off.
TEST_F(ControlMenu, InputSetupWindowLearnsOnlyWhileOpen) {
    Run("Show_dsp.input1_ControlSetup", 3);
    const std::string title = "\"Drive\" - MIDI & Automation Setttings";
    HWND dialog = FindDialog(title);
    ASSERT_NE(nullptr, dialog);
    const std::vector<HWND> buttons = GUITest::ControlsOf(dialog, "Button");
    // One button fewer than for an output, because the automation box is missing.
    ASSERT_EQ(2u, buttons.size()) << "MIDI and Learn";
    const std::vector<HWND> lists = GUITest::ControlsOf(dialog, "ComboBox");
    ASSERT_EQ(1u, lists.size());
    // The list runs the other way round than for an output, so index 0 means a different response
    // in the two windows.
    EXPECT_EQ("Fast 5", ComboText(lists[0], 0));
    GUITest::CWindowPicture(dialog, "control-setup-input");

    HWND learn = GUITest::ButtonOf(dialog, "Learn");
    ASSERT_NE(nullptr, learn);
    // BM_CLICK acts as a press and release of the button, so the learn starts the way it does for
    // a user.
    SendMessageA(learn, BM_CLICK, 0, 0);
    GUITest::PumpMessages();
    EXPECT_EQ(BST_CHECKED, SendMessageA(learn, BM_GETCHECK, 0, 0));
    SendControlChange(7, 21, 64);
    Wexel::Audio::Plugin::IMIDICCSetting &setting = m_midi.GetInputSettings().GetAt(1);
    // The learned values arrive through the message loop, so the test pumps for up to a second
    // until the number has changed.
    EXPECT_TRUE(GUITest::PumpUntil([&] { return setting.GetNumber() == 21; }, 1000));
    EXPECT_EQ(7, setting.GetChannel());

    // The window is closed with its learn button not pressed again, so only the closing itself can
    // end the learn.
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    GUITest::PumpMessages();
    EXPECT_EQ(nullptr, FindDialog(title));
    // A different channel and controller, so a learn that outlived the window would show as 30 in
    // place of 21.
    SendControlChange(8, 30, 64);
    GUITest::PumpUntil([] { return false; }, 200);
    EXPECT_EQ(21, setting.GetNumber()) << "closing the window ended the learn";

    Run("Show_dsp.input1_ControlSetup", 3);
    // The first window was closed, so its handle is no longer valid and has to be looked up again.
    dialog = FindDialog(title);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(BST_UNCHECKED, SendMessageA(GUITest::ButtonOf(dialog, "Learn"), BM_GETCHECK, 0, 0));
    const std::vector<HWND> edits = GUITest::ControlsOf(dialog, "Edit");
    ASSERT_EQ(2u, edits.size());
    std::vector<std::string> texts;
    for (HWND edit : edits) {
        char text[8] = {};
        GetWindowTextA(edit, text, sizeof text);
        texts.push_back(text);
    }
    // Sorting makes the check independent of the order in which the edit boxes are found. They
    // compare as text, so "21" comes before "7".
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ((std::vector<std::string>{"21", "7"}), texts) << "the setting's current channel and controller";
    SendMessageA(dialog, WM_CLOSE, 0, 0);
}

} // namespace ControlMenuTest
