/*
 * Evaluates combinations of constants, curves and surfaces in the same way: both operands are
 * computed first, then their results go to the combining function. The base template keeps one
 * ownership flag for all three members, so each default constructor must supply members that are
 * either all its own or all borrowed.
 */
#include "Wexel/Math/Functions/FunctionsCombination.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Math/Functions/NamedFunction.h"

namespace Wexel::Math {

// Flag 1 makes the destructor delete all three members, so the shared Average has to be cloned.
CConstantsCombination::CConstantsCombination()
    : TNFunctionsCombination<IConstant>(new CConstant(0.0), new CConstant(0.0), GetSharedAverageFunction().Clone(), 1) {
}

double CConstantsCombination::GetValue() const {
    const double a = m_func1->GetValue();
    const double b = m_func2->GetValue();
    return m_combineFunction->Compute(a, b);
}

IConstant *CConstantsCombination::CreateDefaultOperand() const {
    return new CConstant(0.0);
}

CFunctionsCombination::CFunctionsCombination()
    : TNFunctionsCombination<IFunction>(GetSharedIdentityFunction(), GetSharedIdentityFunction(),
                                        &GetSharedAverageFunction(), 0) {}

double CFunctionsCombination::Compute(double x) const {
    const double a = m_func1->Compute(x);
    const double b = m_func2->Compute(x);
    return m_combineFunction->Compute(a, b);
}

// Returns a clone, since the combination owns its members after a full read and will delete this
// one.
IFunction *CFunctionsCombination::CreateDefaultOperand() const {
    return GetSharedIdentityFunction()->Clone();
}

CBinaryFunctionsCombination::CBinaryFunctionsCombination()
    : TNFunctionsCombination<IBinaryFunction>(&GetSharedAverageFunction(), &GetSharedAverageFunction(),
                                              &GetSharedAverageFunction(), 0) {}

// Both operands get the same pair: with the default members, (2, 6) gives a = 4 and b = 4, so the
// result is 4.
double CBinaryFunctionsCombination::Compute(double x, double y) const {
    const double a = m_func1->Compute(x, y);
    const double b = m_func2->Compute(x, y);
    return m_combineFunction->Compute(a, b);
}

IBinaryFunction *CBinaryFunctionsCombination::CreateDefaultOperand() const {
    return GetSharedAverageFunction().Clone();
}

} // namespace Wexel::Math

template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CConstantsCombination, Wexel::Math::IConstant>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CFunctionsCombination, Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::CBinaryFunctionsCombination, Wexel::Math::IBinaryFunction>;
