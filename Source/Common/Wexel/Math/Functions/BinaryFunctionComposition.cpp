/*
 * Builds, stores and restores the pair of functions behind the composition. Construction and a
 * failed full read both fall back on the shared functions, held with ownership flag 0 because they
 * are borrowed. Compute calls through both members without a null check, so each must always hold
 * a function.
 */
#include "Wexel/Math/Functions/BinaryFunctionComposition.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/OwnershipWithCloneTypeDeSerializer.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"
#include "Wexel/Math/Functions/NamedBinaryFunction.h"
#include "Wexel/Math/Functions/NamedFunction.h"

namespace Wexel::Math {

CBinaryFunctionComposition::CBinaryFunctionComposition()
    : m_function(GetSharedIdentityFunction(), 0), m_binaryFunction(&GetSharedAverageFunction(), 0) {}

bool CBinaryFunctionComposition::SerializeTo(Serialization::IWriteDataStream &stream) const {
    // The second object is written even if the first fails; the result reports both.
    const bool ok = stream.WriteObject("function", Serialization::CTypeSerializer(m_function.Get()));
    return stream.WriteObject("binaryFunction", Serialization::CTypeSerializer(m_binaryFunction.Get())) && ok;
}

bool CBinaryFunctionComposition::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    const bool differential = stream.IsDifferential();
    Serialization::TOwnershipWithCloneTypeDeSerializer<IFunction> functionReader(m_function);
    const bool functionRead = stream.ReadObject("function", functionReader);
    // A differential stream may leave a member out, which then is not reset; in a full stream a
    // failed read selects the default and makes the result false.
    if (!functionRead && !differential)
        m_function.Set(GetSharedIdentityFunction(), 0);
    Serialization::TOwnershipWithCloneTypeDeSerializer<IBinaryFunction> binaryReader(m_binaryFunction);
    const bool binaryRead = stream.ReadObject("binaryFunction", binaryReader);
    if (!binaryRead && !differential)
        m_binaryFunction.Set(&GetSharedAverageFunction(), 0);
    return (functionRead && binaryRead) || differential;
}

} // namespace Wexel::Math

template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CBinaryFunctionComposition, Wexel::Math::IBinaryFunction>;
