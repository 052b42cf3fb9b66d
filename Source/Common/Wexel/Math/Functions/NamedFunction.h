/*
 * Wraps one-variable functions of FunctionsLibrary as IFunction objects, one class per function.
 * Code that only needs to evaluate a curve borrows a shared instance through an accessor, and code
 * that must own one calls Clone on it. When a curve is saved, GetTypeID supplies everything that
 * matters, and the two stream methods have nothing to add.
 */
#pragma once

#include "Wexel/Math/Functions/Function.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"

namespace Wexel::Math {

// A named function of one variable: one function of the library as a stateless curve object with
// a class identifier of its own, so that a curve such as NormExp2 is stored as its identifier alone
// and created again by the factory registry.
template <double (*F)(double)> class TFunction : public virtual IFunction {
public:
    // Declared for every F but defined only for the functions listed below, so wrapping another
    // function also calls for a specialization with an identifier.
    static const char *const ClassID;

    // F is part of the type, so no function pointer is stored that could be null or change later;
    // whatever the library function does with values outside its domain passes through unchanged.
    double Compute(double x) const override { return F(x); }
    // Inside the template the bare name TFunction means this same instantiation, so the copy wraps
    // the same F. The caller must delete it.
    IFunction *Clone() const override { return new TFunction(*this); }
    // Returns a static string that the caller must not free; all objects of one class return the
    // same pointer.
    const char *GetTypeID() const override { return ClassID; }
    bool SerializeTo(Serialization::IWriteDataStream &) const override { return true; }
    // Reads nothing, so an object of the wrong class cannot be turned into the right one here: the
    // class has to be chosen by its identifier before this call.
    bool DeSerializeFrom(const Serialization::IReadDataStream &) override { return true; }
};

// Having no initializer, these are declarations only. They tell each source that includes the
// header that the definitions exist elsewhere, and they have to precede any use of the members.
template <> const char *const TFunction<&FunctionsLibrary::Identity>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::Negate>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::Square>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::SquareRoot>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::Exp>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::Log>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::NormExp>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::NormLog>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::NormExp1>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::NormLog1>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::NormExp2>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::NormLog2>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::NormExp3>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::NormLog3>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::TodB>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::FromdB>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::Not>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::Cos>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::Sin>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::Tan>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::Cosh>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::Sinh>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::Tanh>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::Floor>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::Ceil>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::Round>::ClassID;
template <> const char *const TFunction<&FunctionsLibrary::Abs>::ClassID;

// The process-wide shared instances: built on first use, alive until process exit, borrowed by
// their users and never deleted; whoever needs a copy of its own clones one.
const IFunction *GetSharedIdentityFunction();
// The pointers are never null, because each accessor returns the address of a static object.
const IFunction *GetSharedNegateFunction();
const IFunction *GetSharedSquareFunction();
const IFunction *GetSharedSquareRootFunction();
const IFunction *GetSharedExpFunction();
const IFunction *GetSharedLogFunction();
const IFunction *GetSharedNormExpFunction();
const IFunction *GetSharedNormLogFunction();
const IFunction *GetSharedNormExp1Function();
const IFunction *GetSharedNormLog1Function();
const IFunction *GetSharedNormExp2Function();
const IFunction *GetSharedNormLog2Function();
const IFunction *GetSharedNormExp3Function();
const IFunction *GetSharedNormLog3Function();
const IFunction *GetSharedTodBFunction();
const IFunction *GetSharedFromdBFunction();
const IFunction *GetSharedNotFunction();
const IFunction *GetSharedCosFunction();
const IFunction *GetSharedSinFunction();
const IFunction *GetSharedTanFunction();
const IFunction *GetSharedCoshFunction();
const IFunction *GetSharedSinhFunction();
const IFunction *GetSharedTanhFunction();
const IFunction *GetSharedFloorFunction();
const IFunction *GetSharedCeilFunction();
const IFunction *GetSharedRoundFunction();
const IFunction *GetSharedAbsFunction();

} // namespace Wexel::Math
