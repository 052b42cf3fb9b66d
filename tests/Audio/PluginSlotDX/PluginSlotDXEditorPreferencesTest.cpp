// The plug-ins the user loads from the slot's menu read the test effect's preferences: the module
// is stored relative to the VST 2 plug-ins folder they name (the tests' folder), so that a project
// taken to a machine whose plug-ins lie in another folder still finds it.
#include "Audio/PluginSlotDX/Support/PluginSlotDXEditor.h"

namespace PluginSlotDXEditorPreferencesTest {

using namespace PluginSlotDX;

class PluginSlotDXEditorPreferences : public CSlotEditorTest {};

TEST_F(PluginSlotDXEditorPreferences, APluginLoadedFromTheMenuIsStoredInThePreferredFolder) {
    ASSERT_TRUE(Open());
    ASSERT_EQ("", LoadVST2());
    const std::string kept = StateText(SaveState(filter));
    EXPECT_NE(std::string::npos, SlotContent(kept, VST2ValueClassID).find("path=\"VST2TestPlugin\"")) << kept;
}

} // namespace PluginSlotDXEditorPreferencesTest
