#include "Wexel/Math/Functions/FunctionsLibrary.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace Wexel::Math {

namespace {

constexpr double TwoPow63 = 9223372036854775808.0;
constexpr double Int32Low = -2147483648.0;
constexpr double Int32High = 2147483647.0;

// Truncation toward zero into 32 bits, saturated at the ends of the range: a plain cast of an
// out-of-range double is undefined and on x86 yields INT32_MIN whatever the sign. NaN maps to 0
// and is caught by the callers before it gets here.
std::int32_t TruncateToInt32(double x) {
    if (x <= Int32Low)
        return std::numeric_limits<std::int32_t>::min();
    if (x >= Int32High)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(x);
}

// Floor and Ceil work through a 64-bit integer: x truncated toward zero, then moved one step in
// the given direction when x lies on that side of zero and is not integral already. Values
// without a 64-bit counterpart (huge magnitudes, NaN) are integral or hopeless and come back
// unchanged.
double StepToInteger(double x, int direction) {
    if (!(std::fabs(x) < TwoPow63))
        return x;
    const std::int64_t t = static_cast<std::int64_t>(x);
    if (static_cast<double>(t) == x)
        return x;
    return static_cast<double>(x * direction > 0 ? t + direction : t);
}

} // namespace

namespace FunctionsLibrary {

double Identity(double x) {
    return x;
}

double Negate(double x) {
    return -x;
}

double Square(double x) {
    return x * x;
}

double SquareRoot(double x) {
    return x > 0 ? std::sqrt(x) : 0.0;
}

double Exp(double x) {
    return std::exp(x);
}

double Log(double x) {
    return std::log(x);
}

// The normalised curves are evaluated through exp and ln, with ln(B) taken at each call, so that
// stored curves keep the values they always had.
double NormExp(double x) {
    return std::exp(x * 0.6931471805599453) - 1.0;
}

double NormLog(double x) {
    return std::log(x + 1.0) * 1.4426950408889634;
}

double NormExp1(double x) {
    return (std::exp(std::log(11.0) * x) - 1.0) * 0.1;
}

double NormLog1(double x) {
    return std::log(x * 10.0 + 1.0) / std::log(11.0);
}

double NormExp2(double x) {
    return (std::exp(std::log(101.0) * x) - 1.0) * 0.01;
}

double NormLog2(double x) {
    return std::log(x * 100.0 + 1.0) / std::log(101.0);
}

double NormExp3(double x) {
    return (std::exp(std::log(1001.0) * x) - 1.0) * 0.001;
}

double NormLog3(double x) {
    return std::log(x * 1000.0 + 1.0) / std::log(1001.0);
}

double TodB(double x) {
    return std::log10(x) * 20.0;
}

double FromdB(double x) {
    return std::pow(10.0, x * 0.05);
}

double Sin(double x) {
    return std::sin(x);
}

double Cos(double x) {
    return std::cos(x);
}

double Tan(double x) {
    return std::tan(x);
}

double Sinh(double x) {
    return std::sinh(x);
}

double Cosh(double x) {
    return std::cosh(x);
}

double Tanh(double x) {
    return std::tanh(x);
}

double Floor(double x) {
    return StepToInteger(x, -1);
}

double Ceil(double x) {
    return StepToInteger(x, 1);
}

double Round(double x) {
    if (std::isnan(x))
        return x;
    return static_cast<double>(TruncateToInt32(x > 0 ? x + 0.5 : x - 0.5));
}

double Abs(double x) {
    return std::fabs(x);
}

double Not(double x) {
    return x == 0 ? 1.0 : 0.0;
}

double Average(double x, double y) {
    return (x + y) * 0.5;
}

double Max(double x, double y) {
    return x > y ? x : y;
}

double Min(double x, double y) {
    return x < y ? x : y;
}

double Sum(double x, double y) {
    return x + y;
}

double Difference(double x, double y) {
    return x - y;
}

double Product(double x, double y) {
    return x * y;
}

double Power(double x, double y) {
    return std::pow(x, y);
}

double Division(double x, double y) {
    return x / y;
}

double Module(double x, double y) {
    return std::sqrt(x * x + y * y);
}

double Distance(double x, double y) {
    return std::fabs(x - y);
}

double Equality(double x, double y) {
    return x == y ? 1.0 : 0.0;
}

double NotEqual(double x, double y) {
    return x != y ? 1.0 : 0.0;
}

double LowerThan(double x, double y) {
    return x < y ? 1.0 : 0.0;
}

double GreaterThan(double x, double y) {
    return x > y ? 1.0 : 0.0;
}

double LowerThanEqual(double x, double y) {
    return x <= y ? 1.0 : 0.0;
}

double GreaterThanEqual(double x, double y) {
    return x >= y ? 1.0 : 0.0;
}

double And(double x, double y) {
    return x != 0 && y != 0 ? 1.0 : 0.0;
}

double Or(double x, double y) {
    return x != 0 || y != 0 ? 1.0 : 0.0;
}

// An integer remainder by zero would stop the program, and so would INT32_MIN % -1; a divisor that
// truncates to zero (or a NaN operand) gives NaN, as the floating-point remainder does.
double Modulo(double x, double y) {
    if (std::isnan(x) || std::isnan(y))
        return std::numeric_limits<double>::quiet_NaN();
    const std::int64_t divisor = TruncateToInt32(y);
    if (divisor == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return static_cast<double>(TruncateToInt32(x) % divisor);
}

double X(double x, double) {
    return x;
}

double Y(double, double y) {
    return y;
}

} // namespace FunctionsLibrary

double NormalizeInRange(double value, double min, double max) {
    if (max == min)
        return value - min;
    return (value - min) / (max - min);
}

double DenormalizeInRange(double value, double min, double max) {
    return (max - min) * value + min;
}

} // namespace Wexel::Math
