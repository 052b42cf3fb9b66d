#pragma once

#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/Math/Functions/BinaryFunction.h"
#include "Wexel/Math/Functions/Function.h"

namespace Wexel::Math {

// A curve that forwards every evaluation to an inner curve its users may replace at any time: a
// named parameter of a parametrized formula. Without an inner curve it borrows the shared identity.
class CFunctionProxy : public virtual IFunction {
public:
    static constexpr const char *ClassID = "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}";

    explicit CFunctionProxy(const IFunction *function = nullptr, int owned = 0);

    double Compute(double x) const override { return m_value->Compute(x); }
    CFunctionProxy *Clone() const override { return new CFunctionProxy(*this); }
    const char *GetTypeID() const override { return ClassID; }

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

    // Replaces the inner curve; null puts the shared identity back.
    void SetFunction(const IFunction *function, int owned);
    const IFunction &GetFunction() const { return *m_value; }
    const Core::TOwnershipWithClone<const IFunction> &GetHolder() const { return m_value; }

private:
    Core::TOwnershipWithClone<const IFunction> m_value;
};

// A surface that forwards every evaluation to an inner surface its users may replace at any time.
// Without an inner surface it borrows the shared Average.
class CBinaryFunctionProxy : public virtual IBinaryFunction {
public:
    static constexpr const char *ClassID = "{3F409A8F-20F5-4531-80DA-99441215C125}";

    explicit CBinaryFunctionProxy(const IBinaryFunction *function = nullptr, int owned = 0);

    double Compute(double x, double y) const override { return m_value->Compute(x, y); }
    CBinaryFunctionProxy *Clone() const override { return new CBinaryFunctionProxy(*this); }
    const char *GetTypeID() const override { return ClassID; }

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

    // Replaces the inner surface; null puts the shared Average back.
    void SetFunction(const IBinaryFunction *function, int owned);
    const IBinaryFunction &GetFunction() const { return *m_value; }
    const Core::TOwnershipWithClone<const IBinaryFunction> &GetHolder() const { return m_value; }

private:
    Core::TOwnershipWithClone<const IBinaryFunction> m_value;
};

} // namespace Wexel::Math
