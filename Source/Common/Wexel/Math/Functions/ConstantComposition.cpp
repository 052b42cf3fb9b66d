/*
 * Builds, writes and reads a constant computed by applying a function to another constant. The two
 * members are written and read one after the other, and a failure of the first does not skip the
 * second. A full read puts a default in place of whichever member it could not read.
 */
#include "Wexel/Math/Functions/ConstantComposition.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/OwnershipWithCloneTypeDeSerializer.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"
#include "Wexel/Math/Functions/NamedFunction.h"

namespace Wexel::Math {

// Both members start with flag 1, so the shared identity is cloned: a holder must not own the
// shared object itself.
CConstantComposition::CConstantComposition()
    : m_function(GetSharedIdentityFunction()->Clone(), 1), m_constFunction(new CConstant(0.0), 1) {}

bool CConstantComposition::SerializeTo(Serialization::IWriteDataStream &stream) const {
    const bool ok = stream.WriteObject("function", Serialization::CTypeSerializer(m_function.Get()));
    return stream.WriteObject("constFunction", Serialization::CTypeSerializer(m_constFunction.Get())) && ok;
}

bool CConstantComposition::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    const bool differential = stream.IsDifferential();
    Serialization::TOwnershipWithCloneTypeDeSerializer<IFunction> functionReader(m_function);
    const bool functionRead = stream.ReadObject("function", functionReader);
    // The shared identity is borrowed with flag 0, while the fallback constant below is new and
    // needs flag 1.
    if (!functionRead && !differential)
        m_function.Set(GetSharedIdentityFunction(), 0);
    Serialization::TOwnershipWithCloneTypeDeSerializer<IConstant> constReader(m_constFunction);
    const bool constRead = stream.ReadObject("constFunction", constReader);
    if (!constRead && !differential)
        m_constFunction.Set(new CConstant(0.0), 1);
    return functionRead && constRead;
}

} // namespace Wexel::Math

template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CConstantComposition, Wexel::Math::IConstant>;
