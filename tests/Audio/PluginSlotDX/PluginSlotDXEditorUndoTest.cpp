// The hosted plug-in's edits in the editor's undo history, through the test effect's editor on its
// property page: each gesture made in the plug-in's own editor (VST 2) or controller (VST3) is one
// step, however many changes it makes; the skin's Undo puts the hosted parameter back and Redo
// forward again; loading a plug-in from the slot's menu is one step, and a drag on a skin control
// mapped to a hosted parameter another.
#include "Audio/PluginSlotDX/Support/PluginSlotDXEditor.h"

#include "Wexel/Core/Serialization/DataObjects/Base64.h"

#include <cstring>
#include <functional>
#include <regex>

namespace PluginSlotDXEditorUndoTest {

using namespace PluginSlotDX;

class PluginSlotDXEditorUndo : public CSlotEditorTest {
protected:
    // A plug-in of each kind: how it is loaded, how the user edits its parameter in one gesture (a
    // change for each value) and the parameter's value as the host keeps it with the state.
    struct CPlugin {
        const char *what;
        bool vst3;
        const char *parameter;
        std::function<void(HWND hostedEditor, const std::vector<double> &values)> edit;
        std::function<double(const std::string &state)> kept;
    };
    static double KeptVST2Tone(const std::string &state) {
        std::smatch tone;
        const std::string slot = SlotContent(state, VST2ValueClassID);
        return std::regex_search(slot, tone, std::regex(" p2=\"([^\"]+)\"")) ? std::stod(tone[1]) : -1.0;
    }
    // The controller's values after the tag "WXC3", its gain first.
    static double KeptVST3Gain(const std::string &state) {
        std::smatch chunk;
        const std::string slot = SlotContent(state, VST3ValueClassID);
        std::vector<unsigned char> bytes;
        if (!std::regex_search(slot, chunk, std::regex(" controllerChunk=\"([^\"]+)\"")) ||
            !Wexel::Serialization::DecodeBase64(chunk[1].str().c_str(), chunk[1].length(), bytes) ||
            bytes.size() < 4 + sizeof(double) || std::memcmp(bytes.data(), "WXC3", 4) != 0)
            return -1.0;
        double gain = 0;
        std::memcpy(&gain, bytes.data() + 4, sizeof gain);
        return gain;
    }
    const CPlugin kPlugins[2] = {
        {"VST 2", false, "Tone",
         [](HWND hostedEditor, const std::vector<double> &values) { DragInVST2Editor(hostedEditor, 2, values); },
         KeptVST2Tone},
        {"VST3", true, "Gain", [](HWND, const std::vector<double> &values) { EditInVST3Controller(100, values); },
         KeptVST3Gain},
    };

    std::string Load(const CPlugin &plugin) { return plugin.vst3 ? LoadVST3() : LoadVST2(); }
    double Kept(const CPlugin &plugin) const { return plugin.kept(StateText(SaveState(filter))); }
    void Edit(const CPlugin &plugin, const std::vector<double> &values) {
        plugin.edit(HostedEditor(), values);
        host->PumpFor(300);
    }
};

// Loading is one step, each gesture inside the plug-in another, however many changes it makes:
// Undo walks back through them, the hosted parameter back where each gesture began and the slot
// empty before the load, and Redo forward again. (No gesture inside the plug-in was a step: the
// first Undo emptied the slot.)
TEST_F(PluginSlotDXEditorUndo, EachGestureInsideTheHostedPluginIsOneStep) {
    for (const CPlugin &plugin : kPlugins) {
        SCOPED_TRACE(plugin.what);
        ASSERT_TRUE(Open());
        ASSERT_EQ("", Load(plugin));
        ASSERT_EQ("Wexel Test Gain", SlotName());
        const double loaded = Kept(plugin);
        ASSERT_NEAR(0.5, loaded, 0.01);
        Edit(plugin, {0.3, 0.35, 0.4});
        ASSERT_NEAR(0.4, Kept(plugin), 0.01);
        Edit(plugin, {0.8});
        ASSERT_NEAR(0.8, Kept(plugin), 0.01);

        const struct {
            const char *button;
            const char *slot;
            double value;
        } steps[] = {{"Undo", "Wexel Test Gain", 0.4}, {"Undo", "Wexel Test Gain", loaded},
                     {"Undo", "No Plug-in", -1.0},     {"Redo", "Wexel Test Gain", loaded},
                     {"Redo", "Wexel Test Gain", 0.4}, {"Redo", "Wexel Test Gain", 0.8}};
        int step = 0;
        for (const auto &s : steps) {
            SCOPED_TRACE(std::to_string(++step) + ": " + s.button);
            ASSERT_TRUE(Click(s.button));
            host->PumpFor(200);
            EXPECT_EQ(s.slot, SlotName());
            EXPECT_NEAR(s.value, Kept(plugin), 0.01);
        }
        EXPECT_FALSE(Click("Redo")) << "the last gesture is the last step";
    }
}

// With "Track Undo" off, an edit inside the plug-in is no step of its own: Undo takes back the load.
TEST_F(PluginSlotDXEditorUndo, WithTrackUndoOffAnEditInsideThePluginIsNoStep) {
    for (const CPlugin &plugin : kPlugins) {
        SCOPED_TRACE(plugin.what);
        ASSERT_TRUE(Open());
        ASSERT_EQ("", Load(plugin));
        Menu({"Track Undo"});
        EXPECT_EQ("Track Undo", TopItems().back()) << "unchecked";
        Edit(plugin, {0.8});
        ASSERT_NEAR(0.8, Kept(plugin), 0.01);
        ASSERT_TRUE(Click("Undo"));
        EXPECT_EQ("No Plug-in", SlotName());
    }
}

// A drag on the skin's control that a hosted parameter drives is one step: Undo puts the control
// back, Redo forward again.
TEST_F(PluginSlotDXEditorUndo, ADragOnAMappedControlIsOneStep) {
    ASSERT_TRUE(Open());
    ASSERT_EQ("", LoadVST2());
    Menu({"Params Map", "Tone"});
    const double before = KeptSkinParams()["knob0"];
    ASSERT_NEAR(0.5, before, 0.01) << "the control shows the parameter's value";
    // The first control's value, under its label at the skin's left.
    POINT point = {58, 151};
    HWND skin = DXPluginPageTest::InnermostWindowAt(host->PageWindow(), &point);
    SendMessageA(skin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    for (int y = point.y - 5; y >= point.y - 40; y -= 5)
        SendMessageA(skin, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(point.x, y));
    SendMessageA(skin, WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y - 40));
    host->PumpFor(300);
    const double after = KeptSkinParams()["knob0"];
    ASSERT_GT(after, before + 0.05) << "the drag upwards raised the control";

    ASSERT_TRUE(Click("Undo"));
    EXPECT_NEAR(before, KeptSkinParams()["knob0"], 0.001);
    EXPECT_EQ("Wexel Test Gain", SlotName());
    ASSERT_TRUE(Click("Redo"));
    EXPECT_NEAR(after, KeptSkinParams()["knob0"], 0.001);
}

} // namespace PluginSlotDXEditorUndoTest
