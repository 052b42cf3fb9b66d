/*
 * Tests two compositions that apply an outer function to an inner value: one over a constant, one
 * over a binary function. They are evaluated directly, made by the object factory, and stored and
 * read back through XML. The shared functions are used by many objects at once, so the tests pass
 * 0 to keep a composition from owning them and check afterwards that they still work. The last two
 * tests read a document without its inner member, where a full and a differential stream give
 * different results.
 */
#include "Wexel/Math/Functions/ConstantComposition.h"
#include "Wexel/Math/Functions/BinaryFunctionComposition.h"

#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"
#include "Wexel/Math/Functions/NamedBinaryFunction.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include "Math/Functions/FunctionTestSupport.h"
#include "Support/PolymorphicRoundTrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ConstantCompositionTest {

using namespace Wexel::Math;
using Wexel::Serialization::CTypeSerializer;
using XmlTest::IWriteDataStream;

namespace {

TEST(FunctionCompositions, ApplyTheFunctionToTheInnerValue) {
    const CConstant four(4);
    EXPECT_EQ(2.0, CConstantComposition(GetSharedSquareRootFunction(), &four, 0).GetValue());
    // The inner function runs first: Module of 3 and 4 is 5, and the outer square root makes it
    // sqrt(5).
    const CBinaryFunctionComposition distance(GetSharedSquareRootFunction(), &GetSharedModuleFunction(), 0);
    EXPECT_EQ(std::sqrt(5.0), distance.Compute(3, 4));
    const CBinaryFunctionComposition negated(GetSharedNegateFunction(), &GetSharedPowerFunction(), 0);
    EXPECT_EQ(-8.0, negated.Compute(2, 3));
}

TEST(FunctionCompositions, FactoryDefaultsEvaluateAndNeverDeleteSharedFunctions) {
    // The objects of the first round are destroyed before the second begins, so a shared function
    // deleted with them would show up in the second round or in the check after the loop.
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<IConstant> constant(Wexel::Runtime::CreateObjectAs<IConstant>(CConstantComposition::ClassID));
        std::unique_ptr<IBinaryFunction> surface(
            Wexel::Runtime::CreateObjectAs<IBinaryFunction>(CBinaryFunctionComposition::ClassID));
        ASSERT_TRUE(constant && surface);
        EXPECT_EQ(0.0, constant->GetValue());
        // The default inner function averages, (1 + 4) / 2 = 2.5, and the default outer one passes
        // that on unchanged.
        EXPECT_EQ(2.5, surface->Compute(1, 4));
        const auto &composition = dynamic_cast<CConstantComposition &>(*constant);
        // The two defaults differ in ownership: the constant composition owns an identity function
        // of its own, while the binary one refers to a function it does not own.
        EXPECT_TRUE(composition.GetFunction().IsOwner());
        EXPECT_NE(GetSharedIdentityFunction(), composition.GetFunction().Get());
        EXPECT_FALSE(dynamic_cast<CBinaryFunctionComposition &>(*surface).GetFunction().IsOwner());
    }
    EXPECT_EQ(3.0, GetSharedIdentityFunction()->Compute(3.0));
}

TEST(FunctionCompositions, AreStoredAndReadBack) {
    const CConstant four(4);
    const CConstantComposition constant(GetSharedExpFunction(), &four, 0);
    std::unique_ptr<IConstant> createdConstant = XmlTest::StoreAndCreate<IConstant>(constant);
    ASSERT_TRUE(createdConstant);
    EXPECT_EQ(std::exp(4.0), createdConstant->GetValue());
    // Reading into an existing object must replace its defaults, otherwise GetValue would still
    // give 0 and not exp(4).
    CConstantComposition existingConstant;
    ASSERT_TRUE(XmlTest::RoundTrip(constant, existingConstant));
    EXPECT_EQ(std::exp(4.0), existingConstant.GetValue());

    const CBinaryFunctionComposition surface(GetSharedTanhFunction(), &GetSharedDifferenceFunction(), 0);
    std::unique_ptr<IBinaryFunction> createdSurface = XmlTest::StoreAndCreate<IBinaryFunction>(surface);
    ASSERT_TRUE(createdSurface);
    CBinaryFunctionComposition existingSurface;
    ASSERT_TRUE(XmlTest::RoundTrip(surface, existingSurface));
    // The points are used once as x and once as y, so both arguments pass through the stored inner
    // difference.
    for (double x : FunctionTest::SamplePoints()) {
        EXPECT_TRUE(FunctionTest::SameValue(surface.Compute(x, 0.25), createdSurface->Compute(x, 0.25))) << x;
        EXPECT_TRUE(FunctionTest::SameValue(surface.Compute(1.0, x), existingSurface.Compute(1.0, x))) << x;
    }
    // existingSurface began with an averaging default that reading replaced; the shared average
    // must have survived that.
    EXPECT_EQ(2.5, GetSharedAverageFunction().Compute(2, 3));
}

// Writes the outer function and leaves out the inner member, which sets up the two tests that
// follow.
bool WriteFunctionOnly(IWriteDataStream &s) {
    return s.WriteObject("function", CTypeSerializer(GetSharedNegateFunction()));
}

TEST(FunctionCompositions, MissingInnerMemberOnAFullStreamReadsTheDefault) {
    const CConstant four(4);
    CConstantComposition constant(GetSharedSquareFunction(), &four, 0);
    // The outer function is taken from the stream even though the read reports false, so the
    // result is the negated default constant 0. Comparison treats -0.0 and 0.0 as equal.
    EXPECT_FALSE(XmlTest::Document(&WriteFunctionOnly)->ReadObject("object", constant));
    EXPECT_EQ(-0.0, constant.GetValue());
    EXPECT_TRUE(constant.GetConstFunction().IsOwner());

    CBinaryFunctionComposition surface(GetSharedSquareFunction(), &GetSharedProductFunction(), 0);
    EXPECT_FALSE(XmlTest::Document(&WriteFunctionOnly)->ReadObject("object", surface));
    // Negate comes from the stream and the inner product is replaced by the default average: -(1 +
    // 4) / 2 = -2.5.
    EXPECT_EQ(-2.5, surface.Compute(1, 4));

    CBinaryFunctionComposition empty(GetSharedSquareFunction(), &GetSharedProductFunction(), 0);
    EXPECT_FALSE(XmlTest::Document([](IWriteDataStream &) { return true; })->ReadObject("object", empty));
    // With both members missing both defaults return, so Square over Product, which would give 16,
    // becomes a plain average of 2.5.
    EXPECT_EQ(2.5, empty.Compute(1, 4));
}

TEST(FunctionCompositions, DifferentialStreamKeepsTheMissingInnerMember) {
    const CConstant four(4);
    CConstantComposition constant(GetSharedSquareFunction(), &four, 0);
    // The constant composition reports false here although it keeps its inner constant, while the
    // binary one below reports true for the same document.
    EXPECT_FALSE(XmlTest::Document(&WriteFunctionOnly, true)->ReadObject("object", constant));
    EXPECT_EQ(-4.0, constant.GetValue());
    // The very same object is still referenced, not a copy of it, so four has to outlive the
    // composition.
    EXPECT_EQ(&four, constant.GetConstFunction().Get());

    CBinaryFunctionComposition surface(GetSharedSquareFunction(), &GetSharedProductFunction(), 0);
    EXPECT_TRUE(XmlTest::Document(&WriteFunctionOnly, true)->ReadObject("object", surface));
    // Only the outer function changed: the kept product gives 1 * 4 = 4 and Negate makes it -4.
    EXPECT_EQ(-4.0, surface.Compute(1, 4));
}

} // namespace

} // namespace ConstantCompositionTest
