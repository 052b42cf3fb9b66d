#include "Wexel/Math/Functions/Constant.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"

namespace Wexel::Math {

bool CConstant::SerializeTo(Serialization::IWriteDataStream &stream) const {
    return stream.WriteDouble("value", m_value);
}

bool CConstant::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    if (stream.ReadDouble("value", &m_value))
        return true;
    if (!stream.IsDifferential())
        m_value = 0.0;
    return stream.IsDifferential();
}

} // namespace Wexel::Math

template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CConstant, Wexel::Math::IConstant>;
