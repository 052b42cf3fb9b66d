/*
 * Runs one set of checks over a table of two-argument functions, each listed with its library
 * function, class id and shared getter. The library function supplies the expected value, and
 * shared instances, clones and factory-made objects must all match it. Separate fixed examples
 * check the order of the arguments, which the table alone leaves to the eye.
 */
#include "Wexel/Math/Functions/NamedBinaryFunction.h"

#include "FunctionTestSupport.h"
#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Math/Functions/Function.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace NamedBinaryFunctionTest {

using namespace Wexel::Math;
using FunctionTest::NamedBinaryFunction;
using FunctionTest::NamedBinaryFunctions;
using FunctionTest::SameValue;
using FunctionTest::SamplePoints;

namespace {

// A coarser grid than the one-variable tests: every pair of it is evaluated.
std::vector<double> GridPoints() {
    std::vector<double> grid;
    // Taking each third sample leaves about a ninth of the pairs.
    for (std::size_t i = 0; i < SamplePoints().size(); i += 3)
        grid.push_back(SamplePoints()[i]);
    return grid;
}

} // namespace

TEST(NamedBinaryFunction, SharedInstancesComputeTheirLibraryFunction) {
    const std::vector<double> grid = GridPoints();
    for (const NamedBinaryFunction &f : NamedBinaryFunctions) {
        SCOPED_TRACE(f.name);
        const IBinaryFunction &shared = f.shared();
        // Two calls must return the same address, so the getter may not build a new object each
        // time.
        EXPECT_EQ(&shared, &f.shared());
        EXPECT_STREQ(f.classId, shared.GetTypeID());
        for (double x : grid)
            for (double y : grid)
                EXPECT_TRUE(SameValue(f.library(x, y), shared.Compute(x, y))) << "at " << x << ", " << y;
    }
}

// Swapped arguments would show in the first five lines: power would give 9 instead of 8, and the
// difference 1 instead of -1. The last two give the same result either way and fix the formula
// instead: the root of 9 + 16, and the gap between 3 and 4.
TEST(NamedBinaryFunction, ArgumentsReachTheLibraryInOrder) {
    EXPECT_EQ(1.0, GetSharedXFunction().Compute(1, 2));
    EXPECT_EQ(2.0, GetSharedYFunction().Compute(1, 2));
    EXPECT_EQ(-1.0, GetSharedDifferenceFunction().Compute(1, 2));
    EXPECT_EQ(8.0, GetSharedPowerFunction().Compute(2, 3));
    EXPECT_EQ(1.0, GetSharedLowerThanFunction().Compute(1, 2));
    EXPECT_EQ(5.0, GetSharedModuleFunction().Compute(3, 4));
    EXPECT_EQ(1.0, GetSharedDistanceFunction().Compute(3, 4));
}

TEST(NamedBinaryFunction, ClonesAreIndependentObjectsOfTheSameClass) {
    for (const NamedBinaryFunction &f : NamedBinaryFunctions) {
        SCOPED_TRACE(f.name);
        std::unique_ptr<IBinaryFunction> clone(f.shared().Clone());
        ASSERT_NE(nullptr, clone);
        EXPECT_NE(&f.shared(), clone.get());
        EXPECT_STREQ(f.classId, clone->GetTypeID());
        EXPECT_TRUE(SameValue(f.library(3.5, -2.0), clone->Compute(3.5, -2.0)));
        // Destroying the clone must not affect the shared instance, which is used again right
        // after.
        clone.reset();
        EXPECT_TRUE(SameValue(f.library(3.5, -2.0), f.shared().Compute(3.5, -2.0)));
    }
}

TEST(NamedBinaryFunction, EveryClassIsCreatedByItsIdentifierAsABinaryFunctionOnly) {
    std::set<std::string> identifiers;
    for (const NamedBinaryFunction &f : NamedBinaryFunctions) {
        SCOPED_TRACE(f.name);
        identifiers.insert(f.classId);
        std::unique_ptr<IBinaryFunction> created(Wexel::Runtime::CreateObjectAs<IBinaryFunction>(f.classId));
        ASSERT_NE(nullptr, created);
        EXPECT_STREQ(f.classId, created->GetTypeID());
        EXPECT_TRUE(SameValue(f.library(7.9, 3.2), created->Compute(7.9, 3.2)));

        std::string lowerCase(f.classId);
        // Class ids are matched with case, so the lower-case form must find nothing. The cast to
        // unsigned char is needed because tolower is undefined for negative values.
        for (char &c : lowerCase)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectAs<IBinaryFunction>(lowerCase.c_str()));
        // The id alone is not enough: the factory also refuses the one-argument interface and a
        // request that names no interface.
        EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectByTypeName(f.classId, IFunction::InterfaceID));
        EXPECT_EQ(nullptr, Wexel::Runtime::CreateObject(f.classId));
    }
    // The set drops duplicates, so equal sizes mean that no two functions share a class id.
    EXPECT_EQ(std::size(NamedBinaryFunctions), identifiers.size());
}

} // namespace NamedBinaryFunctionTest
