#include "Wexel/Math/Functions/ConstantFunction.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"

namespace Wexel::Math {

namespace {

constexpr const char *ValueName = "value";

// A full stream without the value resets it to 0 and fails; a differential one keeps it.
bool ReadValue(const Serialization::IReadDataStream &stream, double &value) {
    if (stream.ReadDouble(ValueName, &value))
        return true;
    if (stream.IsDifferential())
        return true;
    value = 0.0;
    return false;
}

} // namespace

bool CConstantFunction::SerializeTo(Serialization::IWriteDataStream &stream) const {
    return stream.WriteDouble(ValueName, m_value);
}

bool CConstantFunction::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    return ReadValue(stream, m_value);
}

bool CConstantBinaryFunction::SerializeTo(Serialization::IWriteDataStream &stream) const {
    return stream.WriteDouble(ValueName, m_value);
}

bool CConstantBinaryFunction::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    return ReadValue(stream, m_value);
}

} // namespace Wexel::Math

template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CConstantFunction, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CConstantBinaryFunction, Wexel::Math::IBinaryFunction>;
