#pragma once

#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/Math/Functions/Constant.h"
#include "Wexel/Math/Functions/Function.h"

namespace Wexel::Math {

// A function applied to a constant: GetValue() = function(constFunction). The formula builders
// make one for a function applied to a constant expression. Both members are held with their own
// ownership flag and are never null.
class CConstantComposition : public virtual IConstant {
public:
    static constexpr const char *ClassID = "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}";

    // Owns a clone of the identity applied to a constant 0.
    CConstantComposition();
    CConstantComposition(const IFunction *function, const IConstant *constFunction, int owned)
        : m_function(function, owned), m_constFunction(constFunction, owned) {}

    double GetValue() const override { return m_function->Compute(m_constFunction->GetValue()); }
    CConstantComposition *Clone() const override { return new CConstantComposition(*this); }
    const char *GetTypeID() const override { return ClassID; }

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    // True only when both members were read, on a differential stream too.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

    const Core::TOwnershipWithClone<const IFunction> &GetFunction() const { return m_function; }
    const Core::TOwnershipWithClone<const IConstant> &GetConstFunction() const { return m_constFunction; }

private:
    Core::TOwnershipWithClone<const IFunction> m_function;
    Core::TOwnershipWithClone<const IConstant> m_constFunction;
};

} // namespace Wexel::Math
