/*
 * Adds, removes and looks up the MIDI routes between an action's ports and the plug-in in one
 * slot. Edits go through EditTable, which hands a lambda a copy of the stored table and writes
 * that copy back only when the lambda reports a change. Queries read the stored table directly.
 * GetStoredTable is the common gate: when it gives null, edits and queries alike answer false.
 */
#include "Wexel/Audio/PluginHost/Mapping/PluginMIDIRoutes.h"

#include "Wexel/Audio/PluginHost/Mapping/MIDIRoutingTable.h"
#include "Wexel/DataModel/Objects/CaptureCustomProperty.h"

namespace Wexel::Audio::PluginHost {

namespace {

using MIDIConnection = CMIDIRoutingTable::MIDIConnection;

} // namespace

CPluginMIDIRoutes::CPluginMIDIRoutes(DataModel::Objects::ICaptureCustomProperty *routingProperty, int32_t slot,
                                     int32_t inputPortsCount, int32_t outputPortsCount)
    : m_property(routingProperty), m_slot(slot), m_inputPorts(inputPortsCount), m_outputPorts(outputPortsCount) {}

// The cast from void relies on GetInterface answering ClassID with a CMIDIRoutingTable pointer. A
// negative slot gives null as well, so -1 never enters a route as the plug-in's index.
const CMIDIRoutingTable *CPluginMIDIRoutes::GetStoredTable() const {
    if (!m_property || m_slot < 0)
        return nullptr;
    return static_cast<const CMIDIRoutingTable *>(m_property->GetValue().GetInterface(CMIDIRoutingTable::ClassID));
}

template <class Edit> bool CPluginMIDIRoutes::EditTable(Edit edit) {
    const CMIDIRoutingTable *stored = GetStoredTable();
    if (!stored)
        return false;
    CMIDIRoutingTable copy(*stored);
    if (!edit(copy))
        return false;
    // Reached only after a change, so an edit without effect makes no gesture. Routing all ports
    // is still one SetValue.
    m_property->Capture();
    m_property->SetValue(copy);
    m_property->Release();
    return true;
}

bool CPluginMIDIRoutes::AddInputRoute(int32_t port, int32_t channel) {
    return EditTable([&](CMIDIRoutingTable &table) {
        if (port != -1)
            return table.AddConnection(MIDIConnection(CMIDIRoutingTable::Port, port, CMIDIRoutingTable::Plugin, m_slot,
                                                      channel));
        bool added = false;
        // The call stands left of ||, so AddConnection runs for each port even after one has
        // succeeded. Answers of false, true, false give true.
        for (int32_t p = 0; p < m_inputPorts; ++p)
            added = table.AddConnection(MIDIConnection(CMIDIRoutingTable::Port, p, CMIDIRoutingTable::Plugin, m_slot,
                                                       channel)) ||
                    added;
        return added;
    });
}

bool CPluginMIDIRoutes::RemoveInputRoutes(int32_t port, int32_t channel) {
    return EditTable([&](CMIDIRoutingTable &table) {
        // The port is passed on as given, -1 included; unlike in AddInputRoute, no loop expands it
        // here.
        return table.RemoveConnections(
            MIDIConnection(CMIDIRoutingTable::Port, port, CMIDIRoutingTable::Plugin, m_slot, channel));
    });
}

bool CPluginMIDIRoutes::AddOutputRoute(int32_t port) {
    return EditTable([&](CMIDIRoutingTable &table) {
        if (port != -1)
            return table.AddConnection(
                MIDIConnection(CMIDIRoutingTable::Plugin, m_slot, CMIDIRoutingTable::Port, port, 0));
        bool added = false;
        for (int32_t p = 0; p < m_outputPorts; ++p)
            added =
                table.AddConnection(MIDIConnection(CMIDIRoutingTable::Plugin, m_slot, CMIDIRoutingTable::Port, p, 0)) ||
                added;
        return added;
    });
}

bool CPluginMIDIRoutes::RemoveOutputRoutes(int32_t port) {
    return EditTable([&](CMIDIRoutingTable &table) {
        return table.RemoveConnections(
            MIDIConnection(CMIDIRoutingTable::Plugin, m_slot, CMIDIRoutingTable::Port, port, 0));
    });
}

bool CPluginMIDIRoutes::HasInputRoute(int32_t port, int32_t channel) const {
    // The channel must match exactly: a route stored with channel 0 is not found when asking for
    // channel 5.
    if (const CMIDIRoutingTable *table = GetStoredTable())
        for (const MIDIConnection &c : table->GetConnections())
            if (c.destinationType == CMIDIRoutingTable::Plugin && c.destinationIndex == m_slot &&
                c.sourceType == CMIDIRoutingTable::Port && c.sourceIndex == port && c.channel == channel)
                return true;
    return false;
}

bool CPluginMIDIRoutes::HasOutputRoute(int32_t port) const {
    // The channel is not compared, so an output route counts whichever channel it holds.
    if (const CMIDIRoutingTable *table = GetStoredTable())
        for (const MIDIConnection &c : table->GetConnections())
            if (c.sourceType == CMIDIRoutingTable::Plugin && c.sourceIndex == m_slot &&
                c.destinationType == CMIDIRoutingTable::Port && c.destinationIndex == port)
                return true;
    return false;
}

} // namespace Wexel::Audio::PluginHost
