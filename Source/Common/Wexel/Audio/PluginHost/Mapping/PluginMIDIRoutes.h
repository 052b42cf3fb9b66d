#pragma once

#include "Wexel/DataModel/CaptureObject.h"

#include <cstdint>

namespace Wexel::Audio::PluginHost {

class CMIDIRoutingTable;

// The route edits a plug-in slot action makes for its "MIDI Input" and "MIDI Output" menus: its
// MIDI input ports feeding the slot's plug-in, the plug-in feeding its output ports. Each edit
// works on a copy of the stored routing table and stores it (one gesture) only when a route was
// added or removed; without a routing property, a slot, or a routing table as the property's
// value, the edits do nothing. A port of -1 stands for every port of the action.
class CPluginMIDIRoutes {
public:
    // Nothing is owned; the slot is the number ending the plug-in property's identifier.
    CPluginMIDIRoutes(DataModel::Objects::ICaptureCustomProperty *routingProperty, int32_t slot,
                      int32_t inputPortsCount, int32_t outputPortsCount);

    // Channel 1 to 16, or 0 for every channel.
    bool AddInputRoute(int32_t port, int32_t channel);
    // Channel 0 removes the routes of every channel.
    bool RemoveInputRoutes(int32_t port, int32_t channel);
    bool AddOutputRoute(int32_t port);
    bool RemoveOutputRoutes(int32_t port);

    // What the menus mark: the input port routed to the slot on the channel (0: every channel),
    // the slot routed to the output port.
    bool HasInputRoute(int32_t port, int32_t channel) const;
    bool HasOutputRoute(int32_t port) const;

private:
    const CMIDIRoutingTable *GetStoredTable() const;
    template <class Edit> bool EditTable(Edit edit);

    DataModel::Objects::ICaptureCustomProperty *m_property;
    int32_t m_slot;
    int32_t m_inputPorts;
    int32_t m_outputPorts;
};

} // namespace Wexel::Audio::PluginHost
