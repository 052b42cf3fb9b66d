/*
 * Checks that the object factory can create plain char, float and double values from their
 * identifiers, and that it refuses every other pair tried here.
 */
#include "Wexel/Core/Serialization/BasicTypes.h"

#include "Wexel/Core/Runtime/ObjectsFactory.h"

#include <gtest/gtest.h>

#include <memory>

namespace BasicTypesTest {

using namespace Wexel::Runtime;

namespace {

// The identifier is passed twice because these types are registered with it as both arguments. The
// unique_ptr takes ownership of the created value and deletes it as a T.
template <class T> void ExpectCreatedAsZero(const char *id) {
    ASSERT_TRUE(IsFactoryRegistered(id, id));
    std::unique_ptr<T> value(static_cast<T *>(CreateObjectByTypeName(id, id)));
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(T(0), *value);
}

TEST(BasicTypes, AreCreatedByTheirOwnIdentifierHoldingZero) {
    ExpectCreatedAsZero<char>("{48317915-FFB3-43b3-BE98-21A9441D79C3}");
    ExpectCreatedAsZero<float>("{D7393EC0-18C1-4733-B0B0-26C5E5CBFBE9}");
    ExpectCreatedAsZero<double>("{78341601-E4A6-4c98-88F4-79B2619C9AE1}");
}

TEST(BasicTypes, OtherPairsCreateNothing) {
    const char *doubleId = "{78341601-E4A6-4c98-88F4-79B2619C9AE1}";
    EXPECT_EQ(nullptr, CreateObjectByTypeName(doubleId, "{48317915-FFB3-43b3-BE98-21A9441D79C3}"));
    // This is the double identifier in lower case, so matching must be case-sensitive.
    EXPECT_EQ(nullptr, CreateObjectByTypeName("{78341601-e4a6-4c98-88f4-79b2619c9ae1}",
                                              "{78341601-e4a6-4c98-88f4-79b2619c9ae1}"));
    EXPECT_EQ(nullptr,
              TObjectFactory<double>::GetInstance()->CreateObject(doubleId, "{D7393EC0-18C1-4733-B0B0-26C5E5CBFBE9}"));
}

} // namespace

} // namespace BasicTypesTest
