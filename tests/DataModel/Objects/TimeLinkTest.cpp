// Time links and animators: the target's path tick by tick, the final write, gestures carried
// across an animation, and an animation driven by a real message loop.
#include "Wexel/DataModel/Objects/CaptureParamAnimation.h"
#include "Wexel/DataModel/Objects/CaptureParamTimeLink.h"

#include "DataModel/Objects/CaptureTestSupport.h"
#include "Support/SystemTestSupport.h"
#include "Wexel/Core/System/Sync/Event.h"
#include "Wexel/Core/System/Threads/MessageLoop.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"

#include <gtest/gtest.h>

#include <memory>

namespace TimeLinkTest {

using namespace Wexel::DataModel::Objects;
using SystemTest::CRecordingTimerProvider;
using WexelTest::CCaptureEventCounter;

namespace {

// A time link on a clock the test moves; an animation's time counts from its last start.
class CClockedTimeLink : public CCaptureParamTimeLink {
public:
    using CCaptureParamTimeLink::CCaptureParamTimeLink;
    double now = 0;

protected:
    // The start is stored before the base class runs, so elapsed time read during the base's
    // update already counts from zero.
    void Update() override {
        m_startedAt = now;
        CCaptureParamTimeLink::Update();
    }
    // Replaces the real clock, so progress depends on the test's numbers and not on how fast the
    // test runs.
    double GetElapsedMilliseconds() const override { return now - m_startedAt; }

private:
    double m_startedAt = 0;
};

void SetRange(CCaptureParam &param, double lo, double hi) {
    param.GetInfoRecord().SetMin(lo);
    param.GetInfoRecord().SetMax(hi);
}

class TimeLink : public ::testing::Test {
protected:
    TimeLink() {
        SetRange(source, -100, 100);
        SetRange(target, -100, 100);
        link.Enable(true);
    }
    // Moves the clock and runs the link's refresh tick.
    void TickAt(double milliseconds) {
        link.now = milliseconds;
        timers.TickAll();
    }

    // Declaration order matters: the link takes the addresses of the three members above it. It is
    // built last and destroyed first, while the timer provider and both parameters still exist.
    CRecordingTimerProvider timers;
    CCaptureParam source;
    CCaptureParam target;
    CClockedTimeLink link{&timers, &source, &target};
};

TEST_F(TimeLink, TheTargetGlidesOverTheDurationAndTheLastWriteIsTheEndValue) {
    EXPECT_EQ(50, timers.PeriodOf(timers.timers.front().command));
    source.SetValue(10);
    EXPECT_TRUE(link.IsAnimating());
    // Writing the source starts the animation but does not move the target; the first tick does.
    EXPECT_EQ(0, target.GetValue());
    // The path is linear over a duration of 250 ms, which no call here sets: at 175 the value is
    // 10 * 175 / 250 = 7. The tick at 250 writes the end value and stops, and the one at 300 shows
    // that a later tick changes nothing.
    const struct {
        double at;
        double value;
        bool animating;
    } ticks[] = {{50, 2, true}, {100, 4, true}, {175, 7, true}, {250, 10, false}, {300, 10, false}};
    for (const auto &t : ticks) {
        TickAt(t.at);
        EXPECT_DOUBLE_EQ(t.value, target.GetValue()) << t.at;
        EXPECT_EQ(t.animating, link.IsAnimating()) << t.at;
    }
}

TEST_F(TimeLink, WithDurationZeroTheTargetMovesWithinTheSourcesNotification) {
    // With no duration there is nothing to wait for, so the value is written without a tick.
    link.SetDuration(0);
    source.SetValue(-30);
    EXPECT_EQ(-30, target.GetValue());
    EXPECT_FALSE(link.IsAnimating());
}

TEST_F(TimeLink, ASecondChangeRestartsFromWhereTheTargetIsWithAFullDuration) {
    source.SetValue(10);
    // Half of 250 ms has passed, so the target is halfway from 0 to 10.
    TickAt(125);
    EXPECT_EQ(5, target.GetValue());
    // The second run starts at 5 with the clock at 125. At 250 it is halfway again, 5 + (-15 - 5)
    // / 2 = -5, and it ends at 375 and not at 250.
    source.SetValue(-15);
    TickAt(250);
    EXPECT_EQ(-5, target.GetValue());
    TickAt(375);
    EXPECT_EQ(-15, target.GetValue());
    EXPECT_FALSE(link.IsAnimating());
}

TEST_F(TimeLink, ASourceReleasedDuringAnAnimationReleasesTheTargetOnceAtTheEnd) {
    CCaptureEventCounter events(target);
    source.Capture();
    source.SetValue(10);
    // The source is already released here, but the target stays captured until the final write, so
    // a listener sees one gesture around the whole movement.
    source.Release();
    EXPECT_TRUE(target.IsCaptured());
    TickAt(100);
    EXPECT_EQ(0, events.releases);
    TickAt(250);
    EXPECT_EQ(10, target.GetValue());
    EXPECT_FALSE(target.IsCaptured());
    EXPECT_EQ(1, events.captures);
    EXPECT_EQ(1, events.releases);
}

// A target that cannot take the end value (its range stops short, or the last step rounds) still
// ends the animation at the end of the duration, and the release waiting for it is carried out.
TEST_F(TimeLink, AnEndValueOutOfTheTargetsReachStillEndsTheAnimationAndReleases) {
    // The path would be at 50 * 100 / 250 = 20 on the first tick, and the target clamps it to 5.
    // The end must therefore be decided by elapsed time: comparing the target with 50 would never
    // end the animation, and the release would stay pending.
    SetRange(target, -5, 5);
    CCaptureEventCounter events(target);
    source.Capture();
    source.SetValue(50);
    source.Release();
    TickAt(100);
    EXPECT_EQ(5, target.GetValue());
    EXPECT_TRUE(link.IsAnimating());
    TickAt(250);
    EXPECT_FALSE(link.IsAnimating());
    EXPECT_FALSE(target.IsCaptured());
    EXPECT_EQ(1, events.releases);
}

TEST_F(TimeLink, ShorteningTheDurationToZeroCompletesARunningAnimationUnlessPaused) {
    source.SetValue(10);
    TickAt(50);
    // No tick follows, so the setter itself has to complete the run.
    link.SetDuration(0);
    EXPECT_EQ(10, target.GetValue());
    EXPECT_FALSE(link.IsAnimating());

    link.SetDuration(250);
    source.SetValue(20);
    // This run started at 10 with the clock at 50, so 50 ms of 250 have passed and the target is
    // at 10 + 10 / 5 = 12.
    TickAt(100);
    link.Pause(true);
    // A paused run keeps its place even when its duration drops to zero: the target stays at 12
    // and the animation stays pending.
    link.SetDuration(0);
    EXPECT_EQ(12, target.GetValue());
    EXPECT_TRUE(link.IsAnimating());
}

TEST_F(TimeLink, WithoutATargetNothingStartsAndRefreshTimeReregistersTheTick) {
    link.SetTarget(nullptr);
    source.SetValue(10);
    EXPECT_FALSE(link.IsAnimating());
    link.SetRefreshTime(20);
    EXPECT_EQ(20, link.GetRefreshTime());
    // One entry means the old tick was removed when the new period was registered; a second entry
    // would refresh the link twice.
    ASSERT_EQ(1u, timers.timers.size());
    EXPECT_EQ(20, timers.timers.front().milliseconds);
}

TEST(TimeLinkLifetime, DestroyingRemovesTheTickWithoutDeletingIt) {
    CRecordingTimerProvider timers;
    auto link = std::make_unique<CCaptureParamTimeLink>(&timers, nullptr, nullptr);
    EXPECT_EQ(1u, timers.timers.size());
    // The provider outlives the link, so a tick left registered would call into a destroyed
    // object.
    link.reset();
    EXPECT_TRUE(timers.timers.empty());
}

class Animator : public ::testing::Test {
protected:
    Animator() { SetRange(param, 0, 10); }

    CRecordingTimerProvider timers;
    CCaptureParam param;
};

TEST_F(Animator, TakesTheParametersRecordAndValueAndFollowsOutsideChangesWithoutAnimating) {
    param.SetValue(4);
    CCaptureParamAnimation animator(&timers, &param);
    // The animator starts at the parameter's current value, so creating it moves nothing.
    EXPECT_EQ(4, animator.GetValue());
    EXPECT_EQ(10, animator.GetInfo().GetMax());
    // A change made directly on the parameter is taken over as it is; animating it would pull the
    // parameter back along a path.
    param.SetValue(7);
    EXPECT_EQ(7, animator.GetValue());
    EXPECT_FALSE(animator.GetLink().IsAnimating());
    param.GetInfoRecord().SetMax(20);
    EXPECT_EQ(20, animator.GetInfo().GetMax());
}

TEST_F(Animator, AWrittenValueAnimatesAndDisablingJumpsToIt) {
    CCaptureParamAnimation animator(&timers, &param);
    animator.SetValue(8);
    EXPECT_TRUE(animator.GetLink().IsAnimating());
    EXPECT_EQ(0, param.GetValue());
    // Disabling finishes the pending run at once, and the write that follows goes straight
    // through.
    animator.Enable(false);
    EXPECT_EQ(8, param.GetValue());
    EXPECT_FALSE(animator.GetLink().IsAnimating());
    animator.SetValue(3);
    EXPECT_EQ(3, param.GetValue());
}

TEST_F(Animator, AValueOutOfRangeEndsAtTheClampedValueAndReleasesTheParameter) {
    CCaptureParamAnimation animator(&timers, &param);
    // A zero duration makes the write below reach the parameter without a tick.
    animator.SetDuration(0);
    animator.Capture();
    EXPECT_TRUE(param.IsCaptured());
    animator.SetValue(25);
    EXPECT_EQ(10, param.GetValue());
    // The two values differ after the write: the parameter clamps to 10 while the animator keeps
    // 25. The release has to get through in spite of that mismatch.
    EXPECT_EQ(25, animator.GetValue());
    animator.Release();
    EXPECT_FALSE(param.IsCaptured());
    EXPECT_FALSE(animator.GetLink().IsAnimating());
}

// On a real message loop the animation runs on the loop's ticks; the test waits for the end value.
TEST(TimeLinkOnMessageLoop, TheAnimationReachesTheEndValueOnTheLoopsTicks) {
    Wexel::System::CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    CCaptureParam param;
    SetRange(param, 0, 1);
    std::unique_ptr<CCaptureParamAnimation> animator;
    Wexel::System::CEvent reached(false);
    WexelTest::CLambdaCommand onValue([&] {
        // Comparing for equality is enough because the last write is the end value itself, not a
        // computed step near it.
        if (param.GetValue() == 1)
            reached.Set();
    });
    WexelTest::CLambdaCommand start([&] {
        animator = std::make_unique<CCaptureParamAnimation>(&loop, &param);
        animator->SetRefreshTime(5);
        animator->SetDuration(40);
        // The listener is added before the value is written, so the end value cannot be reached
        // unnoticed.
        param.GetValueChangedEventProvider().AddListener(onValue);
        animator->SetValue(1);
    });
    ASSERT_TRUE(loop.InvokeSync(&start, false));
    ASSERT_TRUE(reached.WaitSignaled(SystemTest::WaitLimit));

    // Starts as true so that the final check fails unless the command really ran and read the
    // link.
    bool animating = true;
    // Cleanup runs on the loop, like the ticks, so it cannot overlap one. The listener is removed
    // and the animator destroyed before the loop stops.
    WexelTest::CLambdaCommand finish([&] {
        animating = animator->GetLink().IsAnimating();
        param.GetValueChangedEventProvider().RemoveListener(onValue);
        animator.reset();
    });
    ASSERT_TRUE(loop.InvokeSync(&finish, false));
    loop.Stop();
    EXPECT_FALSE(animating);
}

} // namespace

} // namespace TimeLinkTest
