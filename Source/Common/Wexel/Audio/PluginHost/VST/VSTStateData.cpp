/*
 * Keeps a plug-in's state as keyed values that need no plug-in to be read or written. It follows
 * the keys CVSTPluginAdapter uses: a differential stream is merged into the held values, a full
 * one replaces them.
 */
#include "Wexel/Audio/PluginHost/VST/VSTStateData.h"

#include "Wexel/Core/Serialization/DataStream.h"

#include <cstdio>
#include <cstdint>

namespace Wexel::Audio::VSTHost {

namespace {

// Copies one value of type T from the stream into the data object; a value the full stream lacks
// is removed. True when the stream held it.
template <class T, class Read, class Write>
bool CopyValue(const Serialization::IReadDataStream &stream, Serialization::CMemDataObject &data, const char *name,
               Read read, Write write) {
    T value{};
    // The member pointers let one body serve bool, integer and double values; both must match T.
    if ((stream.*read)(name, &value)) {
        (data.*write)(name, value);
        return true;
    }
    if (!stream.IsDifferential())
        data.Remove(name);
    return false;
}

} // namespace

bool CVSTStateData::SerializeTo(Serialization::IWriteDataStream &stream) const {
    m_data.CopyTo(stream);
    return true;
}

bool CVSTStateData::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    using Serialization::CMemDataObject;
    using Serialization::IReadDataStream;
    int32_t version = 2;
    // The held version, or 2 without one, applies when the stream names none, so it has to be read
    // before Clear.
    m_data.ReadInt("version", &version);
    const bool differential = stream.IsDifferential();
    // A full stream replaces the whole state: what it lacks is dropped.
    if (!differential)
        m_data.Clear();
    bool complete = true;
    int32_t readVersion = version;
    if (stream.ReadInt("version", &readVersion)) {
        m_data.WriteInt("version", readVersion);
        version = readVersion;
    } else {
        complete = false;
        if (!differential)
            m_data.Remove("version");
    }
    complete =
        CopyValue<bool>(stream, m_data, "bypassed", &IReadDataStream::ReadBool, &CMemDataObject::WriteBool) && complete;
    complete = CopyValue<int32_t>(stream, m_data, "uniqueID", &IReadDataStream::ReadInt, &CMemDataObject::WriteInt) &&
               complete;
    void *chunk = nullptr;
    std::size_t chunkSize = 0;
    const bool hasChunk = stream.ReadBinary("chunk", &chunk, &chunkSize);
    if (hasChunk) {
        m_data.WriteBinary("chunk", chunk, chunkSize);
        // The stream's array belongs to the caller and is freed once the data object has taken the
        // bytes.
        delete[] static_cast<char *>(chunk);
    } else if (!differential)
        m_data.Remove("chunk");
    // The program keys belong to versions above 1, so their absence from a version 1 state does
    // not make it incomplete.
    if (version > 1) {
        complete =
            CopyValue<int32_t>(stream, m_data, "programNumber", &IReadDataStream::ReadInt, &CMemDataObject::WriteInt) &&
            complete;
        char *name = nullptr;
        if (stream.ReadString("programName", &name)) {
            m_data.WriteString("programName", name);
            delete[] name;
        } else {
            complete = false;
            if (!differential)
                m_data.Remove("programName");
        }
    }
    // The parameter count is unknown here, so keys are tried until one is missing: a full stream
    // with p0 to p2 stops at p3. That miss is the normal end and leaves the result alone, as does
    // a missing chunk.
    if (!hasChunk) {
        for (int i = 0;; ++i) {
            char key[24];
            std::snprintf(key, sizeof(key), "p%d", i);
            if (!CopyValue<double>(stream, m_data, key, &IReadDataStream::ReadDouble, &CMemDataObject::WriteDouble))
                break;
        }
    }
    return complete || differential;
}

} // namespace Wexel::Audio::VSTHost
