// The slot's parameter mapping and MIDI routing as a host project keeps them, in the skin's part of
// the editor's state: restored by a new instance whose editor opens on the host's property page,
// the tables are written back in their stored forms ("map", "mCount", "m0"...; "connections",
// "cCount", "c0"...). A stored count beyond a table's bounds is refused and leaves the table empty.
#include "Audio/PluginSlotDX/Support/PluginSlotDX.h"

#include "QuarvexHost/PropertyPageFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PluginSlotDXTablesTest {

using namespace PluginSlotDX;

constexpr const char *kParamsMappingClassID = "{D0A22DA4-83B1-4dd4-A037-7509D066EE26}";
constexpr const char *kMIDIRoutingClassID = "{8AEA2701-2745-4DF5-A676-A38410DC2723}";

// The test VST 2 plug-in with its gain parameter at 0.25.
std::string HostedGain() {
    return SlotValue(VST2ValueClassID,
                     std::string("type=\"vst\" path=\"VST2TestPlugin\" pluginID=\"") + VST2TestPluginID +
                         "\" savedState=\"1\" pluginName=\"Wexel Test Gain\"",
                     std::string("<ioMap inputsCount=\"-1\" outputsCount=\"-1\"/><plugin") + VST2TestPluginID +
                         " version=\"2\" bypassed=\"0\" uniqueID=\"" + VST2TestPluginID +
                         "\" p0=\"0.25\" p1=\"0.5\" p2=\"0.5\" programNumber=\"0\" programName=\"Program 1\"/>");
}

// A skin property's stored value: an object of the class with its content.
std::string PropertyValue(const char *name, int index, const char *classId, const std::string &content) {
    const std::string child = Wexel::Serialization::ContentChildName(classId);
    return "<p" + std::to_string(index) + " name=\"" + name + "\"><value isNull=\"0\" type=\"" + classId + "\"><" +
           child + ">" + content + "</" + child + "></value></p" + std::to_string(index) + ">";
}

// The element of a state document that starts with the text, the whole of it.
std::string ElementOf(const std::string &text, const std::string &start, const std::string &end) {
    const size_t from = text.find(start);
    const size_t to = text.find(end, from);
    return from == std::string::npos || to == std::string::npos ? std::string()
                                                                : text.substr(from, to + end.size() - from);
}

class PluginSlotDXTables : public CRegisteredSlotTest {
protected:
    // The instance's state after its editor was open on a property page for a moment.
    static std::string StateAfterEditing(IBaseFilter *instance) {
        QuarvexHost::CPropertyPageFrame frame;
        std::string error;
        EXPECT_TRUE(frame.Open(instance, "Plug-In Slot", &error)) << error;
        frame.Pump(1.0);
        frame.Deactivate();
        return StateText(SaveState(instance));
    }

    // A new instance, its slot holding the test plug-in, restored with the skin's two tables.
    std::string RestoredWithTables(const std::string &map, const std::string &connections) {
        IBaseFilter *base = CreateInstance();
        EXPECT_NE(nullptr, base);
        if (!base)
            return {};
        const std::vector<char> slot = KeptStateWithSlot(HostedGain());
        EXPECT_EQ(S_OK, LoadState(base, slot));
        std::string text = StateAfterEditing(base);
        base->Release();
        const std::string properties = ElementOf(text, "<properties ", "</properties>");
        EXPECT_FALSE(properties.empty()) << text;
        text.replace(text.find(properties), properties.size(),
                     "<properties pCount=\"2\">" +
                         PropertyValue("slot_midi_routing", 0, kMIDIRoutingClassID, connections) +
                         PropertyValue("slot_params_map", 1, kParamsMappingClassID, map) + "</properties>");
        IBaseFilter *restored = CreateInstance();
        EXPECT_NE(nullptr, restored);
        if (!restored)
            return {};
        EXPECT_EQ(S_OK, LoadState(restored, WithStateText(slot, text)));
        const std::string written = StateAfterEditing(restored);
        restored->Release();
        return written;
    }
};

TEST_F(PluginSlotDXTables, TheTablesAreWrittenBackInTheirStoredForms) {
    const std::string map = "<map mCount=\"2\"><m0 pluginPropIndex=\"0\" paramIndex=\"0\"/>"
                            "<m1 pluginPropIndex=\"-1\" paramIndex=\"-1\"/></map>";
    const std::string connections =
        "<connections cCount=\"2\"><c0 sourceType=\"0\" sourceIndex=\"0\" destinationType=\"1\" "
        "destinationIndex=\"0\" channel=\"0\"/><c1 sourceType=\"1\" sourceIndex=\"0\" destinationType=\"0\" "
        "destinationIndex=\"1\" channel=\"0\"/></connections>";
    const std::string written = RestoredWithTables(map, connections);
    const std::string writtenMap = ElementOf(written, "<map ", "</map>");
    for (const std::string &form : {std::string("mCount=\"2\""), std::string("<m0 "), std::string("<m1 ")})
        EXPECT_NE(std::string::npos, writtenMap.find(form)) << form << " in " << writtenMap;
    EXPECT_NE(std::string::npos, ElementOf(writtenMap, "<m0 ", "/>").find("paramIndex=\"0\"")) << writtenMap;
    EXPECT_NE(std::string::npos, ElementOf(writtenMap, "<m1 ", "/>").find("pluginPropIndex=\"-1\"")) << writtenMap;
    const std::string writtenRoutes = ElementOf(written, "<connections ", "</connections>");
    for (const std::string &form : {std::string("cCount=\"2\""), std::string("<c0 "), std::string("<c1 ")})
        EXPECT_NE(std::string::npos, writtenRoutes.find(form)) << form << " in " << writtenRoutes;
}

TEST_F(PluginSlotDXTables, CountsBeyondTheTablesBoundsAreRefused) {
    const std::string written = RestoredWithTables("<map mCount=\"100000000\"><m0 pluginPropIndex=\"0\" "
                                                   "paramIndex=\"0\"/></map>",
                                                   "<connections cCount=\"100000000\"/>");
    EXPECT_EQ(std::string::npos, written.find("100000000")) << written;
}

} // namespace PluginSlotDXTablesTest
