/*
 * Supplies the data that the function tests share: a fixed list of arguments, an exact comparison,
 * and two tables that tie each named function to its identifier, its shared instance and its plain
 * library function. Tests loop over the points, evaluate two objects at each and pass both results
 * to SameValue. The storage tests also loop over the tables and clone each shared instance, so a
 * new row is picked up there without further changes. Everything is inline, so several test files
 * can include the header and still share one definition.
 */
#pragma once
// Points at which the function tests compare two evaluations, and the comparison itself.

#include "Wexel/Math/Functions/NamedBinaryFunction.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace FunctionTest {

// Ties, signed zeros, tiny and huge magnitudes, infinities and NaN besides ordinary values.
inline const std::vector<double> &SamplePoints() {
    // Built once, on the first call, and returned by reference afterwards, so calling this inside
    // a loop condition costs no copy. The order matters as well: the surface comparison in the
    // storage tests takes x from even positions and y from odd ones, so inserting a single value
    // shifts every pair after it.
    static const std::vector<double> points = [] {
        // The extremes reach the edges of double: 1e300 squared overflows to infinity and 1e-300
        // squared underflows to 0. Values such as 0.5 and 2.5 lie halfway between integers, where
        // rounding rules differ, and the negative values fall outside the domain of a real
        // logarithm or square root, which is one reason why results may be NaN.
        std::vector<double> p = {0.0,
                                 -0.0,
                                 0.5,
                                 -0.5,
                                 1.0,
                                 -1.0,
                                 2.5,
                                 -2.5,
                                 0.3,
                                 -0.7,
                                 3.2,
                                 7.9,
                                 -7.0,
                                 10.0,
                                 1e-300,
                                 1e10,
                                 -1e10,
                                 1e300,
                                 -1e300,
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<double>::quiet_NaN()};
        // Adds 81 evenly spaced points from -5.48 to 5.48, which makes 103 in all. Each is
        // computed from the integer i and not by repeated addition, so rounding errors do not
        // build up; i = 0 gives 0.0 a second time.
        for (int i = -40; i <= 40; ++i)
            p.push_back(i * 0.137);
        return p;
    }();
    return points;
}

// Equal values, or both NaN.
inline bool SameValue(double a, double b) {
    // NaN never equals itself, so without the first part a function that correctly gives NaN on
    // both sides would fail. Otherwise the match is exact: infinities must have the same sign, and
    // a difference in the last bit counts as different. 0.0 and -0.0 compare equal, so a lost sign
    // of zero goes unnoticed.
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

// Every named function with its class identifier, shared instance and library function. The
// identifiers name the classes in stored documents: they must never change.
struct NamedFunction {
    // A readable label for the row; it plays no part in storing or finding the class.
    const char *name;
    // Written with braces and mixed case exactly as the class has it, because the factory does not
    // find an identifier whose letters differ in case.
    const char *classId;
    // A pointer to the accessor, not to the instance, so filling the table calls nothing and a
    // test obtains the object only when it runs. What it returns is shared and const: clone it
    // before giving it to an owner.
    const Wexel::Math::IFunction *(*shared)();
    // The plain function behind the class, which lets a test compare the object's Compute with a
    // direct call.
    double (*library)(double);
};

// The same four columns for functions of two arguments. It is a separate type because the
// signatures differ and because the shared accessor here returns a reference, which cannot be
// null, where the one for curves returns a pointer.
struct NamedBinaryFunction {
    const char *name;
    const char *classId;
    const Wexel::Math::IBinaryFunction &(*shared)();
    double (*library)(double, double);
};

// Rows are filled by position, in the order of the struct's fields. The compiler checks only the
// types, and every row has the same ones, so a shared accessor paired with the library function of
// another row would still compile. Keep all four entries of a row on the same function. The array
// takes its size from the rows, so none has to be updated by hand.
inline const NamedFunction NamedFunctions[] = {
    {"Identity", "{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}", Wexel::Math::GetSharedIdentityFunction,
     Wexel::Math::FunctionsLibrary::Identity},
    {"Negate", "{69196412-EAD8-45aa-B0F6-BD128B2E5E8E}", Wexel::Math::GetSharedNegateFunction,
     Wexel::Math::FunctionsLibrary::Negate},
    {"Square", "{F31A0DDB-1670-420a-AA0B-4AED41271DBC}", Wexel::Math::GetSharedSquareFunction,
     Wexel::Math::FunctionsLibrary::Square},
    {"SquareRoot", "{9BA5267D-D300-4315-8C25-BDF46423F139}", Wexel::Math::GetSharedSquareRootFunction,
     Wexel::Math::FunctionsLibrary::SquareRoot},
    {"Exp", "{40211AEA-B310-4254-BE94-B7E5B99CE707}", Wexel::Math::GetSharedExpFunction,
     Wexel::Math::FunctionsLibrary::Exp},
    {"Log", "{7367BBAB-A156-48b9-A512-4F1912C56839}", Wexel::Math::GetSharedLogFunction,
     Wexel::Math::FunctionsLibrary::Log},
    {"NormExp", "{FB1F81BF-F8E7-40ba-8EBE-403988A2E994}", Wexel::Math::GetSharedNormExpFunction,
     Wexel::Math::FunctionsLibrary::NormExp},
    {"NormLog", "{94E073D9-BACD-49be-B08C-A70980F5E84E}", Wexel::Math::GetSharedNormLogFunction,
     Wexel::Math::FunctionsLibrary::NormLog},
    {"NormExp1", "{8D0E0F88-5C79-4f48-AD24-1C6BE1A8904B}", Wexel::Math::GetSharedNormExp1Function,
     Wexel::Math::FunctionsLibrary::NormExp1},
    {"NormLog1", "{10DF14BD-357A-4458-905B-369AD2FD8B21}", Wexel::Math::GetSharedNormLog1Function,
     Wexel::Math::FunctionsLibrary::NormLog1},
    {"NormExp2", "{47C095AC-4502-4b60-97D3-B3D3F3A7A87A}", Wexel::Math::GetSharedNormExp2Function,
     Wexel::Math::FunctionsLibrary::NormExp2},
    {"NormLog2", "{716AB1B3-FEA8-4dec-B3EA-99B1CCDF852D}", Wexel::Math::GetSharedNormLog2Function,
     Wexel::Math::FunctionsLibrary::NormLog2},
    {"NormExp3", "{F9CA1474-22AE-400b-AFC8-D9A077738A81}", Wexel::Math::GetSharedNormExp3Function,
     Wexel::Math::FunctionsLibrary::NormExp3},
    {"NormLog3", "{7F4CF089-3DF2-40e4-83F3-736603B40160}", Wexel::Math::GetSharedNormLog3Function,
     Wexel::Math::FunctionsLibrary::NormLog3},
    {"TodB", "{9C5BC273-DBD2-4900-B2C7-BAA8A4284487}", Wexel::Math::GetSharedTodBFunction,
     Wexel::Math::FunctionsLibrary::TodB},
    {"FromdB", "{18C4A2D7-BD79-486a-B12E-B21F32FBBF0F}", Wexel::Math::GetSharedFromdBFunction,
     Wexel::Math::FunctionsLibrary::FromdB},
    {"Not", "{F6D3F1CB-9FC7-414e-A0EF-A5D60928AC52}", Wexel::Math::GetSharedNotFunction,
     Wexel::Math::FunctionsLibrary::Not},
    {"Cos", "{8D84EA0E-1D78-4169-96A2-A6C37A8ACD46}", Wexel::Math::GetSharedCosFunction,
     Wexel::Math::FunctionsLibrary::Cos},
    {"Sin", "{50F1B4E0-13CD-42b1-AD49-4D63F0CF2432}", Wexel::Math::GetSharedSinFunction,
     Wexel::Math::FunctionsLibrary::Sin},
    {"Tan", "{4E0F4888-B561-4e5a-9563-315B667D1E18}", Wexel::Math::GetSharedTanFunction,
     Wexel::Math::FunctionsLibrary::Tan},
    {"Cosh", "{83C7C189-D7BB-4b92-899F-892D82545E44}", Wexel::Math::GetSharedCoshFunction,
     Wexel::Math::FunctionsLibrary::Cosh},
    {"Sinh", "{07429AE8-D018-4df8-B2F3-C9534773818F}", Wexel::Math::GetSharedSinhFunction,
     Wexel::Math::FunctionsLibrary::Sinh},
    {"Tanh", "{37350F24-0D6A-43ac-BAF2-EC78838DA237}", Wexel::Math::GetSharedTanhFunction,
     Wexel::Math::FunctionsLibrary::Tanh},
    {"Floor", "{D40F8690-718C-4618-8C0F-0557C0DE4093}", Wexel::Math::GetSharedFloorFunction,
     Wexel::Math::FunctionsLibrary::Floor},
    {"Ceil", "{BC7532AE-67AC-4498-9173-B49FBADBBCD8}", Wexel::Math::GetSharedCeilFunction,
     Wexel::Math::FunctionsLibrary::Ceil},
    {"Round", "{D5FB4F0A-614D-422e-877F-87FB9894ADCB}", Wexel::Math::GetSharedRoundFunction,
     Wexel::Math::FunctionsLibrary::Round},
    {"Abs", "{7D162F87-5903-4052-9DE6-1A40211A5812}", Wexel::Math::GetSharedAbsFunction,
     Wexel::Math::FunctionsLibrary::Abs},
};

// The order of the arguments counts for functions such as Power, where 2 and 3 give 8 and 3 and 2
// would give 9. A test that compares an object with its library function therefore has to pass x
// and y to both in the same order.
inline const NamedBinaryFunction NamedBinaryFunctions[] = {
    {"Average", "{9038848C-7E52-4f6e-AE4A-ED90434DA85A}", Wexel::Math::GetSharedAverageFunction,
     Wexel::Math::FunctionsLibrary::Average},
    {"Max", "{B48E24EF-CB0D-4bc6-B55E-370474A89CE7}", Wexel::Math::GetSharedMaxFunction,
     Wexel::Math::FunctionsLibrary::Max},
    {"Min", "{95C6E20A-3D3C-4087-AE9E-33900A0BE55C}", Wexel::Math::GetSharedMinFunction,
     Wexel::Math::FunctionsLibrary::Min},
    {"Sum", "{A5E6BA89-DBC5-4659-BCAB-6CAD11C0FDB3}", Wexel::Math::GetSharedSumFunction,
     Wexel::Math::FunctionsLibrary::Sum},
    {"Difference", "{B32E9916-D75D-4a9f-B240-C07B49A87E16}", Wexel::Math::GetSharedDifferenceFunction,
     Wexel::Math::FunctionsLibrary::Difference},
    {"Product", "{6CD1764A-CCA1-4872-B522-E5D286388A08}", Wexel::Math::GetSharedProductFunction,
     Wexel::Math::FunctionsLibrary::Product},
    {"Power", "{F9BD87B6-6B43-4678-BF35-84EB34DC47C2}", Wexel::Math::GetSharedPowerFunction,
     Wexel::Math::FunctionsLibrary::Power},
    {"Division", "{B5669294-5F80-4c67-B405-5D4B61363532}", Wexel::Math::GetSharedDivisionFunction,
     Wexel::Math::FunctionsLibrary::Division},
    {"Module", "{5300A115-1DD0-4694-B21A-6D6E1232AF8A}", Wexel::Math::GetSharedModuleFunction,
     Wexel::Math::FunctionsLibrary::Module},
    {"Distance", "{9704DD1D-629D-45ea-AB62-D54657D47EC9}", Wexel::Math::GetSharedDistanceFunction,
     Wexel::Math::FunctionsLibrary::Distance},
    {"Equality", "{63B8D979-D152-438a-87B6-B48231AA2B6E}", Wexel::Math::GetSharedEqualityFunction,
     Wexel::Math::FunctionsLibrary::Equality},
    {"NotEqual", "{BA4B3571-18B4-41af-90BE-C43889CFB186}", Wexel::Math::GetSharedNotEqualFunction,
     Wexel::Math::FunctionsLibrary::NotEqual},
    {"LowerThan", "{A8DC6D2E-36B4-4c13-859A-A79594E40ABA}", Wexel::Math::GetSharedLowerThanFunction,
     Wexel::Math::FunctionsLibrary::LowerThan},
    {"LowerThanEqual", "{AEE0F237-8EEC-43fc-B440-EFA3DC05AA2E}", Wexel::Math::GetSharedLowerThanEqualFunction,
     Wexel::Math::FunctionsLibrary::LowerThanEqual},
    {"GreaterThan", "{7C4EE5B2-03D0-4d5c-A040-35E565535C0A}", Wexel::Math::GetSharedGreaterThanFunction,
     Wexel::Math::FunctionsLibrary::GreaterThan},
    {"GreaterThanEqual", "{1840E00F-B2A7-46e7-B48B-79ECC2E61AEA}", Wexel::Math::GetSharedGreaterThanEqualFunction,
     Wexel::Math::FunctionsLibrary::GreaterThanEqual},
    {"And", "{CB069C1A-0CF5-46e2-B43F-E0DDDCDC739F}", Wexel::Math::GetSharedAndFunction,
     Wexel::Math::FunctionsLibrary::And},
    {"Or", "{31547569-62DE-4f2d-817B-E272ACD7E188}", Wexel::Math::GetSharedOrFunction,
     Wexel::Math::FunctionsLibrary::Or},
    {"Modulo", "{531FD5C1-F795-41af-8E20-BB3B4C1DAEA4}", Wexel::Math::GetSharedModuloFunction,
     Wexel::Math::FunctionsLibrary::Modulo},
    {"X", "{665E9CCB-3130-40d1-A010-CF45501EF826}", Wexel::Math::GetSharedXFunction, Wexel::Math::FunctionsLibrary::X},
    {"Y", "{5B8476AC-CC3B-4cd5-9F3B-3AB71CE7E2D0}", Wexel::Math::GetSharedYFunction, Wexel::Math::FunctionsLibrary::Y},
};

} // namespace FunctionTest
