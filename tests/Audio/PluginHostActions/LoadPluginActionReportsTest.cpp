// What the slot tells the user about a plug-in it could not load ("More Info" of a missing VST 2 or
// VST3 plug-in, a VST3 module a document names outside the VST3 folder), and the menu items that
// depend on the skin and the plug-in (a slot without a number, a plug-in without parameters,
// "Paste with Map" and the map on the clipboard).
#include "Audio/PluginHostActions/LoadPluginActionFixture.h"

#include "Wexel/Audio/Plugin/PreferencesConnect.h"
#include "Wexel/Audio/PluginHost/Mapping/ParamsMappingTable.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/DataModel/Objects/EmptyDynamicPropertyValue.h"

#include "Audio/PluginHost/Support/VST2TestPluginDriver.h"
#include "Core/System/Clipboard/ClipboardTestSupport.h"
#include "Platform/VST2/Opcodes.h"

#include <algorithm>

namespace LoadPluginActionTest {

using Wexel::DataModel::Objects::IDynamicPropertyValue;
using Wexel::Serialization::CMemDataObject;

const char *const GainClassText = "6A1C52F03B7D4E219E0F5A44C2D83B17";

class LoadPluginActionReportsTest : public CSlotFixture, public testing::Test {
protected:
    // A value of the kind read from its stored form, as a restored state makes it.
    template <class Value> std::unique_ptr<Value> Read(const CMemDataObject &stored) {
        auto value = std::make_unique<Value>();
        if (auto *preferences = static_cast<Wexel::Audio::Plugin::IPreferencesConnect *>(
                value->GetInterface(Wexel::Audio::Plugin::IPreferencesConnect::InterfaceID)))
            preferences->Connect(m_preferences);
        value->DeSerializeFrom(stored);
        return value;
    }
    static CMemDataObject Stored(const char *type, const std::string &path, const char *name) {
        CMemDataObject stored;
        stored.WriteString("type", type);
        stored.WriteString("path", path.c_str());
        if (std::string(type) == "vst3")
            stored.WriteString("pluginID", GainClassText);
        else
            stored.WriteInt("pluginID", 5);
        stored.WriteBool("savedState", false);
        stored.WriteString("pluginName", name);
        return stored;
    }
    // "More Info": the box it shows.
    CBox MoreInfo() {
        return BoxOf([&] { Action().ToggleEditor(); });
    }

private:
    const CClipboardLock m_clipboardLock;
};

// The box names what is missing: the module of a VST 2 plug-in, the plug-in of a VST3 module.
TEST_F(LoadPluginActionReportsTest, MoreInfoNamesWhatCouldNotBeLoaded) {
    ASSERT_TRUE(OpenSlot());
    const std::string missingModule = CurrentFolder() + "\\Vendor\\Missing.dll";
    const struct {
        const char *kind;
        std::string title, text;
    } cases[] = {
        {"vst", "Error Loading Old Delay",
         "Could not load the following plug-in:\n" + missingModule +
             "\n\nPlease check that your VST plug-in is properly installed and 64-bit compatible.\n\nYou may also "
             "want to verify your vst plug-ins directory in the preferences."},
        {"vst3", "Error Loading Old Delay",
         "Could not load the following plug-in:\nOld Delay\n\nPlease check that your plug-in is properly installed "
         "and 64-bit compatible.\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const CMemDataObject stored = Stored(c.kind, "Vendor/Missing", "Old Delay");
        std::unique_ptr<IDynamicPropertyValue> value;
        if (std::string(c.kind) == "vst3")
            value = Read<Wexel::Audio::VST3Host::CVST3PluginPropertyValue>(stored);
        else
            value = Read<Wexel::Audio::VSTHost::CVSTPluginPropertyValue>(stored);
        SetSlot(*value);
        EXPECT_EQ("Plug-In Missing!", Text(Objects().name));
        EXPECT_EQ(1.0, Value(Objects().error));
        EXPECT_EQ("More Info", Menu().front());
        const auto box = MoreInfo();
        EXPECT_EQ(c.title, box.title);
        EXPECT_NE(std::string::npos, box.texts.find(c.text)) << box.texts;
        EXPECT_EQ(std::string::npos, box.texts.find("was not loaded")) << "tried, and not there";
    }
}

// A VST3 module a state or the clipboard names outside the VST3 folder is not loaded: the slot
// holds the plug-in as missing and says why.
TEST_F(LoadPluginActionReportsTest, VST3ModulesOutsideTheVST3FolderAreNotRunFromDocuments) {
    ASSERT_TRUE(OpenSlot());
    const struct {
        const char *what;
        std::string path;
    } cases[] = {
        {"another folder", VST3Bundle()},
        {"climbing out", "../../WexelTestVST3"},
        {"network path", "//localhost/share/WexelTestVST3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto restored =
            Read<Wexel::Audio::VST3Host::CVST3PluginPropertyValue>(Stored("vst3", c.path, "Wexel Test Gain"));
        SetSlot(*restored);
        EXPECT_FALSE(Action().IsPluginLoaded());
        EXPECT_EQ("Plug-In Missing!", Text(Objects().name));
        const auto box = MoreInfo();
        EXPECT_EQ("Error Loading Wexel Test Gain", box.title);
        EXPECT_NE(std::string::npos, box.texts.find("was not loaded")) << box.texts;
    }

    // Loaded by the user's choice, then pasted: the clipboard is a document too.
    Wexel::Audio::VST3Host::CVST3PluginPropertyValue chosen;
    ASSERT_TRUE(
        chosen.LoadPlugin(VST3Bundle().c_str(), Steinberg::FUID(0x6A1C52F0, 0x3B7D4E21, 0x9E0F5A44, 0xC2D83B17)));
    SetSlot(chosen);
    ASSERT_TRUE(Action().IsPluginLoaded());
    Action().CopyPlugin();
    SetSlot(Wexel::DataModel::Objects::CEmptyDynamicPropertyValue());
    const CBox box = BoxOf([&] { Action().PastePlugin(); });
    EXPECT_FALSE(Action().IsPluginLoaded());
    EXPECT_EQ("Plug-In Missing!", Text(Objects().name));
    EXPECT_NE(std::string::npos, box.texts.find("lies outside the plug-ins folder")) << box.texts;
}

// A VST3 plug-in that refused the state it was handed is held as missing, its state kept: the slot
// says so, and "More Info" tells why.
TEST_F(LoadPluginActionReportsTest, AVST3PluginThatRefusedItsStateIsShownAsMissingWithTheReason) {
    ASSERT_TRUE(OpenSlot());
    Wexel::Audio::VST3Host::CVST3PluginPropertyValue value;
    ASSERT_TRUE(
        value.LoadPlugin(VST3Bundle().c_str(), Steinberg::FUID(0x6A1C52F0, 0x3B7D4E21, 0x9E0F5A44, 0xC2D83B17)));
    CMemDataObject stored;
    ASSERT_TRUE(value.SerializeTo(stored));
    const std::string key = std::string("plugin") + GainClassText;
    Wexel::Audio::VST3Host::CVST3StateData state;
    ASSERT_TRUE(stored.ReadObject(key.c_str(), state));
    CMemDataObject refused = state.GetValues();
    refused.WriteBinary("chunk", "ABCD", 4);
    ASSERT_TRUE(state.DeSerializeFrom(refused));
    stored.WriteObject(key.c_str(), state);
    EXPECT_TRUE(value.DeSerializeFrom(stored));
    SetSlot(value);
    EXPECT_FALSE(Action().IsPluginLoaded());
    EXPECT_EQ("Plug-In Missing!", Text(Objects().name));
    const auto box = MoreInfo();
    EXPECT_EQ("Error Loading Wexel Test Gain", box.title);
    EXPECT_NE(std::string::npos, box.texts.find("refused its stored state (setState)")) << box.texts;
}

// A VST 2 plug-in that threw while it took the state it was handed is held as missing, its state
// kept: the slot says so, and "More Info" tells what the plug-in threw and where.
TEST_F(LoadPluginActionReportsTest, AVST2PluginThatThrewWhileItTookItsStateIsShownAsMissingWithTheReason) {
    ASSERT_TRUE(OpenSlot());
    VST2TestSupport::CDriver driver(VST2Module().c_str());
    CMemDataObject stored;
    ASSERT_TRUE(LoadedVST2()->SerializeTo(stored));
    driver.Config().throwOpcode = VST2::EffectOpcode::SetProgram;
    driver.Apply();
    const auto value = Read<Wexel::Audio::VSTHost::CVSTPluginPropertyValue>(stored);
    EXPECT_EQ(nullptr, value->GetAudioPlugin());
    SetSlot(*value);
    EXPECT_FALSE(Action().IsPluginLoaded());
    EXPECT_EQ("Plug-In Missing!", Text(Objects().name));
    const auto box = MoreInfo();
    EXPECT_EQ("Error Loading Wexel Test Gain", box.title);
    EXPECT_NE(std::string::npos, box.texts.find("threw an exception while its stored state was restored (set program): "
                                                "std::runtime_error (\"the test plug-in throws\")"))
        << box.texts;
}

// The mapping and MIDI items need a slot number, "Params Map" needs parameters to map, and "Paste
// with Map" needs a map on the clipboard.
TEST_F(LoadPluginActionReportsTest, TheMenusTablesItemsNeedASlotNumberParametersAndAMap) {
    const std::string tables = "<PROPERTY id='map'/><PROPERTY id='routes'/><PARAM id='c0' name='Knob A'/>";
    const auto slot = [&](const std::string &property) {
        return (property == "dsp.input_property0" ? "" : "<PROPERTY id='" + property + "'/>") +
               "<ACTION id='slot' type='load_plugin_action' plugin_property_id='" + property +
               "' plugin_name_string_id='name' param_mapping_property_id='map' midi_routing_property_id='routes' "
               "mapping_parameters_ids='c0' midi_input_ports='In A' midi_output_ports='Out A'/>";
    };
    VST2TestSupport::CDriver driver(VST2Module().c_str());
    const struct {
        const char *what;
        const char *property;
        int parameters;
        std::vector<std::string> tableItems;
    } cases[] = {
        {"a numbered slot", "dsp.input_property0", 3, {"Params Map >", "MIDI Input >", "MIDI Output >"}},
        {"a slot without a number", "plugin", 3, {}},
        {"a plug-in without parameters",
         "dsp.input_property0",
         0,
         {"(off) Params Map >", "MIDI Input >", "MIDI Output >"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        driver.Config().numParams = c.parameters;
        driver.Apply();
        ASSERT_TRUE(OpenSlot(SlotObjects() + tables + slot(c.property)));
        auto loaded = LoadedVST2();
        SetSlot(*loaded);
        loaded.reset();
        Action().CopyPlugin();
        std::vector<std::string> expected = {"Show Editor",
                                             "Bypass",
                                             "Presets >",
                                             "Cut",
                                             "Copy",
                                             "Center Editor",
                                             "-",
                                             "Load VST...",
                                             "Load VST3...",
                                             "Paste",
                                             "(off) Paste with Map",
                                             "No Plug-in",
                                             "-"};
        expected.insert(expected.end(), c.tableItems.begin(), c.tableItems.end());
        expected.insert(expected.end(), {"Audio I/O...", "-", "[x] Track Undo"});
        EXPECT_EQ(expected, Menu()) << "a copy without a map";
        Close();
    }
    driver.Config().numParams = 3;
    driver.Apply();

    // A slot with mapped parameters copies its map: "Paste with Map" is offered.
    ASSERT_TRUE(OpenSlot(SlotObjects() + tables + slot("dsp.input_property0")));
    auto loaded = LoadedVST2();
    SetSlot(*loaded);
    Wexel::Audio::PluginHost::CParamsMappingTable map(1);
    map[0] = Wexel::Audio::PluginHost::CParamsMappingTable::PluginParamIndex(0, 2);
    Objects().mappingProperty->SetValue(map);
    Action().CopyPlugin();
    const std::vector<std::string> items = Menu();
    EXPECT_NE(items.end(), std::find(items.begin(), items.end(), "Paste with Map"));
}

} // namespace LoadPluginActionTest
