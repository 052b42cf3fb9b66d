#pragma once

#include "Wexel/DataModel/Objects/DynamicPropertyValue.h"

#include <cstdint>
#include <vector>

namespace Wexel::Audio::PluginHost {

// Which hosted plug-in parameter drives which skin control of a plug-in slot action: entry i
// belongs to the action's control i and names a plug-in slot and one of its parameters. A
// custom-property value, so that it is stored with the skin's property and shared by every action
// that names the property. The rules of filling it belong to the mapping operations.
class CParamsMappingTable : public DataModel::Objects::IDynamicPropertyValue {
public:
    static constexpr const char *ClassID = "{D0A22DA4-83B1-4dd4-A037-7509D066EE26}";
    // Stored tables come from users' files: a longer one is refused.
    static constexpr int32_t MaxEntries = 4096;

    struct PluginParamIndex : public Serialization::ISerializable {
        PluginParamIndex() = default;
        PluginParamIndex(int32_t plugin, int32_t param) : pluginPropIndex(plugin), paramIndex(param) {}
        PluginParamIndex(const PluginParamIndex &other)
            : Serialization::ISerialize(), Serialization::IDeSerialize(), Serialization::ISerializable(),
              pluginPropIndex(other.pluginPropIndex), paramIndex(other.paramIndex) {}
        PluginParamIndex &operator=(const PluginParamIndex &other) {
            pluginPropIndex = other.pluginPropIndex;
            paramIndex = other.paramIndex;
            return *this;
        }
        bool operator==(const PluginParamIndex &other) const {
            return pluginPropIndex == other.pluginPropIndex && paramIndex == other.paramIndex;
        }

        // Only -1 marks a free field: (3, -1) and (-1, 5) are empty, (-2, 5) is not.
        bool IsEmpty() const { return pluginPropIndex == -1 || paramIndex == -1; }
        void Reset() { pluginPropIndex = paramIndex = -1; }

        bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
        // A missing key leaves its field as it was; fails on a field below -1.
        bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

        int32_t pluginPropIndex = -1;
        int32_t paramIndex = -1;
    };

    explicit CParamsMappingTable(int32_t count = 0);
    CParamsMappingTable(const CParamsMappingTable &other);
    CParamsMappingTable &operator=(const CParamsMappingTable &other);

    int32_t GetCount() const { return static_cast<int32_t>(m_entries.size()); }
    // Keeps the first entries, drops those from count on and appends empty ones; a negative count
    // empties the table.
    void SetCount(int32_t count);
    const PluginParamIndex &operator[](int32_t index) const { return m_entries[static_cast<std::size_t>(index)]; }
    PluginParamIndex &operator[](int32_t index) { return m_entries[static_cast<std::size_t>(index)]; }

    const void *GetInterface(const char *interfaceId) const override;
    void *GetInterface(const char *interfaceId) override;
    const char *GetTypeID() const override { return ClassID; }
    IDynamicPropertyValue *Clone() const override { return new CParamsMappingTable(*this); }
    // Another mapping table with the same entries in the same positions.
    bool IsEqual(const IDynamicPropertyValue &other) const override;

    // "map": "mCount", then "m0", "m1", ... each with "pluginPropIndex" and "paramIndex". Always
    // true.
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    // "mCount" sizes the table before the entries are read; without it a differential stream reads
    // the current entries and a full one fails. A failed read answers the stream's differential
    // flag; a full stream's failure leaves the table as it was. A count below 0 or above
    // MaxEntries, more entries announced than stored, or a field below -1 is refused on every
    // stream, the table left as it was.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    std::vector<PluginParamIndex> m_entries;
};

} // namespace Wexel::Audio::PluginHost
