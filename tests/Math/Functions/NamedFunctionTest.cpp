/*
 * Runs the same checks over each one-argument function in a shared table: its shared instance, its
 * clone and the object made from its class id must all agree with the library function. Creation
 * goes through the runtime lookup in one test and straight to a single factory in another, so a
 * wrong id or interface has to be turned down at both levels.
 */
#include "Wexel/Math/Functions/NamedFunction.h"

#include "FunctionTestSupport.h"
#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Math/Functions/BinaryFunction.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <set>
#include <string>

namespace NamedFunctionTest {

using namespace Wexel::Math;
using FunctionTest::NamedFunction;
using FunctionTest::NamedFunctions;
using FunctionTest::SameValue;
using FunctionTest::SamplePoints;

namespace {

// Flips each letter and leaves digits and punctuation alone, so "aB3" becomes "Ab3". An id with
// letters therefore changes whichever case it is written in; one without letters would come back
// the same.
std::string WithCaseSwapped(const char *id) {
    std::string swapped(id);
    for (char &c : swapped)
        c = std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c);
    return swapped;
}

} // namespace

TEST(NamedFunction, SharedInstancesComputeTheirLibraryFunction) {
    for (const NamedFunction &f : NamedFunctions) {
        SCOPED_TRACE(f.name);
        const IFunction *shared = f.shared();
        ASSERT_NE(nullptr, shared);
        // The getter must return one lasting object, since callers compare these pointers to tell
        // functions apart.
        EXPECT_EQ(shared, f.shared());
        EXPECT_STREQ(f.classId, shared->GetTypeID());
        for (double x : SamplePoints())
            EXPECT_TRUE(SameValue(f.library(x), shared->Compute(x))) << "at " << x;
    }
}

TEST(NamedFunction, ClonesAreIndependentObjectsOfTheSameClass) {
    for (const NamedFunction &f : NamedFunctions) {
        SCOPED_TRACE(f.name);
        std::unique_ptr<IFunction> clone(f.shared()->Clone());
        ASSERT_NE(nullptr, clone);
        EXPECT_NE(f.shared(), clone.get());
        EXPECT_STREQ(f.shared()->GetTypeID(), clone->GetTypeID());
        // The clone goes first, and the shared function must still compute afterwards.
        clone.reset();
        EXPECT_TRUE(SameValue(f.library(0.3), f.shared()->Compute(0.3)));
    }
}

TEST(NamedFunction, EveryClassIsCreatedByItsIdentifierAsAFunctionOnly) {
    std::set<std::string> identifiers;
    for (const NamedFunction &f : NamedFunctions) {
        SCOPED_TRACE(f.name);
        identifiers.insert(f.classId);
        std::unique_ptr<IFunction> created(Wexel::Runtime::CreateObjectAs<IFunction>(f.classId));
        ASSERT_NE(nullptr, created);
        EXPECT_STREQ(f.classId, created->GetTypeID());
        for (double x : SamplePoints())
            EXPECT_TRUE(SameValue(f.library(x), created->Compute(x))) << "at " << x;

        // Three requests that must fail although the class exists: the two-argument interface, no
        // interface at all, and an id in the wrong case.
        EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectByTypeName(f.classId, IBinaryFunction::InterfaceID));
        EXPECT_EQ(nullptr, Wexel::Runtime::CreateObject(f.classId));
        EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectAs<IFunction>(WithCaseSwapped(f.classId).c_str()));
    }
    // A class id used twice would make the set smaller than the table.
    EXPECT_EQ(std::size(NamedFunctions), identifiers.size());
}

TEST(NamedFunction, FactoryCreatesOnlyItsOwnClass) {
    // Asks the factory for Sin directly, so a refusal comes from its own check of id and interface
    // and not from the lookup among factories.
    Wexel::Runtime::IObjectFactory *sinFactory =
        Wexel::Runtime::TObjectFactory<TFunction<&FunctionsLibrary::Sin>, IFunction>::GetInstance();
    const char *sinId = TFunction<&FunctionsLibrary::Sin>::ClassID;
    const char *cosId = TFunction<&FunctionsLibrary::Cos>::ClassID;
    EXPECT_EQ(nullptr, sinFactory->CreateObject(cosId, IFunction::InterfaceID));
    EXPECT_EQ(nullptr, sinFactory->CreateObject(sinId, IBinaryFunction::InterfaceID));
    EXPECT_EQ(nullptr, sinFactory->CreateObject(WithCaseSwapped(sinId).c_str(), IFunction::InterfaceID));
    EXPECT_EQ(nullptr, sinFactory->CreateObject(sinId));
    // Only the exact id together with the IFunction interface yields an object. The cast fits
    // because the same interface is named in the call, and the caller owns the result.
    std::unique_ptr<IFunction> sin(static_cast<IFunction *>(sinFactory->CreateObject(sinId, IFunction::InterfaceID)));
    ASSERT_NE(nullptr, sin);
    // Exact equality holds because both sides run the same library function on the same argument.
    EXPECT_EQ(FunctionsLibrary::Sin(1.0), sin->Compute(1.0));
}

} // namespace NamedFunctionTest
