// The load-plugin action's context menu read through Win32 per state of the slot, and its
// commands: removal, the error reports, the clipboard, and modules named by documents.
#include "Audio/PluginHost/Support/VST2TestPluginDriver.h"
#include "Audio/PluginHostActions/LoadPluginActionFixture.h"

#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/PluginHost/PluginEditorWindow.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/System/Clipboard/Clipboard.h"
#include "Wexel/DataModel/Objects/EmptyDynamicPropertyValue.h"

#include "Core/System/Clipboard/ClipboardTestSupport.h"
#include "GUI/Support/DialogDriver.h"
#include "GUI/Support/WindowPictures.h"

namespace LoadPluginActionTest {

using Wexel::Serialization::CMemDataObject;

// Each test opens its own skin with one slot, fills the slot through SetSlot, then calls the
// action's commands directly and compares the menu, the skin's objects and any message box. The
// lock is a member of the fixture, so it is held from before the test body until after it.
class LoadPluginActionMenuTest : public CSlotFixture, public testing::Test {
protected:
    // Paste is enabled or disabled by what the clipboard holds, so a test that expects it disabled
    // starts here. If another program has the clipboard open, OpenClipboard fails and the contents
    // stay as they were.
    void ClearClipboard() {
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
    }
    // A VST 2 value read from a stored form that names the module, as a restored state does.
    std::unique_ptr<Wexel::Audio::VSTHost::CVSTPluginPropertyValue> Restored(const std::string &path,
                                                                             const std::string &folder) {
        CMemDataObject stored;
        stored.WriteString("type", "vst");
        // The path is given without its extension, as in "Vendor/Missing" or "VST2TestPlugin".
        stored.WriteString("path", path.c_str());
        stored.WriteInt("pluginID", VST2Test_UniqueId);
        stored.WriteBool("savedState", false);
        // This stored name is what the titles show while the module itself is not loaded, as in
        // "Error Loading Wexel Test Gain" and "Locate Wexel Test Gain (64-bit)".
        stored.WriteString("pluginName", "Wexel Test Gain");
        // The folder belongs to the fixture's one preferences object, so the change outlasts this
        // call and also holds for values made later in the same test, until something sets it
        // again.
        m_preferences.folder.SetValue(folder.c_str());
        auto value = std::make_unique<Wexel::Audio::VSTHost::CVSTPluginPropertyValue>();
        // The preferences are connected before the stored form is read, so that the folder is
        // known when the path is judged against it.
        value->ConnectPreferences(m_preferences);
        value->DeSerializeFrom(stored);
        return value;
    }

    static constexpr int32_t VST2Test_UniqueId = 0x5778476E;

private:
    // The tests copy and paste plug-ins through the clipboard other test programs use too.
    const CClipboardLock m_clipboardLock;
};

TEST_F(LoadPluginActionMenuTest, TheMenuFollowsTheStateOfTheSlot) {
    ASSERT_TRUE(OpenSlot());
    // Without this, a plug-in left on the clipboard could enable Paste and break the first two
    // expected menus.
    ClearClipboard();
    EXPECT_EQ((std::vector<std::string>{"Load VST...", "Load VST3...", "(off) Paste", "-", "[x] Track Undo"}), Menu());

    const auto missing = Restored("Vendor/Missing", CurrentFolder());
    SetSlot(*missing);
    EXPECT_EQ((std::vector<std::string>{"More Info", "Relocate...", "Bypass", "-", "Load VST...", "Load VST3...",
                                        "(off) Paste", "No Plug-in", "-", "[x] Track Undo"}),
              Menu());

    auto loaded = LoadedVST2();
    // Bypass is set on the processor before the slot gets the value, so the checked "[x] Bypass"
    // below shows that the slot takes the state over from the plug-in.
    loaded->GetAudioPlugin()->GetAudioProcessor().SetBypass(true);
    SetSlot(*loaded);
    // The copy fills the clipboard, which is why Paste loses its "(off)" in the next menu.
    Action().CopyPlugin();
    std::vector<std::string> presets;
    // Positions count from zero, so Menu(2, ...) reads the sub-menu of "Presets >", the third item
    // after "Show Editor" and "[x] Bypass".
    EXPECT_EQ((std::vector<std::string>{"Show Editor", "[x] Bypass", "Presets >", "Cut", "Copy", "Center Editor", "-",
                                        "Load VST...", "Load VST3...", "Paste", "No Plug-in", "-", "Audio I/O...", "-",
                                        "Rename...", "[x] Track Undo"}),
              Menu(2, &presets));
    // This is an ASSERT because the three lines after it index into the list, which would be out
    // of range if the sub-menu were shorter or had not been read.
    ASSERT_GE(presets.size(), 3u);
    EXPECT_EQ("Load Preset...", presets[0]);
    EXPECT_EQ("Save Preset As...", presets[1]);
    EXPECT_EQ("-", presets[2]);

    // The "undo" parameter defaults to 1, so one toggle gives 0 and the last menu item loses its
    // check mark.
    Action().ToggleTrackUndo();
    EXPECT_EQ(0.0, Value(Objects().trackUndo));
    EXPECT_EQ("Track Undo", Menu().back());
    // Bypass has been on since the value was prepared, so this toggle turns it off, and both the
    // skin's parameter and the processor have to agree.
    Action().ToggleBypass();
    EXPECT_EQ(0.0, Value(Objects().bypass));
    EXPECT_FALSE(Action().GetPlugin()->GetAudioProcessor().IsBypassed());
}

// Emptying the slot while the editor is shown closes it and forgets its place: the next one opens
// centred.
TEST_F(LoadPluginActionMenuTest, RemovingThePluginClosesItsEditorAndForgetsItsPlace) {
    ASSERT_TRUE(OpenSlot());
    auto loaded = LoadedVST2();
    SetSlot(*loaded);
    // The test lets go of its own value, so from here on the slot has to work with what SetSlot
    // gave it.
    loaded.reset();
    HWND window = ToggleEditorOpen();
    ASSERT_NE(nullptr, window);
    // SWP_NOSIZE makes the two zeros for the size irrelevant: the window only moves, to 40, 30 on
    // the screen, and the position parameters must follow it.
    SetWindowPos(window, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    GUITest::PumpMessages();
    EXPECT_EQ(40.0, Value(Objects().hPosition));
    EXPECT_EQ(30.0, Value(Objects().vPosition));
    EXPECT_EQ("Hide Editor", Menu().front());

    // A custom name is set first so that its clearing by the removal can be seen below.
    Objects().customName->SetValue("Lead");
    Action().RemovePlugin();
    // No messages are pumped between the removal and these checks, so the window must already be
    // gone when RemovePlugin returns.
    EXPECT_EQ(nullptr, Action().GetEditorWindow());
    EXPECT_FALSE(IsWindow(window));
    // 9999999 is the default of the x and y parameters and stands for "no place", which makes the
    // next editor open centred.
    EXPECT_EQ(9999999.0, Value(Objects().hPosition));
    EXPECT_EQ(9999999.0, Value(Objects().vPosition));
    EXPECT_EQ(0.0, Value(Objects().showEditor));
    EXPECT_EQ("No Plug-in", Text(Objects().name));
    EXPECT_EQ("", Text(Objects().customName));
    EXPECT_EQ(0.0, Value(Objects().error));
    EXPECT_EQ(0.0, Value(Objects().bypass));
    EXPECT_EQ(0.0, Value(Objects().loaded));
}

// The skin moved into another window (a host re-parents its property page): the editor window's
// owner follows it, so that it stays above the window the skin is in.
TEST_F(LoadPluginActionMenuTest, TheEditorWindowFollowsTheSkinIntoAnotherWindow) {
    ASSERT_TRUE(OpenSlot());
    auto loaded = LoadedVST2();
    SetSlot(*loaded);
    loaded.reset();
    Action().ShowEditor(true, true);
    GUITest::PumpMessages();
    ASSERT_NE(nullptr, Action().GetEditorWindow());
    HWND editor = Action().GetEditorWindow()->GetHandle();
    // This is the starting point: the owner is the top-level window around the skin, not the
    // skin's own child window.
    EXPECT_EQ(GetAncestor(SkinWindow(), GA_ROOT), GetWindow(editor, GW_OWNER));

    HWND other = GUITest::CreateTopLevel(320, 200);
    SetParent(SkinWindow(), other);
    // The owner need not change within SetParent itself. Each round invalidates the skin window,
    // so that it has a repaint to handle while the loop waits for the new owner.
    EXPECT_TRUE(GUITest::PumpUntil([&] {
        InvalidateRect(SkinWindow(), nullptr, FALSE);
        return GetWindow(editor, GW_OWNER) == other;
    }));
    // Windows destroys child windows together with their parent, so the skin goes back to its pane
    // before the other window is destroyed.
    SetParent(SkinWindow(), Pane());
    GUITest::PumpMessages();
    DestroyWindow(other);
}

// Chooses the file in the next file dialog and reads the message box that follows it; the dialog, or
// null when none opened.
HWND ChooseFileThenReadBox(GUITest::CDialogDriver &driver, const std::string &file, CBox &box) {
    HWND dialog = driver.WaitForDialog();
    if (!dialog)
        return nullptr;
    driver.TypeIntoFileName(dialog, file.c_str());
    GUITest::CDialogDriver::Press(dialog, IDOK);
    driver.WaitUntilGone(dialog);
    ReadBox(driver, dialog, box);
    // The dialog has closed by now, so the handle serves callers only as a sign that a dialog did
    // open.
    return dialog;
}

// The file starts with the "MZ" signature of a Windows executable but has none of the headers that
// must follow, so it cannot be loaded as a module. The temporary stream closes at the end of its
// statement, so the file is complete before anyone opens it.
std::string WriteNotAPlugin() {
    const std::string path = SkinUITest::SkinPath("NotAPlugin.dll");
    std::ofstream(path, std::ios::binary) << "MZ but nothing more";
    return path;
}

TEST_F(LoadPluginActionMenuTest, AModuleThatDoesNotLoadIsReportedAndTheSlotKeepsItsPlugin) {
    ASSERT_TRUE(OpenSlot());
    auto loaded = LoadedVST2();
    SetSlot(*loaded);
    loaded.reset();
    const std::string notAPlugin = WriteNotAPlugin();
    for (bool vst3 : {false, true}) {
        CBox box;
        // The driver has to exist before the command runs, because the command stays inside its
        // modal file dialog until the driver answers it.
        GUITest::CDialogDriver driver(
            [&](GUITest::CDialogDriver &driver) { ChooseFileThenReadBox(driver, notAPlugin, box); });
        if (vst3)
            Action().LoadVST3Plugin();
        else
            Action().LoadVSTPlugin();
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ("Error Loading the Plug-In", box.title);
        const std::string expected = std::string("Could not load \"NotAPlugin\"\n\nPlease check that this is a "
                                                 "compatible 64-bit ") +
                                     (vst3 ? "VST3 plug-in." : "VST plug-in.");
        EXPECT_NE(std::string::npos, box.texts.find(expected)) << box.texts;
        // The old plug-in must survive the first failure, since the second round starts from the
        // same slot.
        EXPECT_EQ("Wexel Test Gain", Text(Objects().name));
        EXPECT_TRUE(Action().IsPluginLoaded());
    }
}

// A shell whose list the listing refuses is reported like any module that does not load, never
// loaded as a plug-in of its own; a shell that names one plug-in loads that one without asking.
TEST_F(LoadPluginActionMenuTest, AShellLoadsTheOnePluginItNamesAndOneThatNeverEndsItsListIsReported) {
    ASSERT_TRUE(OpenSlot());
    auto loaded = LoadedVST2();
    SetSlot(*loaded);
    loaded.reset();
    const std::string module = VST2Module();
    VST2TestSupport::CDriver plugin(module.c_str());
    plugin.Config().shell = true;
    const struct {
        int32_t endless;
        const char *boxTitle;
        const char *slotName;
    } cases[] = {{VST2Test::NewPluginForEver, "Error Loading the Plug-In", "Wexel Test Gain"},
                 {VST2Test::SamePluginForEver, "", "Shell Gain A"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.endless);
        plugin.Config().endlessShell = c.endless;
        plugin.Apply();
        CBox box;
        GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) {
            HWND files = driver.WaitForDialog();
            if (!files)
                return;
            driver.TypeIntoFileName(files, module.c_str());
            GUITest::CDialogDriver::Press(files, IDOK);
            driver.WaitUntilGone(files);
            // An empty title means that no message box is expected, so none is waited for and
            // box.title stays empty for the comparison below.
            if (*c.boxTitle)
                ReadBox(driver, files, box);
        });
        Action().LoadVSTPlugin();
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ(c.boxTitle, box.title);
        EXPECT_EQ(c.slotName, Text(Objects().name));
        EXPECT_TRUE(Action().IsPluginLoaded());
    }
    if (auto *editor = Action().GetEditorWindow())
        editor->Destroy();
    // The settings changed for the shell cases are put back so that they do not carry over into
    // other tests.
    plugin.Config().shell = false;
    plugin.Config().endlessShell = 0;
    plugin.Apply();
}

TEST_F(LoadPluginActionMenuTest, RelocatingAsksAgainUntilAModuleOfThePluginIsChosen) {
    ASSERT_TRUE(OpenSlot());
    const auto missing = Restored("Vendor/Missing", CurrentFolder());
    SetSlot(*missing);
    Objects().customName->SetValue("Lead");
    const std::string notAPlugin = WriteNotAPlugin();
    CBox box;
    std::string title;
    // Named before any dialog opens: a file dialog moves the process's current folder while open.
    const std::string module = VST2Module();
    // The callback plays the whole exchange: a wrong file, the error box, then a second file
    // dialog whose title is noted before the right module is chosen. RelocatePlugin returns only
    // after that.
    GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) {
        if (!ChooseFileThenReadBox(driver, notAPlugin, box))
            return;
        HWND again = driver.WaitForDialog();
        if (!again)
            return;
        title = GUITest::CDialogDriver::TextOf(again);
        driver.TypeIntoFileName(again, module.c_str());
        GUITest::CDialogDriver::Press(again, IDOK);
    });
    Action().RelocatePlugin();
    // Finish comes before the checks on title and box, because the callback fills both.
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("Locate Wexel Test Gain (64-bit)", title);
    EXPECT_EQ("Error Relocating the Plug-In", box.title);
    EXPECT_NE(std::string::npos, box.texts.find("Could not reload \"Wexel Test Gain (64-bit)\" from this file.\n\n"
                                                "Please select a compatible plug-in."))
        << box.texts;
    EXPECT_TRUE(Action().IsPluginLoaded());
    EXPECT_EQ("Lead", Text(Objects().name)) << "relocation keeps the custom name";
}

// A state, a preset or the clipboard names the module: only one inside the plug-ins folder loads
// by itself. Any other is reported ("More Info") and waits for the user's choice.
TEST_F(LoadPluginActionMenuTest, ModulesOutsideThePluginsFolderAreNotRunFromDocuments) {
    ASSERT_TRUE(OpenSlot());
    const std::string here = CurrentFolder();
    const struct {
        const char *what;
        std::string path;
        std::string folder;
    } cases[] = {
        {"another folder", here + "\\VST2TestPlugin", here + "\\Plugins"},
        {"climbing out", "../VST2TestPlugin", here + "\\Plugins"},
        {"network path", "//localhost/share/VST2TestPlugin", here},
    };
    for (const auto &c : cases) {
        const auto restored = Restored(c.path, c.folder);
        SetSlot(*restored);
        EXPECT_FALSE(Action().IsPluginLoaded()) << c.what;
        EXPECT_EQ("Plug-In Missing!", Text(Objects().name)) << c.what;
        // With a plug-in that did not load, ToggleEditor has no editor to open and shows the
        // report instead.
        const CBox box = BoxOf([&] { Action().ToggleEditor(); });
        EXPECT_EQ("Error Loading Wexel Test Gain", box.title) << c.what;
        EXPECT_NE(std::string::npos, box.texts.find("Could not load the following plug-in:\n")) << box.texts;
        EXPECT_NE(std::string::npos, box.texts.find("was not loaded")) << box.texts;
    }
    // The same module with a relative path inside the folder loads at once. Restored also sets the
    // folder back to the tests' folder.
    const auto inside = Restored("VST2TestPlugin", here);
    SetSlot(*inside);
    EXPECT_TRUE(Action().IsPluginLoaded());

    // The clipboard: a plug-in the user loaded from anywhere, pasted where that folder is not the
    // plug-ins folder.
    auto chosen = LoadedVST2();
    SetSlot(*chosen);
    // The folder changes after the plug-in is in the slot, so the copy names a module that the
    // paste then finds outside.
    m_preferences.folder.SetValue((here + "\\Plugins").c_str());
    Action().CopyPlugin();
    // The slot is emptied first, so that what is checked afterwards can only come from the paste.
    SetSlot(Wexel::DataModel::Objects::CEmptyDynamicPropertyValue());
    const CBox box = BoxOf([&] { Action().PastePlugin(); });
    EXPECT_FALSE(Action().IsPluginLoaded());
    EXPECT_EQ("Plug-In Missing!", Text(Objects().name));
    EXPECT_NE(std::string::npos, box.texts.find("lies outside the plug-ins folder")) << box.texts;
}

TEST_F(LoadPluginActionMenuTest, CutPastesTheSameStateWithItsCustomName) {
    ASSERT_TRUE(OpenSlot());
    auto loaded = LoadedVST2();
    // The parameter is changed before the cut, so finding 0.125 after the paste shows that the
    // plug-in's state travelled through the clipboard and not just its module.
    loaded->GetAudioPlugin()->GetAudioProcessor().GetParameters().GetAt(0).SetValue(0.125);
    SetSlot(*loaded);
    loaded.reset();
    Objects().customName->SetValue("Lead");
    Action().CutPlugin();
    EXPECT_EQ("No Plug-in", Text(Objects().name));
    EXPECT_EQ("", Text(Objects().customName));
    GUITest::CDialogDriver driver([](GUITest::CDialogDriver &) {});
    Action().PastePlugin();
    driver.Finish();
    ASSERT_TRUE(Action().IsPluginLoaded());
    // The slot's name shows the custom name when there is one. The cut cleared both, so "Lead" has
    // to come from the clipboard.
    EXPECT_EQ("Lead", Text(Objects().name));
    EXPECT_NEAR(0.125, Action().GetPlugin()->GetAudioProcessor().GetParameters().GetAt(0).GetValue(), 1e-6);
    GUITest::PumpMessages();
}

// While another program holds the clipboard, a cut says it could not copy and leaves the plug-in
// in its slot.
TEST_F(LoadPluginActionMenuTest, ACutThatCannotReachTheClipboardLeavesThePluginInItsSlot) {
    ASSERT_TRUE(OpenSlot());
    auto loaded = LoadedVST2();
    SetSlot(*loaded);
    loaded.reset();
    Objects().customName->SetValue("Lead");
    {
        // The clipboard stays held by the other owner until the end of this block, which covers
        // the whole first cut.
        COtherOwner other;
        ASSERT_TRUE(other.IsOpen());
        const CBox box = BoxOf([&] { Action().CutPlugin(); });
        EXPECT_EQ("Error Copying the Plug-In", box.title);
        EXPECT_NE(std::string::npos, box.texts.find("could not be put on the clipboard")) << box.texts;
        // The slot may be emptied only once the copy has succeeded, otherwise the plug-in and its
        // settings would be lost.
        EXPECT_TRUE(Action().IsPluginLoaded());
        EXPECT_EQ("Lead", Text(Objects().customName));
    }
    // With the clipboard free again the same command succeeds, so the failed cut left the slot in
    // working order.
    Action().CutPlugin();
    EXPECT_FALSE(Action().IsPluginLoaded());
    GUITest::PumpMessages();
}

} // namespace LoadPluginActionTest
