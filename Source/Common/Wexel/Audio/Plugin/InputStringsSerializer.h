#pragma once

#include "Wexel/Audio/Plugin/GUIConnections.h"
#include "Wexel/Core/Serialization/Serializable.h"

namespace Wexel::Audio::Plugin {

// The plug-in's input strings in its state: "count", then each text as "s0", "s1"...
class CInputStringsSerializer : public virtual Serialization::ISerialize {
public:
    explicit CInputStringsSerializer(const CInputStrings &strings) : m_strings(strings) {}

    // Writes nothing when there are no strings.
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;

private:
    const CInputStrings &m_strings;
};

class CInputStringsDeSerializer : public virtual Serialization::IDeSerialize {
public:
    explicit CInputStringsDeSerializer(CInputStrings &strings) : m_strings(strings) {}

    // A missing text keeps the string in a differential stream and resets it to its default
    // otherwise. False only when a full stream has no "count".
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    CInputStrings &m_strings;
};

} // namespace Wexel::Audio::Plugin
