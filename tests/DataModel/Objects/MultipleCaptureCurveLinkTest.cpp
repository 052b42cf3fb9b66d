// The curve multiple link: an operation over copies of the source curves.
#include "Wexel/DataModel/Objects/MultipleCaptureCurveLink.h"

#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/Math/Functions/ConstantFunction.h"
#include "Wexel/Math/Functions/FunctionsOperation.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include <gtest/gtest.h>

namespace MultipleCaptureCurveLinkTest {

using namespace Wexel::DataModel::Objects;
using Wexel::Math::CConstantFunction;

namespace {

// The link is declared after the curves it points to, so it is destroyed first and never outlives
// them. At x = 2, where the tests sample, the three sources give 10, 3 and 4.
class MultipleCurveLink : public ::testing::Test {
protected:
    CCaptureCurve f1{new CConstantFunction(10.0), true};
    CCaptureCurve f2{new CConstantFunction(3.0), true};
    CCaptureCurve f3{Wexel::Math::GetSharedSquareFunction()->Clone(), true};
    CCaptureCurve target;
    CMultipleCaptureCurveLink link;

    void Join() {
        link.AddSource(&f1);
        link.AddSource(&f2);
        link.AddSource(&f3);
        // f1 is source and target at once, which is what shows whether a changed source is left
        // alone.
        link.AddTarget(&f1);
        link.AddTarget(&target);
        link.Enable(true);
    }
};

} // namespace

TEST_F(MultipleCurveLink, TargetsReceiveTheSumOfTheSourcesByDefault) {
    link.AddSource(&f2);
    link.AddSource(&f3);
    link.AddTarget(&target);
    link.Enable(true);
    EXPECT_DOUBLE_EQ(3.0 + 4.0, target.GetValue().Compute(2.0));
    f2.SetValue(CConstantFunction(5.0));
    // Writing one source is enough to compute the sum again: 5 + 4 at x = 2.
    EXPECT_DOUBLE_EQ(5.0 + 4.0, target.GetValue().Compute(2.0));
    EXPECT_EQ(0, link.GetOperation().GetCount()) << "the copies are gone after each write";
}

TEST_F(MultipleCurveLink, TheOperationRunsOverTheSourcesInOrderAndSkipsTheChangedSource) {
    const Wexel::Math::CFunctionsDifference difference(2, 0);
    link.SetOperation(difference);
    // The operation was set before any source was added, so it holds no functions yet. The link
    // fills it with copies only while it writes.
    EXPECT_EQ(0, link.GetOperation().GetCount());
    Join();
    EXPECT_DOUBLE_EQ(3.0, target.GetValue().Compute(2.0)) << "10 - 3 - 4";
    EXPECT_DOUBLE_EQ(3.0, f1.GetValue().Compute(2.0)) << "a full refresh writes every target";
    f2.SetValue(CConstantFunction(1.0));
    // The first operand is now 3 and no longer 10, because the full refresh wrote its result into
    // f1 as well.
    EXPECT_DOUBLE_EQ(-2.0, target.GetValue().Compute(2.0)) << "3 - 1 - 4";
    f1.SetValue(CConstantFunction(20.0));
    // 20 - 1 - 4. Had the link also written f1, its new value 20 would be lost, which the next
    // check rules out.
    EXPECT_DOUBLE_EQ(15.0, target.GetValue().Compute(2.0));
    EXPECT_DOUBLE_EQ(20.0, f1.GetValue().Compute(2.0)) << "the changed source is not written";
}

} // namespace MultipleCaptureCurveLinkTest
