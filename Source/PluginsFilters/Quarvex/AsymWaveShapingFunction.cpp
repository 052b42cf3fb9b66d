/*
 * Stores and restores the two-sided curve as two nested objects, one per half, under names that
 * must match between writing and reading.
 */
#include "PluginsFilters/Quarvex/AsymWaveShapingFunction.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"

namespace PluginsFilters {

bool CAsymWaveShapingFunction::SerializeTo(Wexel::Serialization::IWriteDataStream &stream) const {
    bool result = stream.WriteObject("positiveFunction", m_positive);
    // &= does not short-circuit: the second half is still written when the first fails, and both
    // must succeed for true.
    result &= stream.WriteObject("negativeFunction", m_negative);
    return result;
}

bool CAsymWaveShapingFunction::DeSerializeFrom(const Wexel::Serialization::IReadDataStream &stream) {
    bool result = stream.ReadObject("positiveFunction", m_positive);
    result &= stream.ReadObject("negativeFunction", m_negative);
    return result;
}

} // namespace PluginsFilters

template struct Wexel::Runtime::TStaticFactory<PluginsFilters::CAsymWaveShapingFunction, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<PluginsFilters::CAsymWaveShapingFunction>;
