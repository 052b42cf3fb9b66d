/*
 * Stores and restores a constant's single double through the stored-value helpers, and
 * instantiates the static factory that ties the class to the IConstant interface.
 */
#include "Wexel/Math/Functions/Constant.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Math/Functions/StoredValue.h"

namespace Wexel::Math {

bool CConstant::SerializeTo(Serialization::IWriteDataStream &stream) const {
    return WriteStoredValue(stream, m_value);
}

bool CConstant::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    return ReadStoredValue(stream, m_value);
}

} // namespace Wexel::Math

template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CConstant, Wexel::Math::IConstant>;
