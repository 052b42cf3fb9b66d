/*
 * Keeps a plug-in's stored values in memory and passes them on without interpreting them.
 * DeSerializeFrom walks a table that pairs each name with the copy function for its type and fills
 * m_values, which SerializeTo later writes out whole.
 */
#include "Wexel/Audio/PluginHost/VST3/VST3StateData.h"

#include <cstdint>

namespace Wexel::Audio::VST3Host {

namespace {

bool CopyInt(const Serialization::IReadDataStream &from, Serialization::CMemDataObject &to, const char *name) {
    std::int32_t value = 0;
    return from.ReadInt(name, &value) && to.WriteInt(name, value);
}

bool CopyBool(const Serialization::IReadDataStream &from, Serialization::CMemDataObject &to, const char *name) {
    bool value = false;
    return from.ReadBool(name, &value) && to.WriteBool(name, value);
}

bool CopyBinary(const Serialization::IReadDataStream &from, Serialization::CMemDataObject &to, const char *name) {
    void *data = nullptr;
    std::size_t size = 0;
    if (!from.ReadBinary(name, &data, &size))
        return false;
    // The buffer received from ReadBinary is freed here whether or not the write succeeds.
    const bool written = to.WriteBinary(name, data, size);
    delete[] static_cast<char *>(data);
    return written;
}

} // namespace

bool CVST3StateData::SerializeTo(Serialization::IWriteDataStream &stream) const {
    return m_values.CopyTo(stream);
}

bool CVST3StateData::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    using CCopy = bool (*)(const Serialization::IReadDataStream &, Serialization::CMemDataObject &, const char *);
    static const struct {
        const char *name;
        CCopy copy;
        bool required;
    } values[] = {{"version", CopyInt, true},
                  {"bypassed", CopyBool, true},
                  {"chunk", CopyBinary, true},
                  {"controllerChunk", CopyBinary, false}};
    bool complete = true;
    for (const auto &value : values) {
        // A value that fails does not stop the loop, so the later ones are still copied.
        if (value.copy(stream, m_values, value.name))
            continue;
        // In a full stream absence means the value is gone, and keeping the old one would mix two
        // states. A missing "controllerChunk" is thus removed without making the read incomplete.
        if (!stream.IsDifferential())
            m_values.Remove(value.name);
        complete = complete && !value.required;
    }
    return complete || stream.IsDifferential();
}

} // namespace Wexel::Audio::VST3Host
