#pragma once

#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/Math/Functions/BinaryFunction.h"
#include "Wexel/Math/Functions/Function.h"

namespace Wexel::Math {

// A function applied to a surface: Compute(x, y) = function(binaryFunction(x, y)). The formula
// builders make one for a function applied to an expression in x and y. Both members are held with
// their own ownership flag and are never null.
class CBinaryFunctionComposition : public virtual IBinaryFunction {
public:
    static constexpr const char *ClassID = "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}";

    // Borrows the shared identity applied to the shared Average.
    CBinaryFunctionComposition();
    CBinaryFunctionComposition(const IFunction *function, const IBinaryFunction *binaryFunction, int owned)
        : m_function(function, owned), m_binaryFunction(binaryFunction, owned) {}

    double Compute(double x, double y) const override { return m_function->Compute(m_binaryFunction->Compute(x, y)); }
    CBinaryFunctionComposition *Clone() const override { return new CBinaryFunctionComposition(*this); }
    const char *GetTypeID() const override { return ClassID; }

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

    const Core::TOwnershipWithClone<const IFunction> &GetFunction() const { return m_function; }
    const Core::TOwnershipWithClone<const IBinaryFunction> &GetBinaryFunction() const { return m_binaryFunction; }

private:
    Core::TOwnershipWithClone<const IFunction> m_function;
    Core::TOwnershipWithClone<const IBinaryFunction> m_binaryFunction;
};

} // namespace Wexel::Math
