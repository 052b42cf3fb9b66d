#pragma once

// The plain numeric functions behind the named function objects. They keep no state, allocate
// nothing and take no lock, so the audio code calls them directly (decibel conversions) and any
// thread may call them at any time.
namespace Wexel::Math {

namespace FunctionsLibrary {

// Functions of one variable.
double Identity(double x);
double Negate(double x);
double Square(double x);
// 0 for negative input (and NaN), never NaN.
double SquareRoot(double x);
double Exp(double x);
double Log(double x);
double NormExp(double x);
double NormLog(double x);
double NormExp1(double x);
double NormLog1(double x);
double NormExp2(double x);
double NormLog2(double x);
double NormExp3(double x);
double NormLog3(double x);
double TodB(double x);
double FromdB(double x);
double Sin(double x);
double Cos(double x);
double Tan(double x);
double Sinh(double x);
double Cosh(double x);
double Tanh(double x);
double Floor(double x);
double Ceil(double x);
// Halves away from zero, into the 32-bit integer range (saturated at its ends); NaN stays NaN.
double Round(double x);
double Abs(double x);
double Not(double x);

// Functions of two variables.
double Average(double x, double y);
double Max(double x, double y);
double Min(double x, double y);
double Sum(double x, double y);
double Difference(double x, double y);
double Product(double x, double y);
double Power(double x, double y);
double Division(double x, double y);
double Module(double x, double y);
double Distance(double x, double y);
double Equality(double x, double y);
double NotEqual(double x, double y);
double LowerThan(double x, double y);
double GreaterThan(double x, double y);
double LowerThanEqual(double x, double y);
double GreaterThanEqual(double x, double y);
double And(double x, double y);
double Or(double x, double y);
// The remainder of x and y truncated to 32-bit integers, with the sign of x; NaN when y truncates
// to 0 or an operand is NaN.
double Modulo(double x, double y);
double X(double x, double y);
double Y(double x, double y);

} // namespace FunctionsLibrary

// Maps value from [min, max] to [0, 1]; an empty range gives value - min.
double NormalizeInRange(double value, double min, double max);
// Maps a normalised value back into [min, max].
double DenormalizeInRange(double value, double min, double max);

} // namespace Wexel::Math
