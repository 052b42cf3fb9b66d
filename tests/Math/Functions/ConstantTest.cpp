#include "Wexel/Math/Functions/Constant.h"

#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Core/Serialization/XmlDataObject.h"
#include "Wexel/Math/Functions/Function.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Wexel::Math;
using Wexel::Serialization::CXmlDataObject;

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
    EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectByTypeName(CConstant::ClassID, IFunction::InterfaceID));
    EXPECT_EQ(nullptr, Wexel::Runtime::CreateObject(CConstant::ClassID));
}

TEST(Constant, ValueIsWrittenAndReadBack) {
    CXmlDataObject document("Root", 0);
    ASSERT_TRUE(CConstant(0.1).SerializeTo(document));
    CConstant read(3);
    EXPECT_TRUE(read.DeSerializeFrom(document));
    EXPECT_EQ(0.1, read.GetValue());
}

TEST(Constant, MissingValueResetsOnlyAFullRead) {
    CXmlDataObject empty("Root", 0);
    CConstant constant(7);
    EXPECT_FALSE(constant.DeSerializeFrom(empty));
    EXPECT_EQ(0.0, constant.GetValue());

    empty.SetDifferential(true);
    constant.SetValue(7);
    EXPECT_TRUE(constant.DeSerializeFrom(empty));
    EXPECT_EQ(7.0, constant.GetValue());
}
