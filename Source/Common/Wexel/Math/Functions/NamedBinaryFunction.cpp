/*
 * Ties the two-argument functions of FunctionsLibrary to objects behind IBinaryFunction. For each
 * function there are three parts: a class identifier, a getter for a shared instance and a factory
 * instantiation. The getters go through one template that holds a static object per function, so
 * callers share instances instead of creating them. A new operation needs an entry in all three
 * groups to be available in the same ways.
 */
#include "Wexel/Math/Functions/NamedBinaryFunction.h"

#include "Wexel/Core/Runtime/StaticFactory.h"

namespace Wexel::Math {

namespace {

// Each F makes a separate instantiation with its own static, so two calls for the same F return
// the same object and different operations never share one. The object is built on the first call,
// and the language guarantees that concurrent first calls build it once. It has static storage, so
// callers must not delete it, and the reference should not be used once static destruction has
// begun at exit.
template <double (*F)(double, double)> const IBinaryFunction &GetSharedInstance() {
    static const TBinaryFunction<F> instance;
    return instance;
}

} // namespace

// The function pointer is the template argument, so each library function yields a distinct type
// with a distinct identifier. The strings must stay unique and unchanged: code or data holding an
// old string would no longer match. An explicit specialisation must also be declared before any
// use that would instantiate the member, and these stand ahead of the getters and factories.
template <>
const char *const TBinaryFunction<&FunctionsLibrary::And>::ClassID = "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}";
template <>
const char *const TBinaryFunction<&FunctionsLibrary::Average>::ClassID = "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}";
template <>
const char *const TBinaryFunction<&FunctionsLibrary::Difference>::ClassID = "{B32E9916-D75D-4a9f-B240-C07B49A87E16}";
template <>
const char *const TBinaryFunction<&FunctionsLibrary::Distance>::ClassID = "{9704DD1D-629D-45ea-AB62-D54657D47EC9}";
template <>
const char *const TBinaryFunction<&FunctionsLibrary::Division>::ClassID = "{B5669294-5F80-4c67-B405-5D4B61363532}";
template <>
const char *const TBinaryFunction<&FunctionsLibrary::Equality>::ClassID = "{63B8D979-D152-438a-87B6-B48231AA2B6E}";
template <>
const char *const TBinaryFunction<&FunctionsLibrary::GreaterThan>::ClassID = "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}";
template <>
const char *const TBinaryFunction<&FunctionsLibrary::GreaterThanEqual>::ClassID =
    "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}";
template <>
const char *const TBinaryFunction<&FunctionsLibrary::LowerThan>::ClassID = "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}";
template <>
const char *const TBinaryFunction<&FunctionsLibrary::LowerThanEqual>::ClassID =
    "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}";
template <>
const char *const TBinaryFunction<&FunctionsLibrary::Max>::ClassID = "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}";
template <>
const char *const TBinaryFunction<&FunctionsLibrary::Min>::ClassID = "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}";
// Module and Modulo differ by one letter but not in meaning alone: for 3 and 4 the first gives 5,
// the root of the sum of squares, and the second gives 3, the remainder.
template <>
const char *const TBinaryFunction<&FunctionsLibrary::Module>::ClassID = "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}";
template <>
const char *const TBinaryFunction<&FunctionsLibrary::Modulo>::ClassID = "{531FD5C1-F795-41af-8E20-BB3B4C1DAEA4}";
template <>
const char *const TBinaryFunction<&FunctionsLibrary::NotEqual>::ClassID = "{BA4B3571-18B4-41af-90BE-C43889CFB186}";
template <>
const char *const TBinaryFunction<&FunctionsLibrary::Or>::ClassID = "{31547569-62DE-4f2d-817B-E272ACD7E188}";
template <>
const char *const TBinaryFunction<&FunctionsLibrary::Power>::ClassID = "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}";
template <>
const char *const TBinaryFunction<&FunctionsLibrary::Product>::ClassID = "{6CD1764A-CCA1-4872-B522-E5D286388A08}";
// Not the identifier of CFunctionsSum, which folds the same library function over a list of
// one-argument functions.
template <>
const char *const TBinaryFunction<&FunctionsLibrary::Sum>::ClassID = "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}";
template <> const char *const TBinaryFunction<&FunctionsLibrary::X>::ClassID = "{665E9CCB-3130-40d1-A010-CF45501EF826}";
template <> const char *const TBinaryFunction<&FunctionsLibrary::Y>::ClassID = "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}";

const IBinaryFunction &GetSharedAverageFunction() {
    return GetSharedInstance<&FunctionsLibrary::Average>();
}
// The library function tests x > y and otherwise returns y, so a NaN in either place makes the
// second argument the result.
const IBinaryFunction &GetSharedMaxFunction() {
    return GetSharedInstance<&FunctionsLibrary::Max>();
}
const IBinaryFunction &GetSharedMinFunction() {
    return GetSharedInstance<&FunctionsLibrary::Min>();
}
const IBinaryFunction &GetSharedSumFunction() {
    return GetSharedInstance<&FunctionsLibrary::Sum>();
}
// Argument order matters: 5 and 3 give 2, while 3 and 5 give -2. The distance function gives 2 for
// both.
const IBinaryFunction &GetSharedDifferenceFunction() {
    return GetSharedInstance<&FunctionsLibrary::Difference>();
}
const IBinaryFunction &GetSharedProductFunction() {
    return GetSharedInstance<&FunctionsLibrary::Product>();
}
const IBinaryFunction &GetSharedPowerFunction() {
    return GetSharedInstance<&FunctionsLibrary::Power>();
}
// The library function divides without testing y, so with IEEE doubles 1 and 0 give infinity, and
// 0 and 0 give NaN.
const IBinaryFunction &GetSharedDivisionFunction() {
    return GetSharedInstance<&FunctionsLibrary::Division>();
}
const IBinaryFunction &GetSharedModuleFunction() {
    return GetSharedInstance<&FunctionsLibrary::Module>();
}
const IBinaryFunction &GetSharedDistanceFunction() {
    return GetSharedInstance<&FunctionsLibrary::Distance>();
}
// The comparison is exact, with no tolerance: 0.1 + 0.2 against 0.3 gives 0 in IEEE doubles.
const IBinaryFunction &GetSharedEqualityFunction() {
    return GetSharedInstance<&FunctionsLibrary::Equality>();
}
// Gives 1 when either operand is NaN, where the other five comparisons give 0.
const IBinaryFunction &GetSharedNotEqualFunction() {
    return GetSharedInstance<&FunctionsLibrary::NotEqual>();
}
const IBinaryFunction &GetSharedLowerThanFunction() {
    return GetSharedInstance<&FunctionsLibrary::LowerThan>();
}
const IBinaryFunction &GetSharedLowerThanEqualFunction() {
    return GetSharedInstance<&FunctionsLibrary::LowerThanEqual>();
}
// Strict: 2 and 2 give 0 here and 1 from the GreaterThanEqual function.
const IBinaryFunction &GetSharedGreaterThanFunction() {
    return GetSharedInstance<&FunctionsLibrary::GreaterThan>();
}
const IBinaryFunction &GetSharedGreaterThanEqualFunction() {
    return GetSharedInstance<&FunctionsLibrary::GreaterThanEqual>();
}
// Any nonzero operand counts as true, negative and fractional ones included, so 0.5 and -2 give 1.
const IBinaryFunction &GetSharedAndFunction() {
    return GetSharedInstance<&FunctionsLibrary::And>();
}
const IBinaryFunction &GetSharedOrFunction() {
    return GetSharedInstance<&FunctionsLibrary::Or>();
}
// Both operands are truncated to integers before the remainder is taken: -7.5 and 3.9 become -7
// and 3 and give -1. A divisor such as 0.5 truncates to 0 and gives NaN.
const IBinaryFunction &GetSharedModuloFunction() {
    return GetSharedInstance<&FunctionsLibrary::Modulo>();
}
// This and the next getter serve functions that pass one argument through and ignore the other:
// for 2 and 9, X gives 2 and Y gives 9.
const IBinaryFunction &GetSharedXFunction() {
    return GetSharedInstance<&FunctionsLibrary::X>();
}
const IBinaryFunction &GetSharedYFunction() {
    return GetSharedInstance<&FunctionsLibrary::Y>();
}

} // namespace Wexel::Math

// One factory instantiation per function that has an identifier above. The second argument is
// IBinaryFunction, not the IFunction used for one-argument functions, so the interface in each
// line must match the class's base.
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::And>,
                                               Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::Average>,
                                               Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::Difference>,
                                               Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::Distance>,
                                               Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::Division>,
                                               Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::Equality>,
                                               Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<
    Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::GreaterThan>, Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<
    Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::GreaterThanEqual>, Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::LowerThan>,
                                               Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<
    Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::LowerThanEqual>, Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::Max>,
                                               Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::Min>,
                                               Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::Module>,
                                               Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::Modulo>,
                                               Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::NotEqual>,
                                               Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::Or>,
                                               Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::Power>,
                                               Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::Product>,
                                               Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::Sum>,
                                               Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::X>,
                                               Wexel::Math::IBinaryFunction>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Math::TBinaryFunction<&Wexel::Math::FunctionsLibrary::Y>,
                                               Wexel::Math::IBinaryFunction>;
