#pragma once

#include "Wexel/DataModel/Formula/FormulaBuilder.h"
#include "Wexel/DataModel/Formula/ParametrizedFunction.h"

#include <memory>

template <class I> struct TPlainFormulaBuilder;
template <> struct TPlainFormulaBuilder<Wexel::Math::IConstant> { using Type = CConstantFormulaBuilder; };
template <> struct TPlainFormulaBuilder<Wexel::Math::IFunction> { using Type = CFunctionFormulaBuilder; };
template <> struct TPlainFormulaBuilder<Wexel::Math::IBinaryFunction> { using Type = CBinaryFunctionFormulaBuilder; };

// Builds the formulas of a skin's formula objects and trigger conditions: names that keep no
// meaning of their own in the plain builder of kind I become parameters of the result. A bare name
// is a number, a call of an unknown name with one argument a curve applied to it, with two
// arguments a surface joining them. "pi", the variables and the library's function names keep
// their meaning.
template <class I> class TParametrizedFunctionFormulaBuilder : public TPlainFormulaBuilder<I>::Type {
    using Base = typename TPlainFormulaBuilder<I>::Type;

public:
    // A new parametrized function owned by the caller, or null; the variables keep their default
    // names ("x", "y").
    static Wexel::Math::TIParametrizedFunction<I> *CreateFromFormula(const char *formula) { return Create(formula); }

protected:
    template <class... Variables>
    explicit TParametrizedFunctionFormulaBuilder(TParametrizedFunction<I> *function, Variables... variables)
        : Base(variables...), m_function(function) {}

    template <class... Variables>
    static Wexel::Math::TIParametrizedFunction<I> *Create(const char *formula, Variables... variables) {
        auto function = std::make_unique<TParametrizedFunction<I>>();
        std::unique_ptr<I> built = TParametrizedFunctionFormulaBuilder(function.get(), variables...).Parse(formula);
        if (!built)
            return nullptr;
        function->SetFunction(built.release());
        return function.release();
    }

    std::unique_ptr<I> BuildName(const Wexel::AppEngine::CFormulaNode &node) override;
    std::unique_ptr<I> BuildCall1(const Wexel::AppEngine::CFormulaNode &node) override;
    std::unique_ptr<I> BuildCall2(const Wexel::AppEngine::CFormulaNode &node) override;

    TParametrizedFunction<I> *m_function;
};

extern template class TParametrizedFunctionFormulaBuilder<Wexel::Math::IConstant>;
extern template class TParametrizedFunctionFormulaBuilder<Wexel::Math::IFunction>;
extern template class TParametrizedFunctionFormulaBuilder<Wexel::Math::IBinaryFunction>;

// The parametrized builder of curves of one named variable (FORMULA_CURVE).
class CParametrizedFunctionFormulaBuilder : public TParametrizedFunctionFormulaBuilder<Wexel::Math::IFunction> {
public:
    static Wexel::Math::TIParametrizedFunction<Wexel::Math::IFunction> *CreateFromFormula(const char *formula,
                                                                                          const char *variable) {
        return Create(formula, variable);
    }
};

// The parametrized builder of surfaces of two named variables (FORMULA_SURFACE).
class CParametrizedBinaryFunctionFormulaBuilder
    : public TParametrizedFunctionFormulaBuilder<Wexel::Math::IBinaryFunction> {
public:
    static Wexel::Math::TIParametrizedFunction<Wexel::Math::IBinaryFunction> *
    CreateFromFormula(const char *formula, const char *xVariable, const char *yVariable) {
        return Create(formula, xVariable, yVariable);
    }
};
