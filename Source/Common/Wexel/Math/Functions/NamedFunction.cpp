/*
 * Gives every one-variable library function wrapped by TFunction its permanent identifier, its
 * shared object and its factory. The three lists below cover the same functions: the identifiers
 * and the factory instantiations run in alphabetical order, the accessors in the order of the
 * header. A curve is usually borrowed through an accessor, while a stored one is found again by
 * its identifier and created through the factory. A new function needs an entry in all three lists
 * and two declarations in the header.
 */
#include "Wexel/Math/Functions/NamedFunction.h"

#include "Wexel/Core/Runtime/StaticFactory.h"

namespace Wexel::Math {

namespace {

// Each function passed as F gives a separate instantiation with a static object of its own, so the
// accessors need no table or lookup. The unnamed namespace keeps the template private to this
// source; other code reaches the instances through the GetShared functions.
template <double (*F)(double)> const IFunction *GetSharedInstance() {
    // Constructed when control first passes here. The language makes that initialization happen
    // once even when several threads arrive together, and every later call returns the same
    // address. The object is const and has no data of its own, so one instance can serve all its
    // users.
    static const TFunction<F> instance;
    return &instance;
}

} // namespace

// The identifier is what a stored curve is recognised by, so an existing string must stay exactly
// as it is, braces and letter case included, and a new function needs a fresh one. Each member is
// a pointer to a string literal, set by constant initialization, so it is valid before any dynamic
// initializer runs, in whichever source that initializer stands.
template <> const char *const TFunction<&FunctionsLibrary::Abs>::ClassID = "{7D162F87-5903-4052-9DE6-1A40211A5812}";
template <> const char *const TFunction<&FunctionsLibrary::Ceil>::ClassID = "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}";
template <> const char *const TFunction<&FunctionsLibrary::Cos>::ClassID = "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}";
template <> const char *const TFunction<&FunctionsLibrary::Cosh>::ClassID = "{83C7C189-D7BB-4b92-899F-892D82545E44}";
template <> const char *const TFunction<&FunctionsLibrary::Exp>::ClassID = "{40211AEA-B310-4254-BE94-B7E5B99CE707}";
// Nothing but this line ties the string to the function. If the strings of Ceil and Floor were
// swapped, the code would still compile, but a curve stored as Ceil would come back as Floor.
template <> const char *const TFunction<&FunctionsLibrary::Floor>::ClassID = "{D40F8690-718C-4618-8C0F-0557C0DE4093}";
template <> const char *const TFunction<&FunctionsLibrary::FromdB>::ClassID = "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}";
template <>
const char *const TFunction<&FunctionsLibrary::Identity>::ClassID = "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}";
template <> const char *const TFunction<&FunctionsLibrary::Log>::ClassID = "{7367BBAB-A156-48b9-A512-4F1912C56839}";
template <> const char *const TFunction<&FunctionsLibrary::Negate>::ClassID = "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}";
template <> const char *const TFunction<&FunctionsLibrary::NormExp>::ClassID = "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}";
// NormExp and its numbered forms are separate functions with unrelated identifiers, so a stored
// NormExp1 is not a variant of NormExp that some setting could turn into NormExp2.
template <>
const char *const TFunction<&FunctionsLibrary::NormExp1>::ClassID = "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}";
template <>
const char *const TFunction<&FunctionsLibrary::NormExp2>::ClassID = "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}";
template <>
const char *const TFunction<&FunctionsLibrary::NormExp3>::ClassID = "{F9CA1474-22AE-400b-AFC8-D9A077738A81}";
template <> const char *const TFunction<&FunctionsLibrary::NormLog>::ClassID = "{94E073D9-BACD-49be-B08C-A70980F5E84E}";
template <>
const char *const TFunction<&FunctionsLibrary::NormLog1>::ClassID = "{10DF14BD-357A-4458-905B-369AD2FD8B21}";
template <>
const char *const TFunction<&FunctionsLibrary::NormLog2>::ClassID = "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}";
template <>
const char *const TFunction<&FunctionsLibrary::NormLog3>::ClassID = "{7F4CF089-3DF2-40e4-83F3-736603B40160}";
template <> const char *const TFunction<&FunctionsLibrary::Not>::ClassID = "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}";
template <> const char *const TFunction<&FunctionsLibrary::Round>::ClassID = "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}";
template <> const char *const TFunction<&FunctionsLibrary::Sin>::ClassID = "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}";
template <> const char *const TFunction<&FunctionsLibrary::Sinh>::ClassID = "{07429AE8-D018-4df8-B2F3-C9534773818F}";
template <> const char *const TFunction<&FunctionsLibrary::Square>::ClassID = "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}";
template <>
const char *const TFunction<&FunctionsLibrary::SquareRoot>::ClassID = "{9BA5267D-D300-4315-8C25-BDF46423F139}";
template <> const char *const TFunction<&FunctionsLibrary::Tan>::ClassID = "{4E0F4888-B561-4e5a-9563-315B667D1E18}";
template <> const char *const TFunction<&FunctionsLibrary::Tanh>::ClassID = "{37350F24-0D6A-43ac-BAF2-EC78838DA237}";
template <> const char *const TFunction<&FunctionsLibrary::TodB>::ClassID = "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}";

// The accessors all have the same return type, so the compiler cannot notice a wrong template
// argument: the name of the accessor and the function inside it have to be kept in step by hand.
const IFunction *GetSharedIdentityFunction() {
    return GetSharedInstance<&FunctionsLibrary::Identity>();
}
const IFunction *GetSharedNegateFunction() {
    return GetSharedInstance<&FunctionsLibrary::Negate>();
}
const IFunction *GetSharedSquareFunction() {
    return GetSharedInstance<&FunctionsLibrary::Square>();
}
const IFunction *GetSharedSquareRootFunction() {
    return GetSharedInstance<&FunctionsLibrary::SquareRoot>();
}
const IFunction *GetSharedExpFunction() {
    return GetSharedInstance<&FunctionsLibrary::Exp>();
}
// Two calls return equal pointers, but a clone of the curve has another address and the same
// GetTypeID. To find out whether some curve is this function, compare the identifiers and not the
// addresses.
const IFunction *GetSharedLogFunction() {
    return GetSharedInstance<&FunctionsLibrary::Log>();
}
const IFunction *GetSharedNormExpFunction() {
    return GetSharedInstance<&FunctionsLibrary::NormExp>();
}
const IFunction *GetSharedNormLogFunction() {
    return GetSharedInstance<&FunctionsLibrary::NormLog>();
}
// From here the numbered forms come in pairs, each NormExp followed by the NormLog with the same
// number, as in the header.
const IFunction *GetSharedNormExp1Function() {
    return GetSharedInstance<&FunctionsLibrary::NormExp1>();
}
const IFunction *GetSharedNormLog1Function() {
    return GetSharedInstance<&FunctionsLibrary::NormLog1>();
}
const IFunction *GetSharedNormExp2Function() {
    return GetSharedInstance<&FunctionsLibrary::NormExp2>();
}
const IFunction *GetSharedNormLog2Function() {
    return GetSharedInstance<&FunctionsLibrary::NormLog2>();
}
const IFunction *GetSharedNormExp3Function() {
    return GetSharedInstance<&FunctionsLibrary::NormExp3>();
}
const IFunction *GetSharedNormLog3Function() {
    return GetSharedInstance<&FunctionsLibrary::NormLog3>();
}
// TodB and FromdB are easily mixed up, since both take and return a plain double and nothing in
// the types tells which scale a value is in.
const IFunction *GetSharedTodBFunction() {
    return GetSharedInstance<&FunctionsLibrary::TodB>();
}
const IFunction *GetSharedFromdBFunction() {
    return GetSharedInstance<&FunctionsLibrary::FromdB>();
}
// Not takes one argument and so belongs here, whereas And and Or take two and are wrapped by
// TBinaryFunction.
const IFunction *GetSharedNotFunction() {
    return GetSharedInstance<&FunctionsLibrary::Not>();
}
const IFunction *GetSharedCosFunction() {
    return GetSharedInstance<&FunctionsLibrary::Cos>();
}
const IFunction *GetSharedSinFunction() {
    return GetSharedInstance<&FunctionsLibrary::Sin>();
}
const IFunction *GetSharedTanFunction() {
    return GetSharedInstance<&FunctionsLibrary::Tan>();
}
const IFunction *GetSharedCoshFunction() {
    return GetSharedInstance<&FunctionsLibrary::Cosh>();
}
const IFunction *GetSharedSinhFunction() {
    return GetSharedInstance<&FunctionsLibrary::Sinh>();
}
const IFunction *GetSharedTanhFunction() {
    return GetSharedInstance<&FunctionsLibrary::Tanh>();
}
const IFunction *GetSharedFloorFunction() {
    return GetSharedInstance<&FunctionsLibrary::Floor>();
}
const IFunction *GetSharedCeilFunction() {
    return GetSharedInstance<&FunctionsLibrary::Ceil>();
}
const IFunction *GetSharedRoundFunction() {
    return GetSharedInstance<&FunctionsLibrary::Round>();
}
const IFunction *GetSharedAbsFunction() {
    return GetSharedInstance<&FunctionsLibrary::Abs>();
}

} // namespace Wexel::Math

// An explicit instantiation makes the compiler generate the members of the factory for this class,
// static data included, even though nothing in this source calls them. Without its line, a
// function would still work through its accessor, but this source would no longer provide the
// factory for creating it from a stored identifier. The lines stand outside Wexel::Math because
// the language requires a namespace that encloses Wexel::Runtime, which is also why every name is
// fully qualified.
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::Abs>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::Ceil>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::Cos>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::Cosh>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::Exp>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::Floor>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::FromdB>,
                                               Wexel::Math::IFunction>;
// The second argument is the interface under which the class is offered, so these curves are made
// as IFunction and the two-variable functions stay apart under IBinaryFunction.
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::Identity>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::Log>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::Negate>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::NormExp>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::NormExp1>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::NormExp2>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::NormExp3>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::NormLog>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::NormLog1>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::NormLog2>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::NormLog3>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::Not>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::Round>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::Sin>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::Sinh>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::Square>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::SquareRoot>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::Tan>,
                                               Wexel::Math::IFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::Tanh>,
                                               Wexel::Math::IFunction>;
// One instantiation stands here for each identifier defined above, in the same order, so a
// forgotten entry shows up when the two lists are compared side by side.
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TFunction<&Wexel::Math::FunctionsLibrary::TodB>,
                                               Wexel::Math::IFunction>;
