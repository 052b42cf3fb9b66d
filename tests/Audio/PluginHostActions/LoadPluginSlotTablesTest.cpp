// A slot's parameter mapping and MIDI routing reached from its menu: the "Params Map" and MIDI
// sub-menus read through Win32 and their items chosen as the menu chooses them, the controls that
// follow the hosted parameters, and the slot's entries following its plug-in (removed, copied and
// pasted with their map).
#include "Audio/PluginHostActions/LoadPluginActionFixture.h"

#include "Wexel/Audio/DSP/ProcessorIOMap.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/PluginHost/AudioPluginPropertyValue.h"
#include "Wexel/Audio/PluginHost/Mapping/MIDIRoutingTable.h"
#include "Wexel/Audio/PluginHost/Mapping/ParamsMappingTable.h"
#include "Wexel/Audio/PluginHost/Mapping/PluginParamsMapping.h"
#include "Wexel/DataModel/Objects/EmptyDynamicPropertyValue.h"
#include "Wexel/GUI/Menus/Menu.h"

#include "Audio/PluginHost/Support/AudioPluginIOWindowDriver.h"
#include "Core/System/Clipboard/ClipboardTestSupport.h"
#include "GUI/Support/DialogDriver.h"

namespace LoadPluginActionTest {

using Wexel::Audio::PluginHost::CMIDIRoutingTable;
using Wexel::Audio::PluginHost::CParamsMappingTable;
using MIDIConnection = CMIDIRoutingTable::MIDIConnection;

class LoadPluginSlotTablesTest : public CSlotFixture, public testing::Test {
protected:
    // Two controls with their labels and indicators, two MIDI inputs and one output.
    bool OpenTablesSlot(bool withMessage = true) {
        return OpenSlot(SlotObjects() +
                        "<PROPERTY id='map'/><PROPERTY id='routes'/>"
                        "<PARAM id='c0' name='Knob A' min='0' max='1'/><PARAM id='c1' name='Knob B' min='0' max='1'/>"
                        "<STRING id='l0' default='Free A'/><STRING id='l1' default='Free B'/>"
                        "<PARAM id='e0' min='0' max='1'/><PARAM id='e1' min='0' max='1'/>"
                        "<ACTION id='slot' type='load_plugin_action' plugin_property_id='dsp.input_property0' "
                        "plugin_name_string_id='name' plugin_custom_name_string_id='custom' " +
                        std::string(withMessage ? "message_string_id='message' " : "") +
                        "param_mapping_property_id='map' midi_routing_property_id='routes' "
                        "mapping_parameters_ids='c0;c1' mapping_parameters_names_strings_ids='l0;l1' "
                        "mapping_enabled_param_ids='e0;e1' midi_input_ports='In A;In B' midi_output_ports='Out A'/>");
    }
    void LoadPlugin() {
        auto loaded = LoadedVST2();
        SetSlot(*loaded);
    }
    CParamsMappingTable StoredMap() {
        const auto *table = static_cast<const CParamsMappingTable *>(
            Objects().mappingProperty->GetValue().GetInterface(CParamsMappingTable::ClassID));
        return table ? *table : CParamsMappingTable();
    }
    std::vector<std::pair<int, int>> Entries() {
        const CParamsMappingTable table = StoredMap();
        std::vector<std::pair<int, int>> entries;
        for (int32_t i = 0; i < table.GetCount(); ++i)
            entries.emplace_back(table[i].pluginPropIndex, table[i].paramIndex);
        return entries;
    }
    void StoreMap(const std::vector<std::pair<int, int>> &entries) {
        CParamsMappingTable table(static_cast<int32_t>(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i)
            table[static_cast<int32_t>(i)] = CParamsMappingTable::PluginParamIndex(entries[i].first, entries[i].second);
        Objects().mappingProperty->SetValue(table);
    }
    std::vector<MIDIConnection> Routes() {
        const auto *table = static_cast<const CMIDIRoutingTable *>(
            Objects().routingProperty->GetValue().GetInterface(CMIDIRoutingTable::ClassID));
        return table ? table->GetConnections() : std::vector<MIDIConnection>();
    }
    Wexel::DataModel::Objects::ICaptureParam &Hosted(int index) {
        return Action().GetPlugin()->GetAudioProcessor().GetParameters().GetAt(index);
    }

    // The slot's menus as the action adds them to its popup menu.
    void BuildMenus() {
        m_menu = std::make_unique<Wexel::GUI::CPopupMenu>();
        tables.AddMenus(Action(), *m_menu);
    }
    // The menu at the path of labels, each a sub-menu of the one before ("" the popup itself).
    HMENU MenuAt(const std::vector<std::string> &path) {
        HMENU menu = m_menu->GetHandle();
        for (const std::string &label : path) {
            const int position = Position(menu, label);
            menu = position < 0 ? nullptr : GetSubMenu(menu, position);
        }
        return menu;
    }
    std::vector<std::string> Items(const std::vector<std::string> &path) { return ReadMenu(MenuAt(path)); }
    // Runs the item with the label in the menu at the path, as the popup does when it is chosen.
    void Choose(const std::vector<std::string> &path, const std::string &label) {
        HMENU menu = MenuAt(path);
        const int position = Position(menu, label);
        ASSERT_GE(position, 0) << label;
        MSG message = {};
        message.message = WM_MENUCOMMAND;
        message.wParam = static_cast<WPARAM>(position);
        message.lParam = reinterpret_cast<LPARAM>(menu);
        Wexel::GUI::HandleMenuCommand(message);
    }

private:
    static int Position(HMENU menu, const std::string &label) {
        for (int item = 0; menu && item < GetMenuItemCount(menu); ++item) {
            char text[160] = {};
            GetMenuStringA(menu, UINT(item), text, sizeof text, MF_BYPOSITION);
            if (label == text)
                return item;
        }
        return -1;
    }

    std::unique_ptr<Wexel::GUI::CPopupMenu> m_menu;
};

// The labels name the control a parameter drives, or the table entry when the skin has no control
// for it; the items map and unmap, and the mapped control follows its parameter.
TEST_F(LoadPluginSlotTablesTest, TheParamsMapMenuShowsAndEditsTheSlotsAssignments) {
    ASSERT_TRUE(OpenTablesSlot());
    LoadPlugin();
    StoreMap({{0, 0}, {1, 2}, {-1, -1}, {0, 2}});
    BuildMenus();
    EXPECT_EQ((std::vector<std::string>{"[x] Params Map >", "MIDI Input >", "MIDI Output >"}), Items({}));
    EXPECT_EQ((std::vector<std::string>{"Map All Params", "Learn Mode (Off)", "Reset All Assignments", "-",
                                        "[x] Gain (Knob A)", "Mix", "[x] Tone (Assign # 3)"}),
              Items({"Params Map"}));
    EXPECT_EQ("Gain", Text(Objects().mappingLabels[0]));
    EXPECT_EQ(1.0, Value(Objects().mappingIndicators[0]));
    EXPECT_EQ("Free B", Text(Objects().mappingLabels[1]));

    Hosted(0).SetValue(0.25);
    EXPECT_TRUE(GUITest::PumpUntil([&] { return Value(Objects().mappingControls[0]) != 0.0; }));
    EXPECT_DOUBLE_EQ(0.25, Value(Objects().mappingControls[0]));

    // Mix takes the free entry 2, which drives no control; Gain is unmapped.
    Choose({"Params Map"}, "Mix");
    Choose({"Params Map"}, "Gain (Knob A)");
    EXPECT_EQ((std::vector<std::pair<int, int>>{{-1, -1}, {1, 2}, {0, 1}, {0, 2}}), Entries());
    EXPECT_EQ("Free A", Text(Objects().mappingLabels[0]));
    EXPECT_EQ(0.0, Value(Objects().mappingIndicators[0]));

    BuildMenus();
    Choose({"Params Map"}, "Reset All Assignments");
    EXPECT_EQ((std::vector<std::pair<int, int>>{{-1, -1}, {1, 2}, {-1, -1}, {-1, -1}}), Entries());
    BuildMenus();
    Choose({"Params Map"}, "Map All Params");
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {1, 2}, {0, 1}, {0, 2}}), Entries());
}

// Learn mode from the menu: the next parameter the plug-in moves takes the first free control.
TEST_F(LoadPluginSlotTablesTest, LearnModeFromTheMenuMapsTheTouchedParameter) {
    ASSERT_TRUE(OpenTablesSlot());
    LoadPlugin();
    BuildMenus();
    Choose({"Params Map"}, "Learn Mode (Off)");
    BuildMenus();
    EXPECT_EQ("[x] Learn Mode (On)", Items({"Params Map"})[1]);
    Hosted(2).Capture();
    Hosted(2).SetValue(0.75);
    Hosted(2).Release();
    EXPECT_NE(nullptr, Action().GetSkinInvoker());
    EXPECT_TRUE(GUITest::PumpUntil([&] { return Text(Objects().mappingLabels[0]) == "Tone"; }));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 2}}), Entries());
    EXPECT_EQ("Tone", Text(Objects().mappingLabels[0]));
    EXPECT_EQ("Tone mapped to Knob A", Text(Objects().message));

    // A new plug-in ends learn mode.
    LoadPlugin();
    BuildMenus();
    EXPECT_EQ("Learn Mode (Off)", Items({"Params Map"})[1]);
}

// A synth that lists its hidden slots for MIDI controllers in front of its parameters: the menu,
// "Map All Params" and learn mode offer its parameters alone, which keep their indices.
TEST_F(LoadPluginSlotTablesTest, HiddenParametersAreNotOfferedWhereverTheyStand) {
    CVST3Behaviours module("hidden-parameters-first");
    ASSERT_TRUE(OpenTablesSlot());
    Wexel::Audio::VST3Host::CVST3PluginPropertyValue value;
    ASSERT_TRUE(value.LoadPlugin(VST3Bundle().c_str(), Steinberg::FUID(0x6A1C52F0, 0x3B7D4E21, 0x9E0F5A44, 0xC2D83B17)));
    SetSlot(value);
    // 2080 slots, then Gain, Mode, Program and Bypass.
    ASSERT_EQ(2084, Action().GetPlugin()->GetAudioProcessor().GetParameters().GetCount());
    BuildMenus();
    EXPECT_EQ((std::vector<std::string>{"Map All Params", "Learn Mode (Off)", "Reset All Assignments", "-", "Gain",
                                        "Mode", "Program", "Bypass"}),
              Items({"Params Map"}));

    Choose({"Params Map"}, "Map All Params");
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 2080}, {0, 2081}}), Entries());
    EXPECT_EQ("Gain", Text(Objects().mappingLabels[0]));
    EXPECT_EQ("Mode", Text(Objects().mappingLabels[1]));
    // A hidden parameter assigned before is listed, to be unassigned.
    StoreMap({{0, 2080}, {0, 5}});
    BuildMenus();
    EXPECT_EQ((std::vector<std::string>{"Map All Params", "Learn Mode (Off)", "Reset All Assignments", "-",
                                        "[x] MIDI CC (Knob B)", "[x] Gain (Knob A)", "Mode", "Program", "Bypass"}),
              Items({"Params Map"}));

    Choose({"Params Map"}, "Reset All Assignments");
    BuildMenus();
    Choose({"Params Map"}, "Learn Mode (Off)");
    // The synth moves a slot as MIDI comes in, the user a parameter.
    for (int index : {0, 2082}) {
        Hosted(index).Capture();
        Hosted(index).SetValue(1.0);
        Hosted(index).Release();
    }
    EXPECT_TRUE(GUITest::PumpUntil([&] { return Text(Objects().mappingLabels[0]) == "Program"; }));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 2082}, {-1, -1}}), Entries());
}

// A mapping that finds no free control is told: in a box of the GUI thread over the skin, or, for
// "Map All Params", in the skin's message string when it has one.
TEST_F(LoadPluginSlotTablesTest, MappingsWithoutAFreeControlAreTold) {
    const struct {
        const char *what;
        bool withMessage;
        const char *item;
        std::string box;
        const char *message; // null: not looked at
        std::vector<std::pair<int, int>> entries;
    } cases[] = {
        {"a parameter from the menu",
         true,
         "Gain",
         "Parameter Mapping Failed: \nCould not map parameter: all controls are already assigned.",
         nullptr,
         {{1, 0}, {1, 1}}},
        {"Map All Params without a message string",
         false,
         "Map All Params",
         "Not Enough Controls for All Parameters: \nAll parameters could not be mapped: not enough controls available.",
         nullptr,
         {{1, 0}, {0, 0}}},
        {"Map All Params with a message string",
         true,
         "Map All Params",
         "",
         "Not enough controls for all parameters.",
         {{1, 0}, {0, 0}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OpenTablesSlot(c.withMessage));
        LoadPlugin();
        StoreMap({{1, 0}, std::string(c.item) == "Gain" ? std::make_pair(1, 1) : std::make_pair(-1, -1)});
        BuildMenus();
        std::string box;
        GUITest::CDialogDriver driver(
            [&](GUITest::CDialogDriver &driver) {
                if (HWND window = driver.WaitForDialog()) {
                    box = GUITest::CDialogDriver::TextOf(window) + ": " + GUITest::CDialogDriver::TextsOf(window);
                    GUITest::CDialogDriver::Press(window, IDOK);
                    driver.WaitUntilGone(window);
                }
            },
            c.box.empty() ? 2000 : 30000);
        Choose({"Params Map"}, c.item);
        driver.Finish();
        if (c.box.empty()) {
            EXPECT_EQ("", box);
        } else {
            EXPECT_NE(std::string::npos, box.find(c.box)) << box;
        }
        if (c.message) {
            EXPECT_EQ(c.message, Text(Objects().message));
        }
        EXPECT_EQ(c.entries, Entries());
        Close();
    }
}

// The MIDI menus mark the slot's routes per port and channel and edit them, one gesture each.
TEST_F(LoadPluginSlotTablesTest, TheMIDIMenusShowAndEditTheSlotsRoutes) {
    ASSERT_TRUE(OpenTablesSlot());
    LoadPlugin();
    Objects().routingProperty->SetValue([] {
        CMIDIRoutingTable table;
        table.AddConnection(MIDIConnection(CMIDIRoutingTable::Port, 0, CMIDIRoutingTable::Plugin, 0, 5));
        table.AddConnection(MIDIConnection(CMIDIRoutingTable::Port, 1, CMIDIRoutingTable::Plugin, 3, 0));
        return table;
    }());
    BuildMenus();
    EXPECT_EQ((std::vector<std::string>{"Params Map >", "[x] MIDI Input >", "MIDI Output >"}), Items({}));
    EXPECT_EQ((std::vector<std::string>{"None", "All Inputs", "-", "[x] In A >", "In B >"}), Items({"MIDI Input"}));
    std::vector<std::string> portA = Items({"MIDI Input", "In A"});
    ASSERT_EQ(19u, portA.size());
    EXPECT_EQ((std::vector<std::string>{"None", "All Channels", "-", "Channel 1"}),
              std::vector<std::string>(portA.begin(), portA.begin() + 4));
    EXPECT_EQ("[x] Channel 5", portA[7]);
    EXPECT_EQ("[x] None", Items({"MIDI Input", "In B"})[0]);
    EXPECT_EQ((std::vector<std::string>{"[x] None", "All Outputs", "-", "Out A"}), Items({"MIDI Output"}));

    log.clear();
    Choose({"MIDI Input", "In A"}, "Channel 5");
    Choose({"MIDI Input", "In B"}, "Channel 16");
    Choose({"MIDI Output"}, "Out A");
    EXPECT_EQ((std::vector<MIDIConnection>{
                  MIDIConnection(CMIDIRoutingTable::Port, 1, CMIDIRoutingTable::Plugin, 0, 16),
                  MIDIConnection(CMIDIRoutingTable::Port, 1, CMIDIRoutingTable::Plugin, 3, 0),
                  MIDIConnection(CMIDIRoutingTable::Plugin, 0, CMIDIRoutingTable::Port, 0, 0),
              }),
              Routes());
    BuildMenus();
    Choose({"MIDI Input"}, "All Inputs");
    Choose({"MIDI Output"}, "None");
    BuildMenus();
    EXPECT_EQ((std::vector<std::string>{"None", "[x] All Inputs", "-", "[x] In A >", "[x] In B >"}),
              Items({"MIDI Input"}));
    EXPECT_EQ("[x] All Channels", Items({"MIDI Input", "In B"})[1]);
    EXPECT_EQ((std::vector<std::string>{"[x] None", "All Outputs", "-", "Out A"}), Items({"MIDI Output"}));
}

// Removing the plug-in takes the slot's entries out of the shared table; a copy carries them and a
// paste with its map assigns them to the pasting slot's first free controls.
TEST_F(LoadPluginSlotTablesTest, TheSlotsEntriesFollowItsPluginThroughRemovalAndTheClipboard) {
    // The clipboard is shared with the other test programs.
    const CClipboardLock clipboardLock;
    ASSERT_TRUE(clipboardLock.IsLocked());
    ASSERT_TRUE(OpenTablesSlot());
    LoadPlugin();
    StoreMap({{0, 2}, {0, 1}});
    Action().CopyPlugin();
    Action().RemovePlugin();
    EXPECT_EQ((std::vector<std::pair<int, int>>{{-1, -1}, {-1, -1}}), Entries());
    EXPECT_EQ("Free A", Text(Objects().mappingLabels[0]));

    Action().PastePluginWithMap();
    ASSERT_TRUE(Action().IsPluginLoaded());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 2}, {0, 1}}), Entries());
    EXPECT_EQ("Tone", Text(Objects().mappingLabels[0]));

    // Not enough controls for the whole map: what fits stays, and the user is told.
    StoreMap({{5, 0}});
    std::string box;
    GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) {
        if (HWND window = driver.WaitForDialog()) {
            box = GUITest::CDialogDriver::TextOf(window) + ": " + GUITest::CDialogDriver::TextsOf(window);
            GUITest::CDialogDriver::Press(window, IDOK);
        }
    });
    Action().PastePluginWithMap();
    driver.Finish();
    EXPECT_EQ((std::vector<std::pair<int, int>>{{5, 0}, {0, 2}}), Entries());
    EXPECT_NE(std::string::npos, box.find("Incomplete Parameter Mapping")) << box;
    EXPECT_NE(std::string::npos, box.find("Could not map all parameters: all controls are already assigned.")) << box;
}

// "Audio I/O..." opens the window titled with the slot's name; a confirmed change becomes a new value
// of the slot, with the same plug-in state and the edited map; a cancel changes nothing.
TEST_F(LoadPluginSlotTablesTest, AudioIOEditsTheSlotsMapInItsWindow) {
    ASSERT_TRUE(OpenTablesSlot());
    LoadPlugin();
    Objects().customName->SetValue("Lead");
    Hosted(1).SetValue(0.5);
    for (const char *button : {"Cancel", "Ok"}) {
        SCOPED_TRACE(button);
        std::string title;
        GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) {
            HWND window = driver.WaitForDialog(nullptr, AudioPluginIOWindowDriver::DialogClass);
            if (!window)
                return;
            title = GUITest::CDialogDriver::TextOf(window);
            AudioPluginIOWindowDriver::Choose(AudioPluginIOWindowDriver::Lists(window)[1], 2);
            PostMessageA(FindWindowExA(window, nullptr, "Button", button), BM_CLICK, 0, 0);
            driver.WaitUntilGone(window);
        });
        Action().EditAudioIO();
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ("Lead Audio I/O", title);
    }
    EXPECT_EQ(1, Action().GetPropertyValue()->GetIOMap().GetOutputsCount());
    ASSERT_TRUE(Action().IsPluginLoaded());
    EXPECT_DOUBLE_EQ(0.5, Hosted(1).GetValue());
}

// The window offers as many channels as the larger of the host's connected inputs and outputs, and
// is titled with the plug-in's name when the slot has no name of its own.
TEST_F(LoadPluginSlotTablesTest, TheAudioIOWindowOffersTheLargerConnectedCount) {
    ASSERT_TRUE(OpenTablesSlot());
    LoadPlugin();
    const auto writable = [](const Wexel::DataModel::Objects::IConstCaptureParam *param) {
        return dynamic_cast<Wexel::DataModel::Objects::ICaptureParam *>(
            const_cast<Wexel::DataModel::Objects::IConstCaptureParam *>(param));
    };
    auto *inputs = writable(Objects().connectedInputs);
    auto *outputs = writable(Objects().connectedOutputs);
    ASSERT_NE(nullptr, inputs);
    ASSERT_NE(nullptr, outputs);
    const struct {
        double inputs, outputs;
        int channels;
    } cases[] = {{2, 4, 4}, {3, 1, 3}, {0.6, 0, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.channels);
        inputs->SetValue(c.inputs);
        outputs->SetValue(c.outputs);
        std::string title;
        int items = -1;
        GUITest::CDialogDriver driver([&](GUITest::CDialogDriver &driver) {
            HWND window = driver.WaitForDialog(nullptr, AudioPluginIOWindowDriver::DialogClass);
            if (!window)
                return;
            title = GUITest::CDialogDriver::TextOf(window);
            const std::vector<HWND> lists = AudioPluginIOWindowDriver::Lists(window);
            if (lists.size() > 2)
                items = static_cast<int>(SendMessageA(lists[2], CB_GETCOUNT, 0, 0));
            PostMessageA(FindWindowExA(window, nullptr, "Button", "Cancel"), BM_CLICK, 0, 0);
            driver.WaitUntilGone(window);
        });
        Action().EditAudioIO();
        EXPECT_EQ("", driver.Finish());
        EXPECT_EQ("Wexel Test Gain Audio I/O", title);
        EXPECT_EQ(c.channels + 1, items) << "None, then each channel";
    }
}

} // namespace LoadPluginActionTest
