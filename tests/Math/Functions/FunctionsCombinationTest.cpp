/*
 * Exercises objects that join two operands through a combine function, in three kinds: constants,
 * functions of one variable and functions of two. The last constructor argument decides whether
 * the two operands and the combine function are owned together or borrowed together. Most operands
 * here are stack objects or shared functions and are therefore passed with 0. Reading may turn a
 * borrowing combination into one that owns clones, and the tests verify this through GetOwnership,
 * addresses and the count of live tracked functions.
 */
#include "Wexel/Math/Functions/FunctionsCombination.h"

#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Math/Functions/ConstantFunction.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include "Math/Functions/FunctionTestSupport.h"
#include "Math/Functions/TrackedFunction.h"
#include "Support/PolymorphicRoundTrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace FunctionsCombinationTest {

using namespace Wexel::Math;
using FunctionTest::CTrackedFunction;
using XmlTest::IWriteDataStream;

namespace {

// Subtraction depends on the order of its operands, so a swapped pair shows up as a wrong sign.
// The reference is to a shared instance, so combinations that take its address must not own it.
const IBinaryFunction &Difference() {
    return GetSharedDifferenceFunction();
}

TEST(FunctionsCombination, CombinesTheOperandValuesInOrder) {
    const CConstant two(2), three(3);
    // Each result would differ if the operands were swapped; for the power row, 2 to the 3 is 8
    // while 3 to the 2 is 9.
    const struct {
        const IConstant *a;
        const IConstant *b;
        const IBinaryFunction *combine;
        double expected;
    } cases[] = {
        {&two, &three, &Difference(), -1.0},
        {&three, &two, &Difference(), 1.0},
        {&two, &three, &GetSharedDivisionFunction(), 2.0 / 3.0},
        {&three, &two, &GetSharedDivisionFunction(), 1.5},
        {&two, &three, &GetSharedPowerFunction(), 8.0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, CConstantsCombination(c.a, c.b, c.combine, 0).GetValue());

    const CFunctionsCombination sinCos(GetSharedSinFunction(), GetSharedCosFunction(), &GetSharedProductFunction(), 0);
    const CBinaryFunctionsCombination xMinusY(&GetSharedXFunction(), &GetSharedYFunction(), &Difference(), 0);
    for (double x : FunctionTest::SamplePoints()) {
        EXPECT_TRUE(FunctionTest::SameValue(std::sin(x) * std::cos(x), sinCos.Compute(x))) << x;
        EXPECT_TRUE(FunctionTest::SameValue(x - 0.5, xMinusY.Compute(x, 0.5))) << x;
    }
}

TEST(FunctionsCombination, FactoryDefaultsEvaluateAndNeverDeleteSharedFunctions) {
    // The second round builds the defaults again after the first set has been destroyed. If a
    // destructor had deleted a shared function, that round or the checks after the loop would be
    // using freed memory.
    for (int round = 0; round < 2; ++round) {
        std::unique_ptr<IConstant> constants(Wexel::Runtime::CreateObjectAs<IConstant>(CConstantsCombination::ClassID));
        std::unique_ptr<IFunction> functions(Wexel::Runtime::CreateObjectAs<IFunction>(CFunctionsCombination::ClassID));
        std::unique_ptr<IBinaryFunction> surfaces(
            Wexel::Runtime::CreateObjectAs<IBinaryFunction>(CBinaryFunctionsCombination::ClassID));
        ASSERT_TRUE(constants && functions && surfaces);
        EXPECT_EQ(0.0, constants->GetValue());
        EXPECT_EQ(-4.5, functions->Compute(-4.5));
        EXPECT_EQ(2.5, surfaces->Compute(1, 4));
        // Default ownership differs by kind: the constants combination owns its members, while the
        // one-variable combination borrows them.
        EXPECT_EQ(1, dynamic_cast<CConstantsCombination &>(*constants).GetOwnership());
        EXPECT_EQ(0, dynamic_cast<CFunctionsCombination &>(*functions).GetOwnership());
    }
    EXPECT_EQ(3.0, GetSharedIdentityFunction()->Compute(3.0));
    EXPECT_EQ(2.0, GetSharedAverageFunction().Compute(1, 3));
}

TEST(FunctionsCombination, CopyOfABorrowingCombinationOwnsClones) {
    CTrackedFunction a(2), b(3);
    const int alive = CTrackedFunction::Alive();
    {
        CFunctionsCombination source(&a, &b, &GetSharedSumFunction(), 0);
        // Cloning copies the combine function as well as the operands, but only the two operands
        // are tracked, hence alive + 2 and a separate address check for the combine function. The
        // value is 2 * 2 + 3 * 2 = 10.
        std::unique_ptr<CFunctionsCombination> copy(source.Clone());
        EXPECT_EQ(1, copy->GetOwnership());
        EXPECT_NE(&a, &copy->GetFunc1());
        EXPECT_NE(&GetSharedSumFunction(), &copy->GetCombineFunction());
        EXPECT_EQ(alive + 2, CTrackedFunction::Alive());
        EXPECT_EQ(10.0, copy->Compute(2));
    }
    EXPECT_EQ(alive, CTrackedFunction::Alive());
    EXPECT_EQ(4.0, a.Compute(2));
}

template <class I> void ExpectStoredAndReadBack(const I &source, I &existing) {
    SCOPED_TRACE(source.GetTypeID());
    std::unique_ptr<I> created = XmlTest::StoreAndCreate<I>(source);
    ASSERT_TRUE(created);
    ASSERT_TRUE(XmlTest::RoundTrip(source, existing));
    if constexpr (std::is_same_v<I, IConstant>) {
        EXPECT_EQ(source.GetValue(), created->GetValue());
        EXPECT_EQ(source.GetValue(), existing.GetValue());
    } else if constexpr (std::is_same_v<I, IFunction>) {
        for (double x : FunctionTest::SamplePoints()) {
            EXPECT_TRUE(FunctionTest::SameValue(source.Compute(x), created->Compute(x))) << x;
            EXPECT_TRUE(FunctionTest::SameValue(source.Compute(x), existing.Compute(x))) << x;
        }
    } else {
        // One object is sampled along x and the other along y, so both variables take part in the
        // comparison.
        for (double x : FunctionTest::SamplePoints()) {
            EXPECT_TRUE(FunctionTest::SameValue(source.Compute(x, 1.5), created->Compute(x, 1.5))) << x;
            EXPECT_TRUE(FunctionTest::SameValue(source.Compute(-2.0, x), existing.Compute(-2.0, x))) << x;
        }
    }
}

TEST(FunctionsCombination, EveryClassIsStoredAndReadBack) {
    const CConstant two(2), three(3);
    CConstantsCombination constantsExisting;
    ExpectStoredAndReadBack<IConstant>(CConstantsCombination(&two, &three, &GetSharedPowerFunction(), 0),
                                       constantsExisting);
    CFunctionsCombination functionsExisting;
    ExpectStoredAndReadBack<IFunction>(
        CFunctionsCombination(GetSharedSinFunction(), GetSharedSquareFunction(), &Difference(), 0), functionsExisting);
    CBinaryFunctionsCombination surfacesExisting;
    const CConstantBinaryFunction half(0.5);
    ExpectStoredAndReadBack<IBinaryFunction>(
        CBinaryFunctionsCombination(&GetSharedXFunction(), &half, &GetSharedPowerFunction(), 0), surfacesExisting);
    EXPECT_EQ(2.5, GetSharedAverageFunction().Compute(2, 3));
}

// A full stream holding func1 and the combine function but not func2.
template <class C> bool WriteWithoutFunc2(IWriteDataStream &s, const C &source) {
    return s.WriteObject("func1", Wexel::Serialization::CTypeSerializer(&source.GetFunc1())) &&
           s.WriteObject("combineFunction", Wexel::Serialization::CTypeSerializer(&GetSharedSumFunction()));
}

TEST(FunctionsCombination, FullStreamWithoutAnOperandReadsTheDefaultOperand) {
    const CConstant seven(7);
    const CConstantsCombination constantsSource(&seven, &seven, &Difference(), 0);
    CConstantsCombination constants(&seven, &seven, &Difference(), 0);
    // The read reports failure but still takes effect. The old func2 of 7 is not kept, which would
    // give 14; the default constant 0 replaces it, giving 7 + 0 = 7.
    EXPECT_FALSE(XmlTest::Document([&](IWriteDataStream &s) {
                     return WriteWithoutFunc2(s, constantsSource);
                 })->ReadObject("object", constants));
    EXPECT_EQ(7.0, constants.GetValue());

    const CFunctionsCombination functionsSource(GetSharedSquareFunction(), GetSharedSquareFunction(), &Difference(), 0);
    CFunctionsCombination functions;
    EXPECT_FALSE(XmlTest::Document([&](IWriteDataStream &s) {
                     return WriteWithoutFunc2(s, functionsSource);
                 })->ReadObject("object", functions));
    // The default operand is the identity here, so at 3 the sum is 3 * 3 + 3.
    EXPECT_EQ(9.0 + 3.0, functions.Compute(3));

    const CBinaryFunctionsCombination surfacesSource(&GetSharedXFunction(), &GetSharedXFunction(), &Difference(), 0);
    CBinaryFunctionsCombination surfaces;
    EXPECT_FALSE(XmlTest::Document([&](IWriteDataStream &s) {
                     return WriteWithoutFunc2(s, surfacesSource);
                 })->ReadObject("object", surfaces));
    // The default operand is the average here: at (4, 2) func1 gives 4 and the average gives 3.
    EXPECT_EQ(4.0 + 3.0, surfaces.Compute(4, 2));
    EXPECT_EQ(1, surfaces.GetOwnership());
}

TEST(FunctionsCombination, DifferentialReadKeepsWhatItLacksAndNeverChangesBorrowedMembers) {
    const CConstantFunction two(2), three(3);
    CFunctionsCombination combination(&two, &three, &Difference(), 0);
    auto func1ContentOnly = [](IWriteDataStream &s) {
        return s.WriteObject("func1", XmlTest::CWriter([](IWriteDataStream &member) {
                                 return member.WriteObject("content", XmlTest::CWriter([](IWriteDataStream &c) {
                                                               return c.WriteDouble("value", 10);
                                                           }));
                             }));
    };
    // Without a type name, the 10 updates the current func1. Since that is the borrowed two, the
    // combination first takes clones of its members and changes its own copy: 10 - 3 = 7, with
    // func2 and the subtraction kept.
    EXPECT_TRUE(XmlTest::Document(func1ContentOnly, true)->ReadObject("object", combination));
    EXPECT_EQ(7.0, combination.Compute(0));
    EXPECT_EQ(2.0, two.GetValue());
    EXPECT_EQ(3.0, three.GetValue());
    EXPECT_EQ(1, combination.GetOwnership());
    EXPECT_STREQ(GetSharedDifferenceFunction().GetTypeID(), combination.GetCombineFunction().GetTypeID());
}

// Members stored as null keep the current member; a borrowed one is kept as the combination's own
// clone, so deleting the combination never deletes it.
TEST(FunctionsCombination, NullMembersOnAFullReadNeverHandBorrowedMembersToTheCombination) {
    CTrackedFunction a(2), b(3);
    const int alive = CTrackedFunction::Alive();
    auto nullMembers = [](IWriteDataStream &s) {
        auto null = Wexel::Serialization::CTypeSerializer(nullptr);
        return s.WriteObject("func1", null) && s.WriteObject("func2", null) && s.WriteObject("combineFunction", null);
    };
    {
        CFunctionsCombination combination(&a, &b, &GetSharedSumFunction(), 0);
        // A member stored as null is present in the stream, so this full read succeeds, unlike one
        // where the member is missing. The result at 1 stays 2 * 1 + 3 * 1 = 5.
        EXPECT_TRUE(XmlTest::Document(nullMembers)->ReadObject("object", combination));
        EXPECT_EQ(1, combination.GetOwnership());
        EXPECT_NE(&a, &combination.GetFunc1());
        EXPECT_NE(&GetSharedSumFunction(), &combination.GetCombineFunction());
        EXPECT_EQ(5.0, combination.Compute(1));
    }
    EXPECT_EQ(alive, CTrackedFunction::Alive());
    EXPECT_EQ(5.0, GetSharedSumFunction().Compute(2, 3));
}

TEST(FunctionsCombination, OwnedMembersReplacedByAReadAreDeleted) {
    const int alive = CTrackedFunction::Alive();
    // With ownership 1 the combine function is deleted too, so the shared sum has to be cloned
    // before it is handed over. The count was taken before the two tracked operands were made, so
    // it must return to that value once the read replaces them.
    CFunctionsCombination combination(new CTrackedFunction(1), new CTrackedFunction(2), GetSharedSumFunction().Clone(),
                                      1);
    const CFunctionsCombination stored(GetSharedSquareFunction(), GetSharedAbsFunction(), &Difference(), 0);
    ASSERT_TRUE(XmlTest::RoundTrip(stored, combination));
    EXPECT_EQ(alive, CTrackedFunction::Alive());
    EXPECT_EQ(9.0 - 3.0, combination.Compute(-3));
}

} // namespace

} // namespace FunctionsCombinationTest
