#pragma once

#include "Wexel/Core/Serialization/Serializable.h"

namespace Wexel::Serialization {

// Looks at a stored polymorphic member without reading it: is the stream differential, is the
// member marked null, does it name a type. Pass it to ReadObject under the member's key.
class CTypeDeSerializerTester : public virtual IDeSerialize {
public:
    // Always true; on a full stream nothing is read.
    bool DeSerializeFrom(const IReadDataStream &stream) override;

    bool IsDifferential() const { return m_differential; }
    bool IsTested() const { return m_tested; }
    bool IsNullValue() const { return m_nullValue; }
    bool IsNullPresent() const { return m_nullPresent; }
    bool IsTypePresent() const { return m_typePresent; }

    // The stream updates the content of the object already held, without naming a type or
    // clearing it.
    bool IsContentOnlyUpdate() const {
        return m_tested && m_differential && !(m_nullPresent && m_nullValue) && !m_typePresent;
    }

private:
    bool m_differential = false;
    bool m_tested = false;
    bool m_nullValue = false;
    bool m_nullPresent = false;
    bool m_typePresent = false;
};

} // namespace Wexel::Serialization
