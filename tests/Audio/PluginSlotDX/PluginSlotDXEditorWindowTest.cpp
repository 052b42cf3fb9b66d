// The hosted plug-in seen from the test effect's editor on its property page: its own editor
// hidden and shown from the slot's menu (pictures under GUI/), its parameters mapped to the skin's
// controls moving them when the user edits them in that editor, and learn mode mapping the
// parameter the user touches. The mapped controls' values are read from the state the host keeps.
#include "Audio/PluginSlotDX/Support/PluginSlotDXEditor.h"

#include "GUI/Support/WindowPictures.h"

#include <functional>

namespace PluginSlotDXEditorWindowTest {

using namespace PluginSlotDX;
using Lines = std::vector<std::string>;

class PluginSlotDXEditorWindow : public CSlotEditorTest {
protected:
    // A plug-in of each kind: how it is loaded, its editor's colour, its parameter the tests map
    // (its name and index) and how the user edits that parameter to a value.
    struct CPlugin {
        const char *what;
        bool vst3;
        Wexel::Graphics::CRGBColor editorColour;
        const char *parameter;
        int index;
        std::function<void(HWND hostedEditor, double value)> edit;
    };
    const CPlugin kPlugins[2] = {
        {"VST 2", false, Wexel::Graphics::CRGBColor(40, 120, 200), "Tone", 2,
         [](HWND hostedEditor, double value) { DragInVST2Editor(hostedEditor, 2, value); }},
        {"VST3", true, Wexel::Graphics::CRGBColor(30, 60, 150), "Gain", 0,
         [](HWND, double value) { EditInVST3Controller(100, value); }},
    };

    std::string Load(const CPlugin &plugin) { return plugin.vst3 ? LoadVST3() : LoadVST2(); }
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
    bool Has(const Lines &lines, const std::string &line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// Loading opens the plug-in's editor; "Hide Editor" closes it and "Show Editor" opens it again,
// titled with the skin's prefix, showing what the plug-in draws.
TEST_F(PluginSlotDXEditorWindow, TheHostedEditorIsHiddenAndShownFromTheMenu) {
    for (const CPlugin &plugin : kPlugins) {
        SCOPED_TRACE(plugin.what);
        ASSERT_TRUE(Open());
        ASSERT_EQ("", Load(plugin));
        ASSERT_NE(nullptr, HostedEditor());
        EXPECT_EQ("Hide Editor", Menu({"Hide Editor"}).lines.front());
        EXPECT_EQ(nullptr, HostedEditor());
        EXPECT_EQ(0.0, KeptSkinParams()["slot_show_editor"]);

        EXPECT_EQ("Show Editor", Menu({"Show Editor"}).lines.front());
        HWND editor = HostedEditor();
        ASSERT_NE(nullptr, editor);
        EXPECT_EQ(1.0, KeptSkinParams()["slot_show_editor"]);
        char title[256] = {};
        GetWindowTextA(editor, title, sizeof title);
        EXPECT_NE(std::string::npos, std::string(title).find("Wexel Test Gain")) << title;
        host->PumpFor(100);
        GUITest::CWindowPicture picture(editor, plugin.vst3 ? "PluginSlotDX-EditorVST3" : "PluginSlotDX-EditorVST2");
        RECT client{};
        GetClientRect(editor, &client);
        EXPECT_TRUE(GUITest::NearColor(plugin.editorColour, picture.At(client.right / 2, client.bottom / 2)));
    }
}

// A parameter mapped from the menu drives the skin's first control: at once to its value, then
// whenever the user edits it in the plug-in's own editor.
TEST_F(PluginSlotDXEditorWindow, MappedParametersMoveTheSkinsControls) {
    for (const CPlugin &plugin : kPlugins) {
        SCOPED_TRACE(plugin.what);
        ASSERT_TRUE(Open());
        ASSERT_EQ("", Load(plugin));
        plugin.edit(HostedEditor(), 0.25);
        host->PumpFor(100);
        Menu({"Params Map", plugin.parameter});
        EXPECT_TRUE(Has(ParamsMap(), std::string("[x] ") + plugin.parameter + " (Knob 1)"));
        EXPECT_EQ("<map mCount=\"1\"><m0 pluginPropIndex=\"0\" paramIndex=\"" + std::to_string(plugin.index) +
                      "\"/></map>",
                  KeptMap());
        EXPECT_NEAR(0.25, KeptSkinParams()["knob0"], 0.01) << "set to the parameter's value when mapped";

        plugin.edit(HostedEditor(), 0.75);
        host->PumpFor(200);
        EXPECT_NEAR(0.75, KeptSkinParams()["knob0"], 0.01);
        EXPECT_EQ(0.5, KeptSkinParams()["knob1"]) << "the other controls stay";
        GUITest::CWindowPicture picture(host->PageWindow(),
                                        plugin.vst3 ? "PluginSlotDX-MappedVST3" : "PluginSlotDX-MappedVST2");
    }
}

// In learn mode the parameter the user touches in the plug-in's editor is mapped to the first free
// control.
TEST_F(PluginSlotDXEditorWindow, LearnModeMapsTheParameterTheUserTouches) {
    for (const CPlugin &plugin : kPlugins) {
        SCOPED_TRACE(plugin.what);
        ASSERT_TRUE(Open());
        ASSERT_EQ("", Load(plugin));
        Menu({"Params Map", "Learn Mode (Off)"});
        EXPECT_TRUE(Has(ParamsMap(), "[x] Learn Mode (On)"));
        EXPECT_EQ("<map mCount=\"0\"/>", KeptMap());

        plugin.edit(HostedEditor(), 0.75);
        host->PumpFor(200);
        EXPECT_EQ("<map mCount=\"1\"><m0 pluginPropIndex=\"0\" paramIndex=\"" + std::to_string(plugin.index) +
                      "\"/></map>",
                  KeptMap());
        EXPECT_TRUE(Has(ParamsMap(), std::string("[x] ") + plugin.parameter + " (Knob 1)"));
        EXPECT_NEAR(0.75, KeptSkinParams()["knob0"], 0.01);
    }
}

} // namespace PluginSlotDXEditorWindowTest
