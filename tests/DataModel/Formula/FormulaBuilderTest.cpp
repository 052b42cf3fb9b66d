/*
 * Checks that formula text becomes constants, curves of one variable and surfaces of two, and that
 * text which cannot be built yields a null result. Small helpers take over the raw pointers the
 * builders return, so each test frees what it builds. Tables pair formulas with the values they
 * must compute; the other tests look at the composed objects, at numbers outside the double range
 * and at a locale with a decimal comma.
 */
#include "Wexel/DataModel/Formula/FormulaBuilder.h"

#include "Wexel/Math/Functions/ConstantComposition.h"
#include "Wexel/Math/Functions/FunctionsCombination.h"
#include "Wexel/Math/Functions/NamedBinaryFunction.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace FormulaBuilderTest {

using namespace Wexel::Math;

namespace {

// Owns the object the builder returns. A refused formula leaves the pointer empty, so tests check
// it before they use it.
std::unique_ptr<IConstant> Constant(const char *formula) {
    return std::unique_ptr<IConstant>(CConstantFormulaBuilder::CreateFromFormula(formula));
}

std::unique_ptr<IFunction> Curve(const char *formula, const char *variable = "x") {
    return std::unique_ptr<IFunction>(CFunctionFormulaBuilder::CreateFromFormula(formula, variable));
}

std::unique_ptr<IBinaryFunction> Surface(const char *formula, const char *x = "x", const char *y = "y") {
    return std::unique_ptr<IBinaryFunction>(CBinaryFunctionFormulaBuilder::CreateFromFormula(formula, x, y));
}

// Some rows fix how operators group. Powers group from the left, so 2 ^ 3 ^ 2 is 8 ^ 2 = 64 and
// not 2 ^ 9. A leading minus binds tighter than the power, so -2 ^ 2 is 4. The remainder works on
// operands cut to whole numbers: 7.9 % 3.2 is 7 % 3 = 1, where a floating remainder would be 1.5.
TEST(ConstantFormulaBuilder, EvaluatesNumbersOperatorsAndFunctions) {
    const struct {
        const char *formula;
        double value;
    } cases[] = {
        {"pi", 3.141592653589793},
        {"2 * pi", 6.283185307179586},
        {"-3", -3},
        {"true", 1},
        {"false", 0},
        {"007", 7},
        {".5 + 12.25", 12.75},
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"1 - 2 - 3", -4},
        {"7 / 2", 3.5},
        {"2 ^ 3 ^ 2", 64},
        {"-2 ^ 2", 4},
        {"2 ^ -2", 0.25},
        {"7 % 3", 1},
        {"-7 % 3", -1},
        {"7.9 % 3.2", 1},
        {"3 > 2", 1},
        {"3 < 2", 0},
        {"2 <= 2", 1},
        {"2 >= 3", 0},
        {"1 = 1", 1},
        {"1 == 2", 0},
        {"1 != 2", 1},
        {"1 <> 1", 0},
        {"1 and 0", 0},
        {"1 && 2", 1},
        {"0 or 0", 0},
        {"0 || 3", 1},
        {"not 0", 1},
        {"!5", 0},
        {"not (1 > 2) and 2 > 1", 1},
        {"min(3, 4)", 3},
        {"max(3, -4)", 3},
        {"sqrt(16)", 4},
        {"abs(-2.5)", 2.5},
        {"floor(-1.5)", -2},
        {"ceil(1.2)", 2},
        {"round(2.5)", 3},
        {"round(-2.5)", -3},
        {"exp(0)", 1},
        {"log(exp(2))", 2},
        {"sin(pi / 2)", 1},
        {"cos(0)", 1},
        {"tan(0)", 0},
        {"cosh(0)", 1},
        {"sinh(0)", 0},
        {"tanh(0)", 0},
        {"max(min(1, 2) * 10, sqrt(4) ^ 3)", 10},
    };
    for (const auto &c : cases) {
        const auto constant = Constant(c.formula);
        ASSERT_TRUE(constant) << c.formula;
        EXPECT_DOUBLE_EQ(c.value, constant->GetValue()) << c.formula;
    }
}

TEST(ConstantFormulaBuilder, ComposesLibraryFunctionsTheResultOwns) {
    const auto negated = Constant("-3");
    const auto *composition = dynamic_cast<const CConstantComposition *>(negated.get());
    ASSERT_TRUE(composition);
    EXPECT_STREQ(TFunction<&FunctionsLibrary::Negate>::ClassID, composition->GetFunction()->GetTypeID());
    // The composition has the library's function type but not the shared instance, so freeing the
    // result does not touch the function others use.
    EXPECT_NE(GetSharedNegateFunction(), composition->GetFunction().Get());

    const auto product = Constant("2 * pi");
    const auto *combination = dynamic_cast<const CConstantsCombination *>(product.get());
    ASSERT_TRUE(combination);
    EXPECT_EQ(1, combination->GetOwnership());
    EXPECT_STREQ(TBinaryFunction<&FunctionsLibrary::Product>::ClassID, combination->GetCombineFunction().GetTypeID());
    EXPECT_NE(&GetSharedProductFunction(), &combination->GetCombineFunction());

    // Each curve is destroyed at the end of its statement. After three rounds of building and
    // freeing, the shared functions must still compute, which the calls below the loop check.
    for (int round = 0; round < 3; ++round)
        EXPECT_TRUE(Curve("sin(-x) + min(x, 1) * (x > 0) - not x"));
    EXPECT_EQ(1.0, GetSharedMinFunction().Compute(1, 2));
    EXPECT_EQ(0.0, GetSharedSinFunction()->Compute(0));
    EXPECT_EQ(-2.0, GetSharedNegateFunction()->Compute(2));
}

// A variable's name may contain a full stop, as in gain.value. The name pi stays the constant even
// when the variable is called pi, so x = 7 still gives 3.14159.
TEST(FunctionFormulaBuilder, BuildsCurvesOfTheNamedVariable) {
    const struct {
        const char *formula;
        const char *variable;
        double x;
        double value;
    } cases[] = {
        {"sin(x)", "x", 0.5, std::sin(0.5)},
        {"max(x, 2)", "x", 1, 2},
        {"max(x, 2)", "x", 3, 3},
        {"t * t - 1", "t", 3, 8},
        {"gain.value * 2", "gain.value", 3, 6},
        {"2", "x", 5, 2},
        {"pi * x", "x", 2, 6.283185307179586},
        {"x > 0.5", "x", 0.7, 1},
        {"-x ^ 2", "x", 3, 9},
        {"not x", "x", 0, 1},
        {"exp(log(x)) + x % 2", "x", 5, 6},
        {"pi", "pi", 7, 3.141592653589793},
    };
    for (const auto &c : cases) {
        const auto curve = Curve(c.formula, c.variable);
        ASSERT_TRUE(curve) << c.formula;
        EXPECT_DOUBLE_EQ(c.value, curve->Compute(c.x)) << c.formula;
    }
}

// When both variables have the same name, the first one gets it: x + 1 at (2, 9) is 3 and not 10.
TEST(BinaryFunctionFormulaBuilder, BuildsSurfacesOfTheTwoNamedVariables) {
    const struct {
        const char *formula;
        const char *x;
        const char *y;
        double xValue;
        double yValue;
        double value;
    } cases[] = {
        {"x - y", "x", "y", 1, 3, -2},
        {"sqrt(x * x + y * y)", "x", "y", 3, 4, 5},
        {"max(x, y) - min(x, y)", "x", "y", 2, 7, 5},
        {"a / b", "a", "b", 1, 4, 0.25},
        {"-(x ^ y)", "x", "y", 2, 3, -8},
        {"x < y or x = 0", "x", "y", 0, -1, 1},
        {"x + 1", "x", "x", 2, 9, 3},
        {"7", "x", "y", 1, 2, 7},
    };
    for (const auto &c : cases) {
        const auto surface = Surface(c.formula, c.x, c.y);
        ASSERT_TRUE(surface) << c.formula;
        EXPECT_DOUBLE_EQ(c.value, surface->Compute(c.xValue, c.yValue)) << c.formula;
    }
}

// One bad part refuses the whole formula: text left over after a complete expression, an unknown
// name, a wrong number of arguments or a quoted operand. Names must match exactly, so pie is not
// pi and X is not x.
TEST(FormulaBuilders, RefuseWhatTheyCannotBuild) {
    const char *const constants[] = {
        nullptr,        "",     "1 +", "1 + 2 3", "sin(1) )",     "x",       "sin()",    "sin(1, 2)", "min(1)",
        "max(1, 2, 3)", "f(1)", "f()", "'text'",  "#2024-01-31#", "1 + 'a'", "sin('a')", "- -1",      "pie",
    };
    for (const char *formula : constants)
        EXPECT_FALSE(Constant(formula)) << (formula ? formula : "null");

    EXPECT_FALSE(Curve("sin(x)", "y"));
    EXPECT_FALSE(Curve("sin(x)", nullptr));
    EXPECT_FALSE(Curve("x + y"));
    EXPECT_FALSE(Curve("X"));
    EXPECT_FALSE(Curve(nullptr));
    EXPECT_FALSE(Surface("x + z"));
    EXPECT_FALSE(Surface("x 1"));
    EXPECT_FALSE(Surface(nullptr));
}

TEST(ConstantFormulaBuilder, NumbersBeyondTheDoubleRangeBecomeInfinityOrZero) {
    // The first number is about 1e400, above the largest double of about 1.8e308; the second is
    // 1e-401, below the smallest positive one. The third has no full stop, and its leading zeros
    // add nothing to its 400 nines.
    const std::string huge = "1" + std::string(400, '0') + ".5";
    const std::string tiny = "0." + std::string(400, '0') + "1";
    const std::string hugeInteger = "000" + std::string(400, '9');
    const auto hugeConstant = Constant(huge.c_str()), tinyConstant = Constant(tiny.c_str()),
               hugeIntegerConstant = Constant(hugeInteger.c_str());
    ASSERT_TRUE(hugeConstant && tinyConstant && hugeIntegerConstant);
    EXPECT_EQ(std::numeric_limits<double>::infinity(), hugeConstant->GetValue());
    EXPECT_EQ(0.0, tinyConstant->GetValue());
    EXPECT_EQ(std::numeric_limits<double>::infinity(), hugeIntegerConstant->GetValue());
}

TEST(FormulaBuilders, ReadNumbersWithAFullStopWhateverTheLocale) {
    // The string setlocale returns may be overwritten by a later call, so it is copied before the
    // locale changes.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "German") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    const auto constant = Constant("1.5 + .25");
    // Restored before the checks: a failing ASSERT_TRUE returns at once and would leave the
    // decimal comma to the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(constant);
    EXPECT_EQ(1.75, constant->GetValue());
}

} // namespace

} // namespace FormulaBuilderTest
