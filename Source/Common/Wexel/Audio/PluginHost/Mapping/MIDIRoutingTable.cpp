/*
 * Keeps MIDI routes as a sorted vector of five-number connections and moves them to and from data
 * streams. Adding and loading end with a sort, while removal keeps the order it finds. Loading
 * works on a copy: a reader fills and checks it, and the copy is swapped into the table only once
 * the read is accepted, so a refused stream changes nothing. The same reader serves full streams,
 * which must hold everything, and differential ones, which may leave out what did not change.
 */
#include "Wexel/Audio/PluginHost/Mapping/MIDIRoutingTable.h"

#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/ItemNames.h"

#include <algorithm>
#include <tuple>

namespace Wexel::Audio::PluginHost {

namespace {

using MIDIConnection = CMIDIRoutingTable::MIDIConnection;

// Ordering and equality both go through this tuple, so they agree on which fields count. The
// leftmost difference decides: (0, 2, 1, 0, 5) sorts before (0, 2, 1, 1, 0), because the
// destination index is compared before the channel.
auto Fields(const MIDIConnection &c) {
    return std::make_tuple(c.sourceType, c.sourceIndex, c.destinationType, c.destinationIndex, c.channel);
}

// Leaves out the channel, so that AddConnection can find the connections competing for one route.
bool SameRoute(const MIDIConnection &a, const MIDIConnection &b) {
    return a.sourceType == b.sourceType && a.sourceIndex == b.sourceIndex && a.destinationType == b.destinationType &&
           a.destinationIndex == b.destinationIndex;
}

// The range check for loaded connections. It lets -1 pass in types and indices, the default of a
// fresh connection; AddConnection is stricter and takes no negative field.
bool Fits(const MIDIConnection &c) {
    auto type = [](int32_t t) { return t >= -1 && t <= CMIDIRoutingTable::Plugin; };
    return type(c.sourceType) && type(c.destinationType) && c.sourceIndex >= -1 && c.destinationIndex >= -1 &&
           c.channel >= 0 && c.channel <= CMIDIRoutingTable::MaxChannel;
}

// The child object "connections" read into a working copy of the list.
class CConnectionsReader : public Serialization::IDeSerialize {
public:
    explicit CConnectionsReader(std::vector<MIDIConnection> &connections) : m_connections(connections) {}

    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override {
        const bool differential = stream.IsDifferential();
        // Starting from the present size makes a differential stream without "cCount" keep the
        // length of the list.
        int32_t count = static_cast<int32_t>(m_connections.size());
        if (!stream.ReadInt("cCount", &count) && !differential)
            return false;
        // Checked before the count is used for any loop or resize, so a bad number costs no
        // memory.
        if (count < 0 || count > CMIDIRoutingTable::MaxConnections) {
            refused = true;
            return false;
        }
        bool ok = true;
        int32_t i = 0;
        // Entries already in the copy are read in place, so a key missing from a differential
        // stream keeps its present value. With 3 entries and a count of 5, this loop reads c0 to
        // c2 and the one below adds c3 and c4. Read stands before ok, so one failure does not skip
        // the entries after it.
        for (; i < count && i < static_cast<int32_t>(m_connections.size()); ++i)
            ok = Read(stream, i, m_connections[static_cast<std::size_t>(i)]) && ok;
        if (refused)
            return false;
        // A shorter list drops its tail: with 3 entries and a count of 2, c0 and c1 were read
        // above and the third goes here.
        if (count < static_cast<int32_t>(m_connections.size()))
            m_connections.resize(static_cast<std::size_t>(count));
        // A full stream stops at the first failure, since its result is already false. A
        // differential one goes on and appends an entry even when it was not read, with defaults
        // in the fields that are missing.
        for (; i < count && (ok || differential); ++i) {
            MIDIConnection added;
            ok = Read(stream, i, added) && ok;
            if (refused)
                return false;
            if (ok || differential)
                m_connections.push_back(added);
        }
        return ok || differential;
    }

    // Kept apart from the return value: a differential stream tolerates a failed read, but a value
    // out of range must reject any stream.
    bool refused = false;

private:
    bool Read(const Serialization::IReadDataStream &stream, int32_t index, MIDIConnection &connection) {
        const bool read = stream.ReadObject(Serialization::ItemName("c", index).c_str(), connection);
        // Checked even when the read failed, because some of the fields may have been filled
        // before that.
        if (!Fits(connection))
            refused = true;
        return read;
    }

    std::vector<MIDIConnection> &m_connections;
};

} // namespace

CMIDIRoutingTable::MIDIConnection::MIDIConnection(int32_t sourceType, int32_t sourceIndex, int32_t destinationType,
                                                  int32_t destinationIndex, int32_t channel)
    : sourceType(sourceType), sourceIndex(sourceIndex), destinationType(destinationType),
      destinationIndex(destinationIndex), channel(channel) {}

CMIDIRoutingTable::MIDIConnection::MIDIConnection(const MIDIConnection &other)
    : Serialization::ISerialize(), Serialization::IDeSerialize(), Serialization::ISerializable() {
    *this = other;
}

MIDIConnection &CMIDIRoutingTable::MIDIConnection::operator=(const MIDIConnection &other) {
    sourceType = other.sourceType;
    sourceIndex = other.sourceIndex;
    destinationType = other.destinationType;
    destinationIndex = other.destinationIndex;
    channel = other.channel;
    return *this;
}

bool CMIDIRoutingTable::MIDIConnection::operator<(const MIDIConnection &other) const {
    return Fields(*this) < Fields(other);
}

bool CMIDIRoutingTable::MIDIConnection::operator==(const MIDIConnection &other) const {
    return Fields(*this) == Fields(other);
}

// Called on the pattern, not on the stored connection. The pattern (0, -1, 1, 3, 0) matches every
// connection from a port to plug-in slot 3, whatever its port and channel. Since 0 is the wildcard
// for the channel, a pattern cannot single out the all-channels connection.
bool CMIDIRoutingTable::MIDIConnection::Matches(const MIDIConnection &stored) const {
    auto field = [](int32_t pattern, int32_t value) { return pattern == -1 || pattern == value; };
    return field(sourceType, stored.sourceType) && field(sourceIndex, stored.sourceIndex) &&
           field(destinationType, stored.destinationType) && field(destinationIndex, stored.destinationIndex) &&
           (channel == 0 || channel == stored.channel);
}

bool CMIDIRoutingTable::MIDIConnection::SerializeTo(Serialization::IWriteDataStream &stream) const {
    // Each write stands left of its &&, so a failed one does not keep the later fields from being
    // written.
    bool written = stream.WriteInt("sourceType", sourceType);
    written = stream.WriteInt("sourceIndex", sourceIndex) && written;
    written = stream.WriteInt("destinationType", destinationType) && written;
    written = stream.WriteInt("destinationIndex", destinationIndex) && written;
    return stream.WriteInt("channel", channel) && written;
}

bool CMIDIRoutingTable::MIDIConnection::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    // As in writing, each key is read whatever became of the one before. Ranges are not checked
    // here but by the list's reader.
    bool read = stream.ReadInt("sourceType", &sourceType);
    read = stream.ReadInt("sourceIndex", &sourceIndex) && read;
    read = stream.ReadInt("destinationType", &destinationType) && read;
    read = stream.ReadInt("destinationIndex", &destinationIndex) && read;
    read = stream.ReadInt("channel", &channel) && read;
    return read || stream.IsDifferential();
}

CMIDIRoutingTable::CMIDIRoutingTable(const CMIDIRoutingTable &other)
    : Runtime::IDynamicObject(), Serialization::ISerialize(), Serialization::IDeSerialize(),
      Serialization::ISerializable(), Serialization::ITypeSerializable(), IDynamicPropertyValue(),
      m_connections(other.m_connections) {}

CMIDIRoutingTable &CMIDIRoutingTable::operator=(const CMIDIRoutingTable &other) {
    m_connections = other.m_connections;
    return *this;
}

void CMIDIRoutingTable::Sort() {
    std::stable_sort(m_connections.begin(), m_connections.end());
}

bool CMIDIRoutingTable::AddConnection(const MIDIConnection &connection) {
    const MIDIConnection &c = connection;
    if (c.sourceType < 0 || c.sourceIndex < 0 || c.destinationType < 0 || c.destinationIndex < 0 || c.channel < 0)
        return false;
    // Must come before the removal below, which would take out an identical all-channels
    // connection, add it again and report a change.
    if (std::find(m_connections.begin(), m_connections.end(), c) != m_connections.end())
        return false;
    m_connections.erase(std::remove_if(m_connections.begin(), m_connections.end(),
                                       [&](const MIDIConnection &stored) {
                                           // On one route, channels 1 and 5 may stand side by
                                           // side. Adding channel 0 removes both; adding channel 3
                                           // to a stored channel 0 removes the 0 and leaves only
                                           // 3.
                                           return SameRoute(stored, c) && (c.channel == 0 || stored.channel == 0);
                                       }),
                        m_connections.end());
    m_connections.push_back(c);
    Sort();
    return true;
}

bool CMIDIRoutingTable::RemoveConnections(const MIDIConnection &pattern) {
    const std::size_t before = m_connections.size();
    // remove_if keeps the relative order of what stays, so the list needs no new sort.
    m_connections.erase(std::remove_if(m_connections.begin(), m_connections.end(),
                                       [&](const MIDIConnection &stored) { return pattern.Matches(stored); }),
                        m_connections.end());
    return m_connections.size() != before;
}

const void *CMIDIRoutingTable::GetInterface(const char *interfaceId) const {
    return CoreUtilities::StrEqual(interfaceId, ClassID) ? this : nullptr;
}

void *CMIDIRoutingTable::GetInterface(const char *interfaceId) {
    return CoreUtilities::StrEqual(interfaceId, ClassID) ? this : nullptr;
}

bool CMIDIRoutingTable::IsEqual(const IDynamicPropertyValue &other) const {
    // The cast from void pointer relies on GetInterface returning a pointer to this very class for
    // ClassID. Another kind of value that answers null compares as unequal.
    const auto *table = static_cast<const CMIDIRoutingTable *>(other.GetInterface(ClassID));
    return table && table->m_connections == m_connections;
}

bool CMIDIRoutingTable::SerializeTo(Serialization::IWriteDataStream &stream) const {
    struct CConnectionsWriter : Serialization::ISerialize {
        explicit CConnectionsWriter(const std::vector<MIDIConnection> &connections) : connections(connections) {}
        bool SerializeTo(Serialization::IWriteDataStream &stream) const override {
            stream.WriteInt("cCount", static_cast<int32_t>(connections.size()));
            for (std::size_t i = 0; i < connections.size(); ++i)
                stream.WriteObject(Serialization::ItemName("c", static_cast<int>(i)).c_str(), connections[i]);
            return true;
        }
        const std::vector<MIDIConnection> &connections;
    };
    stream.WriteObject("connections", CConnectionsWriter(m_connections));
    return true;
}

bool CMIDIRoutingTable::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    // A copy of the present connections rather than an empty list, so that a differential stream
    // can change single entries.
    std::vector<MIDIConnection> connections = m_connections;
    CConnectionsReader reader(connections);
    const bool read = stream.ReadObject("connections", reader);
    // Must be tested before the stream's kind, or a differential stream would get its half-read
    // copy swapped in.
    if (reader.refused)
        return false;
    if (!read && !stream.IsDifferential())
        return false;
    m_connections.swap(connections);
    Sort();
    return true;
}

} // namespace Wexel::Audio::PluginHost

// Stands outside the namespace above because an explicit instantiation must appear in a namespace
// that encloses its template.
template struct Wexel::Runtime::TStaticFactory<Wexel::Audio::PluginHost::CMIDIRoutingTable,
                                               Wexel::DataModel::Objects::IDynamicPropertyValue>;
