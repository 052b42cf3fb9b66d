// Run-time type records of interfaces.
#include "Wexel/Core/Runtime/DynamicObject.h"

#include <gtest/gtest.h>

namespace TypeInfoTest {

namespace {

using namespace Wexel::Runtime;

// The name keeps its Runtime qualifier without the outer Wexel one. Asking twice must give the
// same pointer, so records can be compared by address and not by text.
TEST(TypeInfo, DynamicObjectRecordCarriesItsNamespace) {
    const IRTTypeInfo *info = TTypeInfo<IDynamicObject>::GetInstance();
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->GetTypeName(), "Runtime::IDynamicObject");
    EXPECT_STREQ(info->GetTypeID(), "{D8677D56-C42F-4831-BB39-F0F1036244A9}");
    EXPECT_EQ(info, TTypeInfo<IDynamicObject>::GetInstance());
}

} // namespace

} // namespace TypeInfoTest
