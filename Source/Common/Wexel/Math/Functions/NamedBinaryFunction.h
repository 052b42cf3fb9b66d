/*
 * Turns two-argument functions of FunctionsLibrary into objects that can go wherever an
 * IBinaryFunction is expected. The function is a template argument, so every wrapped function
 * gives a distinct class, and the objects themselves hold no data. What tells one from another is
 * the identifier that GetTypeID returns. The accessors at the end hand out const shared objects,
 * and Clone turns one of them into an object that its caller owns.
 */
#pragma once

#include "Wexel/Math/Functions/BinaryFunction.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"

namespace Wexel::Math {

// A named function of two variables: one function of the library as a stateless surface object
// with a class identifier of its own; Compute passes x first and y second.
template <double (*F)(double, double)> class TBinaryFunction : public virtual IBinaryFunction {
public:
    // The template has no general definition of this member, so wrapping a function without a
    // specialization below compiles but fails to link once the identifier is used.
    static const char *const ClassID;

    double Compute(double x, double y) const override { return F(x, y); }
    // The caller owns the new object. It has the same class, hence the same function and the same
    // identifier.
    IBinaryFunction *Clone() const override { return new TBinaryFunction(*this); }
    const char *GetTypeID() const override { return ClassID; }
    // Writes nothing and reports success, since the class alone fixes the behaviour.
    bool SerializeTo(Serialization::IWriteDataStream &) const override { return true; }
    // Succeeds on every stream and leaves the object as it was: reading cannot change which
    // function it wraps.
    bool DeSerializeFrom(const Serialization::IReadDataStream &) override { return true; }
};

// Without an initializer these lines only declare the specializations, and each needs exactly one
// definition in a source file. They must come before any use that would instantiate the general
// member.
template <> const char *const TBinaryFunction<&FunctionsLibrary::Average>::ClassID;
template <> const char *const TBinaryFunction<&FunctionsLibrary::Max>::ClassID;
template <> const char *const TBinaryFunction<&FunctionsLibrary::Min>::ClassID;
template <> const char *const TBinaryFunction<&FunctionsLibrary::Sum>::ClassID;
template <> const char *const TBinaryFunction<&FunctionsLibrary::Difference>::ClassID;
template <> const char *const TBinaryFunction<&FunctionsLibrary::Product>::ClassID;
template <> const char *const TBinaryFunction<&FunctionsLibrary::Power>::ClassID;
template <> const char *const TBinaryFunction<&FunctionsLibrary::Division>::ClassID;
// Module and Modulo are two separate functions of the library, each with its own identifier and
// accessor; the one-letter difference is easy to misread.
template <> const char *const TBinaryFunction<&FunctionsLibrary::Module>::ClassID;
template <> const char *const TBinaryFunction<&FunctionsLibrary::Distance>::ClassID;
// The comparisons, And and Or have the same signature as the arithmetic functions, so their result
// is a double and not a bool.
template <> const char *const TBinaryFunction<&FunctionsLibrary::Equality>::ClassID;
template <> const char *const TBinaryFunction<&FunctionsLibrary::NotEqual>::ClassID;
template <> const char *const TBinaryFunction<&FunctionsLibrary::LowerThan>::ClassID;
template <> const char *const TBinaryFunction<&FunctionsLibrary::LowerThanEqual>::ClassID;
template <> const char *const TBinaryFunction<&FunctionsLibrary::GreaterThan>::ClassID;
template <> const char *const TBinaryFunction<&FunctionsLibrary::GreaterThanEqual>::ClassID;
template <> const char *const TBinaryFunction<&FunctionsLibrary::And>::ClassID;
template <> const char *const TBinaryFunction<&FunctionsLibrary::Or>::ClassID;
template <> const char *const TBinaryFunction<&FunctionsLibrary::Modulo>::ClassID;
template <> const char *const TBinaryFunction<&FunctionsLibrary::X>::ClassID;
template <> const char *const TBinaryFunction<&FunctionsLibrary::Y>::ClassID;

// The process-wide shared instances: built on first use, alive until process exit, borrowed by
// their users and never deleted; whoever needs a copy of its own clones one.
const IBinaryFunction &GetSharedAverageFunction();
// A reference leaves no null to test for, unlike the pointers that the one-variable accessors
// return. It is const, so only const members such as Compute and Clone can be called through it.
const IBinaryFunction &GetSharedMaxFunction();
const IBinaryFunction &GetSharedMinFunction();
const IBinaryFunction &GetSharedSumFunction();
const IBinaryFunction &GetSharedDifferenceFunction();
const IBinaryFunction &GetSharedProductFunction();
const IBinaryFunction &GetSharedPowerFunction();
const IBinaryFunction &GetSharedDivisionFunction();
const IBinaryFunction &GetSharedModuleFunction();
const IBinaryFunction &GetSharedDistanceFunction();
const IBinaryFunction &GetSharedEqualityFunction();
const IBinaryFunction &GetSharedNotEqualFunction();
const IBinaryFunction &GetSharedLowerThanFunction();
const IBinaryFunction &GetSharedLowerThanEqualFunction();
const IBinaryFunction &GetSharedGreaterThanFunction();
const IBinaryFunction &GetSharedGreaterThanEqualFunction();
const IBinaryFunction &GetSharedAndFunction();
const IBinaryFunction &GetSharedOrFunction();
const IBinaryFunction &GetSharedModuloFunction();
const IBinaryFunction &GetSharedXFunction();
const IBinaryFunction &GetSharedYFunction();

} // namespace Wexel::Math
