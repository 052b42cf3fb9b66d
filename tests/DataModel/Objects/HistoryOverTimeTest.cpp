// The histories of a parameter (a curve over time) and of a curve (a surface over time): their
// capacities and time axis, the samples they keep, and sampling on a real message loop.
#include "Wexel/DataModel/Objects/CaptureSurfaceFromCurveOverTime.h"
#include "Wexel/DataModel/Objects/CurveFromParamOverTime.h"

#include "DataModel/Objects/CaptureTestSupport.h"
#include "Support/SystemTestSupport.h"
#include "Wexel/Core/System/Sync/Event.h"
#include "Wexel/Core/System/Threads/MessageLoop.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace HistoryOverTimeTest {

using namespace Wexel::DataModel::Objects;
using SystemTest::CRecordingTimerProvider;
using Wexel::Math::CConstantFunction;
using Wexel::Math::CSweptCurvesFunction;
using Wexel::Math::CSweptValues;
using WexelTest::CCaptureEventCounter;

namespace {

// A history whose clock the test sets.
template <class THistory> class TClockedHistory : public THistory {
public:
    using THistory::THistory;
    // Seconds, to be set before a tick, because the sample taken by that tick is stamped with it.
    double now = 0;

protected:
    double GetTimeStamp() const override { return now; }
};
using CClockedCurveHistory = TClockedHistory<CCurveFromParamOverTime>;
using CClockedSurfaceHistory = TClockedHistory<CCaptureSurfaceFromCurveOverTime>;

class CurveHistory : public ::testing::Test {
protected:
    // The history member already exists when this body runs, so the range and the default reach it
    // as changes to the parameter's record.
    CurveHistory() {
        param.GetInfoRecord().SetMin(-10);
        param.GetInfoRecord().SetMax(10);
        param.GetInfoRecord().SetDefault(-1);
    }
    // Samples the parameter at a value and a time.
    void SampleAt(double time, double value) {
        // The value and the clock are set before the tick, which is what takes the sample.
        param.SetValue(value);
        history.now = time;
        timers.TickAll();
    }
    // Here x is in seconds relative to the newest sample: 0 is the newest, negative values lie in
    // the past.
    double At(double x) const { return history.GetValue().Compute(x); }

    // The history holds pointers to the two members above it. Being declared last, it is built
    // after them and destroyed before them.
    CRecordingTimerProvider timers;
    CCaptureParam param;
    CClockedCurveHistory history{&param, &timers};
};

TEST_F(CurveHistory, CapacityFollowsDurationOverRefreshPeriodAndTheXAxisReadsTheDuration) {
    const struct {
        int duration;
        int refresh;
        int slots;
    } cases[] = {{10000, 50, 256}, {5000, 50, 128}, {5000, 20, 256}, {5000, 100, 64}, {100, 200, 1}};
    // The slots are duration / refresh rounded up to a power of two: 10000 / 50 = 200 gives 256,
    // 5000 / 100 = 50 gives 64. A period longer than the duration still leaves one slot.
    for (const auto &c : cases) {
        history.SetDuration(c.duration);
        history.SetRefreshTime(c.refresh);
        const auto &values = dynamic_cast<const CSweptValues &>(history.GetValue());
        EXPECT_EQ(c.slots, values.GetSlotCount()) << c.duration << "/" << c.refresh;
        EXPECT_EQ(c.duration, history.GetDuration());
        EXPECT_EQ(c.refresh, history.GetRefreshTime());
        EXPECT_EQ(c.refresh, timers.PeriodOf(timers.timers.back().command));
        const IConstParamInfo &time = history.GetInfo().GetXInfo();
        // The duration is in milliseconds and the axis in seconds, so 10000 gives an axis from -10
        // to 0.
        EXPECT_EQ(c.duration * -0.001, time.GetMin());
        EXPECT_EQ(0, time.GetMax());
        EXPECT_STREQ("time", time.GetName());
        EXPECT_STREQ("s", time.GetUnit());
    }
    // Changing the period must leave a single command behind; a second one would sample twice.
    EXPECT_EQ(1u, timers.timers.size());
}

TEST_F(CurveHistory, KeepsUpToItsCapacityOfSamples) {
    param.GetInfoRecord().SetMax(1000);
    history.SetDuration(5000);
    // 200 samples go into 128 slots, so 73 to 200 remain. Going 126.5 steps back from 200 falls
    // between 73 and 74 and reads 73.5, while 128 steps back would be sample 72, already
    // overwritten, and reads the default.
    for (int i = 1; i <= 200; ++i)
        SampleAt(i * 0.05, i);
    const auto &values = dynamic_cast<const CSweptValues &>(history.GetValue());
    EXPECT_EQ(128, values.GetPointsCount());
    EXPECT_EQ(200, At(0));
    EXPECT_NEAR(73.5, At(-126.5 * 0.05), 1e-9);
    EXPECT_EQ(-1, At(-128 * 0.05));
}

TEST_F(CurveHistory, ReadsTheDefaultUntilSampledThenInterpolatesInTime) {
    EXPECT_EQ(-1, At(0));
    SampleAt(1, 2);
    EXPECT_EQ(2, At(0));
    // Past the newest sample its value is held; before the oldest one the default is read.
    EXPECT_EQ(2, At(5));
    EXPECT_EQ(-1, At(-0.5));
    SampleAt(2, 4);
    // Half a second before the newest stamp 2 is time 1.5, midway between the values 2 and 4.
    EXPECT_DOUBLE_EQ(3, At(-0.5));
    EXPECT_EQ(-1, At(-1.5));
}

TEST_F(CurveHistory, EachTickAnnouncesAChangeEvenWhenItsStampIsRefused) {
    CCaptureEventCounter events(history);
    SampleAt(1, 2);
    // A second sample with the stamp 1 is dropped and the value 2 stays, yet the tick is
    // announced.
    SampleAt(1, 5);
    EXPECT_EQ(2, events.changes);
    EXPECT_EQ(2, At(0));
}

// Stamps are kept in double precision: at six days of running, single precision would make
// samples 50 ms apart collide and stop the recording.
TEST_F(CurveHistory, KeepsRecordingAfterDaysOfRunning) {
    // This is 2 to the power of 19, where neighbouring single precision numbers are 0.0625 s
    // apart, more than the 0.05 s between the samples.
    const double sixDays = 524288.0;
    SampleAt(sixDays, 1);
    SampleAt(sixDays + 0.05, 3);
    SampleAt(sixDays + 0.10, 5);
    EXPECT_EQ(5, At(0));
    EXPECT_NEAR(4, At(-0.025), 1e-6);
}

TEST_F(CurveHistory, APauseTakesNothingAndTheGapIsBridged) {
    CCaptureEventCounter events(history);
    SampleAt(1, 0);
    history.SetPaused(true);
    EXPECT_TRUE(history.IsPaused());
    SampleAt(2, 7);
    EXPECT_EQ(1, events.changes);
    history.SetPaused(false);
    SampleAt(3, 4);
    // Time 2 lies midway between the samples at 1 and 3, so 0 and 4 give 2. Had the paused tick
    // been recorded, 7 would be read here.
    EXPECT_DOUBLE_EQ(2, At(-1));
}

TEST_F(CurveHistory, TheYAxisAndTheDefaultFollowTheParametersRecord) {
    param.GetInfoRecord().SetMax(40);
    param.GetInfoRecord().SetDefault(3);
    EXPECT_EQ(40, history.GetInfo().GetYInfo().GetMax());
    // No sample exists yet, so this reads the default, which follows the record without a tick.
    EXPECT_EQ(3, At(0));
}

TEST_F(CurveHistory, DisconnectedItKeepsItsSamplesTakesNoneAndDefaultsToZero) {
    CCaptureEventCounter events(history);
    SampleAt(1, 2);
    history.Disconnect();
    SampleAt(2, 8);
    // The one change is the first sample; neither the disconnection nor the later tick adds to it.
    EXPECT_EQ(1, events.changes);
    EXPECT_EQ(2, At(0));
    EXPECT_EQ(0, At(-3));
    param.GetInfoRecord().SetMax(20);
    // The Y axis keeps the range it had when the connection ended.
    EXPECT_EQ(10, history.GetInfo().GetYInfo().GetMax());
}

TEST(HistoryOverTime, DestroyingRemovesAndDeletesTheSamplingCommand) {
    CRecordingTimerProvider timers;
    CCaptureParam param;
    auto history = std::make_unique<CCurveFromParamOverTime>(&param, &timers);
    EXPECT_EQ(50, history->GetRefreshTime());
    ASSERT_EQ(1u, timers.timers.size());
    // The provider would otherwise keep a command that calls into a destroyed history.
    history.reset();
    EXPECT_TRUE(timers.timers.empty());
}

TEST(SurfaceHistory, RecordsClonesOfTheCurveDescribedByItsAxes) {
    CRecordingTimerProvider timers;
    CCaptureCurve curve{new CConstantFunction(1), true};
    // Time takes the X axis of the surface, so the axes of the curve move up by one: its X becomes
    // Y and its Y becomes Z. The default of the level, -6, is what the surface reads where it has
    // no sample.
    curve.GetInfoRecord().SetXInfo(CParamInfo(2, 20, 20000, 1000, "freq", "Hz", ""));
    curve.GetInfoRecord().SetYInfo(CParamInfo(2, -60, 6, -6, "level", "dB", ""));
    CClockedSurfaceHistory history{&curve, &timers};
    EXPECT_EQ(100, history.GetRefreshTime());
    history.SetDuration(5000);
    EXPECT_EQ(64, dynamic_cast<const CSweptCurvesFunction &>(history.GetValue()).GetSlotCount());
    EXPECT_STREQ("freq", history.GetInfo().GetYInfo().GetName());
    EXPECT_STREQ("level", history.GetInfo().GetZInfo().GetName());
    EXPECT_EQ(-6, history.GetValue().Compute(0, 100));

    history.now = 1;
    timers.TickAll();
    // Replacing the curve's function must not alter the first sample. The midpoint below reads (1
    // + 3) / 2 = 2, which requires that the 1 was kept as a clone.
    curve.SetValue(CConstantFunction(3));
    history.now = 2;
    timers.TickAll();
    EXPECT_EQ(3, history.GetValue().Compute(0, 100));
    EXPECT_DOUBLE_EQ(2, history.GetValue().Compute(-0.5, 100));
    EXPECT_EQ(-6, history.GetValue().Compute(-1.5, 100));

    CCaptureEventCounter events(history);
    history.Disconnect();
    EXPECT_EQ(1, events.changes);
    // Once disconnected, the default changes from -6 to 0, and this change of the surface is
    // announced.
    EXPECT_EQ(0, history.GetValue().Compute(-1.5, 100));
}

// On a real message loop the history samples on the loop's thread; the test waits for three
// announced samples and reads the newest on the loop.
TEST(HistoryOverTime, SamplesOnTheMessageLoopThatDrivesIt) {
    Wexel::System::CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    CCaptureParam param;
    std::unique_ptr<CCurveFromParamOverTime> history;
    Wexel::System::CEvent sampled(false);
    std::atomic<int> samples{0};
    WexelTest::CLambdaCommand onSample([&] {
        // Testing for exactly 3 signals once, although sampling goes on until the history is
        // destroyed.
        if (++samples == 3)
            sampled.Set();
    });
    // The history is created on the loop's thread, where its timer also runs, so no tick can come
    // in between its construction and the adding of the listener.
    WexelTest::CLambdaCommand create([&] {
        param.GetInfoRecord().SetMax(1);
        param.SetValue(0.5);
        history = std::make_unique<CCurveFromParamOverTime>(&param, &loop);
        history->SetRefreshTime(5);
        history->GetValueChangedEventProvider().AddListener(onSample);
    });
    ASSERT_TRUE(loop.InvokeSync(&create, false));
    ASSERT_TRUE(sampled.WaitSignaled(SystemTest::WaitLimit));

    double newest = 0;
    WexelTest::CLambdaCommand read([&] {
        newest = history->GetValue().Compute(0);
        // Destroyed on the loop while the loop still runs, so no sampling is under way at that
        // moment. It also ends the use of the listener and the parameter before these go out of
        // scope.
        history.reset();
    });
    ASSERT_TRUE(loop.InvokeSync(&read, false));
    loop.Stop();
    EXPECT_EQ(0.5, newest);
}

} // namespace

} // namespace HistoryOverTimeTest
