// The slot's menu of the test effect's editor on its property page, read through Win32 for each
// state of the slot (empty, its plug-in missing, a VST 2 or VST3 plug-in loaded), with the slot's
// name as the skin shows it.
#include "Audio/PluginSlotDX/Support/PluginSlotDXEditor.h"

#include "Core/System/Clipboard/ClipboardTestSupport.h"

#include <regex>

namespace PluginSlotDXEditorMenuTest {

using namespace PluginSlotDX;
using Lines = std::vector<std::string>;

class PluginSlotDXEditorMenu : public CSlotEditorTest {
protected:
    void SetUp() override {
        CSlotEditorTest::SetUp();
        ASSERT_TRUE(m_clipboardLock.IsLocked());
        // "Paste" is offered only for a plug-in on the clipboard.
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
    }

    // A kept state of an instance whose slot held the test VST 2 plug-in, naming the module given
    // instead.
    std::vector<char> StateNaming(const std::string &path) {
        EXPECT_TRUE(Open());
        EXPECT_EQ("", LoadVST2());
        const std::vector<char> kept = SaveState(filter);
        Close();
        return WithStateText(
            kept, std::regex_replace(StateText(kept), std::regex("path=\"[^\"]*\""), "path=\"" + path + "\""));
    }

    const Lines kEmptySlot = {"Load VST...", "Load VST3...",  "Paste (grayed)", "Paste with Map (grayed)",
                              "---",         "[x] Track Undo"};
    const Lines kMissingPlugin = {"More Info",   "Relocate...",  "Bypass",         "---",
                                  "Load VST...", "Load VST3...", "Paste (grayed)", "Paste with Map (grayed)",
                                  "No Plug-in",  "---",          "[x] Track Undo"};

private:
    // The slot's "Copy" and "Paste" use the clipboard other test programs use too.
    const CClipboardLock m_clipboardLock;
};

// A plug-in loaded from the menu opens its editor and fills the menu: its presets, the clipboard,
// the map of its parameters onto the skin's four controls, its audio I/O; "No Plug-in" empties
// the slot again.
TEST_F(PluginSlotDXEditorMenu, TheMenuAndTheNameFollowTheLoadedPlugin) {
    const struct {
        const char *what;
        bool vst3;
        Lines presets, parameters;
    } cases[] = {
        {"VST 2", false, {"Program 1", "Program 2", "Program 3", "Program 4"}, {"Gain", "Mix", "Tone"}},
        {"VST3", true, {"Init", "Bright", "Dark", "Wide"}, {"Gain", "Mode", "Program", "Bypass"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Open());
        EXPECT_EQ("No Plug-in", SlotName());
        EXPECT_EQ(kEmptySlot, Menu().lines);

        EXPECT_EQ("", c.vst3 ? LoadVST3() : LoadVST2());
        EXPECT_EQ("Wexel Test Gain", SlotName());
        EXPECT_NE(nullptr, HostedEditor());
        Lines loaded = {"Hide Editor", "Bypass", "Presets >", "  Load Preset...", "  Save Preset As...", "  ---"};
        for (const std::string &preset : c.presets)
            loaded.push_back("  " + preset);
        for (const char *line : {"Cut", "Copy", "Center Editor", "---", "Load VST...", "Load VST3...", "Paste (grayed)",
                                 "Paste with Map (grayed)", "No Plug-in", "---", "Params Map >", "  Map All Params",
                                 "  Learn Mode (Off)", "  Reset All Assignments", "  ---"})
            loaded.push_back(line);
        for (const std::string &parameter : c.parameters)
            loaded.push_back("  " + parameter);
        for (const char *line : {"Audio I/O...", "---", "Rename...", "[x] Track Undo"})
            loaded.push_back(line);
        EXPECT_EQ(loaded, Menu({}, c.vst3 ? "PluginSlotDX-MenuVST3" : "PluginSlotDX-MenuVST2").lines);

        Menu({"No Plug-in"});
        EXPECT_EQ("No Plug-in", SlotName());
        EXPECT_EQ(nullptr, HostedEditor());
        EXPECT_EQ(kEmptySlot, Menu().lines);
    }
}

// A state whose module is not in the plug-ins folder leaves the plug-in missing: the name says so,
// the menu offers "More Info" and "Relocate...", and "More Info" tells which module is missing.
TEST_F(PluginSlotDXEditorMenu, AMissingPluginIsNamedAndExplainedFromTheMenu) {
    ASSERT_TRUE(Open(StateNaming("Vendor/Missing")));
    EXPECT_EQ("Plug-In Missing!", SlotName());
    EXPECT_EQ(kMissingPlugin, Menu().lines);

    std::string title, texts;
    GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) {
        if (HWND box = driver.WaitForDialog()) {
            title = GUITest::CDialogDriver::TextOf(box);
            texts = GUITest::CDialogDriver::TextsOf(box);
            GUITest::CDialogDriver::Press(box, IDOK);
        }
    });
    Menu({"More Info"});
    EXPECT_EQ("", driver.Finish());
    EXPECT_EQ("Error Loading Wexel Test Gain", title);
    EXPECT_NE(std::string::npos, texts.find("Could not load the following plug-in:\n")) << texts;
    EXPECT_NE(std::string::npos, texts.find("Missing")) << texts;
    EXPECT_EQ("Plug-In Missing!", SlotName());
}

// A state naming a module that a document may not load runs nothing: the editor opens with its
// skin and reports the module once, and the slot shows the plug-in missing. The report once failed
// the skin's load: the editor asked for another skin, then fell back to none at all.
TEST_F(PluginSlotDXEditorMenu, AModuleADocumentMayNotLoadIsReportedAndTheSkinStays) {
    const struct {
        const char *what, *path, *reason;
    } cases[] = {
        {"climbing out of the folder", "../VST2TestPlugin", "lies outside the plug-ins folder"},
        {"a network path", "//localhost/share/VST2TestPlugin", "modules on network or device paths"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> dialogs;
        ASSERT_TRUE(Open(StateNaming(c.path), &dialogs)) << "the skin's button shows";
        ASSERT_EQ(1u, dialogs.size());
        EXPECT_NE(std::string::npos, dialogs[0].find("was not loaded")) << dialogs[0];
        EXPECT_NE(std::string::npos, dialogs[0].find(c.reason)) << dialogs[0];
        EXPECT_EQ("Plug-In Missing!", SlotName());
        EXPECT_EQ(kMissingPlugin, Menu().lines);
    }
}

} // namespace PluginSlotDXEditorMenuTest
