#pragma once

#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/Serialization/Serializable.h"

namespace Wexel::Audio::VST3Host {

// A hosted VST3 plug-in's state kept verbatim while the plug-in cannot be loaded: "version",
// "bypassed", "chunk" and "controllerChunk" as they were read, written back on every save and
// handed to the plug-in when its class loads again.
class CVST3StateData : public Serialization::ISerializable {
public:
    CVST3StateData() = default;
    CVST3StateData(const CVST3StateData &other) = default;
    CVST3StateData &operator=(const CVST3StateData &other) = default;

    // Writes every value held.
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    // Copies each value present; one absent from a full stream is dropped. True when "version",
    // "bypassed" and "chunk" were there, or on a differential stream.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

    const Serialization::CMemDataObject &GetValues() const { return m_values; }

private:
    Serialization::CMemDataObject m_values;
};

} // namespace Wexel::Audio::VST3Host
