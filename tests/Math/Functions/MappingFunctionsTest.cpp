/*
 * Checks which pair of shared functions GetMappingFunctions hands out for a law number, and that
 * the two undo each other. The pair comes back through two pointer arguments, and the tests
 * compare those with the shared getters or run values through them. Laws 0 to 12 are arranged
 * symmetrically around 6, and other numbers give identity twice.
 */
#include "Wexel/Math/Functions/MappingFunctions.h"

#include "Wexel/Math/Functions/Function.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include <gtest/gtest.h>

namespace MappingFunctionsTest {

using namespace Wexel::Math;

namespace {

// Holds getters instead of function objects, so the shared instances are asked for when the test
// runs and not while static data is set up.
struct LawCase {
    int law;
    const IFunction *(*forward)();
    const IFunction *(*inverse)();
};

// Row n is row 12 - n with its columns swapped: law 4 goes forward by square root and law 8 by
// square. A change to one row needs the same change in its mirror.
const LawCase LawCases[] = {
    {0, &GetSharedNormLog3Function, &GetSharedNormExp3Function},
    {1, &GetSharedNormLog2Function, &GetSharedNormExp2Function},
    {2, &GetSharedNormLog1Function, &GetSharedNormExp1Function},
    {3, &GetSharedIdentityFunction, &GetSharedIdentityFunction},
    {4, &GetSharedSquareRootFunction, &GetSharedSquareFunction},
    {5, &GetSharedNormLogFunction, &GetSharedNormExpFunction},
    {6, &GetSharedIdentityFunction, &GetSharedIdentityFunction},
    {7, &GetSharedNormExpFunction, &GetSharedNormLogFunction},
    {8, &GetSharedSquareFunction, &GetSharedSquareRootFunction},
    {9, &GetSharedIdentityFunction, &GetSharedIdentityFunction},
    {10, &GetSharedNormExp1Function, &GetSharedNormLog1Function},
    {11, &GetSharedNormExp2Function, &GetSharedNormLog2Function},
    {12, &GetSharedNormExp3Function, &GetSharedNormLog3Function},
    {-1, &GetSharedIdentityFunction, &GetSharedIdentityFunction},
    {13, &GetSharedIdentityFunction, &GetSharedIdentityFunction},
    {1000, &GetSharedIdentityFunction, &GetSharedIdentityFunction},
};

} // namespace

TEST(MappingFunctions, EachLawGivesItsSharedPair) {
    for (const LawCase &c : LawCases) {
        SCOPED_TRACE(c.law);
        // Starting from null makes a pointer that the call leaves unset show up as a mismatch.
        const IFunction *forward = nullptr;
        const IFunction *inverse = nullptr;
        GetMappingFunctions(c.law, forward, inverse);
        EXPECT_EQ(c.forward(), forward);
        EXPECT_EQ(c.inverse(), inverse);
    }
}

TEST(MappingFunctions, InverseUndoesForwardAndTheEndsStayPut) {
    for (int law = 0; law <= 12; ++law) {
        SCOPED_TRACE(law);
        const IFunction *forward = nullptr;
        const IFunction *inverse = nullptr;
        GetMappingFunctions(law, forward, inverse);
        EXPECT_NEAR(0.0, forward->Compute(0.0), 1e-12);
        EXPECT_NEAR(1.0, forward->Compute(1.0), 1e-12);
        // Both orders are tried. For law 4, 0.25 becomes 0.5 and then 0.25 again; the other way it
        // becomes 0.0625 first. The tolerance allows for rounding.
        for (double x : {0.1, 0.25, 0.5, 0.9}) {
            EXPECT_NEAR(x, inverse->Compute(forward->Compute(x)), 1e-12) << "at " << x;
            EXPECT_NEAR(x, forward->Compute(inverse->Compute(x)), 1e-12) << "at " << x;
        }
    }
}

TEST(MappingFunctions, MirroredLawsAreEachOthersInverse) {
    for (int law = 0; law <= 12; ++law) {
        SCOPED_TRACE(law);
        const IFunction *forward = nullptr;
        const IFunction *inverse = nullptr;
        const IFunction *mirrorForward = nullptr;
        const IFunction *mirrorInverse = nullptr;
        GetMappingFunctions(law, forward, inverse);
        // Law 6 is its own mirror, so here it must have the same function in both directions.
        GetMappingFunctions(12 - law, mirrorForward, mirrorInverse);
        EXPECT_EQ(forward, mirrorInverse);
        EXPECT_EQ(inverse, mirrorForward);
    }
}

} // namespace MappingFunctionsTest
