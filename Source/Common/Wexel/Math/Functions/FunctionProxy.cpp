/*
 * Implements the replaceable holders behind the curve and surface proxies. Setting null, or
 * failing to read a function from a full stream, makes the holder borrow a shared default, which
 * is why the forwarding Compute calls can use the inner function without a check. Curves fall back
 * to the identity, surfaces to Average.
 */
#include "Wexel/Math/Functions/FunctionProxy.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/OwnershipWithCloneTypeDeSerializer.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"
#include "Wexel/Math/Functions/NamedBinaryFunction.h"
#include "Wexel/Math/Functions/NamedFunction.h"

namespace Wexel::Math {

namespace {

// Reads "value" into a proxy's holder; on a full stream that lacks it the holder borrows the
// default and the read fails.
template <class T>
bool ReadProxyValue(const Serialization::IReadDataStream &stream, Core::TOwnershipWithClone<const T> &holder,
                    const T *sharedDefault) {
    Serialization::TOwnershipWithCloneTypeDeSerializer<T> reader(holder);
    if (stream.ReadObject("value", reader))
        return true;
    // A differential stream may leave the member out, so this counts as success and no default is
    // put in.
    if (stream.IsDifferential())
        return true;
    // Flag 0 because the default is shared, so this holder must not delete it.
    holder.Set(sharedDefault, 0);
    return false;
}

} // namespace

// Goes through SetFunction so that a null argument gets the default.
CFunctionProxy::CFunctionProxy(const IFunction *function, int owned) {
    SetFunction(function, owned);
}

// The owned flag applies only to a given function; with null it is ignored and the default is
// borrowed.
void CFunctionProxy::SetFunction(const IFunction *function, int owned) {
    if (function)
        m_value.Set(function, owned);
    else
        m_value.Set(GetSharedIdentityFunction(), 0);
}

bool CFunctionProxy::SerializeTo(Serialization::IWriteDataStream &stream) const {
    return stream.WriteObject("value", Serialization::CTypeSerializer(m_value.Get()));
}

bool CFunctionProxy::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    // Naming the interface as T lets the default's pointer convert to it instead of taking part in
    // deduction.
    return ReadProxyValue<IFunction>(stream, m_value, GetSharedIdentityFunction());
}

CBinaryFunctionProxy::CBinaryFunctionProxy(const IBinaryFunction *function, int owned) {
    SetFunction(function, owned);
}

void CBinaryFunctionProxy::SetFunction(const IBinaryFunction *function, int owned) {
    if (function)
        m_value.Set(function, owned);
    else
        m_value.Set(&GetSharedAverageFunction(), 0);
}

bool CBinaryFunctionProxy::SerializeTo(Serialization::IWriteDataStream &stream) const {
    return stream.WriteObject("value", Serialization::CTypeSerializer(m_value.Get()));
}

bool CBinaryFunctionProxy::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    return ReadProxyValue<IBinaryFunction>(stream, m_value, &GetSharedAverageFunction());
}

} // namespace Wexel::Math

template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CFunctionProxy, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CBinaryFunctionProxy, Wexel::Math::IBinaryFunction>;
