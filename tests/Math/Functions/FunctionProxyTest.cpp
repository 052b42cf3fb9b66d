/*
 * Tests proxies that pass their arguments to an inner function and fall back to a shared default
 * when they have none: identity for curves, average for surfaces. The second argument of
 * SetFunction and of the constructors says whether the proxy takes ownership, 1 for a new object
 * and 0 for a shared or local one. Copies own a clone of the inner function. The storage tests
 * cover a normal round trip, a missing value on both kinds of stream, and a value stored as null.
 */
#include "Wexel/Math/Functions/FunctionProxy.h"

#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"
#include "Wexel/Math/Functions/ConstantFunction.h"
#include "Wexel/Math/Functions/NamedBinaryFunction.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include "Math/Functions/FunctionTestSupport.h"
#include "Support/PolymorphicRoundTrip.h"

#include <gtest/gtest.h>

#include <memory>

namespace FunctionProxyTest {

using namespace Wexel::Math;
using XmlTest::IWriteDataStream;

namespace {

TEST(FunctionProxy, ForwardsToTheInnerFunctionOrToTheSharedDefault) {
    CFunctionProxy proxy;
    EXPECT_EQ(GetSharedIdentityFunction(), &proxy.GetFunction());
    EXPECT_EQ(-3.5, proxy.Compute(-3.5));
    // Passed with 0 because the shared square must outlive this proxy; the new object below is
    // passed with 1 and belongs to the proxy from then on.
    proxy.SetFunction(GetSharedSquareFunction(), 0);
    EXPECT_EQ(9.0, proxy.Compute(-3));
    proxy.SetFunction(new CConstantFunction(6), 1);
    EXPECT_EQ(6.0, proxy.Compute(-3));
    // Null is a valid argument that brings the default back, so -3 comes out unchanged and not as
    // the constant 6.
    proxy.SetFunction(nullptr, 1);
    EXPECT_EQ(-3.0, proxy.Compute(-3));

    CBinaryFunctionProxy surface;
    EXPECT_EQ(2.5, surface.Compute(1, 4));
    surface.SetFunction(&GetSharedMaxFunction(), 0);
    EXPECT_EQ(4.0, surface.Compute(1, 4));
}

TEST(FunctionProxy, FactoriesMakeProxiesOfTheDefaults) {
    std::unique_ptr<IFunction> proxy(Wexel::Runtime::CreateObjectAs<IFunction>(CFunctionProxy::ClassID));
    std::unique_ptr<IBinaryFunction> surface(
        Wexel::Runtime::CreateObjectAs<IBinaryFunction>(CBinaryFunctionProxy::ClassID));
    ASSERT_TRUE(proxy && surface);
    EXPECT_EQ(7.0, proxy->Compute(7));
    EXPECT_EQ(2.5, surface->Compute(1, 4));
    // The proxies are destroyed first, so the two checks that follow show that their defaults were
    // not deleted with them.
    proxy.reset();
    surface.reset();
    EXPECT_EQ(7.0, GetSharedIdentityFunction()->Compute(7));
    EXPECT_EQ(2.5, GetSharedAverageFunction().Compute(1, 4));
}

TEST(FunctionProxy, CopiesOwnAClone) {
    const CConstantFunction two(2);
    const CFunctionProxy proxy(&two, 0);
    std::unique_ptr<CFunctionProxy> copy(proxy.Clone());
    // The original only borrows the local constant, yet its copy is an owner, so the copy does not
    // depend on the lifetime of two.
    EXPECT_TRUE(copy->GetHolder().IsOwner());
    EXPECT_NE(&two, &copy->GetFunction());
    EXPECT_EQ(2.0, copy->Compute(0));
}

TEST(FunctionProxy, IsStoredAndReadBack) {
    const CFunctionProxy proxy(GetSharedCoshFunction(), 0);
    std::unique_ptr<IFunction> created = XmlTest::StoreAndCreate<IFunction>(proxy);
    ASSERT_TRUE(created);
    // Starts with the shared identity as its inner function; reading has to put the stored
    // function in its place without writing to or deleting the shared one.
    CFunctionProxy existing;
    ASSERT_TRUE(XmlTest::RoundTrip(proxy, existing));

    const CConstantBinaryFunction half(0.5);
    const CBinaryFunctionProxy surface(&half, 0);
    std::unique_ptr<IBinaryFunction> createdSurface = XmlTest::StoreAndCreate<IBinaryFunction>(surface);
    ASSERT_TRUE(createdSurface);
    CBinaryFunctionProxy existingSurface;
    ASSERT_TRUE(XmlTest::RoundTrip(surface, existingSurface));
    for (double x : FunctionTest::SamplePoints()) {
        EXPECT_TRUE(FunctionTest::SameValue(proxy.Compute(x), created->Compute(x))) << x;
        EXPECT_TRUE(FunctionTest::SameValue(proxy.Compute(x), existing.Compute(x))) << x;
        EXPECT_EQ(0.5, createdSurface->Compute(x, x));
        EXPECT_EQ(0.5, existingSurface.Compute(x, 1));
    }
    EXPECT_EQ(1.0, GetSharedCoshFunction()->Compute(0));
}

TEST(FunctionProxy, MissingValueFallsBackToTheDefaultOnlyOnAFullStream) {
    auto nothing = [](IWriteDataStream &) { return true; };
    CFunctionProxy full(new CConstantFunction(6), 1);
    // On a full stream the missing member makes the read report false and also drops the constant
    // 6, so 5 passes through the default identity.
    EXPECT_FALSE(XmlTest::Document(nothing)->ReadObject("object", full));
    EXPECT_EQ(5.0, full.Compute(5));
    CBinaryFunctionProxy fullSurface(&GetSharedMaxFunction(), 0);
    EXPECT_FALSE(XmlTest::Document(nothing)->ReadObject("object", fullSurface));
    EXPECT_EQ(2.5, fullSurface.Compute(1, 4));

    CFunctionProxy differential(new CConstantFunction(6), 1);
    // A differential stream carries only changes, so a missing member means unchanged: the read
    // succeeds and the constant 6 stays.
    EXPECT_TRUE(XmlTest::Document(nothing, true)->ReadObject("object", differential));
    EXPECT_EQ(6.0, differential.Compute(5));
}

TEST(FunctionProxy, ValueStoredAsNullKeepsTheInnerFunction) {
    CFunctionProxy proxy(GetSharedSquareFunction(), 0);
    auto nullValue = [](IWriteDataStream &s) {
        return s.WriteObject("value", Wexel::Serialization::CTypeSerializer(nullptr));
    };
    // A null that is present differs from a missing member: even on a full stream the read
    // succeeds and the square stays, giving 3 * 3 = 9.
    EXPECT_TRUE(XmlTest::Document(nullValue)->ReadObject("object", proxy));
    EXPECT_EQ(9.0, proxy.Compute(3));
}

} // namespace

} // namespace FunctionProxyTest
