// A plug-in slot's MIDI route edits: the connections they add and remove in the stored routing
// table, one gesture per edit that changed something, and what the menus read back.
#include "Wexel/Audio/PluginHost/Mapping/PluginMIDIRoutes.h"

#include "Support/EventCounter.h"
#include "Wexel/Audio/PluginHost/Mapping/MIDIRoutingTable.h"
#include "Wexel/DataModel/Objects/CaptureCustomProperty.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

namespace PluginMIDIRoutesTest {

using Wexel::Audio::PluginHost::CMIDIRoutingTable;
using Wexel::Audio::PluginHost::CPluginMIDIRoutes;
using Wexel::DataModel::Objects::CCaptureCustomProperty;
using List = std::vector<std::array<int, 5>>;

// The pointer from GetInterface is used unchecked, so the property must already hold a routing
// table when this is called.
List ListOf(const CCaptureCustomProperty &property) {
    List list;
    const auto *table =
        static_cast<const CMIDIRoutingTable *>(property.GetValue().GetInterface(CMIDIRoutingTable::ClassID));
    for (const auto &c : table->GetConnections())
        list.push_back({c.sourceType, c.sourceIndex, c.destinationType, c.destinationIndex, c.channel});
    return list;
}

// The routes belong to slot 3. An input route is stored as {0, port, 1, 3, channel} and an output
// route as {1, 3, 0, port, 0}, so the slot is the destination of one kind and the source of the
// other.
TEST(PluginMIDIRoutes, EditsStoreTheRoutesOfTheirSlotInOneGestureEach) {
    // Port -1 means every port, and with two ports an input edit adds rows for ports 0 and 1. For
    // every output port, port 1 is already routed and only port 0 is new, which still counts as a
    // change.
    struct Case {
        const char *name;
        std::function<bool(CPluginMIDIRoutes &)> edit;
        bool changed;
        List after;
    } cases[] = {
        {"an input port on a channel", [](CPluginMIDIRoutes &r) { return r.AddInputRoute(1, 5); }, true,
         {{0, 0, 1, 7, 0}, {0, 1, 1, 2, 0}, {0, 1, 1, 3, 5}, {1, 3, 0, 1, 0}}},
        {"every input port", [](CPluginMIDIRoutes &r) { return r.AddInputRoute(-1, 0); }, true,
         {{0, 0, 1, 3, 0}, {0, 0, 1, 7, 0}, {0, 1, 1, 2, 0}, {0, 1, 1, 3, 0}, {1, 3, 0, 1, 0}}},
        {"every output port", [](CPluginMIDIRoutes &r) { return r.AddOutputRoute(-1); }, true,
         {{0, 0, 1, 7, 0}, {0, 1, 1, 2, 0}, {1, 3, 0, 0, 0}, {1, 3, 0, 1, 0}}},
        {"an output already routed", [](CPluginMIDIRoutes &r) { return r.AddOutputRoute(1); }, false,
         {{0, 0, 1, 7, 0}, {0, 1, 1, 2, 0}, {1, 3, 0, 1, 0}}},
        {"the output routes", [](CPluginMIDIRoutes &r) { return r.RemoveOutputRoutes(-1); }, true,
         {{0, 0, 1, 7, 0}, {0, 1, 1, 2, 0}}},
        {"no input route of this slot", [](CPluginMIDIRoutes &r) { return r.RemoveInputRoutes(-1, 0); }, false,
         {{0, 0, 1, 7, 0}, {0, 1, 1, 2, 0}, {1, 3, 0, 1, 0}}},
    };
    for (const Case &c : cases) {
        CCaptureCustomProperty property;
        CMIDIRoutingTable stored;
        // The first two rows lead to slots 7 and 2 and must survive every edit. The third is slot
        // 3's own output route to port 1.
        stored.AddConnection({0, 0, 1, 7, 0});
        stored.AddConnection({0, 1, 1, 2, 0});
        stored.AddConnection({1, 3, 0, 1, 0});
        property.SetValue(stored);
        // The counter is attached after the table is stored, so it counts only what the edit does.
        WexelTest::CEventCounter gestures(property.GetCaptureEvent());
        CPluginMIDIRoutes routes(&property, 3, 2, 2);
        EXPECT_EQ(c.changed, c.edit(routes)) << c.name;
        EXPECT_EQ(c.after, ListOf(property)) << c.name;
        // An edit that adds two rows is still one gesture, and one that changes nothing must open
        // none.
        EXPECT_EQ(c.changed ? 1 : 0, gestures.Count()) << c.name;
    }
}

TEST(PluginMIDIRoutes, TheMenusReadTheRoutesOfTheirSlot) {
    CCaptureCustomProperty property;
    // An empty routing table has to be in place first, because the edits do nothing on a property
    // without one.
    property.SetValue(CMIDIRoutingTable());
    CPluginMIDIRoutes routes(&property, 3, 2, 2);
    routes.AddInputRoute(0, 4);
    // A second particular channel joins the first, so both must be found below.
    routes.AddInputRoute(0, 9);
    routes.AddOutputRoute(1);
    // Both objects edit the same property and differ only in their slot.
    CPluginMIDIRoutes other(&property, 4, 2, 2);
    other.AddInputRoute(1, 0);
    EXPECT_TRUE(routes.HasInputRoute(0, 4));
    EXPECT_TRUE(routes.HasInputRoute(0, 9));
    // The query looks for the stored channel exactly: 0 is not found although channels 4 and 9 are
    // routed.
    EXPECT_FALSE(routes.HasInputRoute(0, 0));
    EXPECT_FALSE(routes.HasInputRoute(1, 0));
    EXPECT_TRUE(routes.HasOutputRoute(1));
    EXPECT_FALSE(routes.HasOutputRoute(0));

    // In a removal, unlike in a query, channel 0 covers every channel, so the route on channel 4
    // goes as well.
    routes.RemoveInputRoutes(0, 0);
    EXPECT_FALSE(routes.HasInputRoute(0, 4));
    EXPECT_TRUE(other.HasInputRoute(1, 0));
}

TEST(PluginMIDIRoutes, WithoutASlotOrARoutingTableNothingIsEdited) {
    CCaptureCustomProperty property;
    CPluginMIDIRoutes noTable(&property, 3, 2, 2);
    EXPECT_FALSE(noTable.AddInputRoute(0, 0));
    // The failed edit must not have put a routing table into the property.
    EXPECT_EQ(nullptr, property.GetValue().GetInterface(CMIDIRoutingTable::ClassID));
    property.SetValue(CMIDIRoutingTable());
    // Slot -1 means no slot. A table is now in place, so the refusal can only come from the slot.
    CPluginMIDIRoutes noSlot(&property, -1, 2, 2);
    EXPECT_FALSE(noSlot.AddInputRoute(0, 0));
    // A null property is accepted by the constructor and makes the edits return false.
    CPluginMIDIRoutes noProperty(nullptr, 3, 2, 2);
    EXPECT_FALSE(noProperty.AddOutputRoute(0));
    EXPECT_TRUE(ListOf(property).empty());
}

} // namespace PluginMIDIRoutesTest
