// The parameter capture object: clamping, change detection, gestures, copies and the optional lock.
#include "Wexel/DataModel/Objects/CaptureParam.h"

#include "DataModel/Objects/CaptureTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace CaptureParamTest {

using namespace Wexel::DataModel::Objects;
using WexelTest::CCaptureEventCounter;

namespace {

// NaN compares unequal even to itself, so a plain test for a different number would take it for a
// change; two rows of the clamping table cover it.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// Sets the range before the value, because a new object has the range 0..0 and would clamp a value
// written first to 0. The value goes through SetValue, so a starting value outside the range is
// clamped as well.
CCaptureParam MakeParam(int type, double min, double max, double value) {
    CCaptureParam param;
    param.GetInfoRecord().SetType(type);
    param.GetInfoRecord().SetMin(min);
    param.GetInfoRecord().SetMax(max);
    param.SetValue(value);
    return param;
}

TEST(CaptureParam, ANewObjectIsARealParameterOfRangeZero) {
    CCaptureParam param;
    EXPECT_EQ(2, param.GetInfo().GetType());
    EXPECT_STREQ("", param.GetInfo().GetName());
    EXPECT_STREQ("", param.GetInfo().GetUnit());
    EXPECT_EQ(0.0, param.GetValue());
    EXPECT_FALSE(param.IsCaptured());
    CCaptureEventCounter events(param);
    // Each number clamps to 0 in the range 0..0 and equals the held 0, so no write counts as a
    // change.
    for (double value : {5.0, -1.0, 1e300})
        param.SetValue(value);
    EXPECT_EQ(0.0, param.GetValue());
    EXPECT_EQ(0, events.changes);
}

TEST(CaptureParam, WritesAreClampedToTheRangeAndNotifiedOnlyOnAChange) {
    // held is written before the counter exists, so changes counts the tested write alone. In the
    // rows with minimum 10 and maximum 0 the maximum wins: -20 ends up as if raised to 10 and then
    // cut to 0, which is already held.
    const struct {
        const char *what;
        int type;
        double min, max, held, written, stored;
        int changes;
    } cases[] = {
        {"above the maximum", 2, 0, 10, 5, 12, 10, 1},
        {"above the maximum again", 2, 0, 10, 10, 12, 10, 0},
        {"below the minimum", 2, 0, 10, 5, -3, 0, 1},
        {"inside", 2, 0, 10, 5, 7.5, 7.5, 1},
        {"the held number", 2, 0, 10, 5, 5, 5, 0},
        {"infinity", 2, 0, 10, 5, Inf, 10, 1},
        {"minimum above maximum", 2, 10, 0, 0, 5, 0, 0},
        {"minimum above maximum, from elsewhere", 2, 10, 0, 0, -20, 0, 0},
        {"boolean, not quantised", 0, 0, 1, 0, 0.3, 0.3, 1},
        {"integer, not quantised", 1, 0, 10, 0, 2.5, 2.5, 1},
        {"NaN leaves the value", 2, 0, 10, 5, NaN, 5, 0},
        {"NaN leaves the value, also at the minimum", 2, -10, 10, -10, NaN, -10, 0},
    };
    for (const auto &c : cases) {
        CCaptureParam param = MakeParam(c.type, c.min, c.max, c.held);
        CCaptureEventCounter events(param);
        param.SetValue(c.written);
        EXPECT_EQ(c.stored, param.GetValue()) << c.what;
        EXPECT_EQ(c.changes, events.changes) << c.what;
    }
}

TEST(CaptureParam, ChangingTheRangeLeavesTheHeldValueUntilTheNextWrite) {
    CCaptureParam param = MakeParam(2, 0, 10, 8);
    CCaptureEventCounter events(param);
    // A new maximum neither clamps nor notifies: the single event counted below comes from the
    // write of 9, which is clamped to 5 and differs from the held 8.
    param.GetInfoRecord().SetMax(5);
    EXPECT_EQ(8, param.GetValue());
    param.SetValue(9);
    EXPECT_EQ(5, param.GetValue());
    EXPECT_EQ(1, events.changes);
}

TEST(CaptureParam, GesturesNotifyOnlyWhenTheyChangeTheState) {
    CCaptureParam param;
    bool capturedInListener = false;
    // The probe runs inside the listeners, so it shows that the flag is already switched when the
    // event fires: true during the capture event, false during the release event.
    CCaptureEventCounter events(param, [&] { capturedInListener = param.IsCaptured(); });
    param.Release();
    EXPECT_EQ(0, events.releases);
    param.Capture();
    EXPECT_TRUE(capturedInListener);
    param.Capture();
    EXPECT_EQ(1, events.captures);
    EXPECT_TRUE(param.IsCaptured());
    param.Release();
    EXPECT_FALSE(capturedInListener);
    param.Release();
    EXPECT_EQ(1, events.releases);
    EXPECT_FALSE(param.IsCaptured());
}

TEST(CaptureParam, WritesWhileCapturedAreStoredAndNotified) {
    CCaptureParam param = MakeParam(2, 0, 1, 0);
    CCaptureEventCounter events(param);
    param.Capture();
    param.SetValue(0.5);
    EXPECT_EQ(0.5, param.GetValue());
    EXPECT_EQ(1, events.changes);
    EXPECT_TRUE(param.IsCaptured());
}

TEST(CaptureParam, ACopyHasStateAndRecordButNoListeners) {
    CCaptureParam original = MakeParam(2, -1, 1, 0.25);
    original.GetInfoRecord().SetName("Gain");
    original.Capture();
    // Attached before the copy is made, so that a listener carried over to the copy would show up
    // in these counts.
    CCaptureEventCounter originalEvents(original);

    CCaptureParam copy(original);
    EXPECT_TRUE(copy.IsCaptured());
    EXPECT_EQ(0.25, copy.GetValue());
    EXPECT_EQ(-1, copy.GetInfo().GetMin());
    EXPECT_STREQ("Gain", copy.GetInfo().GetName());

    CCaptureEventCounter copyEvents(copy);
    // 2 is clamped to 1 by the copied range -1..1.
    copy.SetValue(2);
    copy.Release();
    EXPECT_EQ(1, copy.GetValue());
    EXPECT_EQ(1, copyEvents.changes);
    EXPECT_EQ(1, copyEvents.releases);
    EXPECT_EQ(0, originalEvents.changes);
    EXPECT_EQ(0, originalEvents.releases);
    EXPECT_EQ(0.25, original.GetValue());
}

// A parameter built with a lock, as an owner that serialises its writers builds it.
class CLockedParam : public Wexel::DataModel::TCaptureObject<IConstParamInfo, CParamInfo> {
public:
    // The lock is passed as a pointer and has to outlive the parameter, so the test declares it
    // first.
    explicit CLockedParam(Wexel::Core::ILock *lock) : TCaptureObject(lock) {}
    using TCaptureObject::StoreValueLocked;
};

TEST(CaptureObject, ALockIsHeldByWritesAndGesturesWithTheirListenersButNotByReads) {
    WexelTest::CCountingLock lock;
    CLockedParam param(&lock);
    param.GetInfoRecord().SetMax(10);
    int heldInListeners = 0;
    // Reaches 4 only if each of the four events below fires before its lock is given back.
    CCaptureEventCounter events(param, [&] { heldInListeners += lock.IsHeld() ? 1 : 0; });
    param.SetValue(3);
    param.Capture();
    param.Release();
    // Stores 20 although the maximum is 10: this path skips the clamping of SetValue, yet it takes
    // the lock once and notifies like the other calls.
    param.StoreValueLocked(20);
    EXPECT_EQ(4, lock.locks);
    EXPECT_EQ(4, heldInListeners);
    EXPECT_EQ(20, param.GetValue());
    param.GetValue();
    param.IsCaptured();
    EXPECT_EQ(4, lock.locks);
    EXPECT_EQ(0, lock.depth);
}

} // namespace

} // namespace CaptureParamTest
