// Reads a MIDI routing table from a fuzzed document. A table read holds at most its bound of
// connections, sorted, each field in range, and writes itself into a document it reads again equal.

#include "FuzzSupport.h"

#include "Wexel/Audio/PluginHost/Mapping/MIDIRoutingTable.h"

#include <algorithm>

using namespace FuzzSupport;
using Wexel::Audio::PluginHost::CMIDIRoutingTable;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    COptions options;
    CMIDIRoutingTable table;
    table.AddConnection(CMIDIRoutingTable::MIDIConnection(0, 1, 1, 2, 3));
    if (!ReadInput(data, size, table, options))
        return 0;
    const auto &connections = table.GetConnections();
    Check(connections.size() <= static_cast<std::size_t>(CMIDIRoutingTable::MaxConnections),
          "the count stays bounded");
    Check(std::is_sorted(connections.begin(), connections.end()), "the list is sorted");
    for (const auto &c : connections)
        Check(c.sourceType >= -1 && c.sourceType <= 1 && c.destinationType >= -1 && c.destinationType <= 1 &&
                  c.sourceIndex >= -1 && c.destinationIndex >= -1 && c.channel >= 0 && c.channel <= 16,
              "fields stay in range");

    std::string text;
    auto reloaded = Rewrite(options.mode, text, [&](IWriteDataStream &out) { return table.SerializeTo(out); });
    Check(reloaded != nullptr, "a table read writes itself");
    CMIDIRoutingTable again;
    Check(again.DeSerializeFrom(*reloaded), "a table written reads back");
    Check(again.IsEqual(table), "a table written reads back equal");
    return 0;
}
