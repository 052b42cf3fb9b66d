/*
 * Tests a constant object that holds one number: reading and setting it, cloning it, and creating
 * it through the factory with the value 0.
 */
#include "Wexel/Math/Functions/Constant.h"

#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Math/Functions/Function.h"

#include <gtest/gtest.h>

#include <memory>

namespace ConstantTest {

using namespace Wexel::Math;

TEST(Constant, HoldsItsValueAndClonesIndependently) {
    CConstant constant(4.5);
    EXPECT_EQ(4.5, constant.GetValue());
    std::unique_ptr<IConstant> clone(constant.Clone());
    constant.SetValue(-1);
    EXPECT_EQ(4.5, clone->GetValue());
    EXPECT_EQ(-1.0, constant.GetValue());
    EXPECT_STREQ("{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}", clone->GetTypeID());
}

TEST(Constant, FactoryMakesAZeroConstantAsAConstantOnly) {
    std::unique_ptr<IConstant> created(Wexel::Runtime::CreateObjectAs<IConstant>(CConstant::ClassID));
    ASSERT_NE(nullptr, created);
    EXPECT_EQ(0.0, created->GetValue());
    // The class is found only under IConstant; asking for a function, or using the call that names
    // no interface, gives null.
    EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectByTypeName(CConstant::ClassID, IFunction::InterfaceID));
    EXPECT_EQ(nullptr, Wexel::Runtime::CreateObject(CConstant::ClassID));
}

} // namespace ConstantTest
