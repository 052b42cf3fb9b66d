/*
 * Pins down the numeric behaviour of the library's one-variable and two-variable functions, its
 * normalised curves and the range helpers, mostly at edge points such as NaN, infinities, signed
 * zeros and values beyond the int range. The two large tables hold plain function pointers with
 * arguments and an expected result, and both are checked through ExpectResult. Properties that a
 * table row cannot express, such as the sign of zero, have tests of their own.
 */
#include "Wexel/Math/Functions/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace FunctionsLibraryTest {

namespace FL = Wexel::Math::FunctionsLibrary;

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// As a tolerance this selects EXPECT_EQ instead of EXPECT_NEAR. Infinite results need that, since
// the difference of two equal infinities is NaN.
constexpr double Exact = 0.0;
constexpr double Pi = 3.14159265358979323846;
constexpr double E = 2.71828182845904523536;

struct UnaryCase {
    const char *name;
    double (*function)(double);
    double x;
    double expected;
    double tolerance;
};

struct BinaryCase {
    const char *name;
    double (*function)(double, double);
    double x;
    double y;
    double expected;
};

void ExpectResult(const char *name, double x, double actual, double expected, double tolerance) {
    SCOPED_TRACE(testing::Message() << name << "(" << x << ")");
    // NaN has to be handled first, because it equals nothing, itself included, and would fail both
    // comparisons below.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << actual;
    else if (tolerance == Exact)
        EXPECT_EQ(expected, actual);
    else
        EXPECT_NEAR(expected, actual, tolerance);
}

} // namespace

TEST(FunctionsLibrary, OneVariableFunctionsAtTellingPoints) {
    // SquareRoot maps negative input and NaN to 0, whereas Log and TodB give NaN for negative
    // input. Floor and Ceil leave huge values unchanged, but Round saturates at the 32-bit int
    // limits, so 1e10 becomes 2147483647, while NaN stays NaN. Halves round away from zero: 2.5 to
    // 3 and -0.5 to -1. The Floor argument 4503599627370495.5 is 2^52 - 0.5, the largest double
    // that still has a fractional part.
    const UnaryCase cases[] = {
        {"Identity", FL::Identity, -2.5, -2.5, Exact},
        {"Negate", FL::Negate, 3.0, -3.0, Exact},
        {"Square", FL::Square, -3.0, 9.0, Exact},
        {"SquareRoot", FL::SquareRoot, 4.0, 2.0, Exact},
        {"SquareRoot", FL::SquareRoot, -4.0, 0.0, Exact},
        {"SquareRoot", FL::SquareRoot, NaN, 0.0, Exact},
        {"Exp", FL::Exp, 1.0, E, 1e-15},
        {"Log", FL::Log, 0.0, -Inf, Exact},
        {"Log", FL::Log, -1.0, NaN, Exact},
        {"TodB", FL::TodB, 0.0, -Inf, Exact},
        {"TodB", FL::TodB, 10.0, 20.0, Exact},
        {"TodB", FL::TodB, -1.0, NaN, Exact},
        {"FromdB", FL::FromdB, 0.0, 1.0, Exact},
        {"FromdB", FL::FromdB, -6.0206, 0.5, 1e-6},
        {"FromdB", FL::FromdB, 20.0, 10.0, 1e-14},
        {"Sin", FL::Sin, Pi / 2, 1.0, 1e-15},
        {"Cos", FL::Cos, 0.0, 1.0, Exact},
        {"Tan", FL::Tan, Pi / 4, 1.0, 1e-15},
        {"Sinh", FL::Sinh, 0.0, 0.0, Exact},
        {"Cosh", FL::Cosh, 0.0, 1.0, Exact},
        {"Tanh", FL::Tanh, 1e300, 1.0, Exact},
        {"Floor", FL::Floor, -1.5, -2.0, Exact},
        {"Floor", FL::Floor, 1.5, 1.0, Exact},
        {"Floor", FL::Floor, 3.0, 3.0, Exact},
        {"Floor", FL::Floor, -0.25, -1.0, Exact},
        {"Floor", FL::Floor, 1e300, 1e300, Exact},
        {"Floor", FL::Floor, -1e300, -1e300, Exact},
        {"Floor", FL::Floor, NaN, NaN, Exact},
        {"Floor", FL::Floor, 4503599627370495.5, 4503599627370495.0, Exact},
        {"Ceil", FL::Ceil, -1.5, -1.0, Exact},
        {"Ceil", FL::Ceil, 1.5, 2.0, Exact},
        {"Ceil", FL::Ceil, 0.25, 1.0, Exact},
        {"Ceil", FL::Ceil, -3.0, -3.0, Exact},
        {"Ceil", FL::Ceil, 1e300, 1e300, Exact},
        {"Ceil", FL::Ceil, -Inf, -Inf, Exact},
        {"Round", FL::Round, 0.5, 1.0, Exact},
        {"Round", FL::Round, -0.5, -1.0, Exact},
        {"Round", FL::Round, 2.5, 3.0, Exact},
        {"Round", FL::Round, 0.0, 0.0, Exact},
        {"Round", FL::Round, -2.4, -2.0, Exact},
        {"Round", FL::Round, 2147483646.7, 2147483647.0, Exact},
        {"Round", FL::Round, 1e10, 2147483647.0, Exact},
        {"Round", FL::Round, -1e10, -2147483648.0, Exact},
        {"Round", FL::Round, Inf, 2147483647.0, Exact},
        {"Round", FL::Round, NaN, NaN, Exact},
        {"Abs", FL::Abs, -2.0, 2.0, Exact},
        {"Abs", FL::Abs, -Inf, Inf, Exact},
        {"Not", FL::Not, 0.0, 1.0, Exact},
        {"Not", FL::Not, -0.0, 1.0, Exact},
        {"Not", FL::Not, -0.001, 0.0, Exact},
        {"Not", FL::Not, NaN, 0.0, Exact},
    };
    for (const UnaryCase &c : cases)
        ExpectResult(c.name, c.x, c.function(c.x), c.expected, c.tolerance);
}

// EXPECT_EQ treats 0.0 and -0.0 as equal, so the tables cannot see these differences. Writing
// Negate as 0 - x would turn 0.0 into 0.0 instead of -0.0, and an Abs that only tests x < 0 would
// let -0.0 through.
TEST(FunctionsLibrary, SignFunctionsWorkOnTheSignBit) {
    EXPECT_TRUE(std::signbit(FL::Negate(0.0)));
    EXPECT_FALSE(std::signbit(FL::Negate(-0.0)));
    EXPECT_FALSE(std::signbit(FL::Abs(-0.0)));
    EXPECT_TRUE(std::signbit(FL::Floor(-0.0)));
}

TEST(FunctionsLibrary, NormalisedCurvesRunFromZeroToOneAndInvertEachOther) {
    // For base b the rising curve is (b^x - 1) / (b - 1), and the logarithmic one is its inverse.
    // At 0.5 this gives about 0.41 for base 2, 0.23 for 11, 0.09 for 101 and 0.03 for 1001, the
    // order checked after the loop.
    const struct {
        const char *name;
        double (*exp)(double);
        double (*log)(double);
    } pairs[] = {
        {"base 2", FL::NormExp, FL::NormLog},
        {"base 11", FL::NormExp1, FL::NormLog1},
        {"base 101", FL::NormExp2, FL::NormLog2},
        {"base 1001", FL::NormExp3, FL::NormLog3},
    };
    for (const auto &p : pairs) {
        SCOPED_TRACE(p.name);
        EXPECT_NEAR(0.0, p.exp(0.0), 1e-15);
        EXPECT_NEAR(1.0, p.exp(1.0), 1e-14);
        EXPECT_NEAR(0.0, p.log(0.0), 1e-15);
        EXPECT_NEAR(1.0, p.log(1.0), 1e-14);
        for (double x : {0.05, 0.3, 0.5, 0.9})
            EXPECT_NEAR(x, p.log(p.exp(x)), 1e-13) << x;
        // A curve below the diagonal bends more the larger its base.
        EXPECT_LT(p.exp(0.5), 0.5);
        EXPECT_GT(p.log(0.5), 0.5);
    }
    EXPECT_LT(FL::NormExp3(0.5), FL::NormExp2(0.5));
    EXPECT_LT(FL::NormExp2(0.5), FL::NormExp1(0.5));
    EXPECT_LT(FL::NormExp1(0.5), FL::NormExp(0.5));
    EXPECT_NEAR(std::sqrt(2.0) - 1.0, FL::NormExp(0.5), 1e-15);
}

TEST(FunctionsLibrary, TwoVariableFunctionsAtTellingPoints) {
    // Max and Min return the second argument when the comparison fails, so NaN matters only in
    // second place. Any nonzero value is true for And and Or, negatives included. Modulo first
    // converts both operands to 32-bit ints, truncating and saturating: 7.9 and 3.2 give 7 % 3 =
    // 1, a divisor of 0.9 becomes 0 and yields NaN, and 1e10 with 7 gives 2147483647 % 7 = 1. The
    // remainder takes the sign of the dividend. The lowest int with -1 gets its own row because
    // that remainder overflows in C++.
    const BinaryCase cases[] = {
        {"Average", FL::Average, 1.0, 4.0, 2.5},
        {"Max", FL::Max, 1.0, 4.0, 4.0},
        {"Max", FL::Max, 5.0, 4.0, 5.0},
        {"Max", FL::Max, NaN, 4.0, 4.0},
        {"Max", FL::Max, 4.0, NaN, NaN},
        {"Min", FL::Min, 1.0, 4.0, 1.0},
        {"Min", FL::Min, NaN, 4.0, 4.0},
        {"Min", FL::Min, 4.0, NaN, NaN},
        {"Sum", FL::Sum, 1.5, 2.0, 3.5},
        {"Difference", FL::Difference, 1.5, 2.0, -0.5},
        {"Product", FL::Product, 1.5, -2.0, -3.0},
        {"Power", FL::Power, 2.0, 10.0, 1024.0},
        {"Power", FL::Power, -8.0, 1.0 / 3.0, NaN},
        {"Division", FL::Division, 1.0, 4.0, 0.25},
        {"Division", FL::Division, 1.0, 0.0, Inf},
        {"Division", FL::Division, 0.0, 0.0, NaN},
        {"Module", FL::Module, 3.0, 4.0, 5.0},
        {"Module", FL::Module, -3.0, -4.0, 5.0},
        {"Distance", FL::Distance, 3.0, 4.0, 1.0},
        {"Distance", FL::Distance, -3.0, 4.0, 7.0},
        {"Equality", FL::Equality, 2.0, 2.0, 1.0},
        {"Equality", FL::Equality, NaN, NaN, 0.0},
        {"NotEqual", FL::NotEqual, 2.0, 3.0, 1.0},
        {"NotEqual", FL::NotEqual, NaN, NaN, 1.0},
        {"LowerThan", FL::LowerThan, 2.0, 3.0, 1.0},
        {"LowerThan", FL::LowerThan, 3.0, 3.0, 0.0},
        {"GreaterThan", FL::GreaterThan, 4.0, 3.0, 1.0},
        {"GreaterThan", FL::GreaterThan, 3.0, 3.0, 0.0},
        {"LowerThanEqual", FL::LowerThanEqual, 3.0, 3.0, 1.0},
        {"LowerThanEqual", FL::LowerThanEqual, NaN, 3.0, 0.0},
        {"GreaterThanEqual", FL::GreaterThanEqual, 3.0, 3.0, 1.0},
        {"GreaterThanEqual", FL::GreaterThanEqual, 2.0, 3.0, 0.0},
        {"And", FL::And, 2.0, 0.0, 0.0},
        {"And", FL::And, 2.0, -1.0, 1.0},
        {"Or", FL::Or, 0.0, -1.0, 1.0},
        {"Or", FL::Or, 0.0, 0.0, 0.0},
        {"Modulo", FL::Modulo, 7.9, 3.2, 1.0},
        {"Modulo", FL::Modulo, -7.0, 3.0, -1.0},
        {"Modulo", FL::Modulo, 7.0, -3.0, 1.0},
        {"Modulo", FL::Modulo, 5.0, 0.0, NaN},
        {"Modulo", FL::Modulo, 5.0, 0.9, NaN},
        {"Modulo", FL::Modulo, NaN, 3.0, NaN},
        {"Modulo", FL::Modulo, 5.0, NaN, NaN},
        {"Modulo", FL::Modulo, -2147483648.0, -1.0, 0.0},
        {"Modulo", FL::Modulo, 1e10, 7.0, 1.0},
        {"Modulo", FL::Modulo, 1e10, 1e12, 0.0},
        {"Modulo", FL::Modulo, -1e300, 10.0, -8.0},
        {"X", FL::X, 1.0, 2.0, 1.0},
        {"Y", FL::Y, 1.0, 2.0, 2.0},
    };
    for (const BinaryCase &c : cases) {
        // ExpectResult reports only the name and x, so y is added to the failure message here.
        SCOPED_TRACE(testing::Message() << "y = " << c.y);
        ExpectResult(c.name, c.x, c.function(c.x, c.y), c.expected, Exact);
    }
}

TEST(FunctionsLibrary, RangeFunctionsMapIntoAndOutOfTheUnitInterval) {
    EXPECT_EQ(0.5, Wexel::Math::NormalizeInRange(5, 0, 10));
    // A range of zero width would divide by zero; the result is instead the plain offset 5 - 2 =
    // 3. Values outside the range are not clamped, as 20 in 5 to 15 gives 1.5, and reversed bounds
    // work: (7.5 - 10) / (0 - 10) = 0.25.
    EXPECT_EQ(3.0, Wexel::Math::NormalizeInRange(5, 2, 2));
    EXPECT_EQ(1.5, Wexel::Math::NormalizeInRange(20, 5, 15));
    EXPECT_EQ(0.25, Wexel::Math::NormalizeInRange(7.5, 10, 0));
    EXPECT_EQ(5.0, Wexel::Math::DenormalizeInRange(0.5, 0, 10));
    EXPECT_EQ(25.0, Wexel::Math::DenormalizeInRange(2, 5, 15));
    EXPECT_EQ(7.5, Wexel::Math::DenormalizeInRange(0.25, 10, 0));
}

} // namespace FunctionsLibraryTest
