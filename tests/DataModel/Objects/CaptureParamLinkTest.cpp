// The parameter link: laws, normalised, reverse and differential mapping, setters, gestures and
// the release of a captured target whenever the link lets go of it.
#include "Wexel/DataModel/Objects/CaptureParamLink.h"

#include "CaptureTestSupport.h"
#include "LinkTestSupport.h"
#include "Support/EventCounter.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace CaptureParamLinkTest {

using namespace Wexel::DataModel::Objects;
using LinkTest::CParam;
using WexelTest::CCaptureEventCounter;
using WexelTest::CEventCounter;

namespace Library = Wexel::Math::FunctionsLibrary;

namespace {

// A source of range 0..10 linked to a target of range 100..200.
class ParamLink : public ::testing::Test {
protected:
    // The source starts at a quarter of its range and the target in the middle, so the first
    // normalised write, 125, can be told from the untouched 150.
    CParam source{0.0, 10.0, 2.5};
    CParam target{100.0, 200.0, 150.0};
    CCaptureParamLink link;

    // The link is enabled before it has either end, so the write happens as the target is set,
    // unless a mode of the link holds it back.
    void Join() {
        link.Enable(true);
        link.Connect(&source);
        link.SetTarget(&target);
    }
};

} // namespace

TEST_F(ParamLink, EveryLawMapsTheNormalisedSourceIntoTheTargetRange) {
    // Laws 3, 6 and 9 all give the identity, and so do numbers outside 0..12 such as -5 and 42.
    const struct {
        int law;
        double (*function)(double);
    } cases[] = {{0, &Library::NormLog3},  {1, &Library::NormLog2},   {2, &Library::NormLog1},
                 {3, &Library::Identity},  {4, &Library::SquareRoot}, {5, &Library::NormLog},
                 {6, &Library::Identity},  {7, &Library::NormExp},    {8, &Library::Square},
                 {9, &Library::Identity},  {10, &Library::NormExp1},  {11, &Library::NormExp2},
                 {12, &Library::NormExp3}, {-5, &Library::Identity},  {42, &Library::Identity}};
    link.SetNormalized(true);
    Join();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.law);
        // Set while the source still holds the last value of the previous law, so the loop below
        // writes each value afresh before it checks.
        link.SetLaw(c.law);
        for (double value : {0.0, 2.5, 5.0, 9.0, 10.0}) {
            source.SetValue(value);
            // For law 8 and a source of 5.0: 5 / 10 = 0.5, squared 0.25, so the target reads 125.
            EXPECT_NEAR(100.0 + 100.0 * c.function(value / 10.0), target.GetValue(), 1e-9) << "at " << value;
        }
    }
}

TEST_F(ParamLink, MapsPlainNormalisedAndReversed) {
    // Reversal mirrors about the target range: normalised, 2.5 gives 200 - 25 = 175, and plain, 30
    // gives 100 + 200 - 30 = 270. A source range of no width, 5..5, is treated as if its width
    // were 1: 7 lies at 2, so the result is 100 + 2 * 100 = 300, or 200 - 200 = 0 reversed.
    const struct {
        bool normalized;
        bool reverse;
        double sourceMin, sourceMax, x, expected;
    } cases[] = {
        {true, false, 0.0, 10.0, 2.5, 125.0},    {true, true, 0.0, 10.0, 2.5, 175.0},
        {false, false, 0.0, 10.0, 130.0, 130.0}, {false, true, 0.0, 10.0, 30.0, 270.0},
        {false, true, 0.0, 10.0, 120.0, 180.0},  {true, false, 5.0, 5.0, 7.0, 300.0},
        {true, true, 5.0, 5.0, 7.0, 0.0},
    };
    Join();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.normalized << c.reverse << " " << c.x);
        source.GetInfoRecord().SetMin(c.sourceMin);
        source.GetInfoRecord().SetMax(c.sourceMax);
        link.SetNormalized(c.normalized);
        link.SetReverse(c.reverse);
        // Map returns the bare result without clamping: 300 and 0 both lie outside the target's
        // 100..200. Limiting happens when the target is written.
        EXPECT_DOUBLE_EQ(c.expected, link.Map(c.x));
    }
}

TEST_F(ParamLink, SettersWriteTheTargetAtOnceEvenWhenDisabled) {
    link.Connect(&source);
    link.SetTarget(&target);
    ASSERT_FALSE(link.IsEnabled());
    // Joining a disabled link writes nothing; the setters below do.
    EXPECT_EQ(150.0, target.GetValue());
    link.SetNormalized(true);
    EXPECT_EQ(125.0, target.GetValue());
    CEventCounter reverseChanged(link.GetReverseChangedEvent());
    link.SetReverse(true);
    EXPECT_EQ(175.0, target.GetValue());
    EXPECT_EQ(1, reverseChanged.Take());
    // The same value again is no change, so no event follows.
    link.SetReverse(true);
    EXPECT_EQ(0, reverseChanged.Take());
    link.SetLaw(8);
    // 2.5 / 10 squared is 0.0625, and reversed that is 200 - 6.25 = 193.75.
    EXPECT_DOUBLE_EQ(200.0 - 100.0 * 0.0625, target.GetValue());
    // The clone is handed over with true, so the link deletes it. The shared function itself must
    // not be passed as owned.
    link.SetLawFunction(Wexel::Math::GetSharedNormExpFunction()->Clone(), true);
    EXPECT_DOUBLE_EQ(200.0 - 100.0 * Library::NormExp(0.25), target.GetValue());
    source.SetValue(5.0);
    EXPECT_DOUBLE_EQ(200.0 - 100.0 * Library::NormExp(0.25), target.GetValue()) << "a disabled link ignores the source";
}

TEST_F(ParamLink, FollowsTheSourceOnlyWhileEnabledAndNotPaused) {
    link.SetNormalized(true);
    Join();
    EXPECT_EQ(125.0, target.GetValue());
    link.Pause(true);
    // Not followed during the pause, but the value is not lost: 5 of 10 maps to 150 on resuming.
    source.SetValue(5.0);
    EXPECT_EQ(125.0, target.GetValue());
    link.Pause(false);
    EXPECT_EQ(150.0, target.GetValue()) << "resuming brings the target up to date";
    link.Enable(false);
    source.SetValue(10.0);
    EXPECT_EQ(150.0, target.GetValue());
    // Enabling also catches up, with the 10.0 that was set while the link was off.
    link.Enable(true);
    EXPECT_EQ(200.0, target.GetValue());
}

TEST_F(ParamLink, ATargetRangeChangeWritesTheTargetAgain) {
    link.SetNormalized(true);
    Join();
    // The source has not moved, but its quarter now falls elsewhere: 100 + 0.25 * 200 = 150 in
    // place of 125.
    target.GetInfoRecord().SetMax(300.0);
    EXPECT_EQ(150.0, target.GetValue());
}

TEST_F(ParamLink, DifferentialModeMovesTheTargetByTheMappedStep) {
    source.SetValue(2.0);
    link.SetDiff(true);
    Join();
    EXPECT_EQ(150.0, target.GetValue()) << "enabling does not move the target";
    // The source moves by +1 and the target follows from 150 to 151; without normalisation the
    // step passes unscaled.
    source.SetValue(3.0);
    EXPECT_EQ(151.0, target.GetValue());
    // A write from outside is kept as the new starting point: the source step from 3 to 1 then
    // gives 120 - 2 = 118.
    target.SetValue(120.0);
    source.SetValue(1.0);
    EXPECT_EQ(118.0, target.GetValue());
    link.SetDiff(false);
    EXPECT_EQ(100.0, target.GetValue()) << "leaving the mode writes the plain value (1, clamped)";
}

TEST_F(ParamLink, TriggerOnModifyWritesOnlyOnRealChanges) {
    // Has to precede Join, since joining an enabled link otherwise writes at once.
    link.SetTriggerOnModify(true);
    Join();
    link.SetNormalized(true);
    target.GetInfoRecord().SetMax(300.0);
    EXPECT_EQ(150.0, target.GetValue()) << "enabling, connecting, a new target and setters write nothing";
    // The first real change of the source writes with the range as it is now: 100 + 0.5 * 200 =
    // 200.
    source.SetValue(5.0);
    EXPECT_EQ(200.0, target.GetValue());
}

TEST_F(ParamLink, ConnectingANewSourceSwitchesOffAndOnAndWritesAtOnce) {
    link.SetNormalized(true);
    Join();
    // Stands at the top of its own range 0..1, so connecting it must take the target to 200.
    CParam other(0.0, 1.0, 1.0);
    CEventCounter enableChanged(link.GetEnableChangedEvent());
    link.Connect(&other);
    // One event for switching off and one for switching on; the link ends up enabled as before.
    EXPECT_EQ(2, enableChanged.Take());
    EXPECT_EQ(200.0, target.GetValue());
    source.SetValue(0.0);
    EXPECT_EQ(200.0, target.GetValue()) << "the old source is no longer followed";
    // The local source is destroyed before the fixture's link, so the link has to let go of it
    // here.
    link.Disconnect();
}

TEST_F(ParamLink, TheTargetFollowsTheSourceGesture) {
    Join();
    CCaptureEventCounter targetEvents(target);
    source.Capture();
    EXPECT_TRUE(target.IsCaptured());
    EXPECT_TRUE(link.IsTargetCaptured());
    link.Pause(true);
    EXPECT_TRUE(target.IsCaptured()) << "pausing keeps the gesture";
    link.Pause(false);
    EXPECT_TRUE(target.IsCaptured());
    link.Enable(false);
    EXPECT_FALSE(target.IsCaptured());
    // The source has been captured all along, so enabling captures the target without a new
    // gesture from the source.
    link.Enable(true);
    EXPECT_TRUE(target.IsCaptured()) << "enabling joins the running gesture";
    source.Release();
    EXPECT_FALSE(target.IsCaptured());
    // Three pairs: the source's capture, the pause and resume, which renew the capture although
    // the target reads as captured after each, and the switching off and on.
    EXPECT_EQ(3, targetEvents.captures.load());
    EXPECT_EQ(3, targetEvents.releases.load());
}

// Each case starts with a gesture running from source to target and then breaks the link in
// another way. Whatever the way, the target must not stay captured, since only the link would
// release it.
TEST(ParamLinkDetach, ATargetTheLinkCapturedIsReleasedWhenTheLinkLetsGo) {
    struct Context {
        CParam source{0.0, 1.0};
        CParam target{0.0, 1.0};
        CParam other{0.0, 1.0};
        // Held by pointer so that a case can destroy the link before the parameters.
        std::unique_ptr<CCaptureParamLink> link = std::make_unique<CCaptureParamLink>();
    };
    const struct {
        const char *name;
        std::function<void(Context &)> detach;
        // True only where other becomes the target of a source that is still captured. As a new
        // source it brings no gesture of its own, so neither it nor the old target stays captured.
        bool otherCaptured;
    } cases[] = {
        {"new target", [](Context &c) { c.link->SetTarget(&c.other); }, true},
        {"no target", [](Context &c) { c.link->SetTarget(nullptr); }, false},
        {"new source", [](Context &c) { c.link->Connect(&c.other); }, false},
        {"disconnect", [](Context &c) { c.link->Disconnect(); }, false},
        {"destroyed", [](Context &c) { c.link.reset(); }, false},
        {"disabled", [](Context &c) { c.link->Enable(false); }, false},
        {"source released while paused",
         [](Context &c) {
             c.link->Pause(true);
             // The pause stops values, but the end of the gesture must still get through to the
             // target.
             c.source.Release();
         },
         false},
        {"destroyed while paused",
         [](Context &c) {
             c.link->Pause(true);
             c.link.reset();
         },
         false},
        {"disconnected while paused",
         [](Context &c) {
             // Letting go during a pause must release the target too, although the link is not
             // following the source at that moment.
             c.link->Pause(true);
             c.link->Disconnect();
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Context context;
        context.link->Enable(true);
        context.link->Connect(&context.source);
        context.link->SetTarget(&context.target);
        context.source.Capture();
        // Confirms that the link passed the gesture on; otherwise the release check below would
        // hold trivially.
        ASSERT_TRUE(context.target.IsCaptured());
        c.detach(context);
        EXPECT_FALSE(context.target.IsCaptured());
        EXPECT_EQ(c.otherCaptured, context.other.IsCaptured()) << "a new target joins the running gesture";
        // Ends the source's gesture, which must also free other in the case where it joined as the
        // new target.
        context.source.Release();
        EXPECT_FALSE(context.other.IsCaptured());
    }
}

} // namespace CaptureParamLinkTest
