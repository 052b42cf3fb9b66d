/*
 * Stores a table of plug-in and parameter index pairs, where the position of an entry is part of
 * its meaning, so nothing is sorted or merged. Loading fills a copy of the entries through a
 * reader and swaps it in only when the read is accepted; a refused value leaves the table as it
 * was. Full streams must hold every entry and key, while differential ones may leave out what did
 * not change.
 */
#include "Wexel/Audio/PluginHost/Mapping/ParamsMappingTable.h"

#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/ItemNames.h"

namespace Wexel::Audio::PluginHost {

namespace {

// The child object "map" read into a working copy of the entries.
class CMappingEntriesReader : public Serialization::IDeSerialize {
public:
    explicit CMappingEntriesReader(std::vector<CParamsMappingTable::PluginParamIndex> &entries) : m_entries(entries) {}

    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override {
        const bool differential = stream.IsDifferential();
        // The present size stands in when a differential stream has no "mCount".
        int32_t count = static_cast<int32_t>(m_entries.size());
        if (!stream.ReadInt("mCount", &count) && !differential)
            return false;
        // Must precede the resize: a negative count would turn into a huge size there, and a large
        // one would allocate before any entry is read.
        if (count < 0 || count > CParamsMappingTable::MaxEntries) {
            refused = true;
            return false;
        }
        // Entries that remain keep their values for a differential stream to build on. Going from
        // 2 entries to 4 keeps the first two and adds two default ones; going from 4 to 2 drops
        // the last two.
        m_entries.resize(static_cast<std::size_t>(count));
        bool ok = true;
        for (int32_t i = 0; i < count; ++i) {
            CParamsMappingTable::PluginParamIndex &entry = m_entries[static_cast<std::size_t>(i)];
            // The read stands left of ok, so a failed entry does not keep the later ones from
            // being read.
            ok = stream.ReadObject(Serialization::ItemName("m", i).c_str(), entry) && ok;
            // Checked whether or not the read succeeded, since one of the two fields may have been
            // filled. -1 is the lowest index that passes.
            if (entry.pluginPropIndex < -1 || entry.paramIndex < -1) {
                refused = true;
                return false;
            }
        }
        return ok || differential;
    }

    // Tells a value out of range from a merely incomplete read, which a differential stream is
    // allowed.
    bool refused = false;

private:
    std::vector<CParamsMappingTable::PluginParamIndex> &m_entries;
};

} // namespace

bool CParamsMappingTable::PluginParamIndex::SerializeTo(Serialization::IWriteDataStream &stream) const {
    const bool written = stream.WriteInt("pluginPropIndex", pluginPropIndex);
    return stream.WriteInt("paramIndex", paramIndex) && written;
}

bool CParamsMappingTable::PluginParamIndex::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    // Both keys are read before the results are combined, so a missing first key does not skip the
    // second.
    const bool plugin = stream.ReadInt("pluginPropIndex", &pluginPropIndex);
    const bool param = stream.ReadInt("paramIndex", &paramIndex);
    return (plugin && param) || stream.IsDifferential();
}

CParamsMappingTable::CParamsMappingTable(int32_t count) {
    SetCount(count);
}

CParamsMappingTable::CParamsMappingTable(const CParamsMappingTable &other)
    : Runtime::IDynamicObject(), Serialization::ISerialize(), Serialization::IDeSerialize(),
      Serialization::ISerializable(), Serialization::ITypeSerializable(), IDynamicPropertyValue(),
      m_entries(other.m_entries) {}

CParamsMappingTable &CParamsMappingTable::operator=(const CParamsMappingTable &other) {
    m_entries = other.m_entries;
    return *this;
}

void CParamsMappingTable::SetCount(int32_t count) {
    // A negative count gives an empty table; cast directly, it would become an enormous size.
    // Entries below the new count keep their values.
    m_entries.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
}

const void *CParamsMappingTable::GetInterface(const char *interfaceId) const {
    return CoreUtilities::StrEqual(interfaceId, ClassID) ? this : nullptr;
}

void *CParamsMappingTable::GetInterface(const char *interfaceId) {
    return CoreUtilities::StrEqual(interfaceId, ClassID) ? this : nullptr;
}

bool CParamsMappingTable::IsEqual(const IDynamicPropertyValue &other) const {
    // GetInterface returns a pointer to this class for ClassID, which the cast from void pointer
    // depends on. The entries are compared position by position, so the same pairs in another
    // order are unequal.
    const auto *table = static_cast<const CParamsMappingTable *>(other.GetInterface(ClassID));
    return table && table->m_entries == m_entries;
}

bool CParamsMappingTable::SerializeTo(Serialization::IWriteDataStream &stream) const {
    struct CEntriesWriter : Serialization::ISerialize {
        explicit CEntriesWriter(const std::vector<PluginParamIndex> &entries) : entries(entries) {}
        bool SerializeTo(Serialization::IWriteDataStream &stream) const override {
            stream.WriteInt("mCount", static_cast<int32_t>(entries.size()));
            for (std::size_t i = 0; i < entries.size(); ++i)
                stream.WriteObject(Serialization::ItemName("m", static_cast<int>(i)).c_str(), entries[i]);
            return true;
        }
        // A reference, not a copy: the writer is a temporary that lives only for the WriteObject
        // call.
        const std::vector<PluginParamIndex> &entries;
    };
    stream.WriteObject("map", CEntriesWriter(m_entries));
    return true;
}

bool CParamsMappingTable::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    std::vector<PluginParamIndex> entries = m_entries;
    CMappingEntriesReader reader(entries);
    const bool read = stream.ReadObject("map", reader);
    // Comes before the check of the stream's kind, because a differential stream is refused for a
    // bad value too.
    if (reader.refused)
        return false;
    if (!read && !stream.IsDifferential())
        return false;
    // The only change to the table, made after every way to fail has been passed.
    m_entries.swap(entries);
    return true;
}

} // namespace Wexel::Audio::PluginHost

template struct Wexel::Runtime::TStaticFactory<Wexel::Audio::PluginHost::CParamsMappingTable,
                                               Wexel::DataModel::Objects::IDynamicPropertyValue>;
