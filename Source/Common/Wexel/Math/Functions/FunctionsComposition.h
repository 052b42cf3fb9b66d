#pragma once

#include "Wexel/Math/Functions/Function.h"
#include "Wexel/Math/Functions/FunctionsAggregate.h"

namespace Wexel::Math {

// A chain of functions: each non-null entry, in index order, is applied to the result of the
// previous ones, so the list [g, f] computes f(g(x)). An empty chain returns x.
class CFunctionsComposition : public TNFunctionsAggregate<IFunction> {
public:
    static constexpr const char *ClassID = "{C6B18AB7-10C4-46c3-975E-91255060ECA9}";

    explicit CFunctionsComposition(int count = 0, int owned = 0) : TNFunctionsAggregate<IFunction>(count, owned) {}

    double Compute(double x) const override {
        for (int i = 0; i < m_functions.GetCount(); ++i)
            if (m_functions[i])
                x = m_functions[i]->Compute(x);
        return x;
    }

    CFunctionsComposition *Clone() const override { return new CFunctionsComposition(*this); }
    const char *GetTypeID() const override { return ClassID; }
};

} // namespace Wexel::Math
