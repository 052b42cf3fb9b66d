#pragma once

#include "Wexel/Core/Containers/Iterator.h"
#include "Wexel/Math/Functions/BinaryFunction.h"
#include "Wexel/Math/Functions/Function.h"

namespace Wexel::Math {

// A function built from a formula (a constant, a curve or a surface, by I) whose free names are
// parameters that its owner sets later: a plain name stands for a value, a call of an unknown
// name with one argument for a curve, with two arguments for a surface. Every use of a name
// follows the last value set under it. Not guarded: set and compute on one thread.
template <class I> class TIParametrizedFunction {
public:
    // The built function, owned by this object.
    virtual const I *GetFunction() const = 0;
    // Each returns true when the formula uses the name as a parameter of that kind, whose every use
    // then takes the value (curves and surfaces as one clone shared by all uses).
    virtual bool SetParameter(const char *name, double value) = 0;
    virtual bool SetParameter(const char *name, const IFunction &curve) = 0;
    virtual bool SetParameter(const char *name, const IBinaryFunction &surface) = 0;
    // New iterators over the parameter names of each kind, deleted by the caller.
    virtual Containers::IConstValueIterator<const char *> *GetConstantParameterNames() const = 0;
    virtual Containers::IConstValueIterator<const char *> *GetCurveParameterNames() const = 0;
    virtual Containers::IConstValueIterator<const char *> *GetSurfaceParameterNames() const = 0;
    virtual ~TIParametrizedFunction() = default;
};

} // namespace Wexel::Math
