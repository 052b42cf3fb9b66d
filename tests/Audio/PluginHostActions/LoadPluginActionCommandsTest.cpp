// The load-plugin action's commands that ask the user: the choice of a shell module's plug-in, the
// rename box, and the hosted plug-in's preset files, each driven through its real window.
#include "Audio/PluginHost/Support/VST2TestPluginDriver.h"
#include "Audio/PluginHostActions/LoadPluginActionFixture.h"

#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/PluginHost/PluginEditorWindow.h"

#include "GUI/Support/DialogDriver.h"
#include "GUI/Support/WindowPictures.h"

#include <cstdio>
#include <string>
#include <vector>

namespace LoadPluginActionTest {

const char *const DialogClass = "::_Wexel_GUI_DialogWindowClass64_";

class LoadPluginActionCommandsTest : public CSlotFixture, public testing::Test {
protected:
    Wexel::DataModel::Objects::ICaptureParam &Hosted(int index) {
        return Action().GetPlugin()->GetAudioProcessor().GetParameters().GetAt(index);
    }
};

// The texts of a drop-down list.
std::vector<std::string> ListItems(HWND list) {
    std::vector<std::string> items;
    DWORD_PTR count = 0;
    SendMessageTimeoutA(list, CB_GETCOUNT, 0, 0, SMTO_NORMAL, 5000, &count);
    for (DWORD_PTR i = 0; i < count; ++i) {
        char text[128] = {};
        DWORD_PTR result = 0;
        SendMessageTimeoutA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, 5000, &result);
        items.push_back(text);
    }
    return items;
}

// A shell module asks which of its plug-ins goes into the slot; a cancelled choice loads nothing.
TEST_F(LoadPluginActionCommandsTest, AShellModuleLoadsThePluginTheUserChose) {
    VST2TestSupport::CDriver plugin(VST2Module().c_str());
    plugin.Config().shell = true;
    plugin.Apply();
    ASSERT_TRUE(OpenSlot());
    const std::string module = VST2Module();
    for (const char *button : {"Cancel", "Ok"}) {
        SCOPED_TRACE(button);
        std::string title;
        std::vector<std::string> items;
        GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) {
            HWND files = driver.WaitForDialog();
            if (!files)
                return;
            driver.TypeIntoFileName(files, module.c_str());
            GUITest::CDialogDriver::Press(files, IDOK);
            driver.WaitUntilGone(files);
            HWND choice = driver.WaitForDialog(nullptr, DialogClass);
            if (!choice)
                return;
            title = GUITest::CDialogDriver::TextOf(choice);
            HWND list = FindWindowExA(choice, nullptr, "ComboBox", nullptr);
            items = ListItems(list);
            DWORD_PTR result = 0;
            SendMessageTimeoutA(list, CB_SETCURSEL, 1, 0, SMTO_NORMAL, 5000, &result);
            PostMessageA(FindWindowExA(choice, nullptr, "Button", button), BM_CLICK, 0, 0);
            driver.WaitUntilGone(choice);
        });
        Action().LoadVSTPlugin();
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ("VST Plug-In Shell - Select", title);
        EXPECT_EQ((std::vector<std::string>{"Shell Gain A", "Shell Gain B"}), items);
    }
    ASSERT_TRUE(Action().IsPluginLoaded());
    EXPECT_EQ("Shell Gain B", Text(Objects().name));
    if (auto *editor = Action().GetEditorWindow())
        editor->Destroy();
    plugin.Config().shell = false;
    plugin.Apply();
}

// The rename box's edit, which may sit in a content window of the box.
HWND RenameEdit(HWND box) {
    HWND edit = FindWindowExA(box, nullptr, "Edit", nullptr);
    for (HWND child = GetWindow(box, GW_CHILD); !edit && child; child = GetWindow(child, GW_HWNDNEXT))
        edit = FindWindowExA(child, nullptr, "Edit", nullptr);
    return edit;
}

// "Rename..." edits the custom name in a box of its own, which opens with the focus in its edit:
// the slot's name follows at once.
TEST_F(LoadPluginActionCommandsTest, RenameEditsTheCustomNameInItsBox) {
    ASSERT_TRUE(OpenSlot());
    auto loaded = LoadedVST2();
    SetSlot(*loaded);
    loaded.reset();
    // The box closes when the focus leaves it: another program's window on the same display (a
    // test program running beside this one) can take the activation while it opens, so the box is
    // opened again then, up to three times.
    HWND focus = nullptr, edit = nullptr;
    std::string failures;
    for (int attempt = 0; attempt < 3 && Text(Objects().customName) != "Lead"; ++attempt) {
        GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) {
            HWND box = driver.WaitForDialog(nullptr, DialogClass);
            if (!box)
                return;
            edit = RenameEdit(box);
            // The box is placed and shown after it is made: its focus is read once it had the time
            // to take it.
            GUITest::CDialogDriver::WaitUntil([&] {
                GUITHREADINFO info = {};
                info.cbSize = sizeof info;
                GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info);
                focus = info.hwndFocus;
                return focus == edit;
            });
            DWORD_PTR result = 0;
            SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Lead"), SMTO_NORMAL, 5000, &result);
            PostMessageA(edit, WM_KEYDOWN, VK_RETURN, 1);
            driver.WaitUntilGone(box);
        });
        Action().RenamePlugin();
        // A box that closed before the driver found it is the case the next attempt is for.
        failures = driver.Finish();
    }
    EXPECT_EQ("", failures);
    EXPECT_EQ(edit, focus);
    EXPECT_EQ("Lead", Text(Objects().customName)) << failures;
    EXPECT_EQ("Lead", Text(Objects().name));
}

// The first rename box opens at the screen's top left corner, the next where the user left the
// last one; one left nearly off the screen comes back with half of it on the screen.
TEST_F(LoadPluginActionCommandsTest, TheRenameBoxOpensWhereTheUserLeftItKeptOnTheScreen) {
    ASSERT_TRUE(OpenSlot());
    auto loaded = LoadedVST2();
    SetSlot(*loaded);
    loaded.reset();
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int right = left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int bottom = top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // The box closes when the focus leaves it: another program's window on the same display can
    // take the activation before the box is moved, and the box is then opened again (where it
    // closed), up to three times.
    RECT opened[2] = {};
    for (RECT &box : opened) {
        bool moved = false;
        for (int attempt = 0; attempt < 3 && !moved; ++attempt) {
            GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) {
                HWND window = driver.WaitForDialog(nullptr, DialogClass);
                if (!window)
                    return;
                GetWindowRect(window, &box);
                if (&box == &opened[0])
                    GUITest::CWindowPicture(window, "rename-box");
                SetWindowPos(window, nullptr, right - 4, bottom - 4, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                RECT now = {};
                moved =
                    IsWindow(window) && GetWindowRect(window, &now) && now.left == right - 4 && now.top == bottom - 4;
                PostMessageA(RenameEdit(window), WM_KEYDOWN, VK_RETURN, 1);
                driver.WaitUntilGone(window);
            });
            Action().RenamePlugin();
            ASSERT_EQ("", driver.Finish());
        }
        EXPECT_TRUE(moved);
    }
    EXPECT_EQ(left, opened[0].left);
    EXPECT_EQ(top, opened[0].top);
    const int width = opened[1].right - opened[1].left, height = opened[1].bottom - opened[1].top;
    EXPECT_EQ(right - width / 2, opened[1].left);
    EXPECT_EQ(bottom - height / 2, opened[1].top);
}

// A preset saved to a file comes back from it; the open dialog then starts at the file used last.
TEST_F(LoadPluginActionCommandsTest, PresetFilesSaveAndLoadTheHostedPluginsPreset) {
    ASSERT_TRUE(OpenSlot());
    auto loaded = LoadedVST2();
    SetSlot(*loaded);
    loaded.reset();
    const std::string path = SkinUITest::SkinPath("SlotPreset.fxp");
    std::remove(path.c_str());
    Hosted(0).SetValue(0.75);
    std::string saveTitle;
    {
        GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) {
            HWND dialog = driver.WaitForDialog();
            if (!dialog)
                return;
            saveTitle = GUITest::CDialogDriver::TextOf(dialog);
            driver.TypeIntoFileName(dialog, path.c_str());
            GUITest::CDialogDriver::Press(dialog, IDOK);
            driver.WaitUntilGone(dialog);
        });
        Action().SavePresetFile();
        EXPECT_EQ("", driver.Finish());
    }
    EXPECT_EQ("Save Preset File", saveTitle);
    ASSERT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(path.c_str())) << path;

    Hosted(0).SetValue(0.125);
    std::string openTitle, offered;
    {
        GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) {
            HWND dialog = driver.WaitForDialog();
            if (!dialog)
                return;
            openTitle = GUITest::CDialogDriver::TextOf(dialog);
            GUITest::CDialogDriver::WaitUntil([&] {
                offered = GUITest::CDialogDriver::TextOf(GUITest::CDialogDriver::FileNameBox(dialog));
                return !offered.empty();
            });
            GUITest::CDialogDriver::Press(dialog, IDOK);
            driver.WaitUntilGone(dialog);
        });
        Action().LoadPresetFile();
        EXPECT_EQ("", driver.Finish());
    }
    EXPECT_EQ("Open Preset File", openTitle);
    EXPECT_NE(std::string::npos, offered.find("SlotPreset")) << offered;
    EXPECT_NEAR(0.75, Hosted(0).GetValue(), 1e-6);
}

} // namespace LoadPluginActionTest
