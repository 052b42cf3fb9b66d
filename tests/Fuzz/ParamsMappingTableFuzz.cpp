// Reads a parameter mapping table from a fuzzed document. A table read holds at most its bound of
// entries, none with a field below -1, and writes itself into a document it reads again equal.

#include "FuzzSupport.h"

#include "Wexel/Audio/PluginHost/Mapping/ParamsMappingTable.h"

using namespace FuzzSupport;
using Wexel::Audio::PluginHost::CParamsMappingTable;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    COptions options;
    CParamsMappingTable table(2);
    table[0] = CParamsMappingTable::PluginParamIndex(1, 3);
    if (!ReadInput(data, size, table, options))
        return 0;
    Check(table.GetCount() >= 0 && table.GetCount() <= CParamsMappingTable::MaxEntries, "the count stays bounded");
    for (int32_t i = 0; i < table.GetCount(); ++i)
        Check(table[i].pluginPropIndex >= -1 && table[i].paramIndex >= -1, "fields stay at -1 or above");

    std::string text;
    auto reloaded = Rewrite(options.mode, text, [&](IWriteDataStream &out) { return table.SerializeTo(out); });
    Check(reloaded != nullptr, "a table read writes itself");
    CParamsMappingTable again;
    Check(again.DeSerializeFrom(*reloaded), "a table written reads back");
    Check(again.IsEqual(table), "a table written reads back equal");
    return 0;
}
