#pragma once

#include "Wexel/DataModel/Objects/DynamicPropertyValue.h"

#include <cstdint>
#include <vector>

namespace Wexel::Audio::PluginHost {

// Which MIDI ports of the plug-in slot actions feed which hosted plug-ins, and which hosted
// plug-ins feed which ports: a sorted list of connections without repeats. A custom-property value
// shared by every action of a skin that names the property.
class CMIDIRoutingTable : public DataModel::Objects::IDynamicPropertyValue {
public:
    static constexpr const char *ClassID = "{8AEA2701-2745-4DF5-A676-A38410DC2723}";
    // Stored tables come from users' files: a longer one is refused.
    static constexpr int32_t MaxConnections = 16384;
    static constexpr int32_t MaxChannel = 16;

    // The endpoints' kinds.
    enum : int32_t { Port = 0, Plugin = 1 };

    // Input routes read (Port, input port, Plugin, slot, channel 0..16); output routes
    // (Plugin, slot, Port, output port, 0). Channel 0 is every channel.
    struct MIDIConnection : public Serialization::ISerializable {
        MIDIConnection() = default;
        MIDIConnection(int32_t sourceType, int32_t sourceIndex, int32_t destinationType, int32_t destinationIndex,
                       int32_t channel);
        MIDIConnection(const MIDIConnection &other);
        MIDIConnection &operator=(const MIDIConnection &other);

        // Field by field in their order, each as a signed number.
        bool operator<(const MIDIConnection &other) const;
        bool operator==(const MIDIConnection &other) const;
        // As a pattern: each type and index field -1 or equal, the channel 0 or equal.
        bool Matches(const MIDIConnection &stored) const;

        bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
        // A missing key leaves its field as it was.
        bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

        int32_t sourceType = -1;
        int32_t sourceIndex = -1;
        int32_t destinationType = -1;
        int32_t destinationIndex = -1;
        int32_t channel = 0;
    };

    CMIDIRoutingTable() = default;
    CMIDIRoutingTable(const CMIDIRoutingTable &other);
    CMIDIRoutingTable &operator=(const CMIDIRoutingTable &other);

    const std::vector<MIDIConnection> &GetConnections() const { return m_connections; }
    // False, the table unchanged, for a field below 0 or a connection already stored. A single
    // channel replaces the route's all-channels connection; the all-channels connection replaces
    // every single channel of its route. The list stays sorted.
    bool AddConnection(const MIDIConnection &connection);
    // Removes every connection the pattern matches, keeping the order of the rest; true when one was.
    bool RemoveConnections(const MIDIConnection &pattern);

    const void *GetInterface(const char *interfaceId) const override;
    void *GetInterface(const char *interfaceId) override;
    const char *GetTypeID() const override { return ClassID; }
    IDynamicPropertyValue *Clone() const override { return new CMIDIRoutingTable(*this); }
    // Another routing table with the same connections in the same order.
    bool IsEqual(const IDynamicPropertyValue &other) const override;

    // "connections": "cCount", then "c0", "c1", ... each with "sourceType", "sourceIndex",
    // "destinationType", "destinationIndex" and "channel". Always true.
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    // The list is sorted after the read. Without "cCount" a differential stream reads the current
    // connections and a full one fails; a failed read answers the stream's differential flag, and a
    // full stream's failure leaves the table as it was. A count below 0 or above MaxConnections, a
    // type other than -1, 0 or 1, an index below -1 or a channel outside 0..16 is refused on every
    // stream, the table left as it was.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    void Sort();

    std::vector<MIDIConnection> m_connections;
};

} // namespace Wexel::Audio::PluginHost
