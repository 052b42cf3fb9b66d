#pragma once

#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/Serialization/Serializable.h"

namespace Wexel::Audio::VSTHost {

// The stored state of a hosted VST 2 plug-in that is not loaded, kept verbatim so that it is
// written back unchanged; the keys are those a loaded plug-in writes.
class CVSTStateData : public virtual Serialization::ISerializable {
public:
    CVSTStateData() = default;
    CVSTStateData(const CVSTStateData &other) : m_data(other.m_data) {}
    CVSTStateData &operator=(const CVSTStateData &other) {
        m_data = other.m_data;
        return *this;
    }

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    // Copies the state's keys one by one; on a full stream a missing key is dropped, on a
    // differential one it keeps its stored value. True when the main keys were there.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

    const Serialization::CMemDataObject &GetData() const { return m_data; }

private:
    Serialization::CMemDataObject m_data;
};

} // namespace Wexel::Audio::VSTHost
