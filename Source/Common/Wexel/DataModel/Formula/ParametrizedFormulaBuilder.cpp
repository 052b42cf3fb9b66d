/*
 * Gives a meaning to names and calls that the plain builder does not know, by putting a
 * placeholder object into the function being built and recording its address in m_function under
 * that name. The plain meaning is tried first, so it wins over a parameter of the same name.
 * SetParameter later reaches the placeholders through those records.
 */
#include "Wexel/DataModel/Formula/ParametrizedFormulaBuilder.h"

using namespace Wexel::AppEngine;
using namespace Wexel::Math;

template <class I> std::unique_ptr<I> TParametrizedFunctionFormulaBuilder<I>::BuildName(const CFormulaNode &node) {
    if (std::unique_ptr<I> named = Base::BuildName(node))
        return named;
    const char *name = this->GetName(node);
    if (!name || !*name)
        return nullptr;
    auto constant = std::make_unique<typename TParametrizedFunction<I>::Constant>(0.0);
    // Recorded while the pointer is still held here, before the return hands over ownership. Each
    // use of the name makes its own constant, which stays 0 until the parameter is set.
    m_function->AddConstantParameter(name, constant.get());
    return constant;
}

// A failed build drops the whole function, so uses recorded on the way never outlive their objects.
template <class I> std::unique_ptr<I> TParametrizedFunctionFormulaBuilder<I>::BuildCall1(const CFormulaNode &node) {
    const char *name = node.GetText();
    if (this->FindFunction1(name))
        return Base::BuildCall1(node);
    if (!*name || node.GetChildCount() != 1)
        return nullptr;
    auto proxy = std::make_unique<CFunctionProxy>();
    // Recorded before the operand is built, so in f(f(x)) the outer f comes first in the list.
    m_function->AddCurveParameter(name, proxy.get());
    return this->BuildApplication(node, std::move(proxy));
}

template <class I> std::unique_ptr<I> TParametrizedFunctionFormulaBuilder<I>::BuildCall2(const CFormulaNode &node) {
    const char *name = node.GetText();
    if (this->FindFunction2(name))
        return Base::BuildCall2(node);
    if (!*name || node.GetChildCount() != 2)
        return nullptr;
    auto proxy = std::make_unique<CBinaryFunctionProxy>();
    m_function->AddSurfaceParameter(name, proxy.get());
    return this->BuildOperator(node, std::move(proxy));
}

template class TParametrizedFunctionFormulaBuilder<IConstant>;
template class TParametrizedFunctionFormulaBuilder<IFunction>;
template class TParametrizedFunctionFormulaBuilder<IBinaryFunction>;
