// The plug-in's constants in a skin: the seventeen names with plain decimal counts,
// those without a source left out, and a skin variable of the same name taking the constant's place.
#include "Audio/Plugin/Support/InternalsTestSupport.h"
#include "Wexel/Audio/Plugin/SkinExport/PluginConstants.h"
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/System/Files/DataFolders.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace PluginConstantsTest {

namespace {

using namespace PluginTest;
using Constants = std::map<std::string, std::string>;

// Copies a table into a sorted map, so that tests can compare whole tables without depending on
// the order in which names were defined.
Constants Listed(const Wexel::Containers::IConstNamedAttributes &table) {
    Constants listed;
    std::unique_ptr<Wexel::Containers::IConstValueIterator<const char *>> names(table.CreateNamesIterator());
    std::unique_ptr<Wexel::Containers::IConstValueIterator<const char *>> values(table.CreateValuesIterator());
    // Names and values come from two separate iterators that are reset and advanced together; a
    // pair is right only while both walk the table in the same order. The walk ends as soon as
    // either one is done.
    for (names->Reset(), values->Reset(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
        listed[names->GetValue()] = values->GetValue();
    return listed;
}

TEST(PluginConstants, TheSeventeenConstantsWithPlainCounts) {
    CTestPlugin plugin;
    plugin.Connect();
    // The connections are read after Connect, and the expected values below come from the same
    // connections, so the test does not repeat the product's texts.
    const Plugin::IPluginGUIConnections &connections = plugin.internals->GetGUIConnections();
    Wexel::Containers::CNamedAttributes table;
    Plugin::DefinePluginConstants(connections, table);
    const DSP::IConstFilterProductInfo &product = *connections.GetProductInfo();
    // Counts are compared as text, so "2" passes where "2.00" would fail.
    const Constants expected = {
        {"PLUGIN_AUDIO_INPUTS_COUNT", "2"},
        {"PLUGIN_AUDIO_OUTPUTS_COUNT", "2"},
        {"PLUGIN_NAME", product.GetName()},
        {"PLUGIN_VERSION", product.GetVersion()},
        {"PLUGIN_COPYRIGHT", product.GetCopyright()},
        {"PLUGIN_MANUFACTURER", product.GetVendor()},
        {"PLUGIN_DATA_PATH", Wexel::System::GetModuleDataFolder().GetCString()},
        {"PLUGIN_USER_DOCUMENTS_PATH", connections.GetDataPath()->GetUserDocumentsFolder()},
        {"PLUGIN_INPUT_PARAMS_COUNT", std::to_string(plugin.inputs->GetCount())},
        {"PLUGIN_INPUT_CURVES_COUNT", "1"},
        {"PLUGIN_INPUT_SURFACES_COUNT", "1"},
        {"PLUGIN_INPUT_CUSTOM_PROPERTIES_COUNT", "1"},
        {"PLUGIN_OUTPUT_PARAMS_COUNT", "1"},
        {"PLUGIN_PRIVATE_OUTPUT_PARAMS_COUNT", "1"},
        {"PLUGIN_OUTPUT_CURVES_COUNT", "1"},
        {"PLUGIN_OUTPUT_SURFACES_COUNT", "0"},
        {"PLUGIN_OUTPUT_CUSTOM_PROPERTIES_COUNT", "0"},
    };
    // Comparing the whole maps also fails on an extra name, not just on a missing or wrong one.
    EXPECT_EQ(expected, Listed(table));
}

TEST(PluginConstants, WithoutSourcesOnlyTheFolderAndZeroCountsAreDefined) {
    Plugin::CGUIConnections empty;
    Wexel::Containers::CNamedAttributes table;
    Plugin::DefinePluginConstants(empty, table);
    // The copy is not const because operator[] and erase both need to change it.
    Constants listed = Listed(table);
    EXPECT_EQ(Wexel::System::GetModuleDataFolder().GetCString(), listed["PLUGIN_DATA_PATH"]);
    listed.erase("PLUGIN_DATA_PATH");
    // Seventeen names less the folder leave sixteen, and nine remain here, so seven are absent.
    // Eleven of the seventeen are counts, so at least two of those are left out instead of being
    // defined as zero.
    EXPECT_EQ(9u, listed.size());
    for (const auto &[name, value] : listed)
        EXPECT_EQ("0", value) << name;
}

// PLUGIN_NAME is in both sources and takes the skin's text, ACCENT exists only among the skin's
// variables, and the inputs count comes only from the plug-in. The merged table must hold all
// three.
TEST(PluginConstants, ASkinVariableOfAConstantsNameReplacesIt) {
    CTestPlugin plugin;
    plugin.Connect();
    Wexel::Containers::CNamedAttributes variables;
    variables.SetValue("PLUGIN_NAME", "Custom Face");
    variables.SetValue("ACCENT", "#ff8800");
    Wexel::Containers::CNamedAttributes table;
    Plugin::DefineSkinConstants(plugin.internals->GetGUIConnections(), variables, table);
    EXPECT_STREQ("Custom Face", table.GetValue("PLUGIN_NAME"));
    EXPECT_STREQ("#ff8800", table.GetValue("ACCENT"));
    EXPECT_STREQ("2", table.GetValue("PLUGIN_AUDIO_INPUTS_COUNT"));
}

} // namespace

} // namespace PluginConstantsTest
