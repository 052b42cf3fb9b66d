/*
 * Checks formulas whose unknown names become parameters that can be set after the formula is
 * built. The helpers build a constant, a curve or a surface, and ExpectNames compares the names
 * found for each of the three kinds of parameter. The tests then set parameters and compute the
 * same function again, so they show that a new value reaches each use of its name. One test counts
 * live function objects to check who owns a curve that was passed in.
 */
#include "Wexel/DataModel/Formula/ParametrizedFormulaBuilder.h"

#include "Math/Functions/TrackedFunction.h"
#include "Wexel/Math/Functions/NamedBinaryFunction.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace ParametrizedFormulaBuilderTest {

using namespace Wexel::Math;
using FunctionTest::CTrackedFunction;

namespace {

using Names = std::set<std::string>;

// Takes ownership of the iterator and frees it on return. Names are copied into strings, so they
// are compared by text and not by pointer, and the order in which they come does not matter.
Names Collect(Wexel::Containers::IConstValueIterator<const char *> *names) {
    std::unique_ptr<Wexel::Containers::IConstValueIterator<const char *>> iterator(names);
    Names collected;
    for (iterator->Reset(); !iterator->IsDone(); iterator->Next())
        collected.insert(iterator->GetValue());
    return collected;
}

template <class I> void ExpectNames(const TIParametrizedFunction<I> &f, Names values, Names curves, Names surfaces) {
    EXPECT_EQ(values, Collect(f.GetConstantParameterNames()));
    EXPECT_EQ(curves, Collect(f.GetCurveParameterNames()));
    EXPECT_EQ(surfaces, Collect(f.GetSurfaceParameterNames()));
}

std::unique_ptr<TIParametrizedFunction<IConstant>> ConstantFormula(const char *formula) {
    return std::unique_ptr<TIParametrizedFunction<IConstant>>(
        TParametrizedFunctionFormulaBuilder<IConstant>::CreateFromFormula(formula));
}

std::unique_ptr<TIParametrizedFunction<IFunction>> CurveFormula(const char *formula, const char *variable = "x") {
    return std::unique_ptr<TIParametrizedFunction<IFunction>>(
        CParametrizedFunctionFormulaBuilder::CreateFromFormula(formula, variable));
}

std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> SurfaceFormula(const char *formula, const char *x = "x",
                                                                        const char *y = "y") {
    return std::unique_ptr<TIParametrizedFunction<IBinaryFunction>>(
        CParametrizedBinaryFunctionFormulaBuilder::CreateFromFormula(formula, x, y));
}

TEST(ParametrizedFormulaBuilder, EveryUseOfANameFollowsItsValue) {
    const auto f = CurveFormula("gain * x + gain");
    ASSERT_TRUE(f);
    ExpectNames(*f, {"gain"}, {}, {});
    // A constant that was not set counts as 0, so the result is 0 * 3 + 0. With gain at 2 it is 2
    // * 3 + 2 = 8, and with -1 it is -3 - 1 = -4.
    EXPECT_EQ(0.0, f->GetFunction()->Compute(3));
    EXPECT_TRUE(f->SetParameter("gain", 2.0));
    EXPECT_EQ(8.0, f->GetFunction()->Compute(3));
    EXPECT_TRUE(f->SetParameter("gain", -1.0));
    EXPECT_EQ(-4.0, f->GetFunction()->Compute(3));

    // Refused are a name the formula does not use, its variable, a null name, and a curve or
    // surface given to a constant. None of these calls may disturb the value set before, so the
    // result stays -4.
    EXPECT_FALSE(f->SetParameter("other", 1.0));
    EXPECT_FALSE(f->SetParameter("x", 1.0));
    EXPECT_FALSE(f->SetParameter(nullptr, 1.0));
    EXPECT_FALSE(f->SetParameter("gain", *GetSharedSquareFunction()));
    EXPECT_FALSE(f->SetParameter("gain", GetSharedProductFunction()));
    EXPECT_EQ(-4.0, f->GetFunction()->Compute(3));
}

TEST(ParametrizedFormulaBuilder, NamesOfEveryKindInConstantsCurvesAndSurfaces) {
    const auto constant = ConstantFormula("a + b * a - shape(a) + mix(b, 1) + sin(pi)");
    ASSERT_TRUE(constant);
    ExpectNames(*constant, {"a", "b"}, {"shape"}, {"mix"});
    EXPECT_TRUE(constant->SetParameter("a", 1.0));
    EXPECT_TRUE(constant->SetParameter("b", 2.0));
    // With a = 1 and b = 2, shape is unset and returns its argument 1, and mix is unset and
    // averages 2 and 1 to 1.5.
    EXPECT_DOUBLE_EQ(1 + 2 * 1 - 1 + 1.5 + std::sin(3.141592653589793), constant->GetFunction()->GetValue());

    const auto surface = SurfaceFormula("u * k + v - warp(u, v)", "u", "v");
    ASSERT_TRUE(surface);
    ExpectNames(*surface, {"k"}, {}, {"warp"});
    EXPECT_TRUE(surface->SetParameter("k", 10.0));
    // The unset warp averages 2 and 4 to 3, so the result is 20 + 4 - 3 = 21.
    EXPECT_DOUBLE_EQ(2 * 10 + 4 - 3, surface->GetFunction()->Compute(2, 4));

    // The library's names, "pi" and the variables keep their meaning; other names are parameters,
    // whatever they are called with.
    const auto curve = CurveFormula("sin + min(x) + sin(x, 1) + t", "t");
    ASSERT_TRUE(curve);
    // The number of arguments picks the kind: none makes a constant, one a curve, two a surface.
    // The name sin is therefore in two sets at once, and x is a plain constant because the
    // variable here is t.
    ExpectNames(*curve, {"sin", "x"}, {"min"}, {"sin"});
}

TEST(ParametrizedFormulaBuilder, UnsetCurvesAreTheIdentityAndUnsetSurfacesTheAverage) {
    const auto f = CurveFormula("shape(x * 2) + mix(x, 4)");
    ASSERT_TRUE(f);
    EXPECT_EQ(6.0 + 3.5, f->GetFunction()->Compute(3));

    EXPECT_TRUE(f->SetParameter("shape", *GetSharedSquareFunction()));
    EXPECT_TRUE(f->SetParameter("mix", GetSharedProductFunction()));
    // At x = 3 the square of 6 is 36 and the product of 3 and 4 is 12.
    EXPECT_EQ(36.0 + 12.0, f->GetFunction()->Compute(3));
    EXPECT_FALSE(f->SetParameter("mix", *GetSharedSquareFunction()));
    EXPECT_FALSE(f->SetParameter("shape", GetSharedProductFunction()));
}

TEST(ParametrizedFormulaBuilder, AllUsesShareOneCloneOfACurveFreedWhenReplacedOrDestroyed) {
    // Counts are taken relative to this one, so tracked functions alive elsewhere do not matter.
    const int alive = CTrackedFunction::Alive();
    {
        const CTrackedFunction triple(3);
        auto f = CurveFormula("shape(x) + shape(1) + shape(shape(2))");
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->SetParameter("shape", triple));
        // One object is the local triple, the other the single clone that serves all four uses of
        // shape.
        EXPECT_EQ(alive + 2, CTrackedFunction::Alive());
        EXPECT_EQ(6.0 + 3.0 + 18.0, f->GetFunction()->Compute(2));

        EXPECT_TRUE(f->SetParameter("shape", CTrackedFunction(-1)));
        // The temporary is gone after its statement and the first clone was freed, which leaves
        // the local triple and the new clone.
        EXPECT_EQ(alive + 2, CTrackedFunction::Alive());
        EXPECT_EQ(-2.0 - 1.0 + 2.0, f->GetFunction()->Compute(2));

        // A copy of the function keeps the curve after the formula is gone.
        std::unique_ptr<IFunction> copy(f->GetFunction()->Clone());
        f.reset();
        EXPECT_EQ(-2.0 - 1.0 + 2.0, copy->Compute(2));
    }
    EXPECT_EQ(alive, CTrackedFunction::Alive());
}

TEST(ParametrizedFormulaBuilder, RefusesInvalidFormulasWithoutParameters) {
    const char *const formulas[] = {nullptr, "", "gain +", "'a' + b", "f()", "f(1, 2, 3)", "a b", "sin()", "#1#"};
    for (const char *formula : formulas) {
        EXPECT_FALSE(ConstantFormula(formula)) << (formula ? formula : "null");
        EXPECT_FALSE(CurveFormula(formula)) << (formula ? formula : "null");
        EXPECT_FALSE(SurfaceFormula(formula)) << (formula ? formula : "null");
    }
}

TEST(ParametrizedFormulaBuilder, DeeplyNestedCallsThatFailAreRefusedAtOnce) {
    // A library call whose argument fails is not tried again as a parameter: nesting would double
    // the work at every level.
    std::string formula = "'a'";
    // If each level tried its argument twice, 60 levels would mean 2 ^ 60 attempts and the test
    // would not end.
    for (int depth = 0; depth < 60; ++depth)
        formula = "sin(" + formula + ")";
    EXPECT_FALSE(CurveFormula(formula.c_str()));
}

} // namespace

} // namespace ParametrizedFormulaBuilderTest
