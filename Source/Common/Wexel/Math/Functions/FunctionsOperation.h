#pragma once

#include "Wexel/Math/Functions/Function.h"
#include "Wexel/Math/Functions/FunctionsAggregate.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"

namespace Wexel::Math {

// An n-ary arithmetic operation over a list of functions: a left fold of F over the values of the
// non-null entries, in index order, starting from 0 (or from entry 0 when it is set).
template <double (*F)(double, double)> class TFunctionsOperation : public TNFunctionsAggregate<IFunction> {
public:
    static const char *const ClassID;

    explicit TFunctionsOperation(int count = 0, int owned = 0) : TNFunctionsAggregate<IFunction>(count, owned) {}

    double Compute(double x) const override {
        const int count = m_functions.GetCount();
        double result = 0.0;
        if (count != 0 && m_functions[0])
            result = m_functions[0]->Compute(x);
        for (int i = 1; i < count; ++i)
            if (m_functions[i])
                result = F(result, m_functions[i]->Compute(x));
        return result;
    }

    TFunctionsOperation *Clone() const override { return new TFunctionsOperation(*this); }
    const char *GetTypeID() const override { return ClassID; }
};

typedef TFunctionsOperation<&FunctionsLibrary::Sum> CFunctionsSum;
typedef TFunctionsOperation<&FunctionsLibrary::Difference> CFunctionsDifference;
typedef TFunctionsOperation<&FunctionsLibrary::Product> CFunctionsProduct;
typedef TFunctionsOperation<&FunctionsLibrary::Division> CFunctionsDivision;

template <> const char *const CFunctionsSum::ClassID;
template <> const char *const CFunctionsDifference::ClassID;
template <> const char *const CFunctionsProduct::ClassID;
template <> const char *const CFunctionsDivision::ClassID;

} // namespace Wexel::Math
