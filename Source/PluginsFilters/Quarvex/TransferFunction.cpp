#include "PluginsFilters/Quarvex/TransferFunction.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"

namespace PluginsFilters {

double CTransferFunction::MaxValueForBitDepth(double bits) {
    const double whole = std::round(bits);
    if (!(whole < 32.0))
        return NoQuantisation;
    return std::ldexp(1.0, static_cast<int>(whole < 1.0 ? 1.0 : whole) - 1);
}

bool CTransferFunction::SerializeTo(Wexel::Serialization::IWriteDataStream &stream) const {
    bool result = stream.WriteObject("responseCurve", m_responseCurve);
    result &= stream.WriteDouble("rectify", m_rectify);
    result &= stream.WriteDouble("maxValue", m_maxValue);
    return result;
}

bool CTransferFunction::DeSerializeFrom(const Wexel::Serialization::IReadDataStream &stream) {
    bool result = stream.ReadObject("responseCurve", m_responseCurve);
    result &= stream.ReadDouble("rectify", &m_rectify);
    result &= stream.ReadDouble("maxValue", &m_maxValue);
    return result;
}

} // namespace PluginsFilters

template struct Wexel::Runtime::TStaticFactory<PluginsFilters::CTransferFunction, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<PluginsFilters::CTransferFunction>;
