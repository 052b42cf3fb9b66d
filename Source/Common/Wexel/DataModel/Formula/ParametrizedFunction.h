#pragma once

#include "Wexel/Core/Runtime/IdentifierMap.h"
#include "Wexel/DataModel/Formula/FormulaBuilder.h"
#include "Wexel/Math/Functions/FunctionProxy.h"
#include "Wexel/Math/Functions/ParametrizedFunction.h"

#include <memory>
#include <vector>

// The function of a parametrized formula with the objects that stand for its parameters: per name,
// every constant, curve proxy or surface proxy that the formula built for one use of that name.
// The function owns those objects; the name lists only point into it.
template <class I> class TParametrizedFunction : public Wexel::Math::TIParametrizedFunction<I> {
public:
    using Constant = typename TFormulaKind<I>::Constant;

    const I *GetFunction() const override { return m_function.get(); }
    bool SetParameter(const char *name, double value) override;
    bool SetParameter(const char *name, const Wexel::Math::IFunction &curve) override;
    bool SetParameter(const char *name, const Wexel::Math::IBinaryFunction &surface) override;
    Wexel::Containers::IConstValueIterator<const char *> *GetConstantParameterNames() const override;
    Wexel::Containers::IConstValueIterator<const char *> *GetCurveParameterNames() const override;
    Wexel::Containers::IConstValueIterator<const char *> *GetSurfaceParameterNames() const override;

    // Takes the function, deleting the one it held.
    virtual void SetFunction(I *function) { m_function.reset(function); }

    // One more use of a name, recorded by the builders while they build the function.
    void AddConstantParameter(const char *name, Constant *constant);
    void AddCurveParameter(const char *name, Wexel::Math::CFunctionProxy *proxy);
    void AddSurfaceParameter(const char *name, Wexel::Math::CBinaryFunctionProxy *proxy);

private:
    template <class T> using TUses = Wexel::Runtime::TIdentifierMap<std::vector<T *>>;

    TUses<Constant> m_constants;
    TUses<Wexel::Math::CFunctionProxy> m_curves;
    TUses<Wexel::Math::CBinaryFunctionProxy> m_surfaces;
    std::unique_ptr<I> m_function;
};

extern template class TParametrizedFunction<Wexel::Math::IConstant>;
extern template class TParametrizedFunction<Wexel::Math::IFunction>;
extern template class TParametrizedFunction<Wexel::Math::IBinaryFunction>;
