// The curve and surface capture objects: owned clones, borrowed and owned given objects.
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"

#include "DataModel/Objects/CaptureTestSupport.h"
#include "Wexel/Math/Functions/ConstantFunction.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include <gtest/gtest.h>

namespace CaptureCurveTest {

using namespace Wexel::DataModel::Objects;
using Wexel::Math::CConstantBinaryFunction;
using Wexel::Math::CConstantFunction;
using WexelTest::CCaptureEventCounter;

namespace {

// A constant curve that reports its destruction.
class CTrackedCurve : public CConstantFunction {
public:
    // Keeps a reference to the counter, so the counter must outlive the curve.
    CTrackedCurve(double value, int &destroyed) : CConstantFunction(value), m_destroyed(destroyed) {}
    ~CTrackedCurve() override { ++m_destroyed; }

private:
    int &m_destroyed;
};

TEST(CaptureCurve, ANewObjectHoldsItsOwnIdentity) {
    CCaptureCurve curve;
    EXPECT_EQ(0.3, curve.GetValue().Compute(0.3));
    // The held identity must be a separate object from the shared function.
    EXPECT_NE(Wexel::Math::GetSharedIdentityFunction(), &curve.GetValue());
}

TEST(CaptureCurve, OnlyTheHeldObjectIsNoChange) {
    CCaptureCurve curve;
    CCaptureEventCounter events(curve);
    // Passing the held object back is recognised by its address and raises no change.
    curve.SetValue(curve.GetValue());
    EXPECT_EQ(0, events.changes);

    const CConstantFunction written(2);
    curve.SetValue(written);
    // The same curve a second time counts again: the object holds a clone, so the address of
    // written never matches the held one, and equal results are not compared. Two calls give two
    // changes.
    curve.SetValue(written);
    EXPECT_EQ(2, events.changes);
    EXPECT_NE(&written, &curve.GetValue());
    EXPECT_EQ(2, curve.GetValue().Compute(0));
}

TEST(CaptureCurve, AGivenCurveIsHeldItselfAndDeletedOnlyWhenOwned) {
    int destroyed = 0;
    CTrackedCurve borrowed(1, destroyed);
    {
        CCaptureCurve curve(&borrowed, false);
        // The given pointer itself is held, not a clone.
        EXPECT_EQ(&borrowed, &curve.GetValue());
    }
    EXPECT_EQ(0, destroyed);
    {
        auto *owned = new CTrackedCurve(2, destroyed);
        CCaptureCurve curve(owned, true);
        EXPECT_EQ(owned, &curve.GetValue());
        // The copy holds a clone of its own. Its end leaves destroyed at 1, since CTrackedCurve
        // overrides no Clone that would make another reporting curve.
        CCaptureCurve copy(curve);
        EXPECT_NE(owned, &copy.GetValue());
        EXPECT_EQ(2, copy.GetValue().Compute(0));
        // Writing a new value deletes the owned curve at once, while the object lives on.
        curve.SetValue(CConstantFunction(3));
        EXPECT_EQ(1, destroyed);
    }
    EXPECT_EQ(1, destroyed);
    { CCaptureCurve curve(new CTrackedCurve(4, destroyed), true); }
    // An owned curve that was never replaced is deleted along with its holder, which takes the
    // count from 1 to 2.
    EXPECT_EQ(2, destroyed);
}

TEST(CaptureSurface, ANewObjectHoldsACloneOfItsRecordsDefault) {
    CCaptureSurface surface;
    // Different addresses but equal results: later writes to the surface must not touch the
    // default in the record.
    EXPECT_NE(&surface.GetInfo().GetDefaultValue(), &surface.GetValue());
    EXPECT_EQ(surface.GetInfo().GetDefaultValue().Compute(1, 2), surface.GetValue().Compute(1, 2));
}

TEST(CaptureSurface, OnlyTheHeldObjectIsNoChange) {
    auto *given = new CConstantBinaryFunction(4);
    CCaptureSurface surface(given, true);
    EXPECT_EQ(given, &surface.GetValue());
    CCaptureEventCounter events(surface);
    surface.SetValue(surface.GetValue());
    EXPECT_EQ(0, events.changes);
    // This function also computes 4, yet it is another object and so counts as a change, just as
    // with curves.
    surface.SetValue(CConstantBinaryFunction(4));
    EXPECT_EQ(1, events.changes);
    EXPECT_EQ(4, surface.GetValue().Compute(0, 0));
}

} // namespace

} // namespace CaptureCurveTest
