// The stored constant and both constant functions keep one double under "value".

#include "Wexel/Math/Functions/StoredValue.h"

#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/Math/Functions/Constant.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

#include <gtest/gtest.h>

#include <cmath>

namespace StoredValueTest {

using namespace Wexel::Math;
using Wexel::Serialization::CXmlDataObject;

namespace {

// A document without a readable value: a full read resets the value to 0 and fails, a
// differential one keeps it and succeeds.
template <class T> void ExpectOnlyAFullReadResets(CXmlDataObject &document) {
    // Starts at 7 so that both outcomes show: a value left alone would still be 7, while the
    // failed full read must leave 0.
    T constant(7);
    EXPECT_FALSE(constant.DeSerializeFrom(document));
    EXPECT_EQ(0.0, constant.GetValue());

    // The same document is read again, so the mode alone accounts for the different outcome. The
    // value has to be set to 7 again because the full read above cleared it.
    document.SetDifferential(true);
    constant.SetValue(7);
    EXPECT_TRUE(constant.DeSerializeFrom(document));
    EXPECT_EQ(7.0, constant.GetValue());
}

} // namespace

template <class T> class StoredValue : public testing::Test {};
using ClassesWithAStoredValue = testing::Types<CConstant, CConstantFunction, CConstantBinaryFunction>;
TYPED_TEST_SUITE(StoredValue, ClassesWithAStoredValue);

TYPED_TEST(StoredValue, ValueIsWrittenAndReadBack) {
    // 0.1 has no exact binary form, 1e300 is far beyond the range of a float, and -0.0 differs
    // from 0.0 in nothing but its sign.
    for (double value : {-3.25, 0.1, 1e300, -0.0}) {
        SCOPED_TRACE(value);
        CXmlDataObject document("Root", 0);
        ASSERT_TRUE(TypeParam(value).SerializeTo(document));
        double stored = 0;
        ASSERT_TRUE(document.ReadDouble("value", &stored));
        EXPECT_EQ(value, stored);

        // 3 is not among the written values, so a read that changed nothing would fail the
        // comparison.
        TypeParam read(3);
        EXPECT_TRUE(read.DeSerializeFrom(document));
        EXPECT_EQ(value, read.GetValue());
        // -0.0 == 0.0 holds, so the comparison above would miss a lost sign.
        EXPECT_EQ(std::signbit(value), std::signbit(read.GetValue()));
    }
}

TYPED_TEST(StoredValue, MissingValueResetsOnlyAFullRead) {
    CXmlDataObject empty("Root", 0);
    ExpectOnlyAFullReadResets<TypeParam>(empty);
}

TYPED_TEST(StoredValue, UnreadableValueIsTreatedAsMissing) {
    CXmlDataObject document("Root", 0);
    ASSERT_TRUE(document.WriteString("value", "seven"));
    ExpectOnlyAFullReadResets<TypeParam>(document);
}

} // namespace StoredValueTest
