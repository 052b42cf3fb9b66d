/*
 * Checks how the sum, difference, product, division and composition aggregates evaluate, who
 * deletes their entries, and how they are stored and read back. Make builds an aggregate from a
 * list of pointers, which are borrowed unless its second argument says otherwise. The ownership
 * tests compare CTrackedFunction::Alive() around a scope, so it matters whether the starting count
 * is taken before or after the test's own objects are built. The reading tests use full and
 * differential streams, which treat data missing from the stream differently.
 */
#include "Wexel/Math/Functions/FunctionsComposition.h"
#include "Wexel/Math/Functions/FunctionsOperation.h"

#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Math/Functions/ConstantFunction.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include "Math/Functions/FunctionTestSupport.h"
#include "Math/Functions/TrackedFunction.h"
#include "Support/PolymorphicRoundTrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace FunctionsAggregateTest {

using namespace Wexel::Math;
using FunctionTest::CTrackedFunction;

namespace {

const IFunction *const kNull = nullptr;

// With owned left at 0 the entries may be stack objects or shared functions, but they must outlive
// the aggregate. With 1 the aggregate deletes them, so pass only functions made with new.
template <class A> std::unique_ptr<A> Make(std::vector<const IFunction *> functions, int owned = 0) {
    std::unique_ptr<A> aggregate(new A(static_cast<int>(functions.size()), owned));
    for (size_t i = 0; i < functions.size(); ++i)
        aggregate->SetFunction(static_cast<int>(i), functions[i]);
    return aggregate;
}

// A null entry 0 leaves the running value at 0 and later entries are folded onto that: a sum gives
// 0 + 2 + 3 = 5, but a product gives 0 * 5 = 0. Later nulls are skipped. Composition starts from x
// instead, which is why an empty one returns its argument.
TEST(FunctionsOperation, FoldsNonNullEntriesFromTheLeft) {
    const CConstantFunction two(2), three(3), five(5), zero(0);
    const IFunction *square = GetSharedSquareFunction();
    // Some rows have values that tell the order apart. 5 - 2 - 3 is 0 from the left, while 5 - (2
    // - 3) would be 6; squaring 3 and then negating gives -9, while the reverse order would give
    // 9.
    const struct {
        const char *name;
        std::unique_ptr<IFunction> f;
        double x;
        double expected;
    } cases[] = {
        {"empty sum", Make<CFunctionsSum>({}), 4, 0},
        {"empty product", Make<CFunctionsProduct>({}), 4, 0},
        {"sum skips nulls", Make<CFunctionsSum>({&two, kNull, square}), 3, 11},
        {"sum of the rest after a null first", Make<CFunctionsSum>({kNull, &two, &three}), 3, 5},
        {"product after a null first stays 0", Make<CFunctionsProduct>({kNull, &five}), 3, 0},
        {"product", Make<CFunctionsProduct>({&two, square, &three}), 2, 24},
        {"difference is left-associative", Make<CFunctionsDifference>({&five, &two, &three}), 0, 0},
        {"difference", Make<CFunctionsDifference>({square, &two}), 4, 14},
        {"division", Make<CFunctionsDivision>({&three, &two}), 0, 1.5},
        {"division by a zero value", Make<CFunctionsDivision>({&three, &zero}), 0, INFINITY},
        {"composition applies entry 0 first", Make<CFunctionsComposition>({&two, square}), 7, 4},
        {"composition chain", Make<CFunctionsComposition>({square, GetSharedNegateFunction()}), 3, -9},
        {"composition skips nulls", Make<CFunctionsComposition>({square, kNull, square}), 2, 16},
        {"empty composition is the identity", Make<CFunctionsComposition>({}), 7.5, 7.5},
        {"composition of nulls is the identity", Make<CFunctionsComposition>({kNull, kNull}), -2, -2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, c.f->Compute(c.x)) << c.name;
    // NaN compares unequal to itself, so 0 / 0 cannot be a row of the table above, which is
    // checked with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(Make<CFunctionsDivision>({&zero, &zero})->Compute(1)));
}

TEST(FunctionsAggregate, OwnedEntriesAreDeletedWhenDroppedOrReplaced) {
    const int before = CTrackedFunction::Alive();
    {
        CFunctionsSum sum(0, 1);
        // Growing the list must fill the new slots with null, or the SetFunction calls below would
        // take garbage for an owned entry to delete.
        sum.SetCount(3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(nullptr, sum.GetFunction(i));
        for (int i = 0; i < 3; ++i)
            sum.SetFunction(i, new CTrackedFunction(i));
        EXPECT_EQ(before + 3, CTrackedFunction::Alive());
        // The test keeps ownership of this one. Index 3 is one past the end and -1 lies before the
        // start, so both calls must be ignored; had either stored the pointer, the reset would
        // leave it dangling.
        std::unique_ptr<CTrackedFunction> outside(new CTrackedFunction(9));
        sum.SetFunction(3, outside.get());
        sum.SetFunction(-1, outside.get());
        outside.reset();

        const IFunction *kept = sum.GetFunction(1);
        // Setting an entry to the pointer it already holds must not delete it, or the slot would
        // refer to freed memory. The sum is still 0 * 3 + 1 * 3 + 2 * 3 = 9.
        sum.SetFunction(1, kept);
        EXPECT_EQ(before + 3, CTrackedFunction::Alive());
        EXPECT_EQ(3.0 * 1 + 3.0 * 2, sum.Compute(3));
        sum.SetFunction(1, new CTrackedFunction(10));
        EXPECT_EQ(before + 3, CTrackedFunction::Alive());
        sum.SetCount(1);
        EXPECT_EQ(before + 1, CTrackedFunction::Alive());
        EXPECT_EQ(1, sum.GetCount());
    }
    EXPECT_EQ(before, CTrackedFunction::Alive());
}

TEST(FunctionsAggregate, BorrowedEntriesAreNeverDeleted) {
    CTrackedFunction a(1), b(2);
    const int before = CTrackedFunction::Alive();
    {
        CFunctionsProduct product(2, 0);
        product.SetFunction(0, &a);
        product.SetFunction(1, &b);
        // Replacing, shrinking and emptying are the points where an owning aggregate deletes. Here
        // a also sits in both slots for a while, which only a borrowing aggregate can allow.
        product.SetFunction(1, &a);
        product.SetCount(1);
        product.RemoveAll();
        EXPECT_EQ(0, product.GetCount());
        EXPECT_EQ(0, product.GetOwnership());
    }
    EXPECT_EQ(before, CTrackedFunction::Alive());
}

TEST(FunctionsAggregate, CopiesOwnClonesOfTheirSource) {
    CTrackedFunction a(2), b(3);
    const int before = CTrackedFunction::Alive();
    auto source = Make<CFunctionsDifference>({&a, kNull, &b});
    {
        std::unique_ptr<CFunctionsDifference> copy(source->Clone());
        EXPECT_EQ(1, copy->GetOwnership());
        EXPECT_EQ(3, copy->GetCount());
        EXPECT_NE(&a, copy->GetFunction(0));
        EXPECT_EQ(nullptr, copy->GetFunction(1));
        EXPECT_EQ(-5.0, copy->Compute(5));
        EXPECT_EQ(before + 2, CTrackedFunction::Alive());

        // The target already owns a function. Assigning deletes it and clones both entries of
        // copy, so 2 clones in copy and 2 in assigned make before + 4; a leaked old entry would
        // make it before + 5.
        CFunctionsDifference assigned(1, 1);
        assigned.SetFunction(0, new CTrackedFunction(7));
        assigned = *copy;
        EXPECT_EQ(before + 4, CTrackedFunction::Alive());
        EXPECT_EQ(-5.0, assigned.Compute(5));
    }
    EXPECT_EQ(before, CTrackedFunction::Alive());
    EXPECT_EQ(-5.0, source->Compute(5));
}

// Covers both ways of reading: into an object created from the stored type, and into an existing
// aggregate that is shorter and borrows a shared function. The source needs a null at index 1,
// because the check on existing relies on it.
template <class A> void ExpectStoredAndReadBack(std::unique_ptr<A> source) {
    SCOPED_TRACE(A::ClassID);
    std::unique_ptr<IFunction> created = XmlTest::StoreAndCreate<IFunction>(*source);
    ASSERT_TRUE(created);
    EXPECT_STREQ(A::ClassID, created->GetTypeID());
    A existing(1, 0);
    existing.SetFunction(0, GetSharedCosFunction());
    ASSERT_TRUE(XmlTest::RoundTrip(*source, existing));
    EXPECT_EQ(source->GetCount(), existing.GetCount());
    EXPECT_EQ(nullptr, existing.GetFunction(1));
    for (double x : FunctionTest::SamplePoints()) {
        EXPECT_TRUE(FunctionTest::SameValue(source->Compute(x), created->Compute(x))) << x;
        EXPECT_TRUE(FunctionTest::SameValue(source->Compute(x), existing.Compute(x))) << x;
    }
}

TEST(FunctionsAggregate, EveryClassIsStoredWithItsNullEntriesAndReadBack) {
    const CConstantFunction two(2);
    const std::vector<const IFunction *> list = {GetSharedSinFunction(), kNull, &two, GetSharedSquareFunction()};
    ExpectStoredAndReadBack(Make<CFunctionsSum>(list));
    ExpectStoredAndReadBack(Make<CFunctionsDifference>(list));
    ExpectStoredAndReadBack(Make<CFunctionsProduct>(list));
    ExpectStoredAndReadBack(Make<CFunctionsDivision>(list));
    ExpectStoredAndReadBack(Make<CFunctionsComposition>(list));
}

TEST(FunctionsAggregate, FactoriesMakeEmptyAggregatesThatOwnNothing) {
    for (const char *id : {CFunctionsSum::ClassID, CFunctionsDifference::ClassID, CFunctionsProduct::ClassID,
                           CFunctionsDivision::ClassID, CFunctionsComposition::ClassID}) {
        std::unique_ptr<IFunction> f(Wexel::Runtime::CreateObjectAs<IFunction>(id));
        ASSERT_TRUE(f) << id;
        auto *aggregate = dynamic_cast<TNFunctionsAggregate<IFunction> *>(f.get());
        ASSERT_TRUE(aggregate);
        EXPECT_EQ(0, aggregate->GetCount());
        EXPECT_EQ(0, aggregate->GetOwnership());
    }
}

TEST(FunctionsAggregate, MissingListEmptiesOnAFullStreamAndIsKeptOnADifferentialOne) {
    auto nothing = [](XmlTest::IWriteDataStream &) { return true; };
    const CConstantFunction two(2);
    auto full = Make<CFunctionsSum>({&two, GetSharedSquareFunction()});
    // On a full stream a missing list is an error, yet the aggregate still changes and ends up
    // empty. The differential read below takes the same absence as "unchanged" and succeeds with 2
    // + 3 * 3 = 11.
    EXPECT_FALSE(XmlTest::Document(nothing)->ReadObject("object", *full));
    EXPECT_EQ(0, full->GetCount());

    auto differential = Make<CFunctionsSum>({&two, GetSharedSquareFunction()});
    EXPECT_TRUE(XmlTest::Document(nothing, true)->ReadObject("object", *differential));
    EXPECT_EQ(2, differential->GetCount());
    EXPECT_EQ(11.0, differential->Compute(3));
}

// A stored list whose item 0 updates the content of the current function without naming a type,
// and whose item 1 replaces the function by a stored constant 4.
bool WritePartialList(XmlTest::IWriteDataStream &s) {
    return s.WriteObject("functions", XmlTest::CWriter([](XmlTest::IWriteDataStream &list) {
                             const CConstantFunction four(4);
                             return list.WriteInt("itemCount", 2) &&
                                    list.WriteObject("item0", XmlTest::CWriter([](XmlTest::IWriteDataStream &item) {
                                                         return item.WriteObject(
                                                             "content",
                                                             XmlTest::CWriter([](XmlTest::IWriteDataStream &c) {
                                                                 return c.WriteDouble("value", 5);
                                                             }));
                                                     })) &&
                                    list.WriteObject("item1", Wexel::Serialization::CTypeSerializer(&four));
                         }));
}

TEST(FunctionsAggregate, DifferentialReadUpdatesClonesAndLeavesBorrowedFunctionsAlone) {
    const CConstantFunction two(2);
    const CConstantFunction three(3);
    auto sum = Make<CFunctionsSum>({&two, &three});
    // Item 0 names no type, so it can only update a function that is already there. That one is
    // borrowed, so the aggregate goes over to owning clones and the 5 lands in a clone: 5 + 4 = 9,
    // with two and three untouched.
    EXPECT_TRUE(XmlTest::Document(&WritePartialList, true)->ReadObject("object", *sum));
    EXPECT_EQ(1, sum->GetOwnership());
    EXPECT_EQ(9.0, sum->Compute(0));
    EXPECT_EQ(2.0, two.GetValue());
    EXPECT_EQ(3.0, three.GetValue());
}

TEST(FunctionsAggregate, OwnedFunctionOfTheStoredTypeIsReadInPlace) {
    // These entries are owned, so no clone is needed. The constant at index 0 keeps its address
    // and takes the value 5, while the tracked function at index 1 gives way to the stored
    // constant and is deleted.
    auto sum = Make<CFunctionsSum>({new CConstantFunction(2), new CTrackedFunction(1)}, 1);
    const IFunction *first = sum->GetFunction(0);
    const int before = CTrackedFunction::Alive();
    EXPECT_TRUE(XmlTest::Document(&WritePartialList, true)->ReadObject("object", *sum));
    EXPECT_EQ(first, sum->GetFunction(0));
    EXPECT_EQ(before - 1, CTrackedFunction::Alive());
    EXPECT_EQ(9.0, sum->Compute(0));
}

// A full stream whose item 0 is stored as null keeps the previous entry; when that entry was only
// borrowed the aggregate keeps a clone of it and never deletes the borrowed one.
TEST(FunctionsAggregate, NullItemOnAFullReadNeverHandsABorrowedFunctionToTheAggregate) {
    CTrackedFunction borrowed(3);
    const CConstantFunction four(4);
    auto stored = Make<CFunctionsSum>({kNull, &four});
    const int before = CTrackedFunction::Alive();
    {
        auto sum = Make<CFunctionsSum>({&borrowed});
        // The stored null keeps entry 0, now as a clone, and entry 1 is added from the stream, so
        // at 2 the sum is 3 * 2 + 4 = 10.
        ASSERT_TRUE(XmlTest::RoundTrip(*stored, *sum));
        EXPECT_EQ(1, sum->GetOwnership());
        EXPECT_NE(&borrowed, sum->GetFunction(0));
        EXPECT_EQ(3.0 * 2 + 4, sum->Compute(2));
    }
    EXPECT_EQ(before, CTrackedFunction::Alive());
    EXPECT_EQ(6.0, borrowed.Compute(2));
}

TEST(FunctionsAggregate, ShorterStoredListDropsTheSurplus) {
    const CConstantFunction four(4);
    auto stored = Make<CFunctionsSum>({&four});
    // Taken before the three tracked entries are made, so an equal count afterwards means that all
    // three are gone: one replaced by the stored constant and two cut off with the surplus.
    const int before = CTrackedFunction::Alive();
    auto sum = Make<CFunctionsSum>({new CTrackedFunction(1), new CTrackedFunction(2), new CTrackedFunction(3)}, 1);
    ASSERT_TRUE(XmlTest::RoundTrip(*stored, *sum));
    EXPECT_EQ(1, sum->GetCount());
    EXPECT_EQ(before, CTrackedFunction::Alive());
    EXPECT_EQ(4.0, sum->Compute(10));
}

} // namespace

} // namespace FunctionsAggregateTest
