// States that name the test VST 2 plug-in (in the VST plug-ins folder of the effect's preferences)
// or the test VST3 module (in the VST3 folder), with a map of their parameters, restored by a new
// instance as a host restores a project and seen in its editor: the plug-in's name and map in the
// slot's menu (a mapped parameter beyond the skin's controls labelled with its entry), its editor
// opened from the menu, and the mapped control following the parameter.
#include "Audio/PluginSlotDX/Support/PluginSlotDXEditor.h"

#include "GUI/Support/WindowPictures.h"

#include <shlobj.h>

#include <regex>

namespace PluginSlotDXEditorRestoreTest {

using namespace PluginSlotDX;
using Lines = std::vector<std::string>;

// A folder of this program's own inside the VST3 folder, where the test VST3 module is copied.
std::string VST3SubFolder() {
    char common[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, CSIDL_PROGRAM_FILES_COMMON, nullptr, 0, common);
    return std::string(common) + "\\VST3\\PluginSlotDXEditorTests";
}

class PluginSlotDXEditorRestore : public CSlotEditorTest {
protected:
    static void SetUpTestSuite() {
        CSlotEditorTest::SetUpTestSuite();
        const std::string library = VST3SubFolder() + "\\WexelTestVST3.vst3\\Contents\\x86_64-win";
        SHCreateDirectoryExA(nullptr, library.c_str(), nullptr);
        ASSERT_TRUE(CopyFileA((VST3Bundle() + "\\Contents\\x86_64-win\\WexelTestVST3.vst3").c_str(),
                              (library + "\\WexelTestVST3.vst3").c_str(), FALSE));
    }

    // The kept state of an instance whose editor was open, its slot holding the value and the
    // skin's map holding the entries.
    std::vector<char> KeptState(const std::string &value, const std::string &map) {
        EXPECT_TRUE(Open());
        const std::vector<char> kept = SaveState(filter);
        Close();
        std::string text = StateText(kept);
        const std::string slot = SlotElement(text);
        text.replace(text.find(slot), slot.size(),
                     "<inputCustomProperties count=\"1\">" + value + "</inputCustomProperties>");
        const char *mapClass = "{D0A22DA4-83B1-4dd4-A037-7509D066EE26}";
        const std::string content = Wexel::Serialization::ContentChildName(mapClass);
        text = std::regex_replace(text, std::regex("<p(\\d+) name=\"slot_params_map\">.*?</p\\1>"),
                                  "<p$1 name=\"slot_params_map\"><value isNull=\"0\" type=\"" + std::string(mapClass) +
                                      "\"><" + content + ">" + map + "</" + content + "></value></p$1>");
        return WithStateText(kept, text);
    }

    // The lines of the "Params Map" sub-menu.
    Lines ParamsMap() {
        Lines lines;
        bool inside = false;
        for (const std::string &line : Menu().lines) {
            if (line.rfind("  ", 0) != 0)
                inside = line.find("Params Map >") != std::string::npos;
            else if (inside)
                lines.push_back(line.substr(2));
        }
        return lines;
    }
};

// The map: the plug-in's first parameter on the first control, its second on entry 5, beyond the
// skin's four controls.
const char *const kMap = "<map mCount=\"6\"><m0 pluginPropIndex=\"0\" paramIndex=\"0\"/>"
                         "<m1 pluginPropIndex=\"-1\" paramIndex=\"-1\"/><m2 pluginPropIndex=\"-1\" paramIndex=\"-1\"/>"
                         "<m3 pluginPropIndex=\"-1\" paramIndex=\"-1\"/><m4 pluginPropIndex=\"-1\" paramIndex=\"-1\"/>"
                         "<m5 pluginPropIndex=\"0\" paramIndex=\"1\"/></map>";

TEST_F(PluginSlotDXEditorRestore, TheRestoredPluginItsMapAndItsEditorShowInTheEditor) {
    const struct {
        const char *what;
        bool vst3;
        std::string value;
        Lines parameters;
    } cases[] = {
        {"VST 2",
         false,
         SlotValue(VST2ValueClassID,
                   std::string("type=\"vst\" path=\"VST2TestPlugin\" pluginID=\"") + VST2TestPluginID +
                       "\" savedState=\"0\" pluginName=\"Wexel Test Gain\"",
                   "<ioMap inputsCount=\"-1\" outputsCount=\"-1\"/>"),
         {"[x] Gain (Knob 1)", "[x] Mix (Assign # 5)", "Tone"}},
        {"VST3",
         true,
         SlotValue(VST3ValueClassID,
                   std::string("type=\"vst3\" path=\"PluginSlotDXEditorTests/WexelTestVST3\" pluginID=\"") +
                       VST3TestGainID + "\" savedState=\"0\" pluginName=\"Wexel Test Gain\"",
                   "<ioMap inputsCount=\"-1\" outputsCount=\"-1\"/>"),
         {"[x] Gain (Knob 1)", "[x] Mode (Assign # 5)", "Program", "Bypass"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Open(KeptState(c.value, kMap)));
        EXPECT_EQ("Wexel Test Gain", SlotName());
        EXPECT_EQ("Show Editor", Menu().lines.front());
        Lines map = {"Map All Params", "Learn Mode (Off)", "Reset All Assignments", "---"};
        map.insert(map.end(), c.parameters.begin(), c.parameters.end());
        EXPECT_EQ(map, ParamsMap());

        Menu({"Show Editor"});
        HWND editor = HostedEditor();
        ASSERT_NE(nullptr, editor);
        host->PumpFor(100);
        GUITest::CWindowPicture picture(editor,
                                        c.vst3 ? "PluginSlotDX-RestoredEditorVST3" : "PluginSlotDX-RestoredEditorVST2");
        if (c.vst3)
            EditInVST3Controller(100, 0.75);
        else
            DragInVST2Editor(editor, 0, 0.75);
        host->PumpFor(200);
        EXPECT_NEAR(0.75, KeptSkinParams()["knob0"], 0.01) << "the first control follows the first parameter";
        EXPECT_EQ(kMap, KeptMap());
    }
}

} // namespace PluginSlotDXEditorRestoreTest
