/*
 * Tests the curve and the surface that return one fixed value whatever their arguments are. The
 * factory creates each from its class identifier, but only when asked for the interface that class
 * implements. Clones and copies carry their own value, so a later SetValue on the original does
 * not reach them.
 */
#include "Wexel/Math/Functions/ConstantFunction.h"

#include "Wexel/Core/Runtime/ObjectsFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace ConstantFunctionTest {

using namespace Wexel::Math;

TEST(ConstantFunction, IgnoresItsArguments) {
    const CConstantFunction curve(2.5);
    const CConstantBinaryFunction surface(2.5);
    for (double x : {-1e9, 0.0, 3.0, 1e300}) {
        EXPECT_EQ(2.5, curve.Compute(x));
        EXPECT_EQ(2.5, surface.Compute(x, -x));
    }
}

TEST(ConstantFunction, FactoryMakesZeroConstantsUnderTheirOwnInterface) {
    std::unique_ptr<IFunction> curve(Wexel::Runtime::CreateObjectAs<IFunction>(CConstantFunction::ClassID));
    ASSERT_NE(nullptr, curve);
    EXPECT_EQ(0.0, curve->Compute(5));
    EXPECT_STREQ("{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}", curve->GetTypeID());

    std::unique_ptr<IBinaryFunction> surface(
        Wexel::Runtime::CreateObjectAs<IBinaryFunction>(CConstantBinaryFunction::ClassID));
    ASSERT_NE(nullptr, surface);
    EXPECT_EQ(0.0, surface->Compute(5, 6));
    EXPECT_STREQ("{D21815E0-885C-4996-B493-90E08E953055}", surface->GetTypeID());

    // A known identifier requested under the other interface gives null, not an object of the
    // wrong kind.
    EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectAs<IBinaryFunction>(CConstantFunction::ClassID));
    EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectAs<IFunction>(CConstantBinaryFunction::ClassID));
    // The same identifier in lower case is not found: identifiers are matched with their case.
    EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectAs<IFunction>("{72e2e475-5248-41cb-bbe2-9e1f1e4baf30}"));
}

TEST(ConstantFunction, ClonesAndCopiesAreIndependent) {
    CConstantFunction original(1.5);
    std::unique_ptr<IFunction> clone(original.Clone());
    CConstantFunction copy(original);
    // Changed after cloning and copying, so a value shared between the objects would show as -4 in
    // the checks below.
    original.SetValue(-4);
    EXPECT_EQ(1.5, clone->Compute(0));
    EXPECT_EQ(1.5, copy.GetValue());
    EXPECT_NE(copy, original);
    copy = original;
    EXPECT_EQ(copy, original);

    CConstantBinaryFunction surface(1.5);
    std::unique_ptr<IBinaryFunction> surfaceClone(surface.Clone());
    surface.SetValue(9);
    EXPECT_EQ(1.5, surfaceClone->Compute(0, 0));
    EXPECT_EQ(CConstantBinaryFunction(9), surface);
}

} // namespace ConstantFunctionTest
