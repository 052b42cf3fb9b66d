#pragma once

#include "Wexel/Audio/Plugin/GUIConnections.h"
#include "Wexel/Core/Serialization/Serializable.h"

namespace Wexel::Audio::Plugin {

// The plug-in's input parameters in its state: "count", then each value in its own range as "p0",
// "p1"... Reading is one edit of every parameter: all are captured before any is set and
// released after all are set, so hosts and the editor see the whole change at once.
class CInputParamsSerializer : public virtual Serialization::ISerializable {
public:
    explicit CInputParamsSerializer(CInputParams &params) : m_params(params) {}

    // Writes nothing for an empty list.
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    // A missing value keeps the parameter in a differential stream and resets it to its default
    // otherwise. False only when a full stream has no "count".
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    CInputParams &m_params;
};

} // namespace Wexel::Audio::Plugin
