/*
 * Gives the constant curve and the constant surface their stored form. Both pass their one double
 * to the same helpers, so a change there affects the two alike.
 */
#include "Wexel/Math/Functions/ConstantFunction.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Math/Functions/StoredValue.h"

namespace Wexel::Math {

bool CConstantFunction::SerializeTo(Serialization::IWriteDataStream &stream) const {
    return WriteStoredValue(stream, m_value);
}

bool CConstantFunction::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    return ReadStoredValue(stream, m_value);
}

bool CConstantBinaryFunction::SerializeTo(Serialization::IWriteDataStream &stream) const {
    return WriteStoredValue(stream, m_value);
}

bool CConstantBinaryFunction::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    return ReadStoredValue(stream, m_value);
}

} // namespace Wexel::Math

// Each class is paired with the interface it implements: the curve with IFunction, the surface
// with IBinaryFunction.
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CConstantFunction, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CConstantBinaryFunction, Wexel::Math::IBinaryFunction>;
